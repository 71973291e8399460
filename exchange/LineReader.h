// The reader's lines: applying the tokens of a line to the exchange object,
// with the keyword table in the order in which keywords are tested. Part of
// the reader (Reader.cpp), which alone includes it.
#pragma once

#include <cmath>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "AttributeRules.h"
#include "EntityKinds.h"
#include "ExchangeKeywords.h"
#include "JwwGaibu.h"
#include "LineTokenizer.h"
#include "MyFunc.h"

namespace tarvik {

namespace lines {

// Solid corners closer than this coincide; the host writes them exactly, so
// the reader is stricter than the writer.
inline constexpr double kSolidPointEps = 1e-12;

// Each character becomes one UTF-16 unit with no decoding, so an 8-bit token must be pure ASCII;
// text beyond that has to arrive as UTF-16.
template <typename Char>
std::u16string Text(View<Char> s) {
    return std::u16string(s.begin(), s.end());  // a token of an ASCII line, or UTF-16
}

// A decimal digit's value, else -1.
template <typename Char>
Integer DigitValue(Char c) {
    // The -1 lets callers tell "no digit" from the digit 0, unlike LayerDigit, where both give 0.
    return c >= Char('0') && c <= Char('9') ? c - Char('0') : -1;
}

// The one hexadecimal digit after the word of a layer group or layer line
// ("lg3"), else 0.
template <typename Char>
Integer LayerDigit(View<Char> t0, const Keyword& keyword) {
    // Only the character right after the word counts: "lg3" gives 3, "lgA" and "lga" give 10,
    // "lg12" gives 1, and a bare "lg" gives 0. The result is therefore within 0 to 15, and the
    // callers use it as an index without a further check.
    const size_t at = keyword.Word().size();
    if (t0.size() <= at) return 0;
    const Char c = t0[at];
    if (c >= Char('0') && c <= Char('9')) return c - Char('0');
    if (c >= Char('A') && c <= Char('F')) return c - Char('A') + 10;
    if (c >= Char('a') && c <= Char('f')) return c - Char('a') + 10;
    return 0;
}

// The number stored in a text record's `no` for a text keyword, else -1.
template <typename Char>
int TextKeywordNo(View<Char> t0) {
    // The text keywords are "c" and one character each: the second alone
    // tells them apart.
    constexpr auto kFirst = kw::kTexts[0].Word()[0];
    // The lookup below compares only the length and two characters, which is enough only while
    // each table entry has this shape. An entry of another shape stops the build here instead of
    // being mismatched at run time.
    static_assert([] {
        for (const Keyword& k : kw::kTexts) {
            if (k.Word().size() != 2 || k.Word()[0] != kFirst || k.Prefix()) return false;
        }
        return true;
    }());
    // The length is tested first, so that reading t0[0] and t0[1] stays within the token.
    if (t0.size() != 2 || t0[0] != static_cast<Char>(kFirst)) return -1;
    // The result is the position in kTexts, and it is what the text record stores. Reordering the
    // table would change the numbers stored.
    for (int k = 0; k < kw::kTextCount; ++k) {
        if (t0[1] == static_cast<Char>(kw::kTexts[k].Word()[1])) return k;
    }
    return -1;
}

// Each axis is compared on its own and the limit itself still counts as equal: an offset of 5e-13
// in x coincides, one of 2e-12 does not, whatever y is.
inline bool SamePoint(double ax, double ay, double bx, double by) {
    return std::abs(ax - bx) <= kSolidPointEps && std::abs(ay - by) <= kSolidPointEps;
}

}  // namespace lines

using lines::View;

// Applies lines to the exchange object: a line it splits itself, or the
// tokens another thread split (with their numbers, when it parsed them).
template <typename Char>
class TJGdata::LineReader {
public:
    explicit LineReader(TJGdata& jg) : jg_(jg) {}

