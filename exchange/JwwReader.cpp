// Reading the host's exchange file: decoding, splitting into lines and tokens,
// and the keyword table in the order in which keywords are tested.
#include <new>
#include <string>
#include <vector>

#include "AttributeRules.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Platform.h"
#include "TextLines.h"
#include "Unicode.h"

namespace tarvik {

namespace {

// Turns the text of the exchange file into the fields and entity arrays of TJGdata. OpenTempFile
// loads the bytes, ReadTempBytes picks the encoding, and LineReader cuts each decoded line into
// tokens and applies it. Attribute lines only change the context kept in TJGdata, such as w_LGrp,
// w_Col or w_CrvFl; an entity line copies that context into a new record, and EndEntity then drops
// what counts for one entity only. The result therefore depends on the order of the lines.
constexpr int kMaxTokens = 400;
constexpr int kRgbEntries = 356;
// Solid corners closer than this coincide; the host writes them exactly, so
// the reader is stricter than the writer.
constexpr double kSolidPointEps = 1e-12;

// substr clips at the end of s, so a token shorter than the prefix simply compares unequal.
bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool IsAnyOf(std::u16string_view s, std::initializer_list<std::u16string_view> words) {
    for (const auto w : words) {
        if (s == w) return true;
    }
    return false;
}

// One hexadecimal digit at position 2 of t0 ("lg", "ly"), else 0.
Integer HexDigitAt2(std::u16string_view t0) {
    if (t0.size() < 3) return 0;
    const char16_t c = t0[2];
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

// Compares a UTF-16 token with a narrow keyword unit by unit, without building a converted string
// for each line.
bool EqualsAscii(std::u16string_view s, std::string_view ascii) {
    if (s.size() != ascii.size()) return false;
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] != static_cast<char16_t>(ascii[k])) return false;
    }
    return true;
}

// The number stored in a text record's `no` for a text keyword, else -1.
int TextKeywordNo(std::u16string_view t0) {
    for (int k = 0; k < kTextKeywordCount; ++k) {
        if (EqualsAscii(t0, kTextKeywords[k])) return k;
    }
    return -1;
}

// The tolerance holds for each axis separately, not for the distance.
bool SamePoint(double ax, double ay, double bx, double by) {
    return std::abs(ax - bx) <= kSolidPointEps && std::abs(ay - by) <= kSolidPointEps;
}

}  // namespace

// Splits one line into tokens and applies it. Keeps its token buffers from
// line to line so that reading a large file does not allocate per line.
class TJGdata::LineReader {
public:
    // All token strings are made once here; Tokenize only clears and refills them, which lets them
    // keep their capacity.
    explicit LineReader(TJGdata& jg) : jg_(jg) { tokens_.resize(kMaxTokens); }

    void Apply(std::u16string_view line) {
        Tokenize(line);
        // A blank line leaves one empty token and changes nothing, not even an open curve or
        // dimension.
        if (n_ == 1 && tokens_[0].empty()) return;
        Dispatch();
    }

private:
    TJGdata& jg_;
    std::vector<std::u16string> tokens_;
    int n_ = 0;

    // Blanks and tabs separate tokens, and a run of them counts as one separator. A quote or an
    // equals sign makes the rest of the line part of the current token, blanks included: the quote
    // itself is dropped, the equals sign kept. So file=A B is the single token "file=A B", and a
    // text after a quote keeps its spaces.
    void Tokenize(std::u16string_view line) {
        // Clearing just the tokens of the last line is enough, because those beyond n_ are still
        // empty.
        for (int k = 0; k < n_; ++k) tokens_[k].clear();
        n_ = 1;
        bool quoted = false;
        bool full = false;  // surplus tokens beyond the array are dropped
        for (const char16_t c : line) {
            if (full) break;
            std::u16string& cur = tokens_[n_ - 1];
            if (quoted) {
                cur.push_back(c);
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u'=') {
                cur.push_back(c);
                quoted = true;
            } else if (c == u' ' || c == u'\t') {
                if (!cur.empty()) {
                    if (n_ == kMaxTokens) {
                        full = true;
                    } else {
                        ++n_;
                    }
                }
            } else {
                cur.push_back(c);
            }
        }
    }

