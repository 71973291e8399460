// Bulk re-emission: every stored entity, read or collected, written back in
// index order with its own attributes or with those imposed by the overrides.
#include <algorithm>
#include <span>
#include <vector>

#include "AttributeRules.h"
#include "JwwGaibu.h"
#include "Platform.h"

namespace tarvik {

namespace {

constexpr Integer kKeep = -1;          // an override that keeps each entity's own value
constexpr Integer kEscInterval = 100;  // Esc is sampled at every hundredth entry

Integer Pick(Integer override, Integer own) { return override == kKeep ? own : override; }

}  // namespace

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    t_Mem.Release();
}

// --- The steps shared by the per-kind re-emitters ------------------------------

void TJGdata::EmitLayer(const TJwwEntAttr& att, const Overrides& o) {
    // A layer override out of range keeps each entity's own layer.
    S_LGrp(InLayerRange(o.lgrp) ? o.lgrp : att.LGrp);
    S_Lay(InLayerRange(o.lay) ? o.lay : att.Lay);
}

void TJGdata::EmitLineStyle(const TJwwEntAttr& att, const Overrides& o) {
    S_Col(Pick(o.col, att.Col), 0);
    S_Ltp(Pick(o.ltp, att.Ltp), 0);
    S_Wid(Pick(o.wid, att.Wid));
}

void TJGdata::EmitTextStyle(const TJwwEntText& t, const Overrides& o) {
    if (o.textCol == kKeep) {
        S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        S_Mjs(0, t.mw, t.mh, t.md, o.textCol, 0);
    }
    S_Mbs(Pick(o.textCc, t.cc));
    S_Font(t.fo);
}

void TJGdata::EmitSolidColour(const TJwwEntAttr& att, Integer color, const Overrides& o) {
    if (o.col == kKeep) {
        if (att.Col == kSolidColour) {
            S_SCol(color);
        } else {
            S_Col(att.Col, 0);
        }
    } else if (o.col == kSolidColour) {
        S_SCol(o.rgb);
    } else {
        S_Col(o.col, 0);
    }
}

// --- Per-kind re-emitters -----------------------------------------------------------

void TJGdata::S_EntLine(Integer index, const Overrides& o) {
    const TJwwEntLine& r = EntLine[index];
    EmitLayer(r.att, o);
    EmitLineStyle(r.att, o);
    S_Attr(r.att.Attr);
    S_Line(r.x1, r.y1, r.x2, r.y2);
}

bool TJGdata::S_EntLinep(Integer index, Integer pos, Integer& open, const Overrides& o) {
    const TJwwEntLine& r = EntLine[index];
    EmitLayer(r.att, o);
    EmitLineStyle(r.att, o);
    if (r.CrvNo > 0 && r.CrvNo != open) {
        S_PLineStart();
        open = r.CrvNo;
    }
    S_Attr(r.att.Attr);
    S_Line(r.x1, r.y1, r.x2, r.y2);
    const Integer next = pos + 1;
    if (next >= 0 && next <= EntN - 1 && EntNo[next].yn == kEntLine && open > 0 &&
        EntLine[EntNo[next].no].CrvNo == open) {
        return true;
    }
    if (open > 0) S_PLineEnd();
    open = 0;
    return false;
}

void TJGdata::S_EntCirc(Integer index, const Overrides& o) {
    const TJwwEntCircle& r = EntCirc[index];
    EmitLayer(r.att, o);
    EmitLineStyle(r.att, o);
    S_Attr(r.att.Attr);
    S_Circle(r.cx, r.cy, r.cr);
}

void TJGdata::S_EntArc(Integer index, const Overrides& o) {
    const TJwwEntArc& r = EntArc[index];
    EmitLayer(r.att, o);
    EmitLineStyle(r.att, o);
    S_Attr(r.att.Attr);
    S_Arc(r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka);
}

void TJGdata::S_EntText(Integer index, const Overrides& o) {
    const TJwwEntText& r = EntText[index];
    EmitLayer(r.att, o);
    EmitTextStyle(r, o);
    S_Attr(r.att.Attr);
    S_Text(r.no, r.x1, r.y1, r.x2, r.y2, r.st);
}