    // The tokens are views into `line` or into the tokenizer's joined buffer, so the line must
    // stay alive until the call returns. An 8-bit line also needs its padding bytes after it,
    // which the tokenizer and the number parser may read.
    void Apply(View<Char> line) {
        n_ = tokenizer_.Split(line);
        read_ = tokenizer_.Tokens();
        // Clears what an earlier call with ready-made numbers may have left, since F would
        // otherwise take this line's values from that array.
        numbers_ = nullptr;
        ApplyTokens();
    }

    // `numbers` holds lines::TokenNumber of each token, or is null.
    void ApplyTokens(const View<Char>* tokens, const double* numbers, int n) {
        // Both arrays are borrowed and must hold at least `n` entries for the length of the call;
        // nothing is copied.
        read_ = tokens;
        numbers_ = numbers;
        n_ = n;
        ApplyTokens();
    }

private:
    // The working attributes and the polyline and dimension flags live in this object, not in the
    // reader, so a line's effect depends on those before it. Lines must be applied in file order,
    // whichever thread split them.
    TJGdata& jg_;
    lines::LineTokenizer<Char> tokenizer_;
    int n_ = 0;
    const View<Char>* read_ = nullptr;  // the tokens applied
    const double* numbers_ = nullptr;   // their numbers, if parsed already

    void ApplyTokens() {
        // A split leaves only its last token empty, so an empty first token comes with a count of
        // 1: a blank line. Dispatch reads the first character unchecked and relies on this test.
        if (n_ == 1 && read_[0].empty()) return;
        Dispatch();
    }

    // A position past the last token yields an empty view, not an out-of-range read, so callers
    // may ask for more values than the line has.
    View<Char> T(int k) const { return k < n_ ? read_[k] : View<Char>(); }
    double F(int k) const {
        if (numbers_ && k < n_) return numbers_[k];
        return lines::TokenNumber(T(k));
    }
    // Integers are parsed from the token's text even when numbers_ is set, as that array holds
    // only floating-point values.
    Integer I(int k) const { return StrToIntZero(T(k)); }

    // The keyword table, looked up by the first character; within a group the
    // keywords are tested in the table's order. A line that no keyword takes
    // and that has four tokens is a line segment.
    void Dispatch() {
        const View<Char> t0 = T(0);
        // False from DispatchKeyword is no error: it hands the line on to the four-token test. A
        // first token that begins like a number skips the keywords altogether, as coordinate lines
        // do.
        if (lines::StartsWithNumber(t0) || !DispatchKeyword(t0)) {
            if (n_ == 4) ApplyLineSegment();
        }
    }