    // A token the line does not have reads as empty text, so no caller can index past n_. The view
    // points into tokens_ and holds only until the next line is tokenized; whatever is to last
    // must be copied.
    std::u16string_view T(int k) const {
        return k < n_ ? std::u16string_view(tokens_[k]) : std::u16string_view();
    }
    double F(int k) const { return StrToFloatZero(T(k)); }
    Integer I(int k) const { return StrToIntZero(T(k)); }

    // The first branch that fits takes the line, so longer keywords stand before their own
    // beginnings: lgn before lg, lyn before ly, cn$ before cn. The token count n includes the
    // keyword. A keyword line with too few tokens is not taken by its branch and falls on through
    // the later tests.
    void Dispatch() {
        const std::u16string_view t0 = T(0);
        const int n = n_;
        TJGdata& g = jg_;

        // Header lines.
        if (StartsWith(t0, u"file=")) {
            g.ZumenFile = std::u16string(t0.substr(5));
        } else if (t0 == u"hk" && n >= 2) {
            g.Jikukaku = F(1);
        } else if (t0 == u"hs" && n >= 17) {
            // Tokens 1 to 16 fill the scales of groups 0 to 15, hence at least 17 tokens with the
            // keyword.
            for (int k = 0; k < 16; ++k) g.LGrpScale[k] = F(k + 1);
        } else if (t0 == u"hzs" && n >= 3) {
            g.ZumenXsize = F(1);
            g.ZumenYsize = F(2);
        } else if (t0 == u"hcw" && n >= 11) {
            // The four lines hcw, hch, hcd and hcc each fill one member of the ten text kinds.
            // Kind k sits in token k and in entry k, so entry 0 is not touched.
            for (int k = 1; k <= 10; ++k) g.Mojisyu[k].mw = F(k);
        } else if (t0 == u"hch" && n >= 11) {
            for (int k = 1; k <= 10; ++k) g.Mojisyu[k].mh = F(k);
        } else if (t0 == u"hcd" && n >= 11) {
            for (int k = 1; k <= 10; ++k) g.Mojisyu[k].md = F(k);
        } else if (t0 == u"hcc" && n >= 11) {
            for (int k = 1; k <= 10; ++k) g.Mojisyu[k].mc = I(k);
        } else if (t0 == u"bz") {
            g.Zusun = true;
        } else if (t0 == u"hn" && n >= 5) {
            g.AreaX1 = F(1), g.AreaY1 = F(2), g.AreaX2 = F(3), g.AreaY2 = F(4);
        } else if (t0 == u"hrgb" && n >= 9) {
            // A line with fewer values leaves the remaining table entries as they were. The full
            // 356 values and the keyword make 357 tokens, which is within kMaxTokens.
            for (int k = 1; k < n && k <= kRgbEntries; ++k) g.RGB[k] = I(k);
        }
        // Names.
        else if (StartsWith(t0, u"lgn")) {
            // The name goes to the layer group selected by the last lg line, so that line has to
            // come first. Layer names depend on the last ly line as well.
            g.LGrpName[Clamp15(g.w_LGrp)] = JoinName(t0);
        } else if (StartsWith(t0, u"lyn")) {
            g.LayName[Clamp15(g.w_LGrp) * 16 + Clamp15(g.w_Lay)] = JoinName(t0);
        }
        // Attribute lines.
        else if (StartsWith(t0, u"lg")) {
            // HexDigitAt2 yields 0 to 15 whatever the token holds, so v can index the tables
            // without a clamp; lgA gives 10.
            const Integer v = HexDigitAt2(t0);
            // While the flag is up, the value is also recorded as the host's current one. Lowering
            // the flag here makes later lg lines change w_LGrp alone, and CurLGrp keeps the first
            // value. The ly, lc, lt and lw lines work the same way.
            if (g.w_FlgLGrp) g.CurLGrp = v, g.w_FlgLGrp = false;
            g.w_LGrp = v;
            if (n >= 2) g.LGrpStat[v] = I(1);
            // A change of attribute ends the curve begun by pl: segments after it are stored with
            // curve number 0.
            g.w_CrvFl = false;
        } else if (StartsWith(t0, u"ly")) {
            const Integer v = HexDigitAt2(t0);
            if (g.w_FlgLay) g.CurLay = v, g.w_FlgLay = false;
            g.w_Lay = v;
            // The layer tables are flat, 16 entries to a group: layer 3 of group 2 is entry 2 * 16
            // + 3 = 35.
            if (n >= 2) g.LayStat[Clamp15(g.w_LGrp) * 16 + v] = I(1);
            g.w_CrvFl = false;
        } else if (StartsWith(t0, u"lc")) {
            const Integer v = StrToIntZero(t0.substr(2));
            if (g.w_FlgCol) g.CurCol = v, g.w_FlgCol = false;
            g.w_Col = v;
            // Line colour 10 stands for a solid colour of its own, which follows as the second
            // token and goes into the Color of later solids.
            if (v == 10 && n >= 2) g.w_SlCol = I(1);
            g.w_CrvFl = false;
        } else if (StartsWith(t0, u"lt")) {
            const Integer v = StrToIntZero(t0.substr(2));
            if (g.w_FlgLtp) g.CurLtp = v, g.w_FlgLtp = false;
            g.w_Ltp = v;
            g.w_CrvFl = false;
        } else if (StartsWith(t0, u"lw")) {
            const Integer v = StrToIntZero(t0.substr(2));
            if (g.w_FlgWid) g.CurWid = v, g.w_FlgWid = false;
            g.w_Wid = v;
            g.w_CrvFl = false;
            g.WidF = true;
        } else if (StartsWith(t0, u"cn$")) {
            const std::u16string_view name = t0.substr(3);
            // Here an empty CurFont takes the place of a flag: the first name that is not empty
            // stays the host's current font.
            if (g.CurFont.empty()) g.CurFont = name;
            g.w_Font = name;
            g.w_CrvFl = false;
        } else if (StartsWith(t0, u"cn")) {
            ApplyTextKind(StrToIntZero(t0.substr(2)));
        } else if (StartsWith(t0, u"cc")) {
            // Only the digits 0 to 8 are accepted; anything else counts as 0.
            Integer v = t0.size() >= 3 && t0[2] >= u'0' && t0[2] <= u'8' ? t0[2] - u'0' : 0;
            g.w_Mbs = v;
            g.w_CrvFl = false;
        } else if (t0.size() == 2 && t0[0] == u'z' && t0[1] >= u'1' && t0[1] <= u'5') {
            // Flags add up over several lines, z1 as bit 0 up to z5 as bit 4, until EndEntity
            // clears them. z1 followed by z3 gives 1 + 4 = 5.
            g.w_Attr |= 1 << (t0[1] - u'1');
        } else if (StartsWith(t0, u"pn")) {
            g.w_PtCol = StrToIntZero(t0.substr(2));
            g.w_CrvFl = false;
        }
        // Grouping lines.
        else if (t0 == u"pl") {
            // Each pl raises the number before use, so after DataInit the curves count from 1 and
            // 0 is left to mean a segment outside a curve.
            ++g.w_CrvNo;
            g.w_CrvFl = true;
            g.w_DimFl = false;
        } else if (t0 == u"msg") {
            // Opens a dimension: the next segment is kept aside in EntSunLine, and the text that
            // follows is stored together with it.
            g.w_DimFl = true;
            g.w_CrvFl = false;
        } else if (t0 == u"#") {
            g.w_CrvFl = false;
            g.w_DimFl = false;
        }
        // Point lines.
        else if (StartsWith(t0, u"hp") && n >= 3) {
            ApplyIndicatedPoint(t0);
        } else if (StartsWith(t0, u"hhp")) {
            ApplyPointLink(t0);
        }
        // Entity lines.
        else if (t0 == u"ci" && n == 4) {
            // Tested before the plain segment at the end of the chain, which also has four tokens.
            auto& r = g.AppendEntity(kEntCirc, g.EntCircN, g.EntCirc);
            r.cx = F(1), r.cy = F(2), r.cr = F(3);
            g.EndEntity(false);
        } else if (t0 == u"ci" && n >= 8) {
            auto& r = g.AppendEntity(kEntArc, g.EntArcN, g.EntArc);
            r.cx = F(1), r.cy = F(2), r.cr = F(3), r.sa = F(4), r.ea = F(5), r.he = F(6),
            r.ka = F(7);
            g.EndEntity(false);
        } else if (const int no = TextKeywordNo(t0); no >= 0 && n >= 6) {
            ApplyText(no);
        } else if (t0 == u"pt" && n == 3) {
            auto& r = g.AppendEntity(kEntPnt, g.EntPntN, g.EntPnt);
            // AppendEntity has filled in the line colour; points and markers use the point colour
            // instead.
            r.att.Col = g.w_PtCol;
            r.px = F(1), r.py = F(2);
            g.EndEntity(false);
        } else if (t0 == u"pt" && n >= 6) {
            auto& r = g.AppendEntity(kEntMark, g.EntMarkN, g.EntMark);
            r.att.Col = g.w_PtCol;
            r.px = F(1), r.py = F(2), r.bai = F(3), r.ang = F(4), r.cod = I(5);
            g.EndEntity(false);
        } else if (t0 == u"BL" && n >= 4) {
            auto& r = g.AppendEntity(kEntBlk, g.EntBlkN, g.EntBlk);
            r.px = F(1), r.py = F(2), r.nam = T(3);
            g.EndEntity(false);
        } else if (t0 == u"sl" && (n == 5 || n == 7 || n >= 9)) {
            // The keyword with two, three or four corners of two coordinates each makes 5, 7 or at
            // least 9 tokens.
            ApplySolid(n);
        } else if (IsAnyOf(t0, {u"sc", u"se", u"so", u"sg"}) && n >= 9) {
            ApplyCircularSolid(t0);
        } else if (n == 4) {
            // A segment has no keyword: its four numbers are tokens 0 to 3. It comes last because
            // only the count identifies it, and any four-token line not taken above ends up here.
            ApplyLineSegment();
        }
    }

