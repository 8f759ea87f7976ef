/*
 * Checks whether byte lines are UTF-8 and, if any is not, reads every line as Windows-1252 and
 * stores it again as UTF-8. IsValidUtf8 relies on the error flag of a stateless Qt decoder.
 * DecodeWindows1252 maps each byte through the table for 0x80 to 0x9F and directly otherwise.
 */
#include "editor/text/legacy_encoding.h"

#include <QStringDecoder>
#include <array>

namespace {

// Bytes 0x80 to 0x9F of Windows-1252.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
    // One byte always yields one UTF-16 unit, so the string is sized up front and filled by index.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte <= 0x9F ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
    return text;
}

bool IsValidUtf8(QByteArrayView bytes) {
    // Stateless, so a sequence cut off at the end counts as an error instead of being held for a
    // later call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

bool MakeLinesUtf8(std::vector<std::string>& lines) {
    const auto bytesOf = [](const std::string& line) {
        return QByteArrayView(line.data(), static_cast<qsizetype>(line.size()));
    };
    for (const std::string& line : lines) {
        if (IsValidUtf8(bytesOf(line))) continue;
        // The first invalid line converts every line, valid ones too; ASCII bytes come out
        // unchanged.
        for (std::string& each : lines) each = DecodeWindows1252(bytesOf(each)).toStdString();
        return true;
    }
    return false;
}