    // Returns whether a keyword took the line. Keywords that share a first character must share a
    // case, since two equal case labels would not compile; a new keyword therefore belongs in the
    // group of its first letter.
    bool DispatchKeyword(View<Char> t0) {
        const int n = n_;
        TJGdata& g = jg_;
        // The cast gives the 8-bit and the UTF-16 reader the same labels to compare with.
        switch (static_cast<char16_t>(t0[0])) {
            case kw::File.Word()[0]:
                if (!lines::Matches(t0, kw::File)) return false;
                g.ZumenFile = lines::Text(t0.substr(kw::File.Word().size()));
                return true;
            case kw::AxisAngle.Word()[0]:  // the header's lines and the picked points
                return DispatchHeader(t0);
            case kw::PaperUnits.Word()[0]:
                if (!lines::Matches(t0, kw::PaperUnits)) return false;
                g.Zusun = true;
                return true;
            case kw::LayerGroup.Word()[0]:  // layers, colours, line types and widths
                return DispatchLayerOrLine(t0);
            case kw::TextKind.Word()[0]:  // texts and circles
                return DispatchText(t0);
            case kw::AttrFlag.Word()[0]: {
                // Exactly one character must follow the word. Any other length, or a character
                // that is no digit, becomes -1 and is left to InRange to judge.
                const Integer flag = t0.size() == kw::AttrFlag.Word().size() + 1
                                         ? lines::DigitValue(t0[kw::AttrFlag.Word().size()])
                                         : -1;
                if (!kw::AttrFlag.InRange(flag)) return false;
                // Flags add up: two lines with different flags set two bits. The reader itself
                // does not clear them.
                g.w_Attr |= AttrBit(flag);
                return true;
            }
            case kw::Point.Word()[0]:  // point colours, polylines, points and markers
                if (lines::Matches(t0, kw::PointColour)) {
                    g.w_PtCol = StrToIntZero(t0.substr(kw::PointColour.Word().size()));
                    g.w_CrvFl = false;
                } else if (lines::Matches(t0, kw::PolylineStart)) {
                    // Every polyline start takes a new number, so the segments of two polylines
                    // stay apart even with no group end between them. Polyline and dimension
                    // exclude each other, so each start switches the other off.
                    ++g.w_CrvNo;
                    g.w_CrvFl = true;
                    g.w_DimFl = false;
                } else if (lines::Matches(t0, kw::Point) && n == 3) {
                    auto& r = g.Append<kEntPnt>();
                    r.att.Col = g.w_PtCol;
                    r.px = F(1), r.py = F(2);
                    g.EndEntity(false);
                } else if (lines::Matches(t0, kw::Point) && n >= 6) {
                    auto& r = g.Append<kEntMark>();
                    r.att.Col = g.w_PtCol;
                    r.px = F(1), r.py = F(2), r.bai = F(3), r.ang = F(4), r.cod = I(5);
                    g.EndEntity(false);
                } else {
                    return false;
                }
                return true;
            case kw::DimensionStart.Word()[0]:
                if (!lines::Matches(t0, kw::DimensionStart)) return false;
                // From here until the group ends, ApplyLineSegment keeps its line in EntSunLine
                // instead of appending it, and ApplyText joins that line with the dimension's
                // text.
                g.w_DimFl = true;
                g.w_CrvFl = false;
                return true;
            case kw::GroupEnd.Word()[0]:
                if (!lines::Matches(t0, kw::GroupEnd)) return false;
                g.w_CrvFl = false;
                g.w_DimFl = false;
                return true;
            case kw::Block.Word()[0]: {
                if (!lines::Matches(t0, kw::Block) || n < 4) return false;
                auto& r = g.Append<kEntBlk>();
                // The name is one token. It can hold blanks if it begins with a quote, because the
                // tokenizer then gives it the rest of the line.
                r.px = F(1), r.py = F(2), r.nam = lines::Text(T(3));
                g.EndEntity(false);
                return true;
            }
            case kw::Solid.Word()[0]:
                return DispatchSolid(t0);
            default:
                return false;
        }
    }

