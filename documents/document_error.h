#pragma once

#include <QString>
#include <stdexcept>

// DocumentError
// A document that cannot be read, or is refused, with a message for the user in their language
// that names the file's problem: damaged, protected by a password, too large, not of its kind.
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(const QString& message);
};

// The messages, one per kind of refusal, translated.
QString DamagedDocumentMessage();
QString PasswordProtectedMessage();
QString TooMuchTextMessage();
QString OversizedPartMessage();
