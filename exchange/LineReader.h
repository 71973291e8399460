// The reader's lines: splitting a line into tokens, and the keyword table in
// the order in which keywords are tested. Part of the reader (JwwReader.cpp),
// which alone includes it.
#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "AttributeRules.h"
#include "JwwGaibu.h"
#include "LineSplitter.h"
#include "MyFunc.h"

namespace tarvik {

// Only JwwReader.cpp includes this header, so these stay its own.
namespace {

constexpr int kMaxTokens = 400;
constexpr int kRgbEntries = 356;
// Solid corners closer than this coincide; the host writes them exactly, so
// the reader is stricter than the writer.
constexpr double kSolidPointEps = 1e-12;

template <typename Char>
using View = std::basic_string_view<Char>;

template <typename Char>
bool Is(View<Char> s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] != static_cast<Char>(word[k])) return false;
    }
    return true;
}

template <typename Char>
bool Starts(View<Char> s, std::string_view prefix) {
    return s.size() >= prefix.size() && Is(View<Char>(s.data(), prefix.size()), prefix);
}

template <typename Char>
std::u16string Text(View<Char> s) {
    return std::u16string(s.begin(), s.end());  // a token of an ASCII line, or UTF-16
}

// One hexadecimal digit at position 2 of t0 ("lg", "ly"), else 0.
template <typename Char>
Integer HexDigitAt2(View<Char> t0) {
    if (t0.size() < 3) return 0;
    const Char c = t0[2];
    if (c >= Char('0') && c <= Char('9')) return c - Char('0');
    if (c >= Char('A') && c <= Char('F')) return c - Char('A') + 10;
    if (c >= Char('a') && c <= Char('f')) return c - Char('a') + 10;
    return 0;
}

// The number stored in a text record's `no` for a text keyword, else -1.
template <typename Char>
int TextKeywordNo(View<Char> t0) {
    if (t0.size() != 2 || t0[0] != Char('c')) return -1;
    for (int k = 0; k < kTextKeywordCount; ++k) {
        if (t0[1] == static_cast<Char>(kTextKeywords[k][1])) return k;
    }
    return -1;
}

bool SamePoint(double ax, double ay, double bx, double by) {
    return std::abs(ax - bx) <= kSolidPointEps && std::abs(ay - by) <= kSolidPointEps;
}

// What a character means to the tokenizer.
enum CharClass : unsigned char { kPlain, kBlank, kQuote, kEquals };

constexpr std::array<CharClass, 256> MakeClasses() {
    std::array<CharClass, 256> classes{};
    classes[' '] = classes['\t'] = kBlank;
    classes['"'] = kQuote;
    classes['='] = kEquals;
    return classes;
}
constexpr std::array<CharClass, 256> kClasses = MakeClasses();

inline CharClass ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
inline CharClass ClassOf(char16_t c) { return c < 128 ? kClasses[c] : kPlain; }

template <typename Char>
bool StartsWithNumber(View<Char> t0) {
    const Char c = t0[0];
    return (c >= Char('0') && c <= Char('9')) || c == Char('-') || c == Char('+') || c == Char('.');
}

}  // namespace

// Splits one line into tokens and applies it. The tokens are views of the
// line (one token with a quote inside is joined in a buffer kept from line
// to line), so that reading a large file does not allocate per line.
template <typename Char>
class TJGdata::LineReader {
public:
    explicit LineReader(TJGdata& jg) : jg_(jg) {}

    void Apply(View<Char> line) {
        Tokenize(line);
        read_ = tokens_.data();
        numbers_ = nullptr;
        ApplyTokens();
    }

    // The same in two steps, which may be on two threads: the tokens of a
    // line (views of the line, the last one perhaps of a joined buffer that
    // the next line reuses) with the numbers they spell, then applying them.
    int TokenizeOnly(View<Char> line) {
        Tokenize(line);
        return n_;
    }
    const View<Char>* Tokens() const { return tokens_.data(); }
    bool LastJoined() const { return lastJoined_; }
    // The value F would give a token that starts like a number, else NaN
    // (which no token gives): the rest are not worth parsing ahead.
    static double NumberAhead(View<Char> t) {
        return !t.empty() && StartsWithNumber(t) ? Number(t)
                                                 : std::numeric_limits<double>::quiet_NaN();
    }
    void ApplyTokens(const View<Char>* tokens, const double* numbers, int n) {
        read_ = tokens;
        numbers_ = numbers;
        n_ = n;
        ApplyTokens();
    }

private:
    TJGdata& jg_;
    std::array<View<Char>, kMaxTokens> tokens_{};
    std::basic_string<Char> joined_;
    bool lastJoined_ = false;  // the last token lies in joined_
    int n_ = 0;
    const View<Char>* read_ = tokens_.data();  // the tokens applied: these or handed ones
    const double* numbers_ = nullptr;          // their numbers parsed ahead, if they were

