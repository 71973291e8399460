// Prints the Windows converter's answers for CP932, through the Windows
// build's own calls, for tools/cp932_table.py to turn into the tables that
// the other platforms read and write CP932 by. Run under a Japanese ANSI
// code page (tests/wine/wine-run.sh sets one):
//   lead XX              a byte that begins two-byte characters
//   single XX U...       what the byte reads as alone
//   pair XXYY U...       what a lead byte and the byte after it read as
//   encode UUUU XX...    what the character is written as ("3F" when it has
//                        no form; every character from U+0080 up, no
//                        surrogates)
#include <windows.h>

#include <cstdio>
#include <string>

#include "Platform.h"

namespace {

constexpr unsigned kCp932 = 932;

void PrintUnits(const std::u16string& text) {
    for (const char16_t c : text) std::printf(" %04X", static_cast<unsigned>(c));
    std::printf("\n");
}

}  // namespace

int main() {
    if (GetACP() != kCp932) {
        std::fprintf(stderr, "the ANSI code page is %u, not %u\n", GetACP(), kCp932);
        return 1;
    }
    for (unsigned b = 0; b < 0x100; ++b) {
        if (IsDBCSLeadByteEx(kCp932, static_cast<BYTE>(b))) std::printf("lead %02X\n", b);
    }
    for (unsigned b = 0; b < 0x100; ++b) {
        std::printf("single %02X", b);
        PrintUnits(tarvik::DecodeLegacy(std::string(1, static_cast<char>(b))));
    }
    for (unsigned lead = 0; lead < 0x100; ++lead) {
        if (!IsDBCSLeadByteEx(kCp932, static_cast<BYTE>(lead))) continue;
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            std::printf("pair %02X%02X", lead, trail);
            const char two[] = {static_cast<char>(lead), static_cast<char>(trail)};
            PrintUnits(tarvik::DecodeLegacy(std::string(two, 2)));
        }
    }
    for (unsigned c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::printf("encode %04X", c);
        for (const char b : tarvik::EncodeLegacy(std::u16string(1, static_cast<char16_t>(c)))) {
            std::printf(" %02X", static_cast<unsigned char>(b));
        }
        std::printf("\n");
    }
    return 0;
}
