#include "LineCheck.h"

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

// Why an operand of the letter's kind is not read as meant, or empty.
std::string CheckOperand(char kind, Token t) {
    if (kind == kWords) return {};
    if (kind == kReal) return ReadsAsNumber(t) ? "" : Quote(t) + " is not a number";
    if (!ReadsAsInteger(t)) return Quote(t) + " is not a whole number";
    const int32_t v = StrToIntZero(t);
    switch (kind) {
        case kMarkerCodeOp:
            return IsMarkerCode(v) ? ""
                                   : "marker code " + std::to_string(v) + " is out of " +
                                         RangeText(kMinMarkerCode, kMaxMarkerCode);
        case kSolidCCodeOp:
            return SolidCCodeOk(v)
                       ? ""
                       : "solid code " + std::to_string(v) + " is none of 0, 5, 100, -1";
        case kSolidDCodeOp:
            return SolidDCodeOk(v) ? ""
                                   : "solid code " + std::to_string(v) + " is neither 0 nor 100";
        case kSolidColourOp:
            return v >= 0 && v <= kMaxSolidColour
                       ? ""
                       : "solid colour " + std::to_string(v) + " is out of 0 to 16777215";
        default:
            return {};
    }
}

// Why the operands fit none of the shapes, or empty.
std::string CheckOperands(const Keyword& k, std::string_view name, const Token* operands, int count,
                          bool valueShaped) {
    std::string counts;
    std::string problem;
    bool fitted = false;
    auto tryShape = [&](std::string_view shape) {
        if (static_cast<int>(shape.size()) != count) {
            if (counts.find(" " + std::to_string(shape.size()) + ",") == std::string::npos) {
                counts += " " + std::to_string(shape.size()) + ",";
            }
            return false;
        }
        fitted = true;
        for (int i = 0; i < count; ++i) {
            const std::string why = CheckOperand(shape[static_cast<size_t>(i)], operands[i]);
            if (!why.empty()) {
                problem = "operand " + std::to_string(i + 1) + ": " + why;
                return false;
            }
        }
        return true;
    };
    bool anyShape = false;
    k.AnyShape([&](std::string_view) { return anyShape = true; });
    if (!anyShape) return {};  // a line of a varying length
    if (k.AnyShape(tryShape)) return {};
    if (valueShaped && tryShape(k.ValueShape())) return {};
    if (fitted) return problem;
    counts.pop_back();  // the last comma
    const size_t last = counts.rfind(',');
    if (last != std::string::npos) counts.replace(last, 1, " or");
    return std::string(name) + " takes" + counts + " operand" + (counts == " 1" ? "" : "s") +
           ", not " + std::to_string(count);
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

}  // namespace

std::string CheckLine(std::u16string_view line, Place place) {
    lines::LineTokenizer<char16_t> tokenizer;
    const int n = tokenizer.Split(line);
    const Token* t = tokenizer.Tokens();
    if (n == 1 && t[0].empty()) return "an empty line, which the host passes over";
    if (lines::StartsWithNumber(t[0])) {
        const std::string why = [&] {
            const std::string_view shape = kw::kSegmentShape;
            if (n != static_cast<int>(shape.size())) {
                return "a line segment takes " + std::to_string(shape.size()) + " numbers, not " +
                       std::to_string(n);
            }
            for (int i = 0; i < n; ++i) {
                const std::string w = CheckOperand(shape[static_cast<size_t>(i)], t[i]);
                if (!w.empty()) return "number " + std::to_string(i + 1) + ": " + w;
            }
            return std::string();
        }();
        return why;
    }
    const Keyword* k = FindKeyword(t[0]);
    if (!k) return "unknown keyword " + Quote(t[0]);
    if (!k->In(place)) return Quote(k->Word()) + NotInPlace(place);
    int32_t value = 0;
    if (std::string why = CheckGlued(*k, t[0], value); !why.empty()) return why;
    const bool valueShaped = k->GluedValue() != Glued::None && k->GluedValue() != Glued::Text &&
                             !k->ValueShape().empty() && value == k->ShapedValue();
    const std::string name = k->GluedValue() == Glued::None || k->GluedValue() == Glued::Text
                                 ? Quote(k->Word())
                                 : Quote(t[0]);
    return CheckOperands(*k, name, t + 1, n - 1, valueShaped);
}

std::vector<LineProblem> CheckLines(std::u16string_view text, Place place) {
    std::vector<LineProblem> problems;
    size_t number = 0;
    ForEachTextLine(text, [&](std::u16string_view line) {
        ++number;
        std::string why = CheckLine(line, place);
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
