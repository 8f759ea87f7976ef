// Replays the recovery fuzz target on mutations of a real recovery file, the same ones every
// run: bytes flipped, cut or repeated, and numbers swapped for the extremes a damaged file holds.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <array>
#include <cstdint>
#include <random>

#include "editor/recovery/unsaved_work.h"
#include "tests/editor/editor_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

constexpr int kMutations = 3000;

QByteArray Mutated(const QByteArray& seed, std::mt19937& random) {
    static const std::array<QByteArray, 8> kExtremes = {
        "2147483647", "-2147483648", "4294967307", "1e300", "-1", "0", "null", "\"\""};
    QByteArray bytes = seed;
    const auto at = [&](qsizetype size) {
        return static_cast<qsizetype>(random() %
                                      static_cast<uint32_t>(std::max<qsizetype>(size, 1)));
    };
    switch (random() % 4) {
        case 0:
            bytes[at(bytes.size())] = static_cast<char>(random());
            break;
        case 1:
            bytes.truncate(at(bytes.size()));
            break;
        case 2: {
            const qsizetype from = at(bytes.size());
            bytes.insert(from, bytes.mid(from, at(64)));
            break;
        }
        default: {
            // A number of the file, replaced.
            qsizetype digit = at(bytes.size());
            while (digit < bytes.size() && !(bytes[digit] >= '0' && bytes[digit] <= '9')) ++digit;
            qsizetype end = digit;
            while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
            bytes.replace(digit, end - digit, kExtremes[random() % kExtremes.size()]);
        }
    }
    return bytes;
}

TEST(RecoveryFuzzTarget, RestoresWhateverItReadsWithinBounds) {
    TEditorHarness editor;
    editor.text().SetText("Good evening\nand welcome.");
    editor.text().SetSelStart(5);
    editor.text().SetSelLength(9);
    const QByteArray seed =
        UnsavedWorkToJson(CaptureUnsavedWork(editor.form(), QDateTime::currentDateTimeUtc()));
    std::mt19937 random(20261217);
    int read = 0;
    for (int i = 0; i < kMutations; ++i) {
        const QByteArray bytes = Mutated(seed, random);
        read += UnsavedWorkFromJson(bytes).has_value() ? 1 : 0;
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
    }
    // Some mutations leave a readable file, so the Restore path did run.
    EXPECT_GT(read, 0);
    EXPECT_LT(read, kMutations);
}

}  // namespace
