#include "LineCheck.h"

#include <iterator>

#include "ExchangeKeywords.h"
#include "Geometry.h"
#include "LineTokenizer.h"
#include "Markers.h"
#include "MyFunc.h"
#include "TextLines.h"
#include "Unicode.h"

namespace tarvik {

namespace {

using Token = std::u16string_view;

std::string Quote(Token t) { return "\"" + Utf16ToUtf8(t) + "\""; }
std::string Quote(std::string_view t) { return "\"" + std::string(t) + "\""; }

// The keyword whose word the first token is, or begins with: the longest
// such word, as the reader tests "cn$" before "cn".
const Keyword* FindKeyword(Token t0) {
    const Keyword* found = nullptr;
    for (const Keyword* k : kw::kAll) {
        if (lines::Matches(t0, *k) && (!found || k->Word().size() > found->Word().size())) {
            found = k;
        }
    }
    return found;
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

std::string NotInPlace(Place place) {
    return place == kInAnswer      ? " is not read in an answer"
           : place == kInSelection ? " does not belong in a selection"
                                   : " does not belong in a header";
}

std::string RangeText(int32_t low, int32_t high) {
    return std::to_string(low) + " to " + std::to_string(high);
}

// "a", "a or b", "a, b or c".
template <typename Items>
std::string OrList(const Items& items) {
    std::string text;
    const size_t n = std::size(items);
    size_t k = 0;
    for (const auto& item : items) {
        text += k == 0 ? "" : k + 1 == n ? " or " : ", ";
        text += std::to_string(item);
        ++k;
    }
    return text;
}

// Why an operand of the letter's kind is not read as meant, or empty.
std::string CheckOperand(char kind, Token t) {
    if (kind == kTextOp) return {};
    if (kind == kRealOp) return ReadsAsNumber(t) ? "" : Quote(t) + " is not a number";
    if (!ReadsAsInteger(t)) return Quote(t) + " is not a whole number";
    const int32_t v = StrToIntZero(t);
    const std::string value = std::to_string(v);
    switch (kind) {
        case kMarkerCodeOp:
            if (IsMarkerCode(v)) return {};
            return "marker code " + value + " is out of " +
                   RangeText(kMinMarkerCode, kMaxMarkerCode);
        case kSolidCCodeOp:
            if (SolidCCodeOk(v)) return {};
            return "solid code " + value + " is not " + OrList(kSolidCCodes);
        case kSolidDCodeOp:
            if (SolidDCodeOk(v)) return {};
            return "solid code " + value + " is not " + OrList(kSolidDCodes);
        case kSolidColourOp:
            if (v >= 0 && v <= kMaxSolidColour) return {};
            return "solid colour " + value + " is out of " + RangeText(0, kMaxSolidColour);
        default:
            return {};
    }
}

// Why the operands are read otherwise than meant, or empty: `name` takes
// the operands of the keyword's shapes, and of its value's when it has one.
std::string CheckOperands(const Keyword& k, std::string_view name, const Token* operands, int count,
                          bool valueShaped) {
    std::vector<std::string_view> shapes;
    k.AnyShape([&shapes](std::string_view shape) {
        shapes.push_back(shape);
        return false;
    });
    if (shapes.empty()) return {};  // a line of a varying length
    if (valueShaped) shapes.push_back(k.ValueShape());
    std::vector<size_t> counts;
    for (const std::string_view shape : shapes) {
        if (static_cast<int>(shape.size()) == count) {
            for (int i = 0; i < count; ++i) {
                const std::string why = CheckOperand(shape[static_cast<size_t>(i)], operands[i]);
                if (!why.empty()) return "operand " + std::to_string(i + 1) + ": " + why;
            }
            return {};
        }
        counts.push_back(shape.size());
    }
    return std::string(name) + " takes " + OrList(counts) + " operand" +
           (counts == std::vector<size_t>{1} ? "" : "s") + ", not " + std::to_string(count);
}

// Why the value in the first token after the word is not read as meant,
// or empty; `value` is set to it.
std::string CheckGlued(const Keyword& k, Token t0, int32_t& value) {
    const Token rest = t0.substr(k.Word().size());
    const std::string name = Quote(k.Word());
    switch (k.GluedValue()) {
        case Glued::None:
        case Glued::Text:
            return {};
        case Glued::HexDigit:
            if (rest.size() == 1 && IsHexDigit(rest[0])) {
                value = StrToIntZero(u"$" + std::u16string(rest));
                return {};
            }
            return name + " takes one digit 0 to F, not " + Quote(rest);
        case Glued::Digit:
        case Glued::Whole:
            if (!ReadsAsInteger(rest)) return name + " takes a whole number, not " + Quote(rest);
            value = StrToIntZero(rest);
            // The reader takes one digit only: "cc12" would be style 1.
            if (!k.InRange(value) || (k.GluedValue() == Glued::Digit && rest.size() != 1)) {
                return name + " takes " + RangeText(k.Low(), k.High()) + ", not " +
                       Utf16ToUtf8(rest);
            }
            return {};
    }
    return {};
}

// Why the line is read otherwise than meant where it stands, or empty; the
// tokenizer is kept from line to line.
std::string CheckTokens(lines::LineTokenizer<char16_t>& tokenizer, std::u16string_view line,
                        Place place) {
    const int n = tokenizer.Split(line);
    const Token* t = tokenizer.Tokens();
    if (n == 1 && t[0].empty()) return "an empty line, which the host passes over";
    if (lines::StartsWithNumber(t[0])) {
        const std::string_view shape = kw::kSegmentShape;
        if (n != static_cast<int>(shape.size())) {
            return "a line segment takes " + std::to_string(shape.size()) + " numbers, not " +
                   std::to_string(n);
        }
        for (int i = 0; i < n; ++i) {
            const std::string why = CheckOperand(shape[static_cast<size_t>(i)], t[i]);
            if (!why.empty()) return "number " + std::to_string(i + 1) + ": " + why;
        }
        return {};
    }
    const Keyword* k = FindKeyword(t[0]);
    if (!k) return "unknown keyword " + Quote(t[0]);
    if (!k->In(place)) return Quote(k->Word()) + NotInPlace(place);
    int32_t value = 0;
    if (std::string why = CheckGlued(*k, t[0], value); !why.empty()) return why;
    // A number glued to the word is named with it: "lc5" takes no operands.
    const bool numbered = k->GluedValue() != Glued::None && k->GluedValue() != Glued::Text;
    const bool valueShaped = numbered && !k->ValueShape().empty() && value == k->ShapedValue();
    return CheckOperands(*k, numbered ? Quote(t[0]) : Quote(k->Word()), t + 1, n - 1, valueShaped);
}

}  // namespace

std::string CheckLine(std::u16string_view line, Place place) {
    lines::LineTokenizer<char16_t> tokenizer;
    return CheckTokens(tokenizer, line, place);
}

std::vector<LineProblem> CheckLines(std::u16string_view text, Place place) {
    std::vector<LineProblem> problems;
    lines::LineTokenizer<char16_t> tokenizer;
    size_t number = 0;
    ForEachTextLine(text, [&](std::u16string_view line) {
        ++number;
        std::string why = CheckTokens(tokenizer, line, place);
        if (!why.empty()) problems.push_back({number, std::move(why), Utf16ToUtf8(line)});
    });
    return problems;
}

std::string ProblemText(std::string_view file, const LineProblem& p) {
    // A long line is shown by its start, which holds what went wrong.
    constexpr size_t kShown = 72;
    std::string shown = p.text;
    if (shown.size() > kShown) {
        size_t cut = kShown;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return std::string(file) + ":" + std::to_string(p.line) + ": " + p.what +
           (shown.empty() ? "" : ": " + shown);
}

}  // namespace tarvik