    static Integer Clamp15(Integer v) { return v < 0 || v > 15 ? 0 : v; }

    // The name starts right behind the three-letter keyword. Its words are joined by single
    // spaces, so a run of blanks inside a name shrinks to one.
    std::u16string JoinName(std::u16string_view t0) const {
        std::u16string name(t0.substr(3));
        for (int k = 1; k < n_; ++k) {
            name.push_back(u' ');
            name += tokens_[k];
        }
        return name;
    }

    void ApplyTextKind(Integer m) {
        TJGdata& g = jg_;
        // Only kind 0 with all four values sets a size; otherwise the width, height, spacing and
        // colour given earlier stay in the context.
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

    void ApplyIndicatedPoint(std::u16string_view t0) {
        TJGdata& g = jg_;
        std::u16string_view number = t0.substr(2);
        Integer status = 0;
        static constexpr std::u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
        for (int k = 0; k < 4; ++k) {
            // A suffix behind the number tells the status, 1 to 4 in the order of kSuffixes, and 0
            // without one. For hp12ci the match is at position 4, so the number is the 4 - 2 = 2
            // characters "12" and the status is 3.
            const size_t pos = t0.find(kSuffixes[k]);
            if (pos != std::u16string_view::npos && pos >= 2) {
                number = t0.substr(2, pos - 2);
                status = k + 1;
            }
        }
        const Integer k = StrToIntZero(number);
        // The range check keeps the index inside the 100 slots that DataInit sets up.
        if (k < 1 || k > 99) return;
        g.IPoints[k] = TJwwIndPoint{true, F(1), F(2), status};
        ++g.IPointN;
    }

    void ApplyPointLink(std::u16string_view t0) {
        size_t len = t0.size();
        for (const auto suffix : {u"ln", u"ci", u"ch"}) {
            const size_t p = t0.find(suffix);
            if (p != std::u16string_view::npos && p >= 3) len = p - 3;
        }
        // The link is held for the next entity, whose attributes take it over, and EndEntity
        // resets it. In hhp5ln the suffix is at 4, so len is 1 and the number 5; without a suffix
        // len is too long, and substr clips it.
        jg_.w_IPNo = StrToIntZero(t0.substr(3, len));
    }

    void ApplyText(int no) {
        TJGdata& g = jg_;
        // Within a dimension, only the text keyword numbered 2 completes it. Any other text is
        // stored as an ordinary one, and EndEntity then closes the dimension all the same.
        if (g.w_DimFl && no == 2) {
            auto& r = g.AppendEntity(kEntDim, g.EntDimN, g.EntDim);
            // A copy, since EntSunLine is overwritten by the segment of the next dimension.
            r.lin = g.EntSunLine;
            r.lin.CrvNo = 0;
            FillText(r.txt, 2);
        } else {
            auto& r = g.AppendEntity(kEntText, g.EntTextN, g.EntText);
            FillText(r, no);
        }
        g.EndEntity(false);
    }

    void FillText(TJwwEntText& t, Integer no) const {
        jg_.StoreText(t, no);
        t.x1 = F(1), t.y1 = F(2), t.x2 = F(3), t.y2 = F(4);
        t.st = T(5);
    }

    // Stores a solid by the corners that really differ, so that a four-corner line may become an
    // entity of two, three or four points. Every path appends exactly one entity before the common
    // EndEntity.
    void ApplySolid(int n) {
        TJGdata& g = jg_;
        // Corners the line does not give are read from empty tokens; the branches for 5 and 7
        // tokens do not look at them.
        const double p[8] = {F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8)};
        auto same = [&p](int a, int b) {
            return SamePoint(p[2 * a], p[2 * a + 1], p[2 * b], p[2 * b + 1]);
        };
        auto two = [&](int a, int b) {
            auto& r = g.AppendEntity(kEntSld2, g.EntSld2N, g.EntSld2);
            r.Color = g.w_SlCol;
            r.x1 = p[2 * a], r.y1 = p[2 * a + 1], r.x2 = p[2 * b], r.y2 = p[2 * b + 1];
        };
        auto three = [&](int a, int b, int c) {
            auto& r = g.AppendEntity(kEntSld3, g.EntSld3N, g.EntSld3);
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
            // From here on one corner is dropped and the others keep their order.
            three(0, 1, 2);
        } else if (same(2, 0) || same(2, 1)) {
            three(0, 1, 3);
        } else if (same(1, 0)) {
            three(0, 2, 3);
        } else {
            auto& r = g.AppendEntity(kEntSld4, g.EntSld4N, g.EntSld4);
            r.Color = g.w_SlCol;
            r.x1 = p[0], r.y1 = p[1], r.x2 = p[2], r.y2 = p[3];
            r.x3 = p[4], r.y3 = p[5], r.x4 = p[6], r.y4 = p[7];
        }
        g.EndEntity(false);
    }

