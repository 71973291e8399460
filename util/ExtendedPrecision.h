// Long double arithmetic with the full 64-bit significand. A Windows process
// may start with the x87 unit rounding to 53 bits; code that relies on the
// extended type asks for full precision and restores the caller's setting.
#pragma once

namespace tarvik {

#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
class ExtendedPrecision {
public:
    ExtendedPrecision() {
        __asm__ volatile("fnstcw %0" : "=m"(saved_) : : "memory");
        const unsigned short full = static_cast<unsigned short>(saved_ | 0x0300);
        __asm__ volatile("fldcw %0" : : "m"(full) : "memory");
    }
    ~ExtendedPrecision() { __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory"); }
    ExtendedPrecision(const ExtendedPrecision&) = delete;
    ExtendedPrecision& operator=(const ExtendedPrecision&) = delete;

private:
    unsigned short saved_ = 0;
};
#else
struct ExtendedPrecision {};
#endif

}  // namespace tarvik
