#pragma once

#include <string>
#include <string_view>

// Text inside the program is "ANSI": code page 1252, one byte a character. Names in the shared files, and
// all text of a database that is shared with DOS, are stored as "OEM": code page 437. The tables are fixed,
// so the locale never changes a stored byte.

namespace qv {

/// Byte for byte, NULs included. A character that the other page lacks becomes the nearest one that it has.
std::string AnsiToOem(std::string_view ansi);
std::string OemToAnsi(std::string_view oem);

/// Case mapping that knows the accented letters.
char AnsiLower(char c);
char AnsiUpper(char c);
std::string AnsiLower(std::string_view text);
std::string AnsiUpper(std::string_view text);

/// For what the host shows or names. A character that ANSI lacks, or a malformed one, becomes '?'.
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace qv
