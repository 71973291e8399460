// Bulk re-emission: every stored entity, read or collected, written back in
// index order with its own attributes or with those imposed by the overrides.
#include <algorithm>
#include <exception>
#include <memory>
#include <span>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

#include "JwwGaibu.h"
#include "Platform.h"

namespace tarvik {

namespace {

constexpr Integer kKeep = -1;          // an override that keeps each entity's own value
constexpr Integer kEscInterval = 100;  // Esc is sampled at every hundredth entry
// The entries before the half from which a helper learns the writer's state.
constexpr Integer kStateWindow = 2000;

// A tuple's values, apart from what its references refer to.
template <typename... T>
std::tuple<std::decay_t<T>...> Values(const std::tuple<T...>& t) {
    return t;
}

bool InLayerRange(Integer v) { return v >= 0 && v <= 15; }
Integer Pick(Integer override, Integer own) { return override == kKeep ? own : override; }

// The overrides a1 .. a8, by meaning.
enum Override { kLGrp, kLay, kCol, kLtp, kWid, kTextCol, kTextCc, kRGB };

}  // namespace

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    t_Mem.Release();
}

// --- The steps shared by the per-kind re-emitters ------------------------------

void TJGdata::EmitLayer(const TJwwEntAttr& att, Integer lgrp, Integer lay) {
    S_LGrp(InLayerRange(lgrp) ? lgrp : att.LGrp);
    S_Lay(InLayerRange(lay) ? lay : att.Lay);
}

void TJGdata::EmitLineStyle(const TJwwEntAttr& att, Integer col, Integer ltp, Integer wid) {
    S_Col(Pick(col, att.Col), 0);
    S_Ltp(Pick(ltp, att.Ltp), 0);
    S_Wid(Pick(wid, att.Wid));
}

void TJGdata::EmitTextStyle(const TJwwEntText& t, Integer tcol, Integer tcc) {
    if (tcol == kKeep) {
        S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        S_Mjs(0, t.mw, t.mh, t.md, tcol, 0);
    }
    S_Mbs(Pick(tcc, t.cc));
    S_Font(t.fo);
}

void TJGdata::EmitSolidColour(const TJwwEntAttr& att, Integer color, Integer col, Integer rgb) {
    if (col == kKeep) {
        if (att.Col == 10) {
            S_SCol(color);
        } else {
            S_Col(att.Col, 0);
        }
    } else if (col == 10) {
        S_SCol(rgb);
    } else {
        S_Col(col, 0);
    }
}

// --- Per-kind re-emitters -----------------------------------------------------------

void TJGdata::S_EntLine(Integer index, Integer lgrp, Integer lay, Integer col, Integer ltp,
                        Integer wid) {
    const TJwwEntLine& r = store_->EntLine[index];
    EmitLayer(r.att, lgrp, lay);
    EmitLineStyle(r.att, col, ltp, wid);
    S_Attr(r.att.Attr);
    S_Line(r.x1, r.y1, r.x2, r.y2);
}

bool TJGdata::S_EntLinep(Integer index, Integer pos, Integer& open, Integer lgrp, Integer lay,
                         Integer col, Integer ltp, Integer wid) {
    const TJwwEntLine& r = store_->EntLine[index];
    EmitLayer(r.att, lgrp, lay);
    EmitLineStyle(r.att, col, ltp, wid);
    if (r.CrvNo > 0 && r.CrvNo != open) {
        S_PLineStart();
        open = r.CrvNo;
    }
    S_Attr(r.att.Attr);
    S_Line(r.x1, r.y1, r.x2, r.y2);
    const Integer next = pos + 1;
    const TJGdata& store = *store_;
    if (next >= 0 && next <= store.EntN - 1 && store.EntNo[next].yn == kEntLine && open > 0 &&
        store.EntLine[store.EntNo[next].no].CrvNo == open) {
        return true;
    }
    if (open > 0) S_PLineEnd();
    open = 0;
    return false;
}

