// Bulk re-emission: every stored entity, read or collected, written back in
// index order with its own attributes or with those imposed by the overrides.
#include <algorithm>
#include <exception>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "AttributeRules.h"
#include "EntityKinds.h"
#include "ExchangeKeywords.h"
#include "JwwGaibu.h"
#include "Platform.h"
#include "ReemissionProbe.h"

namespace tarvik {

namespace {

constexpr Integer kKeep = -1;          // an override that keeps each entity's own value
constexpr Integer kEscInterval = 100;  // Esc is sampled at every hundredth entry

Integer Pick(Integer override, Integer own) { return override == kKeep ? own : override; }

// An index this long is written on two threads, a half each: below it, a
// second thread and its writer cost more than they save. The second half's
// writer learns its state from the entries before the half, written and then
// dropped: a few hundred suffice for any drawing whose attributes change at
// all, and a state guessed wrong is found and the half written again.
constexpr Integer kSplitFrom = 1 << 16;
constexpr Integer kStateWindow = 1 << 10;
Integer splitFrom = kSplitFrom, stateWindow = kStateWindow;

}  // namespace

// One whole-store re-emission: the store's entities written through the
// exchange object's commands, under one set of overrides.
class Reemission {
public:
    // The overrides in the order of S_EntAll's arguments: each a value
    // imposed on every entity, or -1 for each entity's own.
    struct Overrides {
        Integer lgrp, lay, col, ltp, wid, textCol, textCc, rgb;
    };

    Reemission(TJGdata& g, const Overrides& o) : g_(g), out_(g), o_(o) {}
    // Reads the store of `g` and writes through `out`, another exchange
    // object's writer.
    Reemission(TJGdata& g, TJGdata& out, const Overrides& o) : g_(g), out_(out), o_(o) {}

    // Every entry in index order, lines as single lines.
    void All();
    // The same, the lines of each curve together as a polyline.
    void AllAsPolylines();

private:
    // A polyline segment, left by the first pass for the second.
    struct Segment {
        Integer curve, at;
    };
    // The segments' index positions sorted by curve: those of curve j are
    // positions[first[j]] to positions[first[j + 1] - 1], in index order.
    struct SegmentsByCurve {
        std::vector<size_t> first;
        std::vector<Integer> positions;
    };

    // The first pass: every entry written, or with `segments` (the polyline
    // segments, in index order) every entry but those. Esc is sampled on the
    // way; false when it was found held down.
    bool FirstPass(const std::vector<Segment>* segments);
    // The same over the entries [begin, end) of the index, the segments left
    // out when `skipSegments`.
    bool FirstPass(bool skipSegments, Integer begin, Integer end);
    // The second pass: the segments of the curves [begin, end), curve by
    // curve, each curve's as one polyline.
    bool SecondPass(const SegmentsByCurve& curves, Integer begin, Integer end);
    // The items [0, n) of a pass, written by `pass(reemission, begin, end)`,
    // in two halves on two threads: [half, n) by another exchange object's
    // writer from the state that [from, half) leaves it in.
    template <typename Pass>
    bool InHalves(Integer from, Integer half, Integer n, const Pass& pass);
    void Entry(const TJwwEntNo& e);
    // One line of a curve at index position `pos`, opening the polyline
    // when `open` is another curve; true while the polyline stays open.
    bool LineOfCurve(Integer index, Integer pos, Integer& open);
    void End(bool aborted);

    void Emit(StoreOf<kEntLine>, Integer index);
    void Emit(StoreOf<kEntCirc>, Integer index);
    void Emit(StoreOf<kEntArc>, Integer index);
    void Emit(StoreOf<kEntText>, Integer index);
    void Emit(StoreOf<kEntPnt>, Integer index);
    void Emit(StoreOf<kEntMark>, Integer index);
    void Emit(StoreOf<kEntDim>, Integer index);
    void Emit(StoreOf<kEntBlk>, Integer) {}  // a block insertion is not written back
    void Emit(StoreOf<kEntSld2>, Integer index);
    void Emit(StoreOf<kEntSld3>, Integer index);
    void Emit(StoreOf<kEntSld4>, Integer index);
    void Emit(StoreOf<kEntSldC>, Integer index);
    void Emit(StoreOf<kEntSldE>, Integer index);
    void Emit(StoreOf<kEntSldO>, Integer index);
    void Emit(StoreOf<kEntSldG>, Integer index);

