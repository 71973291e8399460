// The attribute rules shared by the attribute commands (which write) and the
// collection's attribute setters (which only store): what an out-of-range
// value becomes.
#pragma once

#include <string_view>

#include "Records.h"
#include "RgbColour.h"

namespace tarvik {

inline constexpr Integer kMaxWidth = 30000;
inline constexpr Integer kMaxSolidColour = 0xFFFFFF;
inline constexpr Integer kMaxTextStyle = 8;

// A width of -1 is the host's current one; one out of range is 0.
inline Integer NormalWidth(Integer wid, Integer current) {
    if (wid == -1) wid = current;
    return wid < 0 || wid > kMaxWidth ? 0 : wid;
}

inline Integer NormalSolidColour(Integer col) { return col < 0 || col > kMaxSolidColour ? 0 : col; }

// A solid colour from its channels; a channel out of 0 to 255 counts as 0.
inline Integer SolidColourOf(Integer r, Integer g, Integer b) {
    auto channel = [](Integer c) { return c < 0 || c > 255 ? 0 : c; };
    return MakeRGB(channel(r), channel(g), channel(b));
}

inline Integer NormalTextStyle(Integer mbs) { return mbs < 0 || mbs > kMaxTextStyle ? 0 : mbs; }

// An empty font name, or "<>", stands for the host's current font.
inline std::u16string_view FontOrCurrent(std::u16string_view fnt, std::u16string_view current) {
    return fnt.empty() || fnt == u"<>" ? current : fnt;
}

// A text kind with its free size and colour (used when the kind is 0).
struct TextKindChoice {
    Integer mjs;
    double mw, mh, md;
    Integer col;
};

// A host text kind (1 to 10) with the size and colour of its entry.
inline TextKindChoice HostTextKind(const TextKindTable& kinds, Integer kind) {
    const TJwwMojisyu& m = kinds[static_cast<size_t>(kind)];
    return {kind, m.mw, m.mh, m.md, m.mc};
}

// A kind out of 0 to 10 is the host's current kind, with the host's current
// free size when that kind is 0.
inline TextKindChoice NormalTextKind(const HostCurrent& jg, TextKindChoice k) {
    if (k.mjs == kFreeTextKind || IsHostTextKind(k.mjs)) return k;
    if (jg.CurMjs == kFreeTextKind)
        return {kFreeTextKind, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC};
    k.mjs = jg.CurMjs;
    return k;
}

}  // namespace tarvik
