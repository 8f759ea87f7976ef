// The recovery reader and Restore as a fuzz target: any bytes are read as a recovery file, and
// whatever is read is restored into an editor window, which must then hold as many characters
// as the file, with its selection inside them. Built into recovery_fuzz_tests (a replay of seeded
// mutations, run with the suite); a libFuzzer build can link it with -fsanitize=fuzzer instead.
#include <QApplication>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "editor/recovery/unsaved_work.h"
#include "tests/editor/editor_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::optional<UnsavedWork> work = UnsavedWorkFromJson(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!work) return 0;
    static TEditorHarness* editor = new TEditorHarness;
    RestoreUnsavedWork(editor->form(), *work);
    const TRichTextControl& text = editor->text();
    // The control may draw a few characters differently (a lone carriage return is a line
    // break to it), but holds as many, and the selection lies inside them.
    const bool whole = text.TextLength() == work->text.size() && text.SelStart() >= 0 &&
                       text.SelLength() >= 0 &&
                       text.SelStart() + text.SelLength() <= text.TextLength();
    if (!whole) std::abort();
    return 0;
}
