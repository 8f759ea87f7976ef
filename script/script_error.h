#pragma once

#include <stdexcept>

// A failure reading or writing a script, with a message meant for the user.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
