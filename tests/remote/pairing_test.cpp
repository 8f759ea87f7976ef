/*
 * Checks the passcode pairing that issues session tokens to remote devices. A Pairing holds one
 * six-digit passcode, the sessions it has handed out, and a count of wrong tries in a row that
 * locks it for a minute. TryPasscode reports the outcome, the remaining lock time and, on success,
 * a token that IsSession then accepts, while Renew clears both the sessions and the lock. Time
 * comes from an injected clock, so the tests step it by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "remote/pairing.h"

namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct TestClock {
    Pairing::Clock::time_point now{};
    // The returned function reads this object's now, so the TestClock must outlive the Pairing
    // that holds it.
    std::function<Pairing::Clock::time_point()> Function() {
        return [this] { return now; };
    }
};

enum class Try { kRight, kWrong };

TEST(Pairing, FiveWrongPasscodesInARowLockPairingForAMinute) {
    using Outcome = Pairing::Outcome;
    struct Step {
        std::chrono::seconds later;  // since the step before
        Try passcode;
        Outcome expected;
        // The lock time still left, as reported with this attempt.
        std::chrono::seconds lockedFor;
    } steps[] = {
        // Four wrong and then the right one: paired, and the count starts again.
        {0s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {0s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {0s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {0s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {0s, Try::kRight, Outcome::kPaired, 0s},
        // Five wrong in a row: the fifth locks.
        {1s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {1s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {1s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {1s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {1s, Try::kWrong, Outcome::kWrongPasscode, 60s},
        // Locked: the right passcode is refused too, until the minute is over.
        {0s, Try::kRight, Outcome::kLocked, 60s},
        {30s, Try::kWrong, Outcome::kLocked, 30s},
        {29s, Try::kRight, Outcome::kLocked, 1s},
        {1s, Try::kRight, Outcome::kPaired, 0s},
        // After the lock a fresh count of five.
        {0s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {0s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {0s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {0s, Try::kWrong, Outcome::kWrongPasscode, 0s},
        {0s, Try::kWrong, Outcome::kWrongPasscode, 60s},
        {60s, Try::kRight, Outcome::kPaired, 0s},
    };
    // The lock runs 60 s from the fifth wrong try: 30 s later 30 s remain, 29 s after that 1 s,
    // and at exactly 60 s the right passcode pairs again, so tries made while locked never
    // lengthen it.
    TestClock clock;
    Pairing pairing(clock.Function());
    const QString right = pairing.Passcode();
    // Adding one modulo a million and padding to six digits always gives a different six-digit
    // code, with 999999 becoming 000000.
    const QString wrong = QString::number((right.toInt() + 1) % 1000000).rightJustified(6, '0');
    int line = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++line));
        clock.now += step.later;
        const Pairing::Attempt attempt =
            pairing.TryPasscode(step.passcode == Try::kRight ? right : wrong);
        EXPECT_EQ(attempt.outcome, step.expected);
        EXPECT_EQ(attempt.lockedFor, step.lockedFor);
        // A token comes only with kPaired; every other outcome leaves it empty.
        EXPECT_EQ(attempt.token.isEmpty(), step.expected != Outcome::kPaired);
        if (step.expected == Outcome::kPaired) {
            EXPECT_TRUE(pairing.IsSession(attempt.token));
        }
    }
}

TEST(Pairing, PasscodesAreSixDigitsAndTokensSixtyFourHexDigits) {
    const QRegularExpression sixDigits("^[0-9]{6}$");
    const QRegularExpression token("^[0-9a-f]{64}$");
    QSet<QByteArray> tokens;
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(sixDigits.match(NewPasscode()).hasMatch());
        const QByteArray made = NewSessionToken();
        EXPECT_TRUE(token.match(QString::fromLatin1(made)).hasMatch()) << made.constData();
        tokens.insert(made);
    }
    // Fifty draws give fifty distinct tokens.
    EXPECT_EQ(tokens.size(), 50);
}

TEST(Pairing, OnlyAWholeSessionTokenOpens) {
    Pairing pairing;
    // Blanks around the passcode are stripped before it is compared.
    const QByteArray token = pairing.TryPasscode(" " + pairing.Passcode() + "\n").token;
    ASSERT_FALSE(token.isEmpty()) << "blanks around the passcode do not count";
    EXPECT_TRUE(pairing.IsSession(token));
    for (const QByteArray& other :
         {QByteArray(), token.left(63), token + "0", token.toUpper(), NewSessionToken()}) {
        SCOPED_TRACE(other.constData());
        EXPECT_FALSE(pairing.IsSession(other));
    }
}

TEST(Pairing, BlanksAnywhereInThePasscodeDoNotCount) {
    Pairing pairing;
    const QString code = pairing.Passcode();
    for (const QString& typed :
         {code.left(3) + " " + code.mid(3), " " + code + "\n", code.left(3) + "\t" + code.mid(3),
          code.left(1) + "  " + code.mid(1)}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(pairing.TryPasscode(typed).outcome, Pairing::Outcome::kPaired);
    }
    // A hyphen is not a blank, so it makes the passcode wrong.
    EXPECT_EQ(pairing.TryPasscode(code.left(3) + "-" + code.mid(3)).outcome,
              Pairing::Outcome::kWrongPasscode);
}

TEST(Pairing, RenewingEndsEverySessionAndTheLock) {
    TestClock clock;
    Pairing pairing(clock.Function());
    const QByteArray first = pairing.TryPasscode(pairing.Passcode()).token;
    const QByteArray second = pairing.TryPasscode(pairing.Passcode()).token;
    ASSERT_EQ(pairing.SessionCount(), 2);
    // kWrongInARowLimit wrong tries, here the non-digit "x", are enough to set the lock.
    for (int i = 0; i < Pairing::kWrongInARowLimit; ++i) pairing.TryPasscode("x");
    ASSERT_TRUE(pairing.LockedFor().has_value());

    pairing.Renew();
    EXPECT_FALSE(pairing.IsSession(first));
    EXPECT_FALSE(pairing.IsSession(second));
    EXPECT_EQ(pairing.SessionCount(), 0);
    EXPECT_FALSE(pairing.LockedFor().has_value());
    // With the lock gone, the current passcode pairs at once.
    EXPECT_EQ(pairing.TryPasscode(pairing.Passcode()).outcome, Pairing::Outcome::kPaired);
}

TEST(Pairing, TheOldestSessionMakesRoomForANewOne) {
    Pairing pairing;
    std::vector<QByteArray> tokens;
    // This makes one pairing more than the limit holds, so the first token is dropped while the
    // second and the newest stay.
    for (int i = 0; i <= Pairing::kLargestSessionCount; ++i) {
        tokens.push_back(pairing.TryPasscode(pairing.Passcode()).token);
    }
    EXPECT_EQ(pairing.SessionCount(), Pairing::kLargestSessionCount);
    EXPECT_FALSE(pairing.IsSession(tokens.front()));
    EXPECT_TRUE(pairing.IsSession(tokens[1]));
    EXPECT_TRUE(pairing.IsSession(tokens.back()));
}

}  // namespace
