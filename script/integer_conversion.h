#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// ParseInteger()
// Reads a signed 32-bit integer: optional blanks or tabs, an optional sign, an optional base
// prefix ("$", "x", "X", "0x", "0X" hexadecimal; "%" binary; "&" octal) and then digits only.
// Decimal numbers must fit -2147483648..2147483647; prefixed numbers may use all 32 bits and
// are read as the signed value with those bits.
// Returns std::nullopt when the text does not convert.
//   ParseInteger(" 255") == 255, ParseInteger("$FFFFFFFF") == -1, ParseInteger("255 ") == nullopt
std::optional<int32_t> ParseInteger(std::string_view text);

// ReadInteger()
// ParseInteger() with a failed conversion read as 0, the rule for every number in a script.
int32_t ReadInteger(std::string_view text);