    void ApplyCircularSolid(std::u16string_view t0) {
        TJGdata& g = jg_;
        // Generic because the two record types share these members; only the eighth value differs,
        // an integer fl for sc and se, a real ri for so and sg.
        auto fill = [this, &g](auto& r) {
            r.Color = g.w_SlCol;
            r.cx = F(1), r.cy = F(2), r.cr = F(3), r.he = F(4), r.ka = F(5), r.sa = F(6),
            r.da = F(7);
        };
        if (t0 == u"sc" || t0 == u"se") {
            auto& r = t0 == u"sc" ? g.AppendEntity(kEntSldC, g.EntSldCN, g.EntSldC)
                                  : g.AppendEntity(kEntSldE, g.EntSldEN, g.EntSldE);
            fill(r);
            r.fl = I(8);
        } else {
            auto& r = t0 == u"so" ? g.AppendEntity(kEntSldO, g.EntSldON, g.EntSldO)
                                  : g.AppendEntity(kEntSldG, g.EntSldGN, g.EntSldG);
            fill(r);
            r.ri = F(8);
        }
        g.EndEntity(false);
    }

    void ApplyLineSegment() {
        TJGdata& g = jg_;
        if (g.w_DimFl) {
            // A dimension's line is no entity of its own: it is not counted and gets no index
            // entry until its text arrives.
            TJwwEntLine& l = g.EntSunLine;
            g.SetEntAttr(l.att);
            l.CrvNo = 0;
            l.x1 = F(0), l.y1 = F(1), l.x2 = F(2), l.y2 = F(3);
        } else {
            auto& r = g.AppendEntity(kEntLine, g.EntLineN, g.EntLine);
            r.CrvNo = g.w_CrvFl ? g.w_CrvNo : 0;
            r.x1 = F(0), r.y1 = F(1), r.x2 = F(2), r.y2 = F(3);
        }
        // Tells EndEntity to keep the curve or dimension open, as further segments or the
        // dimension's text may follow.
        g.EndEntity(true);
    }
};

