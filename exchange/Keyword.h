// A keyword of the exchange file, such as "lg" or "pt": the word a line
// begins with and what the rest of the line holds. Keywords are known when
// the program is built, and checked then to be printable ASCII, so that a
// line begun with one may be written without being looked at (see
// OutputLine). The table of them is ExchangeKeywords.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvik {

// What the first token holds after the keyword's word.
enum class Glued : uint8_t {
    None,      // nothing: the operands follow after a space
    HexDigit,  // one hexadecimal digit: a layer group or layer
    Whole,     // a whole number, such as the colour of "lc5"
    Digit,     // one decimal digit, such as the style of "cc3"
    Text,      // the rest of the token: a name, a font, a comment
};

// Where a line stands: among the host's header lines, in a selection the
// host hands over (attributes and entities), or in an answer.
enum Place : uint8_t { kInHeader = 1, kInSelection = 2, kInAnswer = 4 };

// The operands of a line as the library writes them, one letter each:
inline constexpr char kRealOp = 'r';         // a real
inline constexpr char kWholeOp = 'i';        // an integer
inline constexpr char kTextOp = 't';         // a text: the rest of the line after a quote
inline constexpr char kMarkerCodeOp = 'm';   // a marker code
inline constexpr char kSolidCCodeOp = 'c';   // the code of a circular solid ("sc")
inline constexpr char kSolidDCodeOp = 'd';   // the code of a circular solid ("se")
inline constexpr char kSolidColourOp = 's';  // a solid colour as RGB

class Keyword {
public:
    struct Fields {
        // The word as a line begins with it, and as the reader finds it in
        // the first token when the two differ (a quote the writer puts in
        // the word is not part of the token).
        const char* written;
        const char* read = nullptr;
        bool prefix = false;  // the first token begins with the word; else it is the word
        Glued glued = Glued::None;
        int32_t low = INT32_MIN, high = INT32_MAX;  // the glued number's range
        // The operand shapes the writers write, which the host reads as
        // meant; no operands by default, and none at all (nullptr) for a
        // header line of a varying length.
        std::array<const char*, 3> shapes = {""};
        // A glued value that takes operands of its own, with their shape
        // ("lc10" and its solid colour, "cn0" and its free size).
        int32_t shapedValue = INT32_MIN;
        std::string_view valueShape = {};
        uint8_t places = kInSelection | kInAnswer;
    };

    // consteval: a keyword is a literal, never a text that reached the
    // program at run time.
    consteval Keyword(const Fields& s)
        : written_(s.written),
          word_(s.read ? s.read : s.written),
          prefix_(s.prefix),
          glued_(s.glued),
          low_(s.low),
          high_(s.high),
          shapes_(s.shapes),
          shapedValue_(s.shapedValue),
          valueShape_(s.valueShape),
          places_(s.places) {
        for (const std::string_view text : {written_, word_}) {
            if (text.empty()) throw "a keyword has a word";
            for (const char c : text) {
                if (c < 0x20 || c > 0x7E) throw "a keyword is printable ASCII";
            }
        }
    }

    // As a written line begins with it.
    constexpr std::string_view Text() const { return written_; }
    // As the reader compares the first token with it.
    constexpr std::string_view Word() const { return word_; }
    constexpr bool Prefix() const { return prefix_; }
    constexpr Glued GluedValue() const { return glued_; }
    constexpr bool InRange(int32_t v) const { return v >= low_ && v <= high_; }
    constexpr int32_t Low() const { return low_; }
    constexpr int32_t High() const { return high_; }
    // Each shape in turn, until `f` returns true; whether one did.
    template <typename F>
    constexpr bool AnyShape(F&& f) const {
        for (const char* shape : shapes_) {
            if (shape && f(std::string_view(shape))) return true;
        }
        return false;
    }
    constexpr int32_t ShapedValue() const { return shapedValue_; }
    constexpr std::string_view ValueShape() const { return valueShape_; }
    constexpr bool In(Place p) const { return (places_ & p) != 0; }

private:
    std::string_view written_;
    std::string_view word_;
    bool prefix_;
    Glued glued_;
    int32_t low_, high_;
    std::array<const char*, 3> shapes_;
    int32_t shapedValue_;
    std::string_view valueShape_;
    uint8_t places_;
};

}  // namespace tarvik