void TJGdata::S_EntCirc(Integer index, Integer lgrp, Integer lay, Integer col, Integer ltp,
                        Integer wid) {
    const TJwwEntCircle& r = store_->EntCirc[index];
    EmitLayer(r.att, lgrp, lay);
    EmitLineStyle(r.att, col, ltp, wid);
    S_Attr(r.att.Attr);
    S_Circle(r.cx, r.cy, r.cr);
}

void TJGdata::S_EntArc(Integer index, Integer lgrp, Integer lay, Integer col, Integer ltp,
                       Integer wid) {
    const TJwwEntArc& r = store_->EntArc[index];
    EmitLayer(r.att, lgrp, lay);
    EmitLineStyle(r.att, col, ltp, wid);
    S_Attr(r.att.Attr);
    S_Arc(r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka);
}

void TJGdata::S_EntText(Integer index, Integer lgrp, Integer lay, Integer tcol, Integer tcc) {
    const TJwwEntText& r = store_->EntText[index];
    EmitLayer(r.att, lgrp, lay);
    EmitTextStyle(r, tcol, tcc);
    S_Attr(r.att.Attr);
    S_Text(r.no, r.x1, r.y1, r.x2, r.y2, r.st);
}

void TJGdata::S_EntPnt(Integer index, Integer lgrp, Integer lay, Integer col, Integer wid) {
    const TJwwEntPnt& r = store_->EntPnt[index];
    EmitLayer(r.att, lgrp, lay);
    S_PCol(Pick(col, r.att.Col), 0);
    S_Wid(Pick(wid, r.att.Wid));
    S_Attr(r.att.Attr);
    S_Ten(r.px, r.py);
}

void TJGdata::S_EntMark(Integer index, Integer lgrp, Integer lay, Integer col, Integer wid) {
    const TJwwEntMark& r = store_->EntMark[index];
    EmitLayer(r.att, lgrp, lay);
    S_PCol(Pick(col, r.att.Col), 0);
    S_Wid(Pick(wid, r.att.Wid));
    S_Attr(r.att.Attr);
    S_Mark(r.px, r.py, r.bai, r.ang, r.cod);
}

void TJGdata::S_EntDim(Integer index, Integer lgrp, Integer lay, Integer col, Integer ltp,
                       Integer wid, Integer tcol, Integer tcc) {
    const TJwwEntDim& r = store_->EntDim[index];
    EmitLayer(r.att, lgrp, lay);
    EmitLineStyle(r.lin.att, col, ltp, wid);
    EmitTextStyle(r.txt, tcol, tcc);
    S_Attr(r.att.Attr);
    S_Dim(r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2, r.txt.x1, r.txt.y1, r.txt.x2, r.txt.y2, r.txt.st);
}

void TJGdata::S_EntSld2(Integer index, Integer lgrp, Integer lay, Integer col, Integer rgb,
                        Integer wid) {
    const TJwwEntSld2& r = store_->EntSld2[index];
    EmitLayer(r.att, lgrp, lay);
    EmitSolidColour(r.att, r.Color, col, rgb);
    S_Wid(Pick(wid, r.att.Wid));
    S_Attr(r.att.Attr);
    S_Solid2(r.x1, r.y1, r.x2, r.y2);
}

void TJGdata::S_EntSld3(Integer index, Integer lgrp, Integer lay, Integer col, Integer rgb) {
    const TJwwEntSld3& r = store_->EntSld3[index];
    EmitLayer(r.att, lgrp, lay);
    EmitSolidColour(r.att, r.Color, col, rgb);
    S_Attr(r.att.Attr);
    S_Solid3(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3);
}

void TJGdata::S_EntSld4(Integer index, Integer lgrp, Integer lay, Integer col, Integer rgb) {
    const TJwwEntSld4& r = store_->EntSld4[index];
    EmitLayer(r.att, lgrp, lay);
    EmitSolidColour(r.att, r.Color, col, rgb);
    S_Attr(r.att.Attr);
    S_Solid4(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4);
}