// Runs after every entity line. The z flags and the point link count for one entity only, while
// layer, colour and the other attributes carry on. Anything but a segment also closes an open
// curve or dimension.
void TJGdata::EndEntity(bool lineSegment) {
    w_Attr = 0;
    w_IPNo = 0;
    if (!lineSegment) w_CrvFl = w_DimFl = false;
}

// A text record's style from the attribute context: kinds 1 to 10 take the
// host's text kind, and the text's colour is the text colour.
void TJGdata::StoreText(TJwwEntText& t, Integer no) const {
    SetEntAttr(t.att);
    t.no = no;
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    if (t.cn >= 1 && t.cn <= 10) {
        const TJwwMojisyu& m = Mojisyu[t.cn];
        // The colour is set after SetEntAttr, which has put the line colour there.
        t.mw = m.mw, t.mh = m.mh, t.md = m.md, t.att.Col = m.mc;
    } else {
        t.mw = w_MjsW, t.mh = w_MjsH, t.md = w_MjsD, t.att.Col = w_MjsC;
    }
    t.fo = w_Font;
}

void TJGdata::ReadTempLine(std::u16string_view s) { LineReader(*this).Apply(s); }

void TJGdata::ReadTempText(std::u16string_view text) {
    // One reader serves all lines for the sake of its buffers. The context between lines lives in
    // the TJGdata object, so nothing is lost when the reader goes.
    LineReader reader(*this);
    ForEachTextLine(text, [&reader](std::u16string_view line) { reader.Apply(line); });
}

