// Unsigned 128-bit integers for the few steps that need them (an exact
// product of two 64-bit numbers, a bit mask of 128 bytes): the compiler's own
// type where it has one (GCC and clang on 64-bit targets), else
// Uint128Halves, a twin built from two 64-bit halves that gives the same
// results, as on 32-bit Windows. Building with TARVIK_SCALAR takes the twin
// everywhere, so that the tests run it too.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

namespace tarvik {

class Uint128Halves {
public:
    // From a 64-bit number, as the built-in type converts one.
    constexpr Uint128Halves(uint64_t low = 0) : lo_(low) {}  // NOLINT(google-explicit-constructor)
    static constexpr Uint128Halves FromHalves(uint64_t high, uint64_t low) {
        Uint128Halves v(low);
        v.hi_ = high;
        return v;
    }

    // The exact product, from four 32-bit partial products.
    static constexpr Uint128Halves Product(uint64_t a, uint64_t b) {
        constexpr uint64_t kLow32 = 0xFFFFFFFFu;
        const uint64_t aLo = a & kLow32, aHi = a >> 32, bLo = b & kLow32, bHi = b >> 32;
        const uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
        const uint64_t middle = (ll >> 32) + (lh & kLow32) + (hl & kLow32);
        return FromHalves(hh + (lh >> 32) + (hl >> 32) + (middle >> 32),
                          (middle << 32) | (ll & kLow32));
    }

    constexpr uint64_t Low() const { return lo_; }
    constexpr uint64_t High() const { return hi_; }
    explicit constexpr operator uint64_t() const { return lo_; }
    explicit constexpr operator bool() const { return (lo_ | hi_) != 0; }

    friend constexpr Uint128Halves operator|(Uint128Halves a, Uint128Halves b) {
        return FromHalves(a.hi_ | b.hi_, a.lo_ | b.lo_);
    }
    friend constexpr Uint128Halves operator&(Uint128Halves a, Uint128Halves b) {
        return FromHalves(a.hi_ & b.hi_, a.lo_ & b.lo_);
    }
    friend constexpr Uint128Halves operator~(Uint128Halves a) { return FromHalves(~a.hi_, ~a.lo_); }
    friend constexpr Uint128Halves operator+(Uint128Halves a, Uint128Halves b) {
        const uint64_t lo = a.lo_ + b.lo_;
        return FromHalves(a.hi_ + b.hi_ + (lo < a.lo_), lo);
    }
    friend constexpr Uint128Halves operator-(Uint128Halves a, Uint128Halves b) {
        return FromHalves(a.hi_ - b.hi_ - (a.lo_ < b.lo_), a.lo_ - b.lo_);
    }
    // Shifts by 0 to 127 bits, as the built-in type's.
    template <std::integral N>
    friend constexpr Uint128Halves operator<<(Uint128Halves a, N bits) {
        const auto n = static_cast<unsigned>(bits);
        if (n == 0) return a;
        if (n >= 64) return FromHalves(a.lo_ << (n - 64), 0);
        return FromHalves((a.hi_ << n) | (a.lo_ >> (64 - n)), a.lo_ << n);
    }
    template <std::integral N>
    friend constexpr Uint128Halves operator>>(Uint128Halves a, N bits) {
        const auto n = static_cast<unsigned>(bits);
        if (n == 0) return a;
        if (n >= 64) return FromHalves(0, a.hi_ >> (n - 64));
        return FromHalves(a.hi_ >> n, (a.lo_ >> n) | (a.hi_ << (64 - n)));
    }
    Uint128Halves& operator|=(Uint128Halves b) { return *this = *this | b; }
    Uint128Halves& operator&=(Uint128Halves b) { return *this = *this & b; }

    friend constexpr bool operator==(Uint128Halves a, Uint128Halves b) {
        return a.hi_ == b.hi_ && a.lo_ == b.lo_;
    }
    friend constexpr bool operator<(Uint128Halves a, Uint128Halves b) {
        return a.hi_ != b.hi_ ? a.hi_ < b.hi_ : a.lo_ < b.lo_;
    }
    friend constexpr bool operator>(Uint128Halves a, Uint128Halves b) { return b < a; }

private:
    uint64_t lo_ = 0, hi_ = 0;
};

constexpr uint64_t Low64(Uint128Halves v) { return v.Low(); }
constexpr uint64_t High64(Uint128Halves v) { return v.High(); }

#ifdef __SIZEOF_INT128__
#define TARVIK_HAS_INT128 1
// __extension__ owns up to leaving ISO C++.
__extension__ using NativeUint128 = unsigned __int128;
constexpr uint64_t Low64(NativeUint128 v) { return static_cast<uint64_t>(v); }
constexpr uint64_t High64(NativeUint128 v) { return static_cast<uint64_t>(v >> 64); }
#endif

#if defined(TARVIK_HAS_INT128) && !defined(TARVIK_SCALAR)
using Uint128 = NativeUint128;
constexpr Uint128 WideProduct(uint64_t a, uint64_t b) { return static_cast<Uint128>(a) * b; }
#else
using Uint128 = Uint128Halves;
constexpr Uint128 WideProduct(uint64_t a, uint64_t b) { return Uint128Halves::Product(a, b); }
#endif

// The place of the lowest bit set; v must not be 0.
template <typename Wide>
constexpr int LowestBit128(Wide v) {
    const uint64_t low = Low64(v);
    return low ? std::countr_zero(low) : 64 + std::countr_zero(High64(v));
}

}  // namespace tarvik
