/*
 * Reads a word processor's document into imported runs, either at once as a script or on a worker
 * thread for the editor. Start blocks the window's input, sets a busy cursor and starts a thread
 * that reads the file and wraps the runs, or a translated failure message, in a callback. That
 * callback is queued to this object's thread, where Finish joins and deletes the thread and lifts
 * the block and cursor before the callback runs.
 */
#include "editor/text/document_import.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QWidget>
#include <exception>

#include "documents/document_error.h"
#include "documents/document_reader.h"
#include "editor/text/pasted_text.h"
#include "editor/text/run_text_conversion.h"
#include "editor/widgets/window_input_block.h"
#include "script/run_records.h"

std::vector<ImportedRun> ReadImportedDocument(const QString& fileName) {
    std::vector<ImportedRun> runs;
    for (DocumentRun& run : ReadDocument(fileName)) {
        runs.push_back({std::move(run.text), run.style.bold, run.style.italic, run.style.color});
    }
    return runs;
}

StringList DocumentScript(const QString& fileName, const TScriptSettings& settings) {
    StringList script = SettingsLines(settings);
    for (const ImportedRun& run : ReadImportedDocument(fileName)) {
        // A run keeps its own colour only when it exists and can be read on the back colour.
        const TColor color = run.color && IsReadableOn(*run.color, settings.BackColor)
                                 ? *run.color
                                 : settings.FontColor;
        AppendRunRecord(script, RunStyle{color, run.bold, run.italic}, RunTextOf(run.text));
    }
    return script;
}

DocumentImport::DocumentImport(QWidget* window) : QObject(window), m_window(window) {}

DocumentImport::~DocumentImport() {
    if (m_thread != nullptr) m_thread->wait();
}

void DocumentImport::Start(const QString& fileName,
                           std::function<void(std::vector<ImportedRun>)> done,
                           std::function<void(const QString&)> failed) {
    // A second Start while busy returns without calling either callback.
    if (Busy()) return;
    m_inputBlock = new WindowInputBlock(m_window);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_thread = QThread::create([this, fileName, done = std::move(done),
                                failed = std::move(failed)]() mutable {
        std::function<void()> report;
        try {
            // Held by shared pointer so copies of the report share one vector, which done receives
            // by move.
            auto runs = std::make_shared<std::vector<ImportedRun>>(ReadImportedDocument(fileName));
            report = [done = std::move(done), runs] { done(std::move(*runs)); };
        } catch (const std::exception& error) {
            const QString message =
                QCoreApplication::translate("DocumentImport", "Could not import %1: %2")
                    .arg(QFileInfo(fileName).fileName(), QString::fromUtf8(error.what()));
            report = [failed = std::move(failed), message] { failed(message); };
        }
        // Queued to this object's thread, the window's, so Finish and the callbacks run there.
        QMetaObject::invokeMethod(
            this,
            [this, report] {
                Finish();
                report();
            },
            Qt::QueuedConnection);
    });
    m_thread->start();
}

void DocumentImport::Finish() {
    // The thread may still be leaving its lambda after queuing the call, so it is joined before
    // deletion.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    delete m_inputBlock;
    m_inputBlock = nullptr;
    QApplication::restoreOverrideCursor();
}