void TJGdata::S_EntPnt(Integer index, const Overrides& o) {
    const TJwwEntPnt& r = EntPnt[index];
    EmitLayer(r.att, o);
    S_PCol(Pick(o.col, r.att.Col), 0);
    S_Wid(Pick(o.wid, r.att.Wid));
    S_Attr(r.att.Attr);
    S_Ten(r.px, r.py);
}

void TJGdata::S_EntMark(Integer index, const Overrides& o) {
    const TJwwEntMark& r = EntMark[index];
    EmitLayer(r.att, o);
    S_PCol(Pick(o.col, r.att.Col), 0);
    S_Wid(Pick(o.wid, r.att.Wid));
    S_Attr(r.att.Attr);
    S_Mark(r.px, r.py, r.bai, r.ang, r.cod);
}

void TJGdata::S_EntDim(Integer index, const Overrides& o) {
    const TJwwEntDim& r = EntDim[index];
    EmitLayer(r.att, o);
    EmitLineStyle(r.lin.att, o);
    EmitTextStyle(r.txt, o);
    S_Attr(r.att.Attr);
    S_Dim(r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2, r.txt.x1, r.txt.y1, r.txt.x2, r.txt.y2, r.txt.st);
}

void TJGdata::S_EntSld2(Integer index, const Overrides& o) {
    const TJwwEntSld2& r = EntSld2[index];
    EmitLayer(r.att, o);
    EmitSolidColour(r.att, r.Color, o);
    S_Wid(Pick(o.wid, r.att.Wid));
    S_Attr(r.att.Attr);
    S_Solid2(r.x1, r.y1, r.x2, r.y2);
}

void TJGdata::S_EntSld3(Integer index, const Overrides& o) {
    const TJwwEntSld3& r = EntSld3[index];
    EmitLayer(r.att, o);
    EmitSolidColour(r.att, r.Color, o);
    S_Attr(r.att.Attr);
    S_Solid3(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3);
}

void TJGdata::S_EntSld4(Integer index, const Overrides& o) {
    const TJwwEntSld4& r = EntSld4[index];
    EmitLayer(r.att, o);
    EmitSolidColour(r.att, r.Color, o);
    S_Attr(r.att.Attr);
    S_Solid4(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4);
}

