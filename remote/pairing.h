#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

// Pairing
// Who may steer the prompt from another device. A device shows the passcode once and gets a
// session token that it shows on every connection from then on. The passcode is six digits and
// the tokens 64 hex digits, both from the system's cryptographic random source.
//   - Five wrong passcodes in a row lock pairing for a minute: even the right one is refused
//     until then. With a million passcodes that is about 70 days of guessing on average.
//   - Renew() makes a new passcode and forgets every session: every paired device must pair
//     again.
//   - At most kLargestSessionCount sessions are kept; a new one beyond that pushes out the
//     oldest.
// Time comes from `now` (a monotonic clock), so that tests need not wait out the lock. The editor
// shows and renews it while the page's server checks passcodes and tokens on its own thread:
// every call may come from either.
class Pairing {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kWrongInARowLimit = 5;
    static constexpr std::chrono::seconds kLockTime{60};
    static constexpr int kLargestSessionCount = 16;

    enum class Outcome { kPaired, kWrongPasscode, kLocked };
    struct Attempt {
        Outcome outcome = Outcome::kWrongPasscode;
        QByteArray token;  // kPaired: the new session's token
        // kLocked, and kWrongPasscode when this one locked pairing: how long the lock lasts.
        std::chrono::seconds lockedFor{0};
    };

    explicit Pairing(std::function<Clock::time_point()> now = &Clock::now);

    QString Passcode() const;
    // A new passcode; every session ends and the count of wrong passcodes starts again.
    void Renew();

    // TryPasscode()
    // Pairs a device that shows `passcode`; blanks anywhere in it do not count.
    //   TryPasscode("703 360") with Passcode() "703360" -> kPaired with a token;
    //   TryPasscode("000000") -> kWrongPasscode
    Attempt TryPasscode(const QString& passcode);

    // Whether `token` belongs to a session, compared in constant time.
    bool IsSession(const QByteArray& token) const;
    int SessionCount() const;

    // How long pairing stays locked from now; nothing when it is open.
    std::optional<std::chrono::seconds> LockedFor() const;

private:
    std::optional<std::chrono::seconds> LockedForLocked() const;

    mutable std::mutex m_mutex;
    std::function<Clock::time_point()> m_now;
    QString m_passcode;
    QList<QByteArray> m_sessions;  // oldest first
    int m_wrongInARow = 0;
    std::optional<Clock::time_point> m_lockedUntil;
};

// NewPasscode(), NewSessionToken()
// Six decimal digits ("042917"), and 64 hex digits, from the system's random source.
QString NewPasscode();
QByteArray NewSessionToken();