    // Each branch checks the token count before it stores anything, so a line that is too short
    // changes nothing rather than filling part of a table. Surplus tokens are ignored.
    bool DispatchHeader(View<Char> t0) {
        const int n = n_;
        TJGdata& g = jg_;
        if (lines::Matches(t0, kw::AxisAngle) && n >= 2) {
            g.Jikukaku = F(1);
        } else if (lines::Matches(t0, kw::Scales) && n >= kLayers + 1) {
            // Token 0 is the word, so the first scale, for index 0, is token 1; this is why
            // kLayers + 1 tokens are needed.
            for (int k = 0; k < kLayers; ++k) g.LGrpScale[k] = F(k + 1);
        } else if (lines::Matches(t0, kw::SheetSize) && n >= 3) {
            g.ZumenXsize = F(1);
            g.ZumenYsize = F(2);
        } else if (lines::Matches(t0, kw::KindWidths) && n >= kTextKinds + 1) {
            // Text kinds are numbered from 1, so token and index agree, and entry 0 is left alone
            // in this and the next three tables.
            for (int k = 1; k <= kTextKinds; ++k) g.Mojisyu[k].mw = F(k);
        } else if (lines::Matches(t0, kw::KindHeights) && n >= kTextKinds + 1) {
            for (int k = 1; k <= kTextKinds; ++k) g.Mojisyu[k].mh = F(k);
        } else if (lines::Matches(t0, kw::KindSpacings) && n >= kTextKinds + 1) {
            for (int k = 1; k <= kTextKinds; ++k) g.Mojisyu[k].md = F(k);
        } else if (lines::Matches(t0, kw::KindColours) && n >= kTextKinds + 1) {
            for (int k = 1; k <= kTextKinds; ++k) g.Mojisyu[k].mc = I(k);
        } else if (lines::Matches(t0, kw::Area) && n >= 5) {
            g.AreaX1 = F(1), g.AreaY1 = F(2), g.AreaX2 = F(3), g.AreaY2 = F(4);
        } else if (lines::Matches(t0, kw::RgbTable) && n >= 9) {
            // Eight values are enough. A shorter table leaves the later entries as they were, and
            // a longer line stops at kRgbEntries, which keeps the index within the table.
            for (int k = 1; k < n && k <= kRgbEntries; ++k) g.RGB[k] = I(k);
        } else if (lines::Matches(t0, kw::PickedPoint) && n >= 3) {
            ApplyIndicatedPoint(t0);
        } else if (lines::Matches(t0, kw::PointLink)) {
            ApplyPointLink(t0);
        } else {
            return false;
        }
        return true;
    }

    // The first value of an attribute in the file is also the host's current
    // one; each value is the working one from there on.
    static void SetAttribute(bool& first, Integer& current, Integer& working, Integer v) {
        // The comma puts both assignments under the `if`. `first` refers to the attribute's own
        // flag and is cleared for good: colours 2 and then 5 leave 2 as the current one and 5 as
        // the working one.
        if (first) current = v, first = false;
        working = v;
    }

    // Matches may accept a mere prefix, so a keyword that begins a longer one would take its lines
    // too if tested first. Keep the order of these tests.
    bool DispatchLayerOrLine(View<Char> t0) {
        const int n = n_;
        TJGdata& g = jg_;
        if (lines::Matches(t0, kw::GroupName)) {
            // A name line carries no group number: it names the working group, so it has to follow
            // the line that selects that group. Layer names depend on the group and the layer in
            // the same way.
            g.LGrpName[LayerIndex(g.w_LGrp)] = JoinName(t0);
        } else if (lines::Matches(t0, kw::LayerName)) {
            g.LayName[LayerSlot(g.w_LGrp, g.w_Lay)] = JoinName(t0);
        } else if (lines::Matches(t0, kw::LayerGroup)) {
            const Integer v = lines::LayerDigit(t0, kw::LayerGroup);
            SetAttribute(g.w_FlgLGrp, g.CurLGrp, g.w_LGrp, v);
            // Without a second token the line only selects the group, and its status stays as it
            // was.
            if (n >= 2) g.LGrpStat[v] = I(1);
            g.w_CrvFl = false;
        } else if (lines::Matches(t0, kw::Layer)) {
            const Integer v = lines::LayerDigit(t0, kw::Layer);
            SetAttribute(g.w_FlgLay, g.CurLay, g.w_Lay, v);
            // The slot combines the working group with the layer digit, so the group line must
            // come first; the same digit under another group is another slot.
            if (n >= 2) g.LayStat[LayerSlot(g.w_LGrp, v)] = I(1);
            g.w_CrvFl = false;
        } else if (lines::Matches(t0, kw::Colour)) {
            const Integer v = StrToIntZero(t0.substr(kw::Colour.Word().size()));
            SetAttribute(g.w_FlgCol, g.CurCol, g.w_Col, v);
            // The second token of this one colour is the colour value that all solids take from
            // w_SlCol, until another such line replaces it.
            if (v == kSolidColour && n >= 2) g.w_SlCol = I(1);
            g.w_CrvFl = false;
        } else if (lines::Matches(t0, kw::LineType)) {
            const Integer v = StrToIntZero(t0.substr(kw::LineType.Word().size()));
            SetAttribute(g.w_FlgLtp, g.CurLtp, g.w_Ltp, v);
            g.w_CrvFl = false;
        } else if (lines::Matches(t0, kw::Width)) {
            const Integer v = StrToIntZero(t0.substr(kw::Width.Word().size()));
            SetAttribute(g.w_FlgWid, g.CurWid, g.w_Wid, v);
            g.w_CrvFl = false;
            g.WidF = true;
        } else {
            return false;
        }
        return true;
    }