    void ApplyTokens() {
        if (n_ == 1 && read_[0].empty()) return;
        Dispatch();
    }

    // Tokens are separated by blanks and tabs. A double quote starts the last
    // token (without the quote), an equals sign ends a token's splitting
    // (with the sign): either way the rest of the line belongs to it. The
    // count includes the token the line ends in, even an empty one, and
    // tokens beyond the last one held are dropped.
    void Tokenize(View<Char> line) {
        n_ = 1;
        tokens_[0] = {};
        lastJoined_ = false;
#ifdef __SSE2__
        if constexpr (std::is_same_v<Char, char>) {
            if (TokenizeMasked(line)) return;
        }
#endif
        const Char* const data = line.data();
        const size_t size = line.size();
        size_t i = 0;
        for (;;) {
            while (i < size && ClassOf(data[i]) == kBlank) ++i;
            if (i == size) return;  // the count keeps the empty token the line ends in
            const size_t start = i;
            while (i < size && ClassOf(data[i]) == kPlain) ++i;
            if (i < size && ClassOf(data[i]) != kBlank) return TakeRest(line, start, i);
            tokens_[n_ - 1] = line.substr(start, i - start);
            if (i == size) return;
            if (n_ == kMaxTokens) return;  // tokens beyond the last one held are dropped
            tokens_[n_++] = {};
        }
    }

    // The token from `start` meets a quote or an equals sign at i: the rest
    // of the line belongs to it, from the token's start with an equals sign,
    // without the quote with a quote.
    void TakeRest(View<Char> line, size_t start, size_t i) {
        if (ClassOf(line[i]) == kEquals) {
            tokens_[n_ - 1] = line.substr(start);
        } else if (i == start) {
            tokens_[n_ - 1] = line.substr(i + 1);
        } else {
            joined_.assign(line.substr(start, i - start));
            joined_.append(line.substr(i + 1));
            const size_t size = joined_.size();
            joined_.append(kLinePad, Char(0));  // read like a line
            tokens_[n_ - 1] = View<Char>(joined_.data(), size);
            lastJoined_ = true;
        }
    }

#ifdef __SSE2__
    // The same for a line of up to 128 bytes of 8-bit text, as nearly every
    // line is: its blanks, quotes and equals signs found sixteen bytes at a
    // time (reading up to 15 bytes into the padding) as bit masks, the tokens
    // read off them without a branch per byte. False for a longer line.
    bool TokenizeMasked(View<char> line) {
        if (line.size() <= 64) return TokenizeMasked<uint64_t>(line);
        if (line.size() <= 128) return TokenizeMasked<Uint128>(line);
        return false;
    }

    // A bit for each byte of the line in a Mask.
    template <typename Mask>
    bool TokenizeMasked(View<char> line) {
        constexpr size_t kMaskBits = 8 * sizeof(Mask);
        const size_t size = line.size();
        Mask blanks = 0, specials = 0;
        for (size_t at = 0; at < size; at += 16) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
            const auto equal = [&bytes](char c) {
                return static_cast<Mask>(static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))));
            };
            blanks |= (equal(' ') | equal('\t')) << at;
            specials |= (equal('"') | equal('=')) << at;
        }
        const Mask inLine = size == kMaskBits ? ~Mask{0} : (Mask{1} << size) - 1;
        blanks &= inLine;
        Mask words = inLine & ~blanks;
        specials &= inLine;
        const size_t special = specials ? LowestBit(specials) : size;
        while (words) {
            const size_t start = LowestBit(words);
            const Mask blanksAfter = blanks & ~((Mask{2} << start) - 1);
            const size_t end = blanksAfter ? LowestBit(blanksAfter) : size;
            if (special < end) {
                TakeRest(line, start, special);
                break;
            }
            tokens_[n_ - 1] = View<char>(line.data() + start, end - start);
            if (end == size) break;
            if (n_ == kMaxTokens) break;
            tokens_[n_++] = {};
            words &= ~((Mask{1} << end) - 1);
        }
        return true;
    }

    // GCC and clang have 128-bit integers; __extension__ owns up to leaving
    // ISO C++.
    __extension__ using Uint128 = unsigned __int128;
    static size_t LowestBit(uint64_t m) { return static_cast<size_t>(__builtin_ctzll(m)); }
    static size_t LowestBit(Uint128 m) {
        const auto low = static_cast<uint64_t>(m);
        return low ? LowestBit(low) : 64 + LowestBit(static_cast<uint64_t>(m >> 64));
    }
