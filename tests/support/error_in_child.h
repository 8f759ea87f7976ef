#pragma once

#include <functional>
#include <string>

// ErrorInChild()
// Runs `act` in a forked child process, so that what it changes for the process (resource
// limits, signal handling, the user it runs as) stays there. Returns the message of the
// exception `act` raised, "" when it raised none, or how the child failed.
std::string ErrorInChild(const std::function<void()>& act);