    // Fonts, text kinds and styles, circles and arcs, and the text lines.
    bool DispatchText(View<Char> t0) {
        const int n = n_;
        TJGdata& g = jg_;
        if (lines::Matches(t0, kw::Font)) {
            const View<Char> name = t0.substr(kw::Font.Word().size());
            // An empty CurFont plays the part of the "first" flag here, so a font line without a
            // name leaves the place open for the next one.
            if (g.CurFont.empty()) g.CurFont = lines::Text(name);
            g.w_Font = lines::Text(name);
            g.w_CrvFl = false;
        } else if (lines::Matches(t0, kw::TextKind)) {
            ApplyTextKind(StrToIntZero(t0.substr(kw::TextKind.Word().size())));
        } else if (lines::Matches(t0, kw::TextStyle)) {
            // The style is the one digit after the keyword; what follows it is ignored.
            const size_t at = kw::TextStyle.Word().size();
            g.w_Mbs = t0.size() > at ? NormalTextStyle(lines::DigitValue(t0[at])) : 0;
            g.w_CrvFl = false;
        } else if (lines::Matches(t0, kw::Circle) && n == 4) {
            auto& r = g.Append<kEntCirc>();
            r.cx = F(1), r.cy = F(2), r.cr = F(3);
            g.EndEntity(false);
        } else if (lines::Matches(t0, kw::Circle) && n >= 8) {
            auto& r = g.Append<kEntArc>();
            r.cx = F(1), r.cy = F(2), r.cr = F(3), r.sa = F(4), r.ea = F(5), r.he = F(6),
            r.ka = F(7);
            // Needs the word, four coordinates and the string, hence six tokens. The declared `no`
            // is passed on as the number to store.
            g.EndEntity(false);
        } else if (const int no = lines::TextKeywordNo(t0); no >= 0 && n >= 6) {
            ApplyText(no);
        } else {
            return false;
        }
        return true;
    }

    bool DispatchSolid(View<Char> t0) {
        const int n = n_;
        // The word plus two, three or four points makes 5, 7 or 9 tokens; 6 and 8 would leave a
        // point without its y and are refused.
        if (lines::Matches(t0, kw::Solid) && (n == 5 || n == 7 || n >= 9)) {
            ApplySolid(n);
        } else if ((lines::Matches(t0, kw::SolidC) || lines::Matches(t0, kw::SolidD) ||
                    lines::Matches(t0, kw::SolidO) || lines::Matches(t0, kw::SolidG)) &&
                   n >= 9) {
            ApplyCircularSolid(t0);
        } else {
            return false;
        }
        return true;
    }

    std::u16string JoinName(View<Char> t0) const {
        // Both name keywords are three characters long, and substr would throw on a shorter token.
        // The tokens are joined by one blank each, so a run of blanks or tabs inside a name
        // becomes one; blanks at the line's end leave an empty last token and so one blank.
        std::u16string name = lines::Text(t0.substr(3));
        for (int k = 1; k < n_; ++k) {
            name.push_back(u' ');
            name += lines::Text(T(k));
        }
        return name;
    }

