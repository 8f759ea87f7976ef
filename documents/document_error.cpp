/*
 * Builds the exception thrown for refused documents and its translated messages, under the same
 * "DocumentReader" translation context as the reader's own messages, with limits from
 * document_limits.h shown in millions.
 */
#include "documents/document_error.h"

#include <QCoreApplication>

#include "documents/document_limits.h"

DocumentError::DocumentError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString DamagedDocumentMessage() {
    return QCoreApplication::translate("DocumentReader",
                                       "The document is damaged or not of the kind its name says.");
}

QString PasswordProtectedMessage() {
    return QCoreApplication::translate(
        "DocumentReader",
        "The document is protected by a password. Save it without one in its program, then "
        "import it.");
}

// With kMostCharacters at 4,000,000 the message says 4 million; the whole-number division drops
// any remainder.
QString TooMuchTextMessage() {
    return QCoreApplication::translate("DocumentReader",
                                       "The document holds more than %1 million characters of "
                                       "text, more than a script can hold.")
        .arg(kMostCharacters / 1'000'000);
}

// kLargestPart of 32,000,000 bytes shows as 32 MB.
QString OversizedPartMessage() {
    return QCoreApplication::translate("DocumentReader",
                                       "The document's text unpacks to more than %1 MB: it is "
                                       "refused as a possible zip bomb.")
        .arg(kLargestPart / 1'000'000);
}