void TJGdata::S_EntSldC(Integer index, const Overrides& o) {
    const TJwwEntSldC& r = EntSldC[index];
    EmitLayer(r.att, o);
    EmitSolidColour(r.att, r.Color, o);
    S_Attr(r.att.Attr);
    S_SolidC(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
}

void TJGdata::S_EntSldE(Integer index, const Overrides& o) {
    const TJwwEntSldC& r = EntSldE[index];
    EmitLayer(r.att, o);
    EmitSolidColour(r.att, r.Color, o);
    S_Wid(Pick(o.wid, r.att.Wid));
    S_Attr(r.att.Attr);
    S_SolidD(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
}

void TJGdata::S_EntSldO(Integer index, const Overrides& o) {
    const TJwwEntSldD& r = EntSldO[index];
    EmitLayer(r.att, o);
    EmitSolidColour(r.att, r.Color, o);
    S_Attr(r.att.Attr);
    S_SolidO(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}

void TJGdata::S_EntSldG(Integer index, const Overrides& o) {
    const TJwwEntSldD& r = EntSldG[index];
    EmitLayer(r.att, o);
    EmitSolidColour(r.att, r.Color, o);
    S_Attr(r.att.Attr);
    S_SolidG(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}

// Writes one index entry by its kind (lines as single lines); block
// insertions and unknown kinds write nothing.
void TJGdata::EmitEntity(const TJwwEntNo& e, const Overrides& o) {
    const Integer i = e.no;
    switch (e.yn) {
        case kEntLine:
            return S_EntLine(i, o);
        case kEntCirc:
            return S_EntCirc(i, o);
        case kEntArc:
            return S_EntArc(i, o);
        case kEntText:
            return S_EntText(i, o);
        case kEntPnt:
            return S_EntPnt(i, o);
        case kEntMark:
            return S_EntMark(i, o);
        case kEntDim:
            return S_EntDim(i, o);
        case kEntSld2:
            return S_EntSld2(i, o);
        case kEntSld3:
            return S_EntSld3(i, o);
        case kEntSld4:
            return S_EntSld4(i, o);
        case kEntSldC:
            return S_EntSldC(i, o);
        case kEntSldE:
            return S_EntSldE(i, o);
        case kEntSldO:
            return S_EntSldO(i, o);
        case kEntSldG:
            return S_EntSldG(i, o);
        default:
            return;
    }
}

// --- Whole store ----------------------------------------------------------------------

void TJGdata::S_EntAll(Integer a1, Integer a2, Integer a3, Integer a4, Integer a5, Integer a6,
                       Integer a7, Integer a8) {
    EmitAll({a1, a2, a3, a4, a5, a6, a7, a8});
}

void TJGdata::EmitAll(const Overrides& o) {
    if (Zusun) SendLine("bz");
    if (!FirstPass(o, nullptr)) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::S_EntAllp(Integer a1, Integer a2, Integer a3, Integer a4, Integer a5, Integer a6,
                        Integer a7, Integer a8) {
    EmitAllp({a1, a2, a3, a4, a5, a6, a7, a8});
}

// On the calling thread alone. A helper that wrote the second half of a
// large index, after a run over the first half without writing to learn the
// writer's state there, took 8 to 9 % off a whole re-emission of the
// benchmark's 1M files: too little for a second thread.
bool TJGdata::FirstPass(const Overrides& o, std::vector<Segment>* segments) {
    Integer open = 0;  // a single line opens no polyline
    for (Integer i = 0; i < EntN; ++i) {
        if (i % kEscInterval == 0 && EscapePressed()) return false;
        const TJwwEntNo& e = EntNo[i];
        if (segments && e.yn == kEntLine) {
            const Integer curve = EntLine[e.no].CrvNo;
            if (curve <= 0) {
                S_EntLinep(e.no, i, open, o);
            } else {
                segments->push_back({curve, i});
            }
        } else {
            EmitEntity(e, o);
        }
    }
    return true;
}

void TJGdata::EmitAllp(const Overrides& o) {
    if (Zusun) SendLine("bz");

    // First pass: everything but the polyline segments, which are noted
    // with their curves, so that the second pass need not look at every
    // record again.
    std::vector<Segment> segments;
    bool aborted = !FirstPass(o, &segments);
    Integer maxCurve = 0;
    for (const Segment& s : segments) maxCurve = std::max(maxCurve, s.curve);

    // Second pass: the segments of each curve together, curve by curve. The
    // positions of each curve's segments are sorted by curve in two scans (a
    // count, then a placing) so that the pass stays linear in their number.
    if (!aborted && maxCurve > 0) {
        std::vector<size_t> first(static_cast<size_t>(maxCurve) + 2, 0);
        for (const Segment& s : segments) ++first[static_cast<size_t>(s.curve) + 1];
        for (size_t j = 1; j < first.size(); ++j) first[j] += first[j - 1];
        std::vector<Integer> positions(segments.size());
        std::vector<size_t> next(first.begin(), first.end() - 1);
        for (const Segment& s : segments) positions[next[static_cast<size_t>(s.curve)]++] = s.at;
        std::vector<Segment>().swap(segments);
        for (Integer j = 1; j <= maxCurve; ++j) {
            if (EscapePressed()) {
                aborted = true;
                break;
            }
            Integer open = 0;
            const std::span<const Integer> list(positions.data() + first[j],
                                                first[static_cast<size_t>(j) + 1] - first[j]);
            for (size_t k = 0; k < list.size(); ++k) {
                const Integer i = list[k];
                // S_EntLinep looks at the entry after `pos`: handing it the
                // next segment's position minus one keeps the polyline open
                // while a segment of this curve follows anywhere later.
                const Integer pos = k + 1 < list.size() ? list[k + 1] - 1 : EntN + 1;
                S_EntLinep(EntNo[i].no, pos, open, o);
            }
        }
    }
    if (aborted) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

}  // namespace tarvik
