// A libFuzzer target over every document reader, for a clang build with
// -DLUMACUE_BUILD_FUZZERS=ON: the first byte picks the format, the rest is the document.
//   build-fuzz/tests/documents/document_fuzzer -max_total_time=600 corpus/

#include <cstddef>
#include <cstdint>

#include "documents/document_error.h"
#include "documents/document_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QStringList suffixes = DocumentSuffixes();
    const QString fileName = "fuzz." + suffixes[data[0] % suffixes.size()];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    try {
        ReadDocumentBytes(fileName, bytes);
    } catch (const DocumentError&) {
        // A refusal is a right answer.
    }
    return 0;
}
