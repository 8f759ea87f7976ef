/*
 * Turns UnsavedWork into indented JSON and parses it back with every field checked. Writing tags
 * the document with a kind string and a version. Reading rejects malformed JSON, another kind or
 * version, an invalid kept time, over-long strings, a settings block of the wrong size, stretches
 * that do not exactly cover the text, and an unreadable typing format. Numbers such as font size,
 * colours and the selection are clamped instead of rejected. A missing or unreadable file version
 * becomes nullopt rather than a rejection.
 */
#include "editor/recovery/unsaved_work.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "script/script_settings.h"

namespace {

constexpr const char* kKind = "Lumacue Pro unsaved text";
constexpr int kVersion = 1;

// What a recovery file may hold. A file is the user's own, but it may have been cut short,
// damaged or written by hand: every number is brought into its range and every string into a
// sane length before the window sees it, or the file is not read at all.
constexpr qsizetype kLongestName = 4096;  // a path, as the system allows it
constexpr qsizetype kLongestFace = 256;
constexpr qsizetype kLongestSettingsLine = 64;
constexpr qsizetype kLongestText = 64 * 1024 * 1024;  // characters: a script file's bytes
constexpr int kLargestFontSize = 1000;
constexpr TColor kLargestColor = 0xFFFFFF;

TColor ColorFromJson(const QJsonValue& value) {
    // toInteger() gives 0 for a non-number, so a missing colour reads as 0. Out-of-range values
    // are pinned to the ends, for example -5 becomes 0.
    return static_cast<TColor>(std::clamp<qint64>(value.toInteger(), 0, kLargestColor));
}

QJsonObject AttributesToJson(const TIntFontParams& params) {
    return {{"face", params.face},
            {"size", params.size},
            {"color", static_cast<qint64>(params.color)},
            {"bold", params.bold},
            {"italic", params.italic},
            {"underline", params.underline},
            {"strikeOut", params.strikeOut}};
}

std::optional<TIntFontParams> AttributesFromJson(const QJsonObject& object) {
    TIntFontParams params;
    params.face = object["face"].toString();
    // Only an over-long face name rejects the attributes; a missing face reads as an empty string.
    if (params.face.size() > kLongestFace) return std::nullopt;
    // toInt() yields 0 for a missing size, which the clamp raises to 1, while 5000 falls to 1000.
    params.size = std::clamp(object["size"].toInt(), 1, kLargestFontSize);
    params.color = ColorFromJson(object["color"]);
    params.bold = object["bold"].toBool();
    params.italic = object["italic"].toBool();
    params.underline = object["underline"].toBool();
    params.strikeOut = object["strikeOut"].toBool();
    return params;
}

QJsonArray SettingsToJson(const StringList& settings) {
    QJsonArray lines;
    for (const std::string& line : settings) lines.append(QString::fromStdString(line));
    return lines;
}

// Nothing when the block is not nine lines of sane length.
std::optional<StringList> SettingsFromJson(const QJsonArray& lines) {
    if (lines.size() != kSettingsLineCount) return std::nullopt;
    StringList settings;
    for (const QJsonValue& line : lines) {
        const QString text = line.toString();
        if (text.size() > kLongestSettingsLine) return std::nullopt;
        // Each line goes back into std::string as UTF-8.
        settings.push_back(text.toStdString());
    }
    return settings;
}

// The stretches of `text`: each at least one character long, together covering it exactly.
std::optional<std::vector<TStyleStretch>> StretchesFromJson(const QJsonArray& array,
                                                            qsizetype textLength) {
    std::vector<TStyleStretch> stretches;
    qsizetype start = 0;
    for (const QJsonValue& value : array) {
        const QJsonObject stretch = value.toObject();
        const qint64 length = stretch["length"].toInteger();
        // Comparing with textLength - start keeps the sum from overflowing. For example, with a
        // text of 10, stretches of 4 and 6 pass, while 4 then 7 fails at the second, since 7 > 6.
        if (length <= 0 || length > textLength - start) return std::nullopt;
        const std::optional<TIntFontParams> params = AttributesFromJson(stretch);
        if (!params) return std::nullopt;
        stretches.push_back({int(start), int(length), *params});
        start += length;
    }
    // Stretches that fall short of the text are refused too, so an empty array passes only for an
    // empty text.
    if (start != textLength) return std::nullopt;
    return stretches;
}

// Device and inode numbers may pass what a JSON number holds exactly: they travel as text.
QJsonObject VersionToJson(const FileVersion& version) {
    return {{"device", QString::number(version.device)},
            {"inode", QString::number(version.inode)},
            {"modifiedSeconds", QString::number(version.modifiedSeconds)},
            {"modifiedNanoseconds", QString::number(version.modifiedNanoseconds)},
            {"size", QString::number(version.size)}};
}

std::optional<FileVersion> VersionFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    bool ok[5] = {};
    const FileVersion version{object["device"].toString().toULongLong(&ok[0]),
                              object["inode"].toString().toULongLong(&ok[1]),
                              object["modifiedSeconds"].toString().toLongLong(&ok[2]),
                              object["modifiedNanoseconds"].toString().toLongLong(&ok[3]),
                              object["size"].toString().toLongLong(&ok[4])};
    // A field that is missing or not a decimal string fails its conversion, and one failure drops
    // the whole version.
    for (const bool read : ok) {
        if (!read) return std::nullopt;
    }
    return version;
}

}  // namespace