    template <typename Store>
    const typename Store::RecordType& Record(Store, Integer index) const {
        return Store::ArrayOf(g_)[static_cast<size_t>(index)];
    }
    void Layer(const TJwwEntAttr& att);
    void LineStyle(const TJwwEntAttr& att);
    void TextStyle(const TJwwEntText& t);
    void SolidColour(const TJwwEntAttr& att, Integer color);
    // A solid's layer, colour, width where it has one, and flags.
    static constexpr bool kWithWidth = true;
    void SolidStyle(const TJwwEntAttr& att, Integer color, bool withWidth);

    TJGdata& g_;
    TJGdata& out_;
    const Overrides o_;
};

void SetReemissionSplit(Integer fromEntries, Integer window) {
    splitFrom = fromEntries > 0 ? fromEntries : kSplitFrom;
    stateWindow = window > 0 ? window : kStateWindow;
}

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    t_Mem.Release();
}

// --- The steps shared by the per-kind re-emitters ------------------------------

void Reemission::Layer(const TJwwEntAttr& att) {
    // A layer override out of range keeps each entity's own layer.
    out_.S_LGrp(InLayerRange(o_.lgrp) ? o_.lgrp : att.LGrp);
    out_.S_Lay(InLayerRange(o_.lay) ? o_.lay : att.Lay);
}

void Reemission::LineStyle(const TJwwEntAttr& att) {
    out_.S_Col(Pick(o_.col, att.Col), 0);
    out_.S_Ltp(Pick(o_.ltp, att.Ltp), 0);
    out_.S_Wid(Pick(o_.wid, att.Wid));
}

void Reemission::TextStyle(const TJwwEntText& t) {
    if (o_.textCol == kKeep) {
        out_.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        out_.S_Mjs(0, t.mw, t.mh, t.md, o_.textCol, 0);
    }
    out_.S_Mbs(Pick(o_.textCc, t.cc));
    out_.S_Font(t.fo);
}

void Reemission::SolidColour(const TJwwEntAttr& att, Integer color) {
    if (o_.col == kKeep) {
        if (att.Col == kSolidColour) {
            out_.S_SCol(color);
        } else {
            out_.S_Col(att.Col, 0);
        }
    } else if (o_.col == kSolidColour) {
        out_.S_SCol(o_.rgb);
    } else {
        out_.S_Col(o_.col, 0);
    }
}

void Reemission::SolidStyle(const TJwwEntAttr& att, Integer color, bool withWidth) {
    Layer(att);
    SolidColour(att, color);
    if (withWidth) out_.S_Wid(Pick(o_.wid, att.Wid));
    out_.S_Attr(att.Attr);
}

// --- One entity of each kind -----------------------------------------------------------

void Reemission::Emit(StoreOf<kEntLine> store, Integer index) {
    const auto& r = Record(store, index);
    Layer(r.att);
    LineStyle(r.att);
    out_.S_Attr(r.att.Attr);
    out_.S_Line(r.x1, r.y1, r.x2, r.y2);
}

bool Reemission::LineOfCurve(Integer index, Integer pos, Integer& open) {
    const TJwwEntLine& r = g_.EntLine[index];
    Layer(r.att);
    LineStyle(r.att);
    if (r.CrvNo > 0 && r.CrvNo != open) {
        out_.S_PLineStart();
        open = r.CrvNo;
    }
    out_.S_Attr(r.att.Attr);
    out_.S_Line(r.x1, r.y1, r.x2, r.y2);
    const Integer next = pos + 1;
    if (next >= 0 && next <= g_.EntN - 1 && g_.EntNo[next].yn == kEntLine && open > 0 &&
        g_.EntLine[g_.EntNo[next].no].CrvNo == open) {
        return true;
    }
    if (open > 0) out_.S_PLineEnd();
    open = 0;
    return false;
}

