// CP932 (Shift_JIS as the host's systems write it) read and written exactly
// as the Windows converter reads and writes it, invalid bytes included, by
// tables made from its answers (Cp932Table.h): the legacy code page of the
// platforms that have no such converter of their own.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// Appends what the bytes read as. A lead byte takes the byte after it, any
// but a NUL, and the two read as one character, or as the unknown character
// (U+30FB) where they are none; a lead byte at the end or before a NUL reads
// as the unknown character alone; every other byte is one character.
void AppendCp932Text(std::string_view bytes, std::u16string& out);

// Appends the CP932 bytes of the text; a character with no CP932 form (a
// surrogate pair being one character, a lone surrogate too) becomes "?".
void AppendCp932Bytes(std::u16string_view text, std::string& out);

}  // namespace tarvik
