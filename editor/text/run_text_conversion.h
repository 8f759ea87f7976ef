#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "script/lookup_tables.h"
#include "script/run_records.h"

// The styles a run can carry, as a set of flags.
enum TFontStyle : uint32_t { fsBold = 1u << 0, fsItalic = 1u << 1 };
using TFontStyles = uint32_t;

// One run of the editor text as the loader places it: its colour and style, and the
// characters it covers, counted in the text control's own units from position 0.
struct TFormatArr {
    TColor Color = 0xFFFFFF;
    TFontStyles Style = 0;
    int32_t Start = 0;
    int32_t Length = 0;

    bool operator==(const TFormatArr&) const = default;
};

// The control's whole text and where each run lies in it.
struct TRunLayout {
    QString text;
    std::vector<TFormatArr> formats;
};

// LayOutRuns()
// Joins the run texts read from a file into the control's text. Each run text is decoded
// from UTF-8 and its CR LF breaks become one "\n" each, and the run's length is counted on
// that, so every run covers exactly its own characters, however many lines or non-ASCII
// characters it holds.
//   runs "Ladies\r\n" (yellow), "wélcome" (red bold)
//   -> text "Ladies\nwélcome", formats {yellow, 0, 0, 7}, {red, fsBold, 7, 7}
TRunLayout LayOutRuns(const std::vector<EditorRun>& runs);

// RunTextOf()
// A stretch of the control's text as a file's run text: UTF-8, line breaks as CR LF.
//   RunTextOf("a\nü") == "a\r\n\xC3\xBC"
std::string RunTextOf(const QString& controlText);