    void ApplyTextKind(Integer m) {
        TJGdata& g = jg_;
        // Kind 0 brings its own width, height, spacing and colour, but only if all four are there;
        // otherwise the earlier working values stay. The first text kind line also fills the
        // host's current values.
        const bool freeSize = m == 0 && n_ >= 5;
        if (g.w_FlgMjs) {
            g.CurMjs = m;
            if (freeSize) g.CurMjsW = F(1), g.CurMjsH = F(2), g.CurMjsD = F(3), g.CurMjsC = I(4);
            g.w_FlgMjs = false;
        }
        g.w_Mjs = m;
        if (freeSize) g.w_MjsW = F(1), g.w_MjsH = F(2), g.w_MjsD = F(3), g.w_MjsC = I(4);
        g.w_CrvFl = false;
    }

    void ApplyIndicatedPoint(View<Char> t0) {
        TJGdata& g = jg_;
        const size_t at = kw::PickedPoint.Word().size();
        View<Char> number = t0.substr(at);
        Integer status = 0;
        for (int k = 0; k < static_cast<int>(std::size(kw::kPointStatusSuffixes)); ++k) {
            const size_t pos = Find(t0, kw::kPointStatusSuffixes[k]);
            // A match before `at` would lie in the keyword itself and is ignored. With a
            // two-character word and the table's second suffix found at 4, the number is
            // characters 2 and 3 and the status is 2. With no suffix the status stays 0; if
            // several match, the last in the table wins.
            if (pos != View<Char>::npos && pos >= at) {
                number = t0.substr(at, pos - at);
                status = k + 1;
            }
        }
        const Integer k = StrToIntZero(number);
        // The number becomes an index on the next line, so one out of range drops the point here.
        if (!IsPickedPointNumber(k)) return;
        g.IPoints[k] = TJwwIndPoint{true, F(1), F(2), status};
        ++g.IPointN;
    }

    void ApplyPointLink(View<Char> t0) {
        // The link takes the suffixes after the first, which the point's
        // status does not need.
        const size_t at = kw::PointLink.Word().size();
        // Longer than what is left after the word, which substr cuts to the token's end: without a
        // suffix, everything after the word is the number.
        size_t len = t0.size();
        for (const std::string_view suffix : std::span(kw::kPointStatusSuffixes).subspan(1)) {
            const size_t p = Find(t0, suffix);
            if (p != View<Char>::npos && p >= at) len = p - at;
        }
        jg_.w_IPNo = StrToIntZero(t0.substr(at, len));
    }

    // The first place of an ASCII word in a token.
    static size_t Find(View<Char> s, std::string_view word) {
        // The sum is compared, not a difference, because s.size() - word.size() would wrap around
        // for a token shorter than the word.
        for (size_t p = 0; p + word.size() <= s.size(); ++p) {
            if (lines::Is(s.substr(p, word.size()), word)) return p;
        }
        return View<Char>::npos;
    }

    void ApplyText(int no) {
        TJGdata& g = jg_;
        // The dimension takes a copy of the line ApplyLineSegment last kept, so that line must
        // come before the text in the file. A text with another keyword inside the dimension is
        // stored as an ordinary text.
        if (g.w_DimFl && no == kw::kDimensionTextNo) {
            auto& r = g.Append<kEntDim>();
            r.lin = g.EntSunLine;
            r.lin.CrvNo = 0;
            FillText(r.txt, kw::kDimensionTextNo);
        } else {
            auto& r = g.Append<kEntText>();
            FillText(r, no);
        }
        g.EndEntity(false);
    }

    void FillText(TJwwEntText& t, Integer no) const {
        jg_.StoreText(t, no);
        t.x1 = F(1), t.y1 = F(2), t.x2 = F(3), t.y2 = F(4);
        t.st = lines::Text(T(5));
    }