void Reemission::Emit(StoreOf<kEntCirc> store, Integer index) {
    const auto& r = Record(store, index);
    Layer(r.att);
    LineStyle(r.att);
    out_.S_Attr(r.att.Attr);
    out_.S_Circle(r.cx, r.cy, r.cr);
}

void Reemission::Emit(StoreOf<kEntArc> store, Integer index) {
    const auto& r = Record(store, index);
    Layer(r.att);
    LineStyle(r.att);
    out_.S_Attr(r.att.Attr);
    out_.S_Arc(r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka);
}

void Reemission::Emit(StoreOf<kEntText> store, Integer index) {
    const auto& r = Record(store, index);
    Layer(r.att);
    TextStyle(r);
    out_.S_Attr(r.att.Attr);
    out_.S_Text(r.no, r.x1, r.y1, r.x2, r.y2, r.st);
}

void Reemission::Emit(StoreOf<kEntPnt> store, Integer index) {
    const auto& r = Record(store, index);
    Layer(r.att);
    out_.S_PCol(Pick(o_.col, r.att.Col), 0);
    out_.S_Wid(Pick(o_.wid, r.att.Wid));
    out_.S_Attr(r.att.Attr);
    out_.S_Ten(r.px, r.py);
}

void Reemission::Emit(StoreOf<kEntMark> store, Integer index) {
    const auto& r = Record(store, index);
    Layer(r.att);
    out_.S_PCol(Pick(o_.col, r.att.Col), 0);
    out_.S_Wid(Pick(o_.wid, r.att.Wid));
    out_.S_Attr(r.att.Attr);
    out_.S_Mark(r.px, r.py, r.bai, r.ang, r.cod);
}

void Reemission::Emit(StoreOf<kEntDim> store, Integer index) {
    const auto& r = Record(store, index);
    Layer(r.att);
    LineStyle(r.lin.att);
    TextStyle(r.txt);
    out_.S_Attr(r.att.Attr);
    out_.S_Dim(r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2, r.txt.x1, r.txt.y1, r.txt.x2, r.txt.y2,
               r.txt.st);
}

void Reemission::Emit(StoreOf<kEntSld2> store, Integer index) {
    const auto& r = Record(store, index);
    SolidStyle(r.att, r.Color, kWithWidth);
    out_.S_Solid2(r.x1, r.y1, r.x2, r.y2);
}

void Reemission::Emit(StoreOf<kEntSld3> store, Integer index) {
    const auto& r = Record(store, index);
    SolidStyle(r.att, r.Color, !kWithWidth);
    out_.S_Solid3(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3);
}

void Reemission::Emit(StoreOf<kEntSld4> store, Integer index) {
    const auto& r = Record(store, index);
    SolidStyle(r.att, r.Color, !kWithWidth);
    out_.S_Solid4(r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4);
}