QByteArray UnsavedWorkToJson(const UnsavedWork& work) {
    QJsonArray stretches;
    for (const TStyleStretch& stretch : work.stretches) {
        QJsonObject object = AttributesToJson(stretch.params);
        // Each stretch is written as its attributes plus its length. Offsets are not stored;
        // reading rebuilds them from the running sum.
        object["length"] = stretch.length;
        stretches.append(object);
    }
    const QJsonObject document{
        {"kind", kKind},
        {"version", kVersion},
        {"kept", work.kept.toUTC().toString(Qt::ISODateWithMs)},
        {"fileName", work.fileName},
        {"fileVersion",
         work.fileVersion ? QJsonValue(VersionToJson(*work.fileVersion)) : QJsonValue()},
        {"modified", work.modified},
        {"settings", SettingsToJson(work.settings)},
        {"editorBackColor", static_cast<qint64>(work.editorBackColor)},
        {"text", work.text},
        {"stretches", stretches},
        {"typingFormat", AttributesToJson(work.typingFormat)},
        {"selection", QJsonArray{work.selStart, work.selLength}}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

std::optional<UnsavedWork> UnsavedWorkFromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    // toInt() yields 0 for a missing version, which does not equal kVersion, so a document without
    // one is refused.
    if (object["kind"].toString() != kKind || object["version"].toInt() != kVersion) {
        return std::nullopt;
    }

    UnsavedWork work;
    work.kept = QDateTime::fromString(object["kept"].toString(), Qt::ISODateWithMs);
    work.fileName = object["fileName"].toString();
    work.fileVersion = VersionFromJson(object["fileVersion"]);
    work.modified = object["modified"].toBool();
    std::optional<StringList> settings = SettingsFromJson(object["settings"].toArray());
    work.editorBackColor = ColorFromJson(object["editorBackColor"]);
    work.text = object["text"].toString();
    // The text is capped before its stretches are parsed, so a huge text is refused without
    // building them.
    if (!work.kept.isValid() || work.fileName.size() > kLongestName || !settings ||
        work.text.size() > kLongestText) {
        return std::nullopt;
    }
    work.settings = std::move(*settings);
    // This runs only after the text's length is checked, so every start and length fits in an int.
    std::optional<std::vector<TStyleStretch>> stretches =
        StretchesFromJson(object["stretches"].toArray(), work.text.size());
    const std::optional<TIntFontParams> typingFormat =
        AttributesFromJson(object["typingFormat"].toObject());
    if (!stretches || !typingFormat) return std::nullopt;
    work.stretches = std::move(*stretches);
    work.typingFormat = *typingFormat;
    // The selection is clamped to the text, as a caret placed by hand would be.
    const QJsonArray selection = object["selection"].toArray();
    const auto length = static_cast<qint64>(work.text.size());
    // An index past the array's end reads as 0. For example, with a text of 10, a selection of [8,
    // 5] gives start 8 and length 2, and [-3, 4] gives 0 and 4.
    work.selStart = int(std::clamp<qint64>(selection.at(0).toInteger(), 0, length));
    work.selLength =
        int(std::clamp<qint64>(selection.at(1).toInteger(), 0, length - work.selStart));
    return work;
}