bool TJGdata::OpenTempFile(std::u16string_view fn) {
    MojiCode = false;
    if (!FileExistsSafe(fn)) return false;
    std::string bytes;
    if (!ReadFileBytes(fn, bytes, kMaxExchangeFileBytes)) return false;
    try {
        ReadTempBytes(bytes);
    } catch (const std::bad_alloc&) {
        // More entities than memory holds: as if there were no file.
        std::string().swap(bytes);
        // The file's bytes and the partly filled arrays are released first, because DataInit needs
        // memory for its own tables. DataFree leaves the counts standing, and DataInit sets them
        // back to 0.
        DataFree();
        DataInit();
    }
    return false;  // false after a good read too: callers go by the fields read
}

void TJGdata::ReadTempBytes(std::string_view all) {
    size_t mark = 0;
    const TextEncoding encoding = DetectEncoding(all, mark);
    // Stays false for UTF-8 without a byte-order mark; the lines below are then decoded as the
    // legacy code page.
    MojiCode = encoding == TextEncoding::Utf8Bom;
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        ReadTempText(Utf16BytesToText(all.substr(mark), encoding == TextEncoding::Utf16BE));
        return;
    }
    // UTF-8 and the legacy code page are decoded line by line, so that a
    // large file never exists as a whole in UTF-16 as well.
    LineReader reader(*this);
    std::u16string line;
    ForEachTextLine<char>(all.substr(mark), [&](std::string_view raw) {
        // Plain ASCII lines, such as those holding only numbers, are widened byte by byte without
        // a decoder. That is right only below 128, where a char is never negative.
        if (IsAscii(raw)) {
            line.assign(raw.begin(), raw.end());
        } else {
            line = MojiCode ? Utf8ToUtf16(raw) : DecodeLegacy(raw);
        }
        reader.Apply(line);
    });
}

}  // namespace tarvik
