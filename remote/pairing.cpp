#include "remote/pairing.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

#include "control/secret_compare.h"

namespace {

constexpr int kPasscodeDigits = 6;
constexpr quint32 kPasscodeCount = 1000000;  // 10 ^ kPasscodeDigits
constexpr int kTokenBytes = 32;

std::chrono::seconds WholeSecondsUntil(Pairing::Clock::time_point end,
                                       Pairing::Clock::time_point now) {
    // Rounded up: a lock with half a second left is not over.
    return std::chrono::ceil<std::chrono::seconds>(end - now);
}

}  // namespace

QString NewPasscode() {
    // bounded() draws without the bias of a plain modulo.
    const quint32 number = QRandomGenerator::system()->bounded(kPasscodeCount);
    return QString::number(number).rightJustified(kPasscodeDigits, '0');
}

QByteArray NewSessionToken() {
    std::array<quint32, kTokenBytes / 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), kTokenBytes).toHex();
}

Pairing::Pairing(std::function<Clock::time_point()> now)
    : m_now(std::move(now)), m_passcode(NewPasscode()) {}

QString Pairing::Passcode() const {
    const std::lock_guard lock(m_mutex);
    return m_passcode;
}

int Pairing::SessionCount() const {
    const std::lock_guard lock(m_mutex);
    return int(m_sessions.size());
}

void Pairing::Renew() {
    const std::lock_guard lock(m_mutex);
    m_passcode = NewPasscode();
    m_sessions.clear();
    m_wrongInARow = 0;
    m_lockedUntil.reset();
}

std::optional<std::chrono::seconds> Pairing::LockedFor() const {
    const std::lock_guard lock(m_mutex);
    return LockedForLocked();
}

std::optional<std::chrono::seconds> Pairing::LockedForLocked() const {
    if (!m_lockedUntil) return std::nullopt;
    const Clock::time_point now = m_now();
    if (now >= *m_lockedUntil) return std::nullopt;
    return WholeSecondsUntil(*m_lockedUntil, now);
}

Pairing::Attempt Pairing::TryPasscode(const QString& passcode) {
    const std::lock_guard lock(m_mutex);
    if (const std::optional<std::chrono::seconds> left = LockedForLocked()) {
        return {Outcome::kLocked, {}, *left};
    }
    if (m_lockedUntil) {
        // The lock is over: a fresh count of five.
        m_lockedUntil.reset();
        m_wrongInARow = 0;
    }
    // The editor shows the passcode in two groups ("703 360"); typed either way, it is the same.
    QString digits = passcode;
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    if (!SameSecret(digits.toLatin1(), m_passcode.toLatin1())) {
        if (++m_wrongInARow < kWrongInARowLimit) return {Outcome::kWrongPasscode, {}, {}};
        m_lockedUntil = m_now() + kLockTime;
        return {Outcome::kWrongPasscode, {}, kLockTime};
    }
    m_wrongInARow = 0;
    QByteArray token = NewSessionToken();
    m_sessions.append(token);
    while (m_sessions.size() > kLargestSessionCount) m_sessions.removeFirst();
    return {Outcome::kPaired, std::move(token), {}};
}

bool Pairing::IsSession(const QByteArray& token) const {
    const std::lock_guard lock(m_mutex);
    // Every session is compared, so the time taken says nothing about which one came close.
    bool found = false;
    for (const QByteArray& session : m_sessions) found |= SameSecret(token, session);
    return found;
}
