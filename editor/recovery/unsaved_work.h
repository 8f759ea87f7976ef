#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "editor/text/rich_text_control.h"
#include "platform/file_version.h"
#include "script/lookup_tables.h"
#include "script/string_list.h"

// UnsavedWork
// What an editor window holds that its file may not: enough to put the window back exactly as
// it was, so that saving it afterwards writes the bytes the window would have written then.
struct UnsavedWork {
    QDateTime kept;    // when it was written down, UTC
    QString fileName;  // CurrentFileName; empty for an untitled script
    // The version of that file the editor had loaded or saved, so that a Save after the restore
    // still notices another program's change.
    std::optional<FileVersion> fileVersion;
    bool modified = true;
    StringList settings;  // the settings block, as a save writes it
    TColor editorBackColor = 0x505050;
    // The text with every stretch of equal attributes (face and size too, which a script file
    // does not hold, so that the stretches a save writes come back the same).
    QString text;
    std::vector<TStyleStretch> stretches;
    TIntFontParams typingFormat;  // what the next typed character gets
    int selStart = 0;
    int selLength = 0;
};

// UnsavedWorkToJson()
// The work as a JSON document. The text travels as one JSON string, so nothing in it (not even
// the script format's own markers) can cut it short.
QByteArray UnsavedWorkToJson(const UnsavedWork& work);

// UnsavedWorkFromJson()
// Reads what UnsavedWorkToJson() wrote; nullopt for anything else, a damaged or cut-off file
// among them: a settings block that is not nine short lines, stretches that do not cover the
// text exactly, a text longer than a script may be (64 Mi characters), a file name or a face
// longer than the system or a font allows (4096 and 256 characters). Numbers that are merely
// out of range are brought into it: the selection to the text, colours to 0..0xFFFFFF and font
// sizes to 1..1000 points.
std::optional<UnsavedWork> UnsavedWorkFromJson(const QByteArray& json);

class TFormDialog;

// CaptureUnsavedWork()
// What the window holds now, kept at `kept`. Reads the settings controls as a save does, but
// leaves the window's state as it was.
UnsavedWork CaptureUnsavedWork(TFormDialog& form, const QDateTime& kept);

// RestoreUnsavedWork()
// Puts the window back as the work says: settings, text and every stretch's attributes, the
// background, the selection and the typing format, the file name and the modified flag. Like a
// load, it cannot be undone. Throws ScriptError when the settings block is too short.
void RestoreUnsavedWork(TFormDialog& form, const UnsavedWork& work);
