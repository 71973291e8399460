// The attribute commands, with their cache of the values last written: a
// command writes its line only when its value differs from the cache's.
#include "AttributeRules.h"
#include "ExchangeKeywords.h"
#include "Geometry.h"
#include "JwwGaibu.h"
#include "OutputLine.h"

namespace tarvik {

// Zero and negative numbers stand for the host's current colour; a positive one goes through
// HostColourNumber.
Integer TJGdata::GetColorNo(Integer c) const { return c <= 0 ? CurCol : HostColourNumber(c); }

Integer TJGdata::GetLtpNo(Integer c) const { return c <= 0 ? CurLtp : HostLineTypeNumber(c); }

// Writes unconditionally and brings the cache in line. It also raises w_FlgLay, so the layer
// cached under the previous group no longer counts as written.
void TJGdata::WriteLGrp(Integer lgrp) {
    SendLine(OutputLine(kw::LayerGroup).Hex(lgrp));
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    w_FlgLay = true;
}

void TJGdata::WriteLay(Integer lay) {
    SendLine(OutputLine(kw::Layer).Hex(lay));
    w_Lay = lay;
    w_FlgLay = false;
}

// Once w_Col holds a plain colour, the next S_SCol writes its line again, even for an unchanged
// solid colour, because it requires w_Col to be kSolidColour.
void TJGdata::WriteCol(Integer v) {
    SendLine(OutputLine(kw::Colour).Int(v));
    w_Col = v;
    w_FlgCol = false;
    w_FlgSCol = false;
}

void TJGdata::WriteLtp(Integer v) {
    SendLine(OutputLine(kw::LineType).Int(v));
    w_Ltp = v;
    w_FlgLtp = false;
}

// With WidF off, neither the line nor the cache changes. The comparison uses the normalised width:
// -1 equals an explicit CurWid, and 30001 equals 0.
void TJGdata::S_Wid(Integer wid) {
    if (!WidF) return;
    const Integer v = NormalWidth(wid, CurWid);
    if (!w_FlgWid && v == w_Wid) return;
    SendLine(OutputLine(kw::Width).Int(v));
    w_Wid = v;
    w_FlgWid = false;
}

// The colour is mapped before the kind is chosen, so a colour taken over from the host's current
// free size is not mapped again. Kind 12 becomes CurMjs, for example 3.
void TJGdata::S_Mjs(Integer mjs, double mw, double mh, double md, Integer col, Integer mode) {
    if (mode == 1) col = GetColorNo(col);
    const TextKindChoice k = NormalTextKind(*this, {mjs, mw, mh, md, col});
    mjs = k.mjs, mw = k.mw, mh = k.mh, md = k.md, col = k.col;
    if (mjs == 0 && !AllFinite(mw, mh, md)) return;  // no size to write
    // Sizes and colour count only for kind 0, as only its line carries them. Going from 0 to 3 and
    // back to 0 writes again, because the kind itself differs.
    const bool changed =
        w_FlgMjs || mjs != w_Mjs ||
        (mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC));
    if (!changed) return;
    if (mjs == 0) {
        SendLine(OutputLine(kw::TextKind).Int(kFreeTextKind).Num(mw).Num(mh).Num(md).Int(col));
        w_MjsW = mw, w_MjsH = mh, w_MjsD = md, w_MjsC = col;
    } else {
        SendLine(OutputLine(kw::TextKind).Int(mjs));
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(Integer mbs) {
    const Integer v = NormalTextStyle(mbs);
    if (!w_FlgMbs && v == w_Mbs) return;
    SendLine(OutputLine(kw::TextStyle).Int(v));
    w_Mbs = v;
    w_FlgMbs = false;
}

void TJGdata::S_Font(std::u16string_view fnt) {
    const std::u16string_view v = FontOrCurrent(fnt, CurFont);
    if (!w_FlgFont && v == w_Font) return;
    std::u16string name(v);  // may alias CurFont or w_Font; copy before writing
    SendLine(OutputLine(kw::Font).Raw(name));
    w_Font = std::move(name);
    w_FlgFont = false;
}

void TJGdata::WritePCol(Integer v) {
    SendLine(OutputLine(kw::PointColour).Int(v));
    w_PtCol = v;
    w_FlgPCol = false;
}

// One line sets both the colour kSolidColour and the solid's own value, so it is skipped only if
// both caches are valid and match.
void TJGdata::S_SCol(Integer col) {
    const Integer v = NormalSolidColour(col);
    if (!w_FlgCol && w_Col == kSolidColour && !w_FlgSCol && v == w_SlCol) return;
    SendLine(OutputLine(kw::Colour).Int(kSolidColour).Int(v));
    w_SlCol = v;
    w_FlgSCol = false;
    w_Col = kSolidColour;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(Integer r, Integer g, Integer b) { S_SCol(SolidColourOf(r, g, b)); }

// No cache is consulted: each call sends one line per set flag, in ascending order, and nothing
// when no flag is set.
void TJGdata::WriteAttr(Integer att) {
    const Integer v = NormalAttr(att);
    for (int flag = 1; flag <= kAttrFlags; ++flag) {
        if (v & AttrBit(flag)) SendLine(kw::kAttrFlagLines[flag]);
    }
}

void TJGdata::S_Attr(bool z1, bool z2, bool z3, bool z4, bool z5) {
    const bool flags[kAttrFlags] = {z1, z2, z3, z4, z5};
    Integer att = 0;
    for (int flag = 1; flag <= kAttrFlags; ++flag) {
        // Flags are numbered from 1 but the array from 0: z1 and z3 give AttrBit(1) | AttrBit(3).
        if (flags[flag - 1]) att |= AttrBit(flag);
    }
    S_Attr(att);
}

void TJGdata::S_Attr(Integer z1, Integer z2, Integer z3, Integer z4, Integer z5) {
    // The comparisons yield bool and so select the bool overload; passing the integers on would
    // call this same function without end.
    S_Attr(z1 != 0, z2 != 0, z3 != 0, z4 != 0, z5 != 0);
}

}  // namespace tarvik