void TJGdata::S_EntSldC(Integer index, Integer lgrp, Integer lay, Integer col, Integer rgb) {
    const TJwwEntSldC& r = store_->EntSldC[index];
    EmitLayer(r.att, lgrp, lay);
    EmitSolidColour(r.att, r.Color, col, rgb);
    S_Attr(r.att.Attr);
    S_SolidC(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
}

void TJGdata::S_EntSldE(Integer index, Integer lgrp, Integer lay, Integer col, Integer rgb,
                        Integer wid) {
    const TJwwEntSldC& r = store_->EntSldE[index];
    EmitLayer(r.att, lgrp, lay);
    EmitSolidColour(r.att, r.Color, col, rgb);
    S_Wid(Pick(wid, r.att.Wid));
    S_Attr(r.att.Attr);
    S_SolidD(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
}

void TJGdata::S_EntSldO(Integer index, Integer lgrp, Integer lay, Integer col, Integer rgb) {
    const TJwwEntSldD& r = store_->EntSldO[index];
    EmitLayer(r.att, lgrp, lay);
    EmitSolidColour(r.att, r.Color, col, rgb);
    S_Attr(r.att.Attr);
    S_SolidO(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}

void TJGdata::S_EntSldG(Integer index, Integer lgrp, Integer lay, Integer col, Integer rgb) {
    const TJwwEntSldD& r = store_->EntSldG[index];
    EmitLayer(r.att, lgrp, lay);
    EmitSolidColour(r.att, r.Color, col, rgb);
    S_Attr(r.att.Attr);
    S_SolidG(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}

// Writes one index entry by its kind (lines as single lines); block
// insertions and unknown kinds write nothing.
void TJGdata::EmitEntity(const TJwwEntNo& e, const Integer (&a)[8]) {
    const Integer i = e.no;
    switch (e.yn) {
        case kEntLine:
            return S_EntLine(i, a[kLGrp], a[kLay], a[kCol], a[kLtp], a[kWid]);
        case kEntCirc:
            return S_EntCirc(i, a[kLGrp], a[kLay], a[kCol], a[kLtp], a[kWid]);
        case kEntArc:
            return S_EntArc(i, a[kLGrp], a[kLay], a[kCol], a[kLtp], a[kWid]);
        case kEntText:
            return S_EntText(i, a[kLGrp], a[kLay], a[kTextCol], a[kTextCc]);
        case kEntPnt:
            return S_EntPnt(i, a[kLGrp], a[kLay], a[kCol], a[kWid]);
        case kEntMark:
            return S_EntMark(i, a[kLGrp], a[kLay], a[kCol], a[kWid]);
        case kEntDim:
            return S_EntDim(i, a[kLGrp], a[kLay], a[kCol], a[kLtp], a[kWid], a[kTextCol],
                            a[kTextCc]);
        case kEntSld2:
            return S_EntSld2(i, a[kLGrp], a[kLay], a[kCol], a[kRGB], a[kWid]);
        case kEntSld3:
            return S_EntSld3(i, a[kLGrp], a[kLay], a[kCol], a[kRGB]);
        case kEntSld4:
            return S_EntSld4(i, a[kLGrp], a[kLay], a[kCol], a[kRGB]);
        case kEntSldC:
            return S_EntSldC(i, a[kLGrp], a[kLay], a[kCol], a[kRGB]);
        case kEntSldE:
            return S_EntSldE(i, a[kLGrp], a[kLay], a[kCol], a[kRGB], a[kWid]);
        case kEntSldO:
            return S_EntSldO(i, a[kLGrp], a[kLay], a[kCol], a[kRGB]);
        case kEntSldG:
            return S_EntSldG(i, a[kLGrp], a[kLay], a[kCol], a[kRGB]);
        default:
            return;
    }
}

// --- Whole store ----------------------------------------------------------------------

void TJGdata::S_EntAll(Integer a1, Integer a2, Integer a3, Integer a4, Integer a5, Integer a6,
                       Integer a7, Integer a8) {
    EmitAll({a1, a2, a3, a4, a5, a6, a7, a8});
}

void TJGdata::EmitAll(const Integer (&a)[8]) {
    if (Zusun) SendLine("bz");
    if (!FirstPassWhole(a, nullptr)) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::S_EntAllp(Integer a1, Integer a2, Integer a3, Integer a4, Integer a5, Integer a6,
                        Integer a7, Integer a8) {
    EmitAllp({a1, a2, a3, a4, a5, a6, a7, a8});
}

Integer TJGdata::FirstPass(Integer from, Integer to, const Integer (&a)[8],
                           std::vector<Segment>* segments, bool sampleEsc) {
    const TJGdata& store = *store_;
    Integer open = 0;  // a single line opens no polyline
    for (Integer i = from; i < to; ++i) {
        if (sampleEsc && i % kEscInterval == 0 && EscapePressed()) return i;
        const TJwwEntNo& e = store.EntNo[i];
        if (segments && e.yn == kEntLine) {
            const Integer curve = store.EntLine[e.no].CrvNo;
            if (curve <= 0) {
                S_EntLinep(e.no, i, open, a[kLGrp], a[kLay], a[kCol], a[kLtp], a[kWid]);
            } else {
                segments->push_back({curve, i});
            }
        } else {
            EmitEntity(e, a);
        }
    }
    return to;
}

// The second half of a large index is re-emitted on a helper, a writer of
// its own that reads this store's records, into an answer of its own. It
// starts from the writer's state this object will have at the half, as far
// as the entries just before the half tell it; when this object gets there
// in another state, the helper's answer is left and the rest written here,
// so that the answer is the one written in turn either way.
bool TJGdata::FirstPassWhole(const Integer (&a)[8], std::vector<Segment>* segments) {
    const Integer n = EntN;
    Integer half = n;
    std::unique_ptr<TJGdata> helper;
    std::exception_ptr error;
    std::vector<Segment> later;
    decltype(Values(WriterState())) start;
    // Declared after what the helper's thread uses: however this function
    // leaves, the thread is waited for first.
    std::thread thread;
    struct Join {
        std::thread& thread;
        ~Join() {
            if (thread.joinable()) thread.join();
        }
    } join{thread};
    if (n >= TwoWritersFrom) {
        try {
            helper = std::make_unique<TJGdata>();
            helper->store_ = this;
            helper->CopySettings(*this);
            helper->WriterState() = WriterState();
            half = n / 2;
            helper->FirstPass(std::max(0, half - kStateWindow), half, a,
                              segments ? &later : nullptr, false);
            helper->StopJwwGaibu();
            later.clear();
            start = helper->WriterState();
            thread = std::thread([&] {
                try {
                    helper->FirstPass(half, n, a, segments ? &later : nullptr, false);
                } catch (...) {
                    error = std::current_exception();
                }
            });
        } catch (const std::exception&) {
            // No helper to be had: all in turn.
            helper.reset();
            half = n;
        }
    }
    if (FirstPass(0, half, a, segments, true) < half) return false;
    if (!helper) return true;
    thread.join();
    // Esc is sampled at the helper's entries too, in turn.
    Integer stop = n;
    for (Integer i = (half + kEscInterval - 1) / kEscInterval * kEscInterval; i < n;
         i += kEscInterval) {
        if (EscapePressed()) {
            stop = i;
            break;
        }
    }
    if (!error && stop == n && WriterState() == start) {
        t_Mem.AppendAll(static_cast<size_t>(t_MemN), std::move(helper->t_Mem));
        t_MemN += helper->t_MemN;
        WriterState() = helper->WriterState();
        if (segments) segments->insert(segments->end(), later.begin(), later.end());
        return true;
    }
    FirstPass(half, stop, a, segments, false);
    return stop == n;
}

void TJGdata::EmitAllp(const Integer (&a)[8]) {
    if (Zusun) SendLine("bz");

    // First pass: everything but the polyline segments, which are noted
    // with their curves, so that the second pass need not look at every
    // record again.
    std::vector<Segment> segments;
    bool aborted = !FirstPassWhole(a, &segments);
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
                S_EntLinep(EntNo[i].no, pos, open, a[kLGrp], a[kLay], a[kCol], a[kLtp], a[kWid]);
            }
        }
    }
    if (aborted) StopJwwGaibu();
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

}  // namespace tarvik