#endif

    View<Char> T(int k) const { return k < n_ ? read_[k] : View<Char>(); }
    static double Number(View<Char> t) {
        if constexpr (std::is_same_v<Char, char>) {
            return StrToFloatZeroPadded(t);  // tokens lie in padded lines
        } else {
            return StrToFloatZero(t);
        }
    }
    double F(int k) const {
        if (numbers_ && k < n_ && numbers_[k] == numbers_[k]) return numbers_[k];
        return Number(T(k));
    }
    Integer I(int k) const { return StrToIntZero(T(k)); }

    // The keyword table, looked up by the first character; within a group the
    // keywords are tested in the table's order. A line that no keyword takes
    // and that has four tokens is a line segment.
    void Dispatch() {
        const View<Char> t0 = T(0);
        if (StartsWithNumber(t0) || !DispatchKeyword(t0)) {
            if (n_ == 4) ApplyLineSegment();
        }
    }

    bool DispatchKeyword(View<Char> t0) {
        const int n = n_;
        TJGdata& g = jg_;
        switch (static_cast<char16_t>(t0[0])) {
            case u'f':
                if (!Starts(t0, "file=")) return false;
                g.ZumenFile = Text(t0.substr(5));
                return true;
            case u'h':
                return DispatchHeader(t0);
            case u'b':
                if (!Is(t0, "bz")) return false;
                g.Zusun = true;
                return true;
            case u'l':
                return DispatchLayerOrLine(t0);
            case u'c':
                return DispatchText(t0);
            case u'z':
                if (t0.size() != 2 || t0[1] < Char('1') || t0[1] > Char('5')) return false;
                g.w_Attr |= 1 << (t0[1] - Char('1'));
                return true;
            case u'p':
                if (Starts(t0, "pn")) {
                    g.w_PtCol = StrToIntZero(t0.substr(2));
                    g.w_CrvFl = false;
                } else if (Is(t0, "pl")) {
                    ++g.w_CrvNo;
                    g.w_CrvFl = true;
                    g.w_DimFl = false;
                } else if (Is(t0, "pt") && n == 3) {
                    auto& r = g.AppendEntity(kEntPnt, g.EntPntN, g.EntPnt);
                    r.att.Col = g.w_PtCol;
                    r.px = F(1), r.py = F(2);
                    g.EndEntity(false);
                } else if (Is(t0, "pt") && n >= 6) {
                    auto& r = g.AppendEntity(kEntMark, g.EntMarkN, g.EntMark);
                    r.att.Col = g.w_PtCol;
                    r.px = F(1), r.py = F(2), r.bai = F(3), r.ang = F(4), r.cod = I(5);
                    g.EndEntity(false);
                } else {
                    return false;
                }
                return true;
            case u'm':
                if (!Is(t0, "msg")) return false;
                g.w_DimFl = true;
                g.w_CrvFl = false;
                return true;
            case u'#':
                if (!Is(t0, "#")) return false;
                g.w_CrvFl = false;
                g.w_DimFl = false;
                return true;
            case u'B': {
                if (!Is(t0, "BL") || n < 4) return false;
                auto& r = g.AppendEntity(kEntBlk, g.EntBlkN, g.EntBlk);
                r.px = F(1), r.py = F(2), r.nam = Text(T(3));
                g.EndEntity(false);
                return true;
            }
            case u's':
                return DispatchSolid(t0);
            default:
                return false;
        }
    }

    bool DispatchHeader(View<Char> t0) {
        const int n = n_;
        TJGdata& g = jg_;
        if (Is(t0, "hk") && n >= 2) {
            g.Jikukaku = F(1);
        } else if (Is(t0, "hs") && n >= 17) {
            for (int k = 0; k < 16; ++k) g.LGrpScale[k] = F(k + 1);
        } else if (Is(t0, "hzs") && n >= 3) {
            g.ZumenXsize = F(1);
            g.ZumenYsize = F(2);
        } else if (Is(t0, "hcw") && n >= 11) {
            for (int k = 1; k <= 10; ++k) g.Mojisyu[k].mw = F(k);
        } else if (Is(t0, "hch") && n >= 11) {
            for (int k = 1; k <= 10; ++k) g.Mojisyu[k].mh = F(k);
        } else if (Is(t0, "hcd") && n >= 11) {
            for (int k = 1; k <= 10; ++k) g.Mojisyu[k].md = F(k);
        } else if (Is(t0, "hcc") && n >= 11) {
            for (int k = 1; k <= 10; ++k) g.Mojisyu[k].mc = I(k);
        } else if (Is(t0, "hn") && n >= 5) {
            g.AreaX1 = F(1), g.AreaY1 = F(2), g.AreaX2 = F(3), g.AreaY2 = F(4);
        } else if (Is(t0, "hrgb") && n >= 9) {
            for (int k = 1; k < n && k <= kRgbEntries; ++k) g.RGB[k] = I(k);
        } else if (Starts(t0, "hp") && n >= 3) {
            ApplyIndicatedPoint(t0);
        } else if (Starts(t0, "hhp")) {
            ApplyPointLink(t0);
        } else {
            return false;
        }
        return true;
    }

    // The first value of an attribute in the file is also the host's current
    // one; each value is the working one from there on.
    static void SetAttribute(bool& first, Integer& current, Integer& working, Integer v) {
        if (first) current = v, first = false;
        working = v;
    }

    bool DispatchLayerOrLine(View<Char> t0) {
        const int n = n_;
        TJGdata& g = jg_;
        if (Starts(t0, "lgn")) {
            g.LGrpName[Clamp15(g.w_LGrp)] = JoinName(t0);
        } else if (Starts(t0, "lyn")) {
            g.LayName[Clamp15(g.w_LGrp) * 16 + Clamp15(g.w_Lay)] = JoinName(t0);
        } else if (Starts(t0, "lg")) {
            const Integer v = HexDigitAt2(t0);
            SetAttribute(g.w_FlgLGrp, g.CurLGrp, g.w_LGrp, v);
            if (n >= 2) g.LGrpStat[v] = I(1);
            g.w_CrvFl = false;
        } else if (Starts(t0, "ly")) {
            const Integer v = HexDigitAt2(t0);
            SetAttribute(g.w_FlgLay, g.CurLay, g.w_Lay, v);
            if (n >= 2) g.LayStat[Clamp15(g.w_LGrp) * 16 + v] = I(1);
            g.w_CrvFl = false;
        } else if (Starts(t0, "lc")) {
            const Integer v = StrToIntZero(t0.substr(2));
            SetAttribute(g.w_FlgCol, g.CurCol, g.w_Col, v);
            if (v == 10 && n >= 2) g.w_SlCol = I(1);
            g.w_CrvFl = false;
        } else if (Starts(t0, "lt")) {
            const Integer v = StrToIntZero(t0.substr(2));
            SetAttribute(g.w_FlgLtp, g.CurLtp, g.w_Ltp, v);
            g.w_CrvFl = false;
        } else if (Starts(t0, "lw")) {
            const Integer v = StrToIntZero(t0.substr(2));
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
        if (Starts(t0, "cn$")) {
            const View<Char> name = t0.substr(3);
            if (g.CurFont.empty()) g.CurFont = Text(name);
            g.w_Font = Text(name);
            g.w_CrvFl = false;
        } else if (Starts(t0, "cn")) {
            ApplyTextKind(StrToIntZero(t0.substr(2)));
        } else if (Starts(t0, "cc")) {
            g.w_Mbs =
                t0.size() >= 3 && t0[2] >= Char('0') && t0[2] <= Char('8') ? t0[2] - Char('0') : 0;
            g.w_CrvFl = false;
        } else if (Is(t0, "ci") && n == 4) {
            auto& r = g.AppendEntity(kEntCirc, g.EntCircN, g.EntCirc);
            r.cx = F(1), r.cy = F(2), r.cr = F(3);
            g.EndEntity(false);
        } else if (Is(t0, "ci") && n >= 8) {
            auto& r = g.AppendEntity(kEntArc, g.EntArcN, g.EntArc);
            r.cx = F(1), r.cy = F(2), r.cr = F(3), r.sa = F(4), r.ea = F(5), r.he = F(6),
            r.ka = F(7);
            g.EndEntity(false);
        } else if (const int no = TextKeywordNo(t0); no >= 0 && n >= 6) {
            ApplyText(no);
        } else {
            return false;
        }
        return true;
    }

    bool DispatchSolid(View<Char> t0) {
        const int n = n_;
        if (Is(t0, "sl") && (n == 5 || n == 7 || n >= 9)) {
            ApplySolid(n);
        } else if ((Is(t0, "sc") || Is(t0, "se") || Is(t0, "so") || Is(t0, "sg")) && n >= 9) {
            ApplyCircularSolid(t0);
        } else {
            return false;
        }
        return true;
    }

    static Integer Clamp15(Integer v) { return v < 0 || v > 15 ? 0 : v; }

    std::u16string JoinName(View<Char> t0) const {
        std::u16string name = Text(t0.substr(3));
        for (int k = 1; k < n_; ++k) {
            name.push_back(u' ');
            name += Text(T(k));
        }
        return name;
    }

    void ApplyTextKind(Integer m) {
        TJGdata& g = jg_;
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
        View<Char> number = t0.substr(2);
        Integer status = 0;
        static constexpr std::string_view kSuffixes[] = {"-", "ln", "ci", "ch"};
        for (int k = 0; k < 4; ++k) {
            const size_t pos = Find(t0, kSuffixes[k]);
            if (pos != View<Char>::npos && pos >= 2) {
                number = t0.substr(2, pos - 2);
                status = k + 1;
            }
        }
        const Integer k = StrToIntZero(number);
        if (k < 1 || k > 99) return;
        g.IPoints[k] = TJwwIndPoint{true, F(1), F(2), status};
        ++g.IPointN;
    }

    void ApplyPointLink(View<Char> t0) {
        size_t len = t0.size();
        for (const std::string_view suffix : {"ln", "ci", "ch"}) {
            const size_t p = Find(t0, suffix);
            if (p != View<Char>::npos && p >= 3) len = p - 3;
        }
        jg_.w_IPNo = StrToIntZero(t0.substr(3, len));
    }

    // The first place of an ASCII word in a token.
    static size_t Find(View<Char> s, std::string_view word) {
        for (size_t p = 0; p + word.size() <= s.size(); ++p) {
            if (Is(s.substr(p, word.size()), word)) return p;
        }
        return View<Char>::npos;
    }

    void ApplyText(int no) {
        TJGdata& g = jg_;
        if (g.w_DimFl && no == 2) {
            auto& r = g.AppendEntity(kEntDim, g.EntDimN, g.EntDim);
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
        t.st = Text(T(5));
    }

    void ApplySolid(int n) {
        TJGdata& g = jg_;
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

    void ApplyCircularSolid(View<Char> t0) {
        TJGdata& g = jg_;
        auto fill = [this, &g](auto& r) {
            r.Color = g.w_SlCol;
            r.cx = F(1), r.cy = F(2), r.cr = F(3), r.he = F(4), r.ka = F(5), r.sa = F(6),
            r.da = F(7);
        };
        if (Is(t0, "sc") || Is(t0, "se")) {
            auto& r = Is(t0, "sc") ? g.AppendEntity(kEntSldC, g.EntSldCN, g.EntSldC)
                                   : g.AppendEntity(kEntSldE, g.EntSldEN, g.EntSldE);
            fill(r);
            r.fl = I(8);
        } else {
            auto& r = Is(t0, "so") ? g.AppendEntity(kEntSldO, g.EntSldON, g.EntSldO)
                                   : g.AppendEntity(kEntSldG, g.EntSldGN, g.EntSldG);
            fill(r);
            r.ri = F(8);
        }
        g.EndEntity(false);
    }

    void ApplyLineSegment() {
        TJGdata& g = jg_;
        if (g.w_DimFl) {
            TJwwEntLine& l = g.EntSunLine;
            g.SetEntAttr(l.att);
            l.CrvNo = 0;
            l.x1 = F(0), l.y1 = F(1), l.x2 = F(2), l.y2 = F(3);
        } else {
            auto& r = g.AppendEntity(kEntLine, g.EntLineN, g.EntLine);
            r.CrvNo = g.w_CrvFl ? g.w_CrvNo : 0;
            r.x1 = F(0), r.y1 = F(1), r.x2 = F(2), r.y2 = F(3);
        }
        g.EndEntity(true);
    }
};

}  // namespace tarvik