void Reemission::Emit(StoreOf<kEntSldC> store, Integer index) {
    const auto& r = Record(store, index);
    SolidStyle(r.att, r.Color, !kWithWidth);
    out_.S_SolidC(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
}

void Reemission::Emit(StoreOf<kEntSldE> store, Integer index) {
    const auto& r = Record(store, index);
    SolidStyle(r.att, r.Color, kWithWidth);
    out_.S_SolidD(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.fl);
}

void Reemission::Emit(StoreOf<kEntSldO> store, Integer index) {
    const auto& r = Record(store, index);
    SolidStyle(r.att, r.Color, !kWithWidth);
    out_.S_SolidO(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}

void Reemission::Emit(StoreOf<kEntSldG> store, Integer index) {
    const auto& r = Record(store, index);
    SolidStyle(r.att, r.Color, !kWithWidth);
    out_.S_SolidG(r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}

// Block insertions and codes of no kind write nothing.
void Reemission::Entry(const TJwwEntNo& e) {
    VisitStore(e.yn, [this, &e](auto store) { Emit(store, e.no); });
}

// --- Whole store ----------------------------------------------------------------------

void TJGdata::S_EntAll(Integer a1, Integer a2, Integer a3, Integer a4, Integer a5, Integer a6,
                       Integer a7, Integer a8) {
    Reemission(*this, {a1, a2, a3, a4, a5, a6, a7, a8}).All();
}

void TJGdata::S_EntAllp(Integer a1, Integer a2, Integer a3, Integer a4, Integer a5, Integer a6,
                        Integer a7, Integer a8) {
    Reemission(*this, {a1, a2, a3, a4, a5, a6, a7, a8}).AllAsPolylines();
}

void Reemission::All() {
    if (g_.Zusun) g_.SendLine(kw::PaperUnits.Text());
    End(!FirstPass(nullptr));
}

// Back to the host's current layer; an aborted run leaves nothing before.
void Reemission::End(bool aborted) {
    if (aborted) g_.StopJwwGaibu();
    g_.S_LGrp(g_.CurLGrp);
    g_.S_Lay(g_.CurLay);
    g_.t_Mem.ReleaseTail();
}

bool Reemission::FirstPass(const std::vector<Segment>* segments) {
    const bool skip = segments != nullptr;
    const auto pass = [skip](Reemission& r, Integer begin, Integer end) {
        return r.FirstPass(skip, begin, end);
    };
    const Integer n = g_.EntN;
    if (n < splitFrom) return pass(*this, 0, n);
    // The half where as many entries are written before it as from it on.
    Integer half = n / 2;
    if (segments) {
        const Integer written = n - static_cast<Integer>(segments->size());
        const auto writtenBefore = [segments](Integer at) {
            const auto left =
                std::lower_bound(segments->begin(), segments->end(), at,
                                 [](const Segment& s, Integer i) { return s.at < i; });
            return at - static_cast<Integer>(left - segments->begin());
        };
        Integer low = 0, high = n;  // the first index with half the written ones before it
        while (low < high) {
            const Integer mid = low + (high - low) / 2;
            if (writtenBefore(mid) < written / 2) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        half = low;
    }
    return InHalves(std::max<Integer>(0, half - stateWindow), half, n, pass);
}

// The second half is written by another exchange object's writer, with the
// host's current attributes, from the state it is left in by the items
// just before the half, written from the state this writer is in now (so
// that what those items do not set, such as a text style set by the first
// pass before the polylines, is guessed right too). Once both halves are
// written, that state is held to the one this writer reached at the half:
// the same, the second half's lines follow the first's as they are, and the
// writer takes the state at the end; another, the second half is written
// again here, as on one thread.
template <typename Pass>
bool Reemission::InHalves(Integer from, Integer half, Integer n, const Pass& pass) {
    TJGdata later;
    later.Current() = g_.Current();
    later.Writer() = g_.Writer();
    Reemission guess(g_, later, o_);
    pass(guess, from, half);
    later.StopJwwGaibu();
    const WriterCache guessed = later.Writer();

    bool laterDone = false;
    std::exception_ptr laterError;
    std::thread helper;
    try {
        helper = std::thread([&] {
            try {
                Reemission second(g_, later, o_);
                laterDone = pass(second, half, n);
            } catch (...) {
                laterError = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        return pass(*this, 0, n);  // no second thread: in turn
    }
    // However this thread leaves, the helper is waited for.
    struct Join {
        std::thread& thread;
        ~Join() {
            if (thread.joinable()) thread.join();
        }
    } join{helper};

    const bool done = pass(*this, 0, half);
    helper.join();
    if (laterError) std::rethrow_exception(laterError);
    if (!done) return false;
    if (!(g_.Writer() == guessed)) return pass(*this, half, n);
    // Stopped by Esc in the second half, the writer is left as it was there.
    g_.t_Mem.Adopt(static_cast<size_t>(g_.t_MemN), std::move(later.t_Mem));
    g_.t_MemN += later.t_MemN;
    g_.Writer() = later.Writer();
    return laterDone;
}

bool Reemission::FirstPass(bool skipSegments, Integer begin, Integer end) {
    Integer open = 0;  // a single line opens no polyline
    for (Integer i = begin; i < end; ++i) {
        if (i % kEscInterval == 0 && EscapePressed()) return false;
        const TJwwEntNo& e = g_.EntNo[i];
        if (skipSegments && e.yn == kEntLine) {
            if (g_.EntLine[e.no].CrvNo <= 0) LineOfCurve(e.no, i, open);
        } else {
            Entry(e);
        }
    }
    return true;
}

void Reemission::AllAsPolylines() {
    if (g_.Zusun) g_.SendLine(kw::PaperUnits.Text());

    // The polyline segments with their curves, in index order: the first
    // pass writes everything else, the second the segments of each curve
    // together, curve by curve.
    std::vector<Segment> segments;
    Integer maxCurve = 0;
    for (Integer i = 0; i < g_.EntN; ++i) {
        const TJwwEntNo& e = g_.EntNo[i];
        if (e.yn != kEntLine) continue;
        if (const Integer curve = g_.EntLine[e.no].CrvNo; curve > 0) {
            segments.push_back({curve, i});
            maxCurve = std::max(maxCurve, curve);
        }
    }
    bool aborted = !FirstPass(&segments);
    if (aborted || maxCurve <= 0) {
        End(aborted);
        return;
    }

    // The positions of each curve's segments are sorted by curve in two
    // scans (a count, then a placing) so that the pass stays linear in their
    // number.
    SegmentsByCurve curves;
    curves.first.assign(static_cast<size_t>(maxCurve) + 2, 0);
    for (const Segment& s : segments) ++curves.first[static_cast<size_t>(s.curve) + 1];
    for (size_t j = 1; j < curves.first.size(); ++j) curves.first[j] += curves.first[j - 1];
    curves.positions.resize(segments.size());
    {
        std::vector<size_t> next(curves.first.begin(), curves.first.end() - 1);
        for (const Segment& s : segments) {
            curves.positions[next[static_cast<size_t>(s.curve)]++] = s.at;
        }
    }
    std::vector<Segment>().swap(segments);

    // A long pass goes in two halves too, split between curves: the first
    // curve that begins in the second half of the segments begins the
    // second, and the state there is guessed over the curves of the
    // window's segments before it.
    const auto pass = [&curves](Reemission& r, Integer begin, Integer end) {
        return r.SecondPass(curves, begin, end);
    };
    const Integer end = maxCurve + 1;
    const size_t count = curves.positions.size();
    const auto starts = std::span(curves.first).subspan(1);  // where curves 1 to end begin
    const auto firstCurveFrom = [&starts](size_t segment) {
        return static_cast<Integer>(std::lower_bound(starts.begin(), starts.end(), segment) -
                                    starts.begin()) +
               1;
    };
    const Integer half = firstCurveFrom(count / 2);
    if (static_cast<Integer>(count) < splitFrom || half <= 1 || half >= end) {
        aborted = !pass(*this, 1, end);
    } else {
        const size_t at = curves.first[static_cast<size_t>(half)];
        const size_t window = std::min(at, static_cast<size_t>(stateWindow));
        // The curve that holds the window's first segment.
        const Integer from = std::max<Integer>(1, firstCurveFrom(at - window + 1) - 1);
        aborted = !InHalves(from, half, end, pass);
    }
    End(aborted);
}

bool Reemission::SecondPass(const SegmentsByCurve& curves, Integer begin, Integer end) {
    for (Integer j = begin; j < end; ++j) {
        if (EscapePressed()) return false;
        Integer open = 0;
        const size_t from = curves.first[static_cast<size_t>(j)];
        const std::span<const Integer> list(curves.positions.data() + from,
                                            curves.first[static_cast<size_t>(j) + 1] - from);
        for (size_t k = 0; k < list.size(); ++k) {
            const Integer i = list[k];
            // LineOfCurve looks at the entry after `pos`: handing it the
            // next segment's position minus one keeps the polyline open
            // while a segment of this curve follows anywhere later.
            const Integer pos = k + 1 < list.size() ? list[k + 1] - 1 : g_.EntN + 1;
            LineOfCurve(g_.EntNo[i].no, pos, open);
        }
    }
    return true;
}

}  // namespace tarvik
