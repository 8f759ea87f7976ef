/*
 * Helpers that build the DocumentRun values the tests expect, named by how the runs look, plus a
 * PrintTo that shows a run when an expectation fails.
 */
#pragma once

#include <QString>
#include <ostream>

#include "documents/document_runs.h"

// Runs for the expectations, named by how they look.
inline DocumentRun Plain(const QString& text) {
    return {text, {}};
}
inline DocumentRun Bold(const QString& text) {
    return {text, {std::nullopt, true, false}};
}
inline DocumentRun Italic(const QString& text) {
    return {text, {std::nullopt, false, true}};
}
inline DocumentRun Colored(const QString& text, TColor color, bool bold = false,
                           bool italic = false) {
    return {text, {color, bold, italic}};
}

// gtest finds this PrintTo by argument lookup. The colour prints in hex in TColor's byte order, so
// red shows as ff.
inline void PrintTo(const DocumentRun& run, std::ostream* out) {
    *out << '{' << '"' << run.text.toStdString() << '"';
    if (run.style.color) *out << " colour " << std::hex << *run.style.color << std::dec;
    if (run.style.bold) *out << " bold";
    if (run.style.italic) *out << " italic";
    *out << '}';
}