    void ApplySolid(int n) {
        TJGdata& g = jg_;
        // Point k lies at p[2k] and p[2k + 1]. Values the line lacks read as 0, and the branches
        // below use only the points that `n` vouches for.
        const double p[8] = {F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8)};
        auto same = [&p](int a, int b) {
            return lines::SamePoint(p[2 * a], p[2 * a + 1], p[2 * b], p[2 * b + 1]);
        };
        auto two = [&](int a, int b) {
            auto& r = g.Append<kEntSld2>();
            r.Color = g.w_SlCol;
            r.x1 = p[2 * a], r.y1 = p[2 * a + 1], r.x2 = p[2 * b], r.y2 = p[2 * b + 1];
        };
        auto three = [&](int a, int b, int c) {
            auto& r = g.Append<kEntSld3>();
            r.Color = g.w_SlCol;
            r.x1 = p[2 * a], r.y1 = p[2 * a + 1], r.x2 = p[2 * b], r.y2 = p[2 * b + 1];
            r.x3 = p[2 * c], r.y3 = p[2 * c + 1];
        };
        if (n == 5) {
            two(0, 1);
        } else if (n == 7) {
            if (same(0, 1)) {
                two(0, 2);
            } else if (same(1, 2)) {
                two(0, 1);
            } else {
                three(0, 1, 2);
            }
        } else if (same(0, 1) && same(0, 2)) {
            two(0, 3);
        } else if (same(1, 2) && same(1, 3)) {
            two(0, 1);
        } else if (same(0, 1) && same(2, 3)) {
            two(0, 2);
        } else if (same(3, 0) || same(3, 1) || same(3, 2)) {
            three(0, 1, 2);
        } else if (same(2, 0) || same(2, 1)) {
            three(0, 1, 3);
        } else if (same(1, 0)) {
            three(0, 2, 3);
        } else {
            auto& r = g.Append<kEntSld4>();
            r.Color = g.w_SlCol;
            r.x1 = p[0], r.y1 = p[1], r.x2 = p[2], r.y2 = p[3];
            r.x3 = p[4], r.y3 = p[5], r.x4 = p[6], r.y4 = p[7];
        }
        // Each path above appends exactly one record, so one call closes the solid whatever its
        // shape.
        g.EndEntity(false);
    }

    void ApplyCircularSolid(View<Char> t0) {
        TJGdata& g = jg_;
        // Generic because the record types differ but share these field names. The order is not
        // that of an arc line: here `he` and `ka` come before the angles' fields, there after
        // them.
        auto fill = [this, &g](auto& r) {
            r.Color = g.w_SlCol;
            r.cx = F(1), r.cy = F(2), r.cr = F(3), r.he = F(4), r.ka = F(5), r.sa = F(6),
            r.da = F(7);
        };
        if (lines::Matches(t0, kw::SolidC) || lines::Matches(t0, kw::SolidD)) {
            // Only the chosen arm runs, so one record is appended. Binding both arms to one
            // reference works only while they yield a common record type; a change to one of them
            // must keep that.
            auto& r = lines::Matches(t0, kw::SolidC) ? g.Append<kEntSldC>() : g.Append<kEntSldE>();
            fill(r);
            r.fl = I(8);
        } else {
            auto& r = lines::Matches(t0, kw::SolidO) ? g.Append<kEntSldO>() : g.Append<kEntSldG>();
            fill(r);
            r.ri = F(8);
        }
        g.EndEntity(false);
    }

    void ApplyLineSegment() {
        TJGdata& g = jg_;
        // Nothing is appended here, so the attributes are set by hand. A further segment in the
        // same dimension overwrites this one.
        if (g.w_DimFl) {
            TJwwEntLine& l = g.EntSunLine;
            g.SetEntAttr(l.att);
            l.CrvNo = 0;
            l.x1 = F(0), l.y1 = F(1), l.x2 = F(2), l.y2 = F(3);
        } else {
            auto& r = g.Append<kEntLine>();
            r.CrvNo = g.w_CrvFl ? g.w_CrvNo : 0;
            // The line has no keyword, so its coordinates start at token 0, not 1 as elsewhere.
            r.x1 = F(0), r.y1 = F(1), r.x2 = F(2), r.y2 = F(3);
        }
        // Segments, kept or appended, are the only entities that pass true here.
        g.EndEntity(true);
    }
};

}  // namespace tarvik
