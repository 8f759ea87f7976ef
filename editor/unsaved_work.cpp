/*
 * Saves an UnsavedWork record as indented JSON and reads it back, refusing any document it cannot
 * fully trust. Text, settings lines, colours and formatting are written as plain JSON values. Each
 * formatting stretch is stored as its attributes plus a length, and the reader rebuilds each
 * stretch's start from the lengths before it. The file version is written as an object of decimal
 * strings, or as null when there is none.
 */
#include "editor/unsaved_work.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "script/script_settings.h"

namespace {

// Every document written carries this kind and version, and UnsavedWorkFromJson refuses a document
// whose "kind" or "version" differs from them.
constexpr const char* kKind = "Lumacue Pro unsaved text";
constexpr int kVersion = 1;

// The keys must match those AttributesFromJson reads; the colour is written as a 64-bit integer
// and read back with toInteger.
QJsonObject AttributesToJson(const TIntFontParams& params) {
    return {{"face", params.face},
            {"size", params.size},
            {"color", static_cast<qint64>(params.color)},
            {"bold", params.bold},
            {"italic", params.italic},
            {"underline", params.underline},
            {"strikeOut", params.strikeOut}};
}

// Keys that are missing read as defaults: an empty face, size 0, colour 0 and every flag false.
// Nothing here rejects the object.
TIntFontParams AttributesFromJson(const QJsonObject& object) {
    TIntFontParams params;
    params.face = object["face"].toString();
    params.size = object["size"].toInt();
    params.color = static_cast<TColor>(object["color"].toInteger());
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

// An entry that is not a string becomes an empty line, so only the line count is checked later.
StringList SettingsFromJson(const QJsonArray& lines) {
    StringList settings;
    for (const QJsonValue& line : lines) settings.push_back(line.toString().toStdString());
    return settings;
}

// Device and inode numbers may pass what a JSON number holds exactly: they travel as text.
QJsonObject VersionToJson(const FileVersion& version) {
    return {{"device", QString::number(version.device)},
            {"inode", QString::number(version.inode)},
            {"modifiedSeconds", QString::number(version.modifiedSeconds)},
            {"modifiedNanoseconds", QString::number(version.modifiedNanoseconds)},
            {"size", QString::number(version.size)}};
}

// Gives nullopt for the null written when there is no version, and when any of the five fields
// fails to parse. A missing key reads as an empty string, which fails the conversion.
std::optional<FileVersion> VersionFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    // ok[i] starts false and is set by the conversion of the i-th field, in the order the fields
    // are listed.
    bool ok[5] = {};
    const FileVersion version{object["device"].toString().toULongLong(&ok[0]),
                              object["inode"].toString().toULongLong(&ok[1]),
                              object["modifiedSeconds"].toString().toLongLong(&ok[2]),
                              object["modifiedNanoseconds"].toString().toLongLong(&ok[3]),
                              object["size"].toString().toLongLong(&ok[4])};
    for (const bool read : ok) {
        if (!read) return std::nullopt;
    }
    return version;
}

}  // namespace

// Stretches are written in text order with lengths only, since the reader derives each start from
// the lengths before it.
QByteArray UnsavedWorkToJson(const UnsavedWork& work) {
    QJsonArray stretches;
    for (const TStyleStretch& stretch : work.stretches) {
        QJsonObject object = AttributesToJson(stretch.params);
        object["length"] = stretch.length;
        stretches.append(object);
    }
    // kept is stored in UTC with milliseconds, an absent file version as JSON null, and the
    // selection as the pair [start, length].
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
    if (object["kind"].toString() != kKind || object["version"].toInt() != kVersion) {
        return std::nullopt;
    }

    UnsavedWork work;
    // A time that does not parse gives an invalid QDateTime, and the work is refused once the
    // stretches are checked.
    work.kept = QDateTime::fromString(object["kept"].toString(), Qt::ISODateWithMs);
    work.fileName = object["fileName"].toString();
    // A null or malformed version does not refuse the work; it only leaves fileVersion empty.
    work.fileVersion = VersionFromJson(object["fileVersion"]);
    work.modified = object["modified"].toBool();
    work.settings = SettingsFromJson(object["settings"].toArray());
    if (work.settings.size() != kSettingsLineCount) return std::nullopt;
    work.editorBackColor = static_cast<TColor>(object["editorBackColor"].toInteger());
    work.text = object["text"].toString();
    // start is the running offset: each stretch begins where the one before it ended.
    int start = 0;
    for (const QJsonValue& value : object["stretches"].toArray()) {
        const QJsonObject stretch = value.toObject();
        const int length = stretch["length"].toInt();
        // With text of 10 characters and lengths 4 and 6, the starts are 0 and 4. With lengths 4
        // and 7, the 7 exceeds the 6 characters left and the work is refused. A missing length
        // reads as 0 and is refused.
        if (length <= 0 || length > work.text.size() - start) return std::nullopt;
        work.stretches.push_back({start, length, AttributesFromJson(stretch)});
        start += length;
    }
    // The stretches must cover the whole text. Empty text with no stretches passes, because 0
    // equals 0.
    if (start != work.text.size() || !work.kept.isValid()) return std::nullopt;
    work.typingFormat = AttributesFromJson(object["typingFormat"].toObject());
    const QJsonArray selection = object["selection"].toArray();
    // Entries missing from the selection array read as 0.
    work.selStart = selection.at(0).toInt();
    work.selLength = selection.at(1).toInt();
    return work;
}
