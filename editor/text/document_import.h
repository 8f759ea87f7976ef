#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "editor/text/text_import.h"
#include "script/script_settings.h"
#include "script/string_list.h"

class QThread;
class QWidget;
class WindowInputBlock;

// ReadImportedDocument()
// A word processor's document (IsDocumentFile()) as imported runs. Throws DocumentError with
// the reason, in the user's language, when it cannot be read.
std::vector<ImportedRun> ReadImportedDocument(const QString& fileName);

// DocumentScript()
// A document as a script with the given settings, as a presentation reads a script file: the
// settings block, then a run record for each run. A run without a colour, or with one that
// cannot be read on the back colour, takes the font colour.
StringList DocumentScript(const QString& fileName, const TScriptSettings& settings);

// DocumentImport
// Reads a document on a thread of its own, so that the window goes on painting and answering
// while a large one is read; meanwhile the window takes no input, so that nothing typed is lost
// when the document replaces the text. `done` gets the runs, `failed` the message, both on the
// window's thread. One document at a time: a Start while one is read does nothing.
class DocumentImport : public QObject {
public:
    explicit DocumentImport(QWidget* window);
    // Waits for a document still being read: its reading is bounded.
    ~DocumentImport() override;

    void Start(const QString& fileName, std::function<void(std::vector<ImportedRun>)> done,
               std::function<void(const QString&)> failed);
    bool Busy() const { return m_thread != nullptr; }

private:
    void Finish();

    QWidget* m_window;
    QThread* m_thread = nullptr;
    WindowInputBlock* m_inputBlock = nullptr;
};
