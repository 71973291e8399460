// The exchange file's number format as 8-bit text, for the writer's hot
// path: FloatToText (MyFunc.h) is the same as UTF-16. Fixed for 0 and for
// magnitudes in [1e-4, 1e15), else scientific as "1.25E-5"; locale-free; a
// value that is not finite is written as 0, and one whose rounding would pass
// the largest double is rounded toward zero.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tarvik {

// The largest number of 15 significant digits that is a double: a larger
// double is written as it.
inline constexpr double kLargestFifteenDigits = 1.79769313486231e308;

// What FloatToChars may write to: the text is shorter, the rest is scratch.
inline constexpr size_t kFloatCharsRoom = 32;
size_t FloatToChars(double v, char* out);  // out needs kFloatCharsRoom chars

// FloatToChars the slow and exact way only: the reference that its faster
// ways must agree with.
size_t ExactFloatToChars(double v, char* out);

// A number to be written into a line, and where: an offset into the line's
// text, before which it goes.
struct PlacedNumber {
    double value;
    size_t place;
};

// The room WriteLine needs for a text with that many numbers.
inline constexpr size_t LineRoom(size_t textSize, size_t numbers) {
    return textSize + numbers * kFloatCharsRoom;
}

// Writes the text with each number put at its place (in order), as
// FloatToChars writes it, to `out`, which has LineRoom; returns the line's
// length.
size_t WriteLine(std::string_view text, std::span<const PlacedNumber> numbers, char* out);

}  // namespace tarvik
