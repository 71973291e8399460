// The way back to the host: the output line buffer, the answer file, and the
// attribute commands with their cache of the values last written.
#include "AttributeRules.h"
#include "Geometry.h"
#include "JwwGaibu.h"
#include "OutputLine.h"
#include "Platform.h"
#include "Unicode.h"

namespace tarvik {

// --- Output buffer and file --------------------------------------------------

void TJGdata::SendLine(std::string_view line) {
    // The buffer keeps one command on one line: a line break or NUL inside a
    // caller's text would let that text inject commands of its own.
    ++t_MemN;
    t_Mem.Append(line, static_cast<size_t>(t_MemN));
}

void TJGdata::SendLine(const OutputLine& line) {
    ++t_MemN;
    line.AppendTo(t_Mem, static_cast<size_t>(t_MemN));
}

void TJGdata::SendMem(std::u16string_view s) { SendLine(Utf16ToUtf8(s)); }

void TJGdata::S_Init() { Writer() = WriterCache{}; }

void TJGdata::S_Comment(std::u16string_view s) { SendLine(OutputLine("h#").Raw(s)); }

void TJGdata::S_Area() {
    if (!AllFinite(AreaX1, AreaY1, AreaX2, AreaY2)) return;
    SendLine(OutputLine("hn ").Num(AreaX1).Num(AreaY1).Num(AreaX2).Num(AreaY2));
}

// Hands the answer's bytes, piece by piece, to `sink`: the lines as they are
// kept, UTF-8 with CR LF, converted to the legacy code page only where a line
// holds more than ASCII.
template <typename Sink>
void TJGdata::EmitTempFile(Sink&& sink) const {
    static constexpr std::string_view kEmptyAnswer = "hq\r\n";
    if (MojiCode) sink(kUtf8Bom);
    if (t_MemN <= 0) {
        sink(kEmptyAnswer);
    } else if (MojiCode) {
        t_Mem.ForEachPiece(static_cast<size_t>(t_MemN), sink);
    } else {
        std::string legacy;
        t_Mem.ForEachPieceConverting(static_cast<size_t>(t_MemN), sink, [&](std::string_view line) {
            legacy.clear();
            EncodeLegacyUtf8(line, legacy);
            sink(std::string_view(legacy));
        });
    }
}

std::string TJGdata::EncodeTempFile() const {
    std::string bytes;
    EmitTempFile([&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

bool TJGdata::SaveTempFile(std::u16string_view fn, WriteError* why) const {
    FileWriter file(fn);
    EmitTempFile([&file](std::string_view piece) { file.Write(piece); });
    const bool ok = file.Close();
    if (why) *why = file.Error();
    if (!ok && FileExistsSafe(fn)) DeleteFileSafe(fn);
    return ok;
}

// --- Attribute commands --------------------------------------------------------

Integer TJGdata::GetColorNo(Integer c) const {
    if (c <= 0) return CurCol;
    if (c <= 9) return c;
    return c + 91;
}

Integer TJGdata::GetLtpNo(Integer c) const {
    if (c <= 0) return CurLtp;
    if (c <= 9) return c;
    if (c <= 18) return c + 1;
    return c + 12;
}

void TJGdata::WriteLGrp(Integer lgrp) {
    SendLine(OutputLine("lg").Hex(lgrp));
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    w_FlgLay = true;
}

void TJGdata::WriteLay(Integer lay) {
    SendLine(OutputLine("ly").Hex(lay));
    w_Lay = lay;
    w_FlgLay = false;
}

void TJGdata::WriteCol(Integer v) {
    SendLine(OutputLine("lc").Int(v));
    w_Col = v;
    w_FlgCol = false;
    w_FlgSCol = false;
}

void TJGdata::WriteLtp(Integer v) {
    SendLine(OutputLine("lt").Int(v));
    w_Ltp = v;
    w_FlgLtp = false;
}

void TJGdata::S_Wid(Integer wid) {
    if (!WidF) return;
    const Integer v = NormalWidth(wid, CurWid);
    if (!w_FlgWid && v == w_Wid) return;
    SendLine(OutputLine("lw").Int(v));
    w_Wid = v;
    w_FlgWid = false;
}

void TJGdata::S_Mjs(Integer mjs, double mw, double mh, double md, Integer col, Integer mode) {
    if (mode == 1) col = GetColorNo(col);
    const TextKindChoice k = NormalTextKind(*this, {mjs, mw, mh, md, col});
    mjs = k.mjs, mw = k.mw, mh = k.mh, md = k.md, col = k.col;
    if (mjs == 0 && !AllFinite(mw, mh, md)) return;  // no size to write
    const bool changed =
        w_FlgMjs || mjs != w_Mjs ||
        (mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC));
    if (!changed) return;
    if (mjs == 0) {
        SendLine(OutputLine("cn0 ").Num(mw).Num(mh).Num(md).Int(col));
        w_MjsW = mw, w_MjsH = mh, w_MjsD = md, w_MjsC = col;
    } else {
        SendLine(OutputLine("cn").Int(mjs));
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(Integer mbs) {
    const Integer v = NormalTextStyle(mbs);
    if (!w_FlgMbs && v == w_Mbs) return;
    SendLine(OutputLine("cc").Int(v));
    w_Mbs = v;
    w_FlgMbs = false;
}

void TJGdata::S_Font(std::u16string_view fnt) {
    const std::u16string_view v = FontOrCurrent(fnt, CurFont);
    if (!w_FlgFont && v == w_Font) return;
    std::u16string name(v);  // may alias CurFont or w_Font; copy before writing
    SendLine(OutputLine("cn\"$").Raw(name));
    w_Font = std::move(name);
    w_FlgFont = false;
}

void TJGdata::WritePCol(Integer v) {
    SendLine(OutputLine("pn").Int(v));
    w_PtCol = v;
    w_FlgPCol = false;
}

void TJGdata::S_SCol(Integer col) {
    const Integer v = NormalSolidColour(col);
    if (!w_FlgCol && w_Col == kSolidColour && !w_FlgSCol && v == w_SlCol) return;
    SendLine(OutputLine("lc10 ").Int(v));
    w_SlCol = v;
    w_FlgSCol = false;
    w_Col = kSolidColour;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(Integer r, Integer g, Integer b) { S_SCol(PackRGB(r, g, b)); }

void TJGdata::WriteAttr(Integer att) {
    static constexpr std::string_view kFlags[] = {"z1", "z2", "z3", "z4", "z5"};
    const Integer v = NormalAttr(att);
    for (int k = 0; k < 5; ++k) {
        if (v & (1 << k)) SendLine(kFlags[k]);
    }
}

void TJGdata::S_Attr(bool z1, bool z2, bool z3, bool z4, bool z5) {
    S_Attr((z1 ? 1 : 0) | (z2 ? 2 : 0) | (z3 ? 4 : 0) | (z4 ? 8 : 0) | (z5 ? 16 : 0));
}

void TJGdata::S_Attr(Integer z1, Integer z2, Integer z3, Integer z4, Integer z5) {
    S_Attr(z1 != 0, z2 != 0, z3 != 0, z4 != 0, z5 != 0);
}

}  // namespace tarvik
