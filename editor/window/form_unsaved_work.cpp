/*
 * Takes the editor's unsaved state into an UnsavedWork value and puts such a value back into the
 * window. Capture records the file name, its version, the modified flag, the settings block, the
 * editor background, the text with its styled runs, the selection and the typing format. Restore
 * applies the settings first, then rebuilds the text and its runs, then the selection and typing
 * format, and sets the file identity and modified flag last.
 */
#include <QPalette>
#include <QTextEdit>

#include "editor/recovery/unsaved_work.h"
#include "editor/text/rich_text_control.h"
#include "editor/window/form_dialog.h"
#include "script/qt_color.h"
#include "script/script_settings.h"

UnsavedWork CaptureUnsavedWork(TFormDialog& form, const QDateTime& kept) {
    const TRichTextControl& text = *form.Controls().RichText;
    UnsavedWork work;
    work.kept = kept;
    work.fileName = form.CurrentFileName;
    work.fileVersion = form.OwnFileVersion();
    work.modified = form.TextModified;

    // A save reads the controls into the window's settings; keeping the work is no save.
    const TScriptSettings settings = form.ScriptSettings;
    const TColor editorBackColor = form.EditorBackColor;
    // FillVars also writes the controls into ScriptSettings and EditorBackColor, which is why both
    // are copied above and put back straight after.
    work.settings = form.FillVars();
    form.ScriptSettings = settings;
    form.EditorBackColor = editorBackColor;

    // Read from the text control's palette, which is the colour the editor shows now.
    work.editorBackColor = ToTColor(form.Controls().MmoText->palette().color(QPalette::Base));
    work.text = text.Text();
    work.stretches = text.StyleStretches();
    work.selStart = text.SelStart();
    work.selLength = text.SelLength();
    work.typingFormat = text.GetTextAttributes(work.selStart);
    return work;
}

void RestoreUnsavedWork(TFormDialog& form, const UnsavedWork& work) {
    // ScriptSettings must hold the kept values before SetVars fills the controls from it.
    StringList settingsBlock = work.settings;
    TScriptSettings settings = form.ScriptSettings;
    StringListToVars(settingsBlock, settings);
    form.ScriptSettings = settings;
    form.SetVars();

    TRichTextControl& text = *form.Controls().RichText;
    text.Clear();
    text.SetText(work.text);
    text.BeginEditBlock();
    for (const TStyleStretch& stretch : work.stretches) {
        text.SetTextAttributes(stretch.start, stretch.length, stretch.params);
    }
    text.EndEditBlock();
    // The restored text and runs are the starting point, so Undo cannot take the window back to an
    // empty text.
    text.ClearUndoHistory();
    form.EditorBackColor = work.editorBackColor;
    text.SetBackgroundColor(work.editorBackColor);
    text.SetSelStart(work.selStart);
    text.SetSelLength(work.selLength);
    // With no selection the attributes at the caret are the typing format, so typing goes on as it
    // did when the work was kept.
    if (work.selLength == 0) text.SetTextAttributes(work.selStart, 0, work.typingFormat);

    // The file identity and the modified flag come after every change to the text and controls
    // above.
    form.CurrentFileName = work.fileName;
    form.RememberOwnFileVersion(work.fileVersion);
    form.TextModified = work.modified;
    form.UpdateToolbar();
}
