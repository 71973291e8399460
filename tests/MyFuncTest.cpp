/*
 * Checks the helpers for numbers, text and geometry: parsing, formatting, rounding, angles,
 * positions in text, and sine and cosine. Tables fix the results at the edges. Where a quick way
 * stands beside a plain or exact one, both get the same edge values and random values and must
 * agree. The random generators have fixed seeds, so a failure comes back on the next run. Some
 * tests chain helpers, for instance reading back with StrToFloatZero what FloatToText wrote, so a
 * change in one can show up under the name of another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "DecimalDigits.h"
#include "Geometry.h"
#include "MyFunc.h"
#include "StableTrig.h"
#include "Unicode.h"
#include "Wide128.h"
#include "WordScan.h"

using namespace tarvik;

// Zero stands both for the number and for a text that is no number, so a caller can't tell them
// apart. Leading blanks are taken, trailing ones are not. A "$", "x" or "0x" in front means
// hexadecimal, and a sign may stand before it. Hexadecimal may fill all 32 bits, so $FFFFFFFF is
// -1, while $100000000 needs a 33rd bit and gives 0. A decimal number must fit the signed range.
TEST(StrToIntZero, SpellsTheWholeTextOrZero) {
    struct Case {
        const char16_t* text;
        int32_t want;
    };
    const Case cases[] = {
        {u" 42", 42},
        {u"-7", -7},
        {u"+9", 9},
        {u"$F", 15},
        {u"0x1a", 26},
        {u"X1A", 26},
        {u"x10", 16},
        {u"$FFFFFFFF", -1},
        {u"$100000000", 0},
        {u"-$F", -15},
        {u"42 ", 0},
        {u"4.2", 0},
        {u"", 0},
        {u"-", 0},
        {u"$", 0},
        {u"0x", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 0},
        {u"-2147483648", INT32_MIN},
        {u"-2147483649", 0},
        {u"99999999999999999999", 0},
        {u"1e3", 0},
        {u"\uFF11", 0},  // a full-width digit is no digit
    };
    // The text is turned into UTF-8 for the message, as the wide string would not print readably
    // in a narrow stream.
    for (const Case& c : cases) EXPECT_EQ(StrToIntZero(c.text), c.want) << Utf16ToUtf8(c.text);
}

// The rules differ from those for integers: there is no hexadecimal, so "0x1A" gives 0. One side
// of the point may be empty but not both, and an exponent needs a digit. A number too large for a
// double gives 0 and not infinity. A leading space is taken, a tab is not.
TEST(StrToFloatZero, SpellsTheWholeTextOrZero) {
    struct Case {
        const char16_t* text;
        double want;
    };
    const Case cases[] = {
        {u"0.5", 0.5}, {u".5", 0.5},   {u"5.", 5.0},     {u"1e3", 1000.0}, {u"1E-2", 0.01},
        {u"-2", -2.0}, {u"+2.5", 2.5}, {u" 12.5", 12.5}, {u"12.5x", 0},    {u"", 0},
        {u"1,5", 0},   {u"abc", 0},    {u"1.5 ", 0},     {u"1e", 0},       {u"1e+", 0},
        {u".", 0},     {u"-", 0},      {u"inf", 0},      {u"nan", 0},      {u"0x1A", 0},
        {u"1e999", 0}, {u"-1e999", 0}, {u"1e-999", 0},   {u"\t1", 0},
    };
    // This comparison holds 0.0 and -0.0 equal, so the table doesn't settle the sign of a zero
    // result. The next test compares bits.
    for (const Case& c : cases) EXPECT_EQ(StrToFloatZero(c.text), c.want) << Utf16ToUtf8(c.text);
}

// The padded way reads numbers a word at a time, past their end: whatever
// follows, its value must be the plain way's, bit for bit; so must the value
// of the same text as UTF-16.
TEST(StrToFloatZero, PaddedAndWideAgreeWhateverFollows) {
    // A fixed seed makes the 200000 texts the same in each run.
    std::mt19937_64 random(11);
    const char others[] = "+-.eE x,\x80/:";
    for (int k = 0; k < 200000; ++k) {
        // The text has at most 19 characters, so at least 21 more bytes of the buffer follow it.
        // The padded way needs such room, because it loads whole words and may read beyond the end
        // of the text.
        char buf[40];
        const auto n = static_cast<size_t>(random() % 20);
        for (size_t i = 0; i < sizeof buf; ++i) {
            // Within the text about 75 of 100 characters are digits and 10 are points, so many
            // texts are valid numbers and many are nearly so. Past the end there are points and
            // other signs, which would change the value if they were taken in. The terminating NUL
            // of the list is left out of the draw.
            const auto r = random() % 100;
            buf[i] = i < n && r < 75 ? static_cast<char>('0' + random() % 10)
                     : r < 85        ? '.'
                                     : others[random() % (sizeof others - 1)];
        }
        if (random() % 2) buf[0] = '-';
        const std::string_view text(buf, n);
        const double plain = StrToFloatZero(text), padded = StrToFloatZeroPadded(text);
        // Comparing the bytes also tells 0.0 from -0.0, which an ordinary comparison would let
        // pass.
        ASSERT_EQ(std::memcmp(&plain, &padded, sizeof plain), 0) << text;
        const double wide = StrToFloatZero(std::u16string(text.begin(), text.end()));
        ASSERT_EQ(std::memcmp(&plain, &wide, sizeof plain), 0) << text;
    }
}

// Each eight-byte word trick against its scalar twin, on the edges of its
// domain and on random words (the scalar build runs the twins everywhere).
TEST(WordTricks, AgreeWithTheirScalarTwins) {
    std::mt19937_64 random(7);
    // The domain is 0 to 99999999, what eight digits can hold. 10000000 is the smallest number
    // that fills all eight places, and the others put zeros in front or in the middle.
    for (const uint32_t v : {0u, 1u, 9u, 10u, 99999999u, 10000000u, 12345678u, 90000009u}) {
        EXPECT_EQ(EightDigits(v), EightDigitsBytes(v)) << v;
    }
    for (int k = 0; k < 100000; ++k) {
        // The remainder keeps the value within eight digits.
        const auto v = static_cast<uint32_t>(random() % 100000000);
        ASSERT_EQ(EightDigits(v), EightDigitsBytes(v)) << v;
    }
    // Every byte value at every place of an otherwise plain ASCII word.
    const uint64_t plain = LoadWord("abcdefgh");
    for (int place = 0; place < kWordBytes; ++place) {
        for (unsigned b = 0; b < 256; ++b) {
            // Clears one byte of the word and puts b there. For place 2 the mask is 0xFF shifted
            // by 16, so bits 16 to 23 are replaced and the other seven letters stay.
            const uint64_t w = (plain & ~(uint64_t{0xFF} << (8 * place))) | uint64_t{b}
                                                                                << (8 * place);
            // The two must give the same answer for every word, false alarms included, and not
            // merely agree on words that really hold a line break.
            ASSERT_EQ(WordMayBreakOrBeyondAscii(w), WordMayBreakOrBeyondAsciiBytes(w))
                << place << " " << b;
        }
    }
    // The loop above changes one byte at a time. Random words have several unusual bytes at once,
    // so an effect of one byte on its neighbour shows here.
    for (int k = 0; k < 100000; ++k) {
        const uint64_t w = random();
        ASSERT_EQ(WordMayBreakOrBeyondAscii(w), WordMayBreakOrBeyondAsciiBytes(w)) << w;
    }
}

#ifdef TARVIK_HAS_INT128
// The twin of two 64-bit halves, which compilers without 128-bit integers
// take, against the built-in type: products of the carry-prone edges and of
// random numbers, every shift, sums and differences across the halves, order
// and the lowest bit.
TEST(Wide128, HalvesAgreeWithTheBuiltInType) {
    // The two types can't be compared directly, so each is split into its low and high 64 bits.
    const auto same = [](Uint128Halves h, NativeUint128 n) {
        return h.Low() == Low64(n) && h.High() == High64(n);
    };
    // The edges sit where a carry begins or ends: around 32 bits, where a product of halves is
    // split, at the top bit, and at the largest 64-bit values. 10000000000000000000 is the largest
    // power of ten that 64 bits hold.
    std::vector<uint64_t> values = {0,
                                    1,
                                    2,
                                    0xFFFFFFFFu,
                                    0x100000000u,
                                    0x8000000000000000u,
                                    ~uint64_t{0},
                                    ~uint64_t{0} - 1,
                                    (uint64_t{1} << 53) - 1,
                                    10000000000000000000u};
    std::mt19937_64 random(128);
    // The second draw shifts the number right by 0 to 63 bits, which gives small numbers as well
    // as large ones. Unshifted draws would nearly all be close to the full 64 bits.
    for (int k = 0; k < 2000; ++k) values.push_back(random() >> (random() % 64));
    // Up to index 40 each value is used, so the edges at the front meet each other in full. After
    // that i moves in steps of 8 and j in steps of 14, which leaves about fifty thousand pairs
    // instead of four million.
    for (size_t i = 0; i + 1 < values.size(); i += 1 + (i > 40) * 7) {
        for (size_t j = 0; j < values.size(); j += 1 + (j > 40) * 13) {
            const uint64_t a = values[i], b = values[j];
            const Uint128Halves h = Uint128Halves::Product(a, b);
            const NativeUint128 n = static_cast<NativeUint128>(a) * b;
            ASSERT_TRUE(same(h, n)) << a << " x " << b;
            // Has b in the high half and a in the low one, so sums carry and differences borrow
            // from one half to the other. Both h - g and g - h are tried: unless the two are
            // equal, one of them falls below zero and must wrap around as the built-in unsigned
            // type does.
            const Uint128Halves g = Uint128Halves::FromHalves(b, a);
            const NativeUint128 m = (static_cast<NativeUint128>(b) << 64) | a;
            ASSERT_TRUE(same(h + g, n + m) && same(h - g, n - m) && same(g - h, m - n))
                << a << " " << b;
            ASSERT_TRUE(same(h | g, n | m) && same(h & g, n & m) && same(~h, ~n)) << a << " " << b;
            ASSERT_EQ(h == g, n == m);
            ASSERT_EQ(h < g, n < m);
            ASSERT_EQ(h > g, n > m);
            ASSERT_EQ(static_cast<bool>(h), n != 0);
            // Zero has no lowest set bit, so there is nothing to compare.
            if (n != 0) {
                ASSERT_EQ(LowestBit128(h), LowestBit128(n)) << a << " x " << b;
            }
        }
    }
    for (const uint64_t a :
         {uint64_t{1}, uint64_t{3}, ~uint64_t{0}, uint64_t{0x0123456789ABCDEF}}) {
        // The low half is the complement of the high half, so the two never match and a bit that
        // lands in the wrong half is seen.
        const Uint128Halves h = Uint128Halves::FromHalves(a, ~a);
        const NativeUint128 n = (static_cast<NativeUint128>(a) << 64) | ~a;
        // Shifts by 0 and by 64 or more are the delicate ones for two halves, since shifting a
        // 64-bit number by 64 is undefined in C++. The loop ends at 127 for the same reason: 128
        // would be undefined for the built-in type.
        for (int s = 0; s < 128; ++s) {
            ASSERT_TRUE(same(h << s, n << s) && same(h >> s, n >> s)) << a << " shifted " << s;
            ASSERT_TRUE(same(Uint128Halves{1} << s, NativeUint128{1} << s)) << s;
        }
    }
}
#endif

// Numbers are rounded to 15 significant digits and trailing zeros are dropped, so 0.1 + 0.2, which
// is 0.30000000000000004, gives "0.3". From 0.0001 up to below 1E15 the form is fixed, outside
// that it has an exponent without plus sign or leading zeros. The choice is made after rounding,
// which is why 999999999999999.5 becomes "1E15". Zero loses its sign.
TEST(FloatToText, GeneralFormatWithFifteenDigits) {
    struct Case {
        double value;
        const char16_t* want;
    };
    const Case cases[] = {
        {3, u"3"},
        {2.5, u"2.5"},
        {-3.25, u"-3.25"},
        {0, u"0"},
        {-0.0, u"0"},
        {0.0001, u"0.0001"},
        {0.00001, u"1E-5"},
        {0.0000125, u"1.25E-5"},
        {1.0 / 3, u"0.333333333333333"},
        {999999999999999.0, u"999999999999999"},
        {1e15, u"1E15"},
        {9999999999999999.0, u"1E16"},
        {-1.5e20, u"-1.5E20"},
        {123456789.123456789, u"123456789.123457"},
        {0.1 + 0.2, u"0.3"},
        {2.05963378428265e-14, u"2.05963378428265E-14"},
        {1e100, u"1E100"},
        // Exact ties at the 15th digit go to the even digit.
        {123456789012345.5, u"123456789012346"},
        {123456789012344.5, u"123456789012344"},
        {-123456789012344.5, u"-123456789012344"},
        {100000000000000.5, u"100000000000000"},
        {999999999999999.5, u"1E15"},  // rounds up across a power of ten
        {0.5, u"0.5"},
        // Just beside a tie: the exact value decides, not its shortest form.
        {std::nextafter(123456789012344.5, 1e300), u"123456789012345"},
        {std::nextafter(123456789012345.5, 0.0), u"123456789012345"},
        // Powers of ten and their neighbours.
        {1e14, u"100000000000000"},
        {std::nextafter(1e15, 0.0), u"1E15"},
        {std::nextafter(1e15, 1e300), u"1E15"},
        {0.001, u"0.001"},
        {std::nextafter(0.0001, 0.0), u"0.0001"},
        {std::nextafter(0.0001, 1.0), u"0.0001"},
        {0.00009999999999999995, u"0.0001"},  // rounds up into the fixed range
        {0.0000999999999999994, u"9.99999999999994E-5"},
        {1e-5, u"1E-5"},
        {std::nextafter(1e-5, 0.0), u"1E-5"},
        {1e22, u"1E22"},
        {1e23, u"1E23"},
        // The ends of the range, subnormals and the signed zero. Rounded up,
        // the largest doubles would pass the largest: toward zero instead.
        {std::numeric_limits<double>::max(), u"1.79769313486231E308"},
        {std::numeric_limits<double>::lowest(), u"-1.79769313486231E308"},
        {1.797693134862315e308, u"1.79769313486231E308"},
        {1.79769313486231e308, u"1.79769313486231E308"},
        {1.7976931348623e308, u"1.7976931348623E308"},
        {std::numeric_limits<double>::min(), u"2.2250738585072E-308"},
        {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
        {-std::numeric_limits<double>::denorm_min(), u"-4.94065645841247E-324"},
        {-0.0, u"0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToText(c.value), c.want) << c.value;
}

TEST(FloatToText, DirectDigitsAgreeWithTheExactOnes) {
    // The fast ways write what the exact one writes; where the direct
    // computation of the digits answers, it answers as the exact one.
    std::mt19937_64 random(7);
    // Counts how often the direct way gave an answer. It may decline a number, and then there is
    // nothing to compare.
    int direct = 0;
    for (int i = 0; i < 200000; ++i) {
        // Random bits reach the whole range of doubles, very large and very small ones, and also
        // patterns that are infinities or no numbers. Copying the bytes is the permitted way to
        // view them as a double.
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // A whole number between -1e9 and 1e9 divided by 1e4, so a value within 100000 on either
        // side of zero with up to four decimals. 123456789, for example, gives 12345.6789.
        const double typical = std::round(static_cast<double>(random() % 2000000000) - 1e9) / 1e4;
        // Up to 15 digits with the point anywhere, as texts in a file give.
        const double digits =
            static_cast<double>(static_cast<int64_t>(random() % 2000000000000000) -
                                1000000000000000) /
            kExactPow10[random() % 21];
        for (const double x : {v, typical, digits}) {
            // The longest text in the table above, -4.94065645841247E-324, has 22 characters, so
            // 32 are enough. The functions return the length, and the strings are built from it
            // and not from a terminating NUL.
            char text[32], exactText[32];
            const size_t n = FloatToChars(x, text);
            ASSERT_EQ(std::string(text, n), std::string(exactText, ExactFloatToChars(x, exactText)))
                << x;
            DecimalDigits fast;
            // A refusal is allowed: FloatToChars was already compared with the exact way for this
            // number, so skipping loses nothing.
            if (!FastFifteenDigits(x, fast)) continue;
            ++direct;
            const DecimalDigits exact = ToDecimalDigits(x, 15);
            // Just the 15 digits are compared, by length, as the array need not end in a NUL.
            // Exponent and sign follow on their own.
            ASSERT_EQ(std::string(fast.digits.data(), 15), std::string(exact.digits.data(), 15))
                << x;
            ASSERT_EQ(fast.exponent, exact.exponent) << x;
            ASSERT_EQ(fast.negative, exact.negative) << x;
        }
    }
    // Without this a direct way that always declined would pass unnoticed. The count runs over all
    // three kinds of number, 600000 in all.
    EXPECT_GT(direct, 200000);  // every typical coordinate takes the direct way
}

// A text that StrToFloatZero can't take comes back as 0, so this also shows that no text is out of
// range. The largest double is the critical one: rounded up to 1.79769313486232E308 it would
// exceed the range and read as 0, so its digits are cut instead.
TEST(FloatToText, ReadsBackThroughStrToFloatZero) {
    using Limits = std::numeric_limits<double>;
    for (const double v :
         {1.0 / 7, -12345.678901234, 6.02214076e23, 1.6e-19, Limits::max(), Limits::lowest(),
          std::nextafter(Limits::max(), 0.0), 1.797693134862315e308, Limits::min(), -Limits::min(),
          Limits::denorm_min(), 1e298, 1e308}) {
        const double back = StrToFloatZero(FloatToText(v));
        // Asked separately, since a returned 0 alone does not say whether the text was refused.
        EXPECT_TRUE(ReadsAsNumber(FloatToText(v))) << v;
        // Fifteen digits leave a relative error of some 5e-15, so the tolerance grows with the
        // number. For the smallest subnormal the product underflows to 0, which demands that it
        // come back exactly.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
}

// The length is rounded to ten decimals: 1.00000000004 falls to 1, and 1.00000000006 rises to
// 1.0000000001. The large values are there because scaling by 1e10 works for 1e298 but takes 1e299
// to 1e309, beyond the largest double. The length must come out unharmed on both sides of that
// step.
TEST(LengthText, TheLengthAtEverySize) {
    EXPECT_EQ(LengthText(2.5), u"2.5");
    EXPECT_EQ(LengthText(1.00000000004), u"1");
    EXPECT_EQ(LengthText(1.00000000006), u"1.0000000001");
    EXPECT_EQ(LengthText(1e298), u"1E298");
    EXPECT_EQ(LengthText(1e299), u"1E299");
    for (const double length :
         {1e298, 1e299, 1e300, 1e305, 1e308, std::numeric_limits<double>::max()}) {
        EXPECT_NEAR(StrToFloatZero(LengthText(length)), length, length * 1e-14) << length;
    }
}

// Mode 0 cuts toward zero, mode 1 raises and mode 2 rounds halves away from zero. Raising ignores
// a tiny rest: 1.234 has 0.4 of a unit left and becomes 1.24, but 1.2301 has 0.01 left and stays
// 1.23. With 15 or -1 as the number of decimals the result is a whole number. 1.005 gives 1
// because the double nearest to it lies slightly below.
TEST(RoundDigits, CutRaiseAndRoundInExtendedPrecision) {
    struct Case {
        int n, mode;
        double x, want;
    };
    const Case cases[] = {
        {2, 0, 1.234, 1.23},   {2, 2, 1.234, 1.23}, {2, 1, 1.234, 1.24},
        {2, 1, 1.2301, 1.23},  {2, 2, 0.125, 0.13}, {2, 2, -0.125, -0.13},
        {2, 2, 1.005, 1},      {2, 2, 2.675, 2.67}, {2, 2, 821.55, 821.55},
        {1, 2, 821.55, 821.5}, {15, 2, 2.5, 3},     {-1, 2, 2.4, 2},
        {0, 0, -2.7, -2},      {3, 2, 100, 100},    {3, 2, 1234.5678, 1234.568},
    };
    for (const Case& c : cases) {
        // The comparison is exact, so a result must be the very double that the decimal literal
        // names, with no stray last bit.
        EXPECT_EQ(RoundDigits(c.n, c.mode, c.x), c.want) << c.n << " " << c.mode << " " << c.x;
    }
}

#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
// Some processes start with the x87 unit rounding to 53 bits (Windows may);
// the rounding must still see the 64-bit significand.
TEST(RoundDigits, KeepsExtendedPrecisionWhenTheProcessDoesNot) {
    // Saved first, because the setting belongs to the whole thread and later tests would otherwise
    // run with it.
    unsigned short saved = 0;
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    // Clears the two precision bits of the control word and sets them to 53 bits. All other bits,
    // such as the exception masks, stay as they were.
    const unsigned short doublePrecision = static_cast<unsigned short>((saved & ~0x0300) | 0x0200);
    __asm__ volatile("fldcw %0" : : "m"(doublePrecision));
    // The double for 821.55 lies slightly below it. Times ten, 53 bits would round that to exactly
    // 8215.5 and the result would be 821.6, while 64 bits keep it below the half and give 821.5.
    // The results are stored now and checked later, once the old setting is back, so that the test
    // framework does not run under the changed one.
    const double a = RoundDigits(1, 2, 821.55);
    const double b = RoundDigits(2, 2, 821.55);
    const double c = RoundDigits(2, 2, 2.675);
    const double d = RoundDigits(2, 2, 1.005);
    unsigned short after = 0;
    // Read before the old setting is loaded, as afterwards it could no longer show what
    // RoundDigits left behind.
    __asm__ volatile("fnstcw %0" : "=m"(after));
    __asm__ volatile("fldcw %0" : : "m"(saved));
    EXPECT_EQ(a, 821.5);
    EXPECT_EQ(b, 821.55);
    EXPECT_EQ(c, 2.67);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(after, doublePrecision);  // the caller's setting is restored
}
#endif

TEST(FormatDigits, FixedAndGroupedWithInjectedSeparators) {
    // The decimal separator comes first and the grouping separator second. The third format groups
    // with U+202F, a narrow space beyond ASCII, so separators can't be handled as single bytes.
    const NumberFormat dot{u".", u","};
    const NumberFormat comma{u",", u"."};
    const NumberFormat thin{u",", u"\u202F"};
    struct Case {
        bool grouped;
        int n;
        double v;
        // A reference, so the three formats have to be declared before the table and live as long
        // as it does.
        const NumberFormat& fmt;
        const char16_t* want;
    };
    // Rounding comes before everything else. 999.96 to one decimal is 1000.0 and so gains a
    // separator, and -0.001 to two decimals is zero and loses its sign. Missing decimals are
    // filled with zeros. The plain form never groups, even when the format names a grouping
    // separator.
    const Case cases[] = {
        {false, 3, 100, dot, u"100.000"},
        {false, 0, 1234.5, dot, u"1235"},
        {false, 2, 0.125, dot, u"0.13"},
        {false, 2, 1.005, dot, u"1.00"},
        {false, 1, 0.04, dot, u"0.0"},
        {false, 3, -2.5, dot, u"-2.500"},
        {false, 2, -0.001, dot, u"0.00"},
        {false, 8, 0.05, dot, u"0.05000000"},
        {false, 3, 1234.5678, comma, u"1234,568"},
        {true, 3, 1234.568, dot, u"1,234.568"},
        {true, 0, 1234567, dot, u"1,234,567"},
        {true, 1, 999.96, dot, u"1,000.0"},
        {true, 2, 123, dot, u"123.00"},
        {true, 2, -1234.5, dot, u"-1,234.50"},
        {true, 3, 1234.568, comma, u"1.234,568"},
        {true, 0, 1234567, thin, u"1\u202F234\u202F567"},
    };
    for (const Case& c : cases) {
        const auto got =
            c.grouped ? FormatGroupedDigits(c.n, c.v, c.fmt) : FormatFixedDigits(c.n, c.v, c.fmt);
        EXPECT_EQ(got, c.want) << c.v;
    }
}

// The angles carry a small excess from the shortened pi, and the exact texts are part of the
// expected result. A right angle shows it, as 15 digits leave 13 decimals after 90. At 180 there
// are 12 decimals left and the excess is too small to appear, so the text is "180" though the
// value is greater.
TEST(Geometry, AnglesUseTheTruncatedPi) {
    EXPECT_EQ(FloatToText(LineAngleDeg(0, 1)), u"90.0000000000001");
    EXPECT_EQ(FloatToText(LineAngleDeg(-1, 0)), u"180");
    EXPECT_GT(LineAngleDeg(-1, 0), 180.0);
    // Here the deviation goes the other way: the angle lies below 270, by less than 2e-13.
    EXPECT_LT(LineAngleDeg(0, -1), 270.0);
    EXPECT_GT(LineAngleDeg(0, -1), 269.9999999999998);
    // A line without length has no direction and gives 0. The next check shows that differences as
    // small as 1e-15 count as no length.
    EXPECT_EQ(LineAngleDeg(0, 0), 0);
    EXPECT_EQ(LineAngleDeg(1e-15, -1e-15), 0);
    // A direction barely below the x axis is taken as 0 and not as nearly a full turn. At -1e-9 it
    // is far enough away to stay just under the full turn, and the result must never reach it.
    EXPECT_EQ(LineAngleRad(1, -1e-11), 0);
    const double nearlyFull = LineAngleRad(1, -1e-9);
    EXPECT_GT(nearlyFull, 6.28);
    EXPECT_LT(nearlyFull, myfunc::kFullTurn);
}

TEST(Geometry, RotateDistanceAndEquality) {
    double x = 0, y = 0;
    // The first two arguments receive the result. The point (2, 1) lies one to the right of the
    // centre (1, 1), so a quarter turn counter-clockwise puts it one above, at (1, 2).
    RotatePoint(x, y, 2, 1, 1, 1, 90);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    EXPECT_EQ(PointDistance(0, 0, 3, 4), 5);
    // The tolerance is absolute and includes 1e-10 itself.
    EXPECT_TRUE(NearlyEqual(0, 1e-10));
    EXPECT_FALSE(NearlyEqual(0, 1.1e-10));
    // Red is the lowest byte, green the next and blue the third: 1 + 256 * 1 + 65536 * 0 = 257.
    EXPECT_EQ(MakeRGB(1, 1, 0), 257);
    EXPECT_EQ(MakeRGB(192, 128, 64), 192 + 256 * 128 + 65536 * 64);
}

// An empty search text is reported as not found, unlike the find of the standard strings, which
// gives 0. A count that runs past the end is cut, and a start at the very end gives an empty text.
// StripSpaces also removes the spaces inside the text, the full-width one included.
TEST(TextHelpers, ZeroBasedPositionsInCodeUnits) {
    EXPECT_EQ(TextPos0(u"", u"abc"), -1);
    EXPECT_EQ(TextPos0(u"c", u"abc"), 2);
    EXPECT_EQ(TextPos0(u"x", u"abc"), -1);
    EXPECT_EQ(TextMid(u"abc", 1, 10), u"bc");
    EXPECT_EQ(TextMid(u"abc", 3, 1), u"");
    EXPECT_EQ(TextMid(u"abc", 0, 0), u"");
    EXPECT_EQ(TextTail(u"abc", 3), u"");
    EXPECT_EQ(TextTail(u"abc", 1), u"bc");
    EXPECT_EQ(CharAt(u"abc", 1), u"b");
    EXPECT_EQ(TextLength(u""), 0);
    EXPECT_EQ(StripSpaces(u"\u3000a b\t"), u"ab");
    EXPECT_TRUE(IsBlankText(u" \u3000\t\r\n"));
    EXPECT_TRUE(IsBlankText(u""));
    EXPECT_FALSE(IsBlankText(u" \u3000.\t"));
    // 1 means the first half of a surrogate pair, 2 the second half and 0 neither.
    EXPECT_EQ(SurrogateKind(u"\xD83D"), 1);
    EXPECT_EQ(SurrogateKind(u"\xDE00"), 2);
    EXPECT_EQ(SurrogateKind(u"a"), 0);
    char16_t buf[4];
    // The buffer is not initialised, so the following line works only if the call ends the text
    // with a NUL, for which the caller must leave room.
    TextToWideBuffer(buf, u"ab");
    EXPECT_EQ(std::u16string(buf), u"ab");
}

// Half width are the characters from the space to "~" and from U+FF61 to U+FF9F, and the cases
// stand on both sides of these limits. An empty text and a character outside the basic plane,
// which takes two code units, are not.
TEST(TextHelpers, HalfWidthCharacters) {
    struct Case {
        const char16_t* text;
        bool want;
    };
    const Case cases[] = {{u" ", true},          {u"~", true},       {u"a", true},
                          {u"\u007F", false},    {u"\uFF61", true},  {u"\uFF9F", true},
                          {u"\uFFA0", false},    {u"\u3042", false}, {u"", false},
                          {u"\U0001F600", false}};
    for (const Case& c : cases) EXPECT_EQ(IsHalfWidthChar(c.text), c.want) << Utf16ToUtf8(c.text);
}

// A half-width character counts half the given size, any other the full size, and the spacing is
// added after each, the last one too. Seven half cells of 1.5 make 10.5; two full cells of 3 with
// 0.5 after each make 7. A surrogate pair is one character and so one cell.
TEST(TextLengthUnits, CountsCellsWithSpacingAfterEach) {
    EXPECT_EQ(TextLengthUnits(u"100.000", 3, 0), 10.5);
    EXPECT_EQ(TextLengthUnits(u"\u5BF8\u6CD5", 3, 0.5), 7);
    EXPECT_EQ(TextLengthUnits(u"\U0001F600", 3, 0), 3);
    EXPECT_EQ(TextLengthUnits(u"\xD83D", 3, 0), 3);  // a lone surrogate is one full cell
    EXPECT_EQ(TextLengthUnits(u"1.235\uFF4D", 3, 0), 10.5);
    EXPECT_EQ(TextLengthUnits(u"", 3, 1), 0);
}

// The first two expectations are not zero because the argument is the double next to the true
// angle, and the small remainder has to come out exactly. These are compared without tolerance, so
// that the results do not depend on the platform's own library.
TEST(StableTrig, CorrectlyRoundedAndCloseToTheLibrary) {
    EXPECT_EQ(StableCos(1.5707963267948966), 6.123233995736766e-17);
    EXPECT_EQ(StableSin(3.141592653589793), 1.2246467991473532e-16);
    EXPECT_EQ(StableCos(0), 1);
    EXPECT_EQ(StableSin(-0.0), 0);
    // glibc rounds this one the wrong way at run time.
    EXPECT_EQ(StableSin(5.8245256866749031), -0.44274665812840636);
    EXPECT_EQ(FloatToText(StableCos(90.0000000000001 * myfunc::kPiOver180)),
              u"-1.71512449944288E-15");
    // About 40000 angles over several turns of both signs. The tolerance is slightly more than
    // 2^-52, about two steps of the last bit for results just under 1, as the library itself may
    // be off by a little.
    for (double x = -20; x < 20; x += 0.001) {
        EXPECT_NEAR(StableSin(x), std::sin(x), 2.3e-16) << x;
        EXPECT_NEAR(StableCos(x), std::cos(x), 2.3e-16) << x;
    }
}
