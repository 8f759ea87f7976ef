/*
 * Unwraps hard-wrapped CR LF text into paragraphs.
 */
#include "editor/text/text_reflow.h"

#include "script/string_list.h"

std::string ReflowParagraphs(std::string_view text) {
    constexpr std::string_view kParagraphMark = "<NL>";
    // Pairs are hidden first, so the single-break pass cannot take them apart.
    std::string result = ReplaceAll(text, "\r\n\r\n", kParagraphMark);
    result = ReplaceAll(result, "\r\n", "");
    return ReplaceAll(result, kParagraphMark, "\r\n\r\n");
}
