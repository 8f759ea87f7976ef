#include "control/secret_compare.h"

bool SameSecret(const QByteArray& given, const QByteArray& secret) {
    if (secret.isEmpty()) return false;
    // Every byte of the secret is compared, whatever the guess's length.
    unsigned difference = given.size() == secret.size() ? 0u : 1u;
    for (qsizetype i = 0; i < secret.size(); ++i) {
        const char guessed = i < given.size() ? given[i] : char(0);
        difference |= unsigned(static_cast<unsigned char>(guessed ^ secret[i]));
    }
    return difference == 0;
}
