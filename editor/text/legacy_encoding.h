#pragma once

#include <QByteArrayView>
#include <QString>
#include <string>
#include <vector>

// DecodeWindows1252()
// Text written in the Windows code page of western Europe, the system code page older tools
// wrote their files in: bytes 0x80 to 0x9F are the typographic characters of that code page
// (the five it leaves undefined keep their Latin-1 meaning), every other byte its Latin-1
// character. Every byte gives a character, so nothing is lost.
//   "Caf\xE9" -> "Café", "\x93quoted\x94" -> "“quoted”", "\x80 5" -> "€ 5"
QString DecodeWindows1252(QByteArrayView bytes);

// IsValidUtf8()
// True when the bytes read as UTF-8 without a single invalid or cut sequence.
bool IsValidUtf8(QByteArrayView bytes);

// MakeLinesUtf8()
// The lines of a script file as UTF-8: lines that are all valid UTF-8 stay as they are, others
// are read as Windows-1252 (all of them, as a file has one encoding). True when they were not
// UTF-8 and have been converted.
//   {"Caf\xE9"} -> {"Caf\xC3\xA9"}, true;  {"Caf\xC3\xA9"} -> unchanged, false
bool MakeLinesUtf8(std::vector<std::string>& lines);
