// The layout checks that let the C interface hand out the library's own
// arrays: each C struct has the size of its C++ record and every field at
// the same offset, with the same type.
#pragma once

#include <cstddef>
#include <type_traits>

#include "JwwGaibu.h"
#include "tarvik/tarvik.h"

namespace tarvik {

template <typename C, typename Cpp>
constexpr bool SameLayout();

// Field `f` of C at the offset, and of the type, of field `f` of Cpp.
#define TARVIK_SAME_FIELD(C, Cpp, f)       \
    (offsetof(C, f) == offsetof(Cpp, f) && \
     std::is_same_v<std::remove_cvref_t<decltype(C::f)>, std::remove_cvref_t<decltype(Cpp::f)>>)

template <>
constexpr bool SameLayout<tarvik_attr, TJwwEntAttr>() {
    using C = tarvik_attr;
    using Cpp = TJwwEntAttr;
    return sizeof(C) == sizeof(Cpp) && TARVIK_SAME_FIELD(C, Cpp, IPNo) &&
           TARVIK_SAME_FIELD(C, Cpp, LGrp) && TARVIK_SAME_FIELD(C, Cpp, Lay) &&
           TARVIK_SAME_FIELD(C, Cpp, Col) && TARVIK_SAME_FIELD(C, Cpp, Ltp) &&
           TARVIK_SAME_FIELD(C, Cpp, Wid) && TARVIK_SAME_FIELD(C, Cpp, Attr);
}

// The attribute block at the start of a record.
template <typename C, typename Cpp>
constexpr bool SameHead() {
    return SameLayout<tarvik_attr, TJwwEntAttr>() && offsetof(C, att) == offsetof(Cpp, att) &&
           sizeof(C) == sizeof(Cpp);
}

template <>
constexpr bool SameLayout<tarvik_entry, TJwwEntNo>() {
    using C = tarvik_entry;
    using Cpp = TJwwEntNo;
    return sizeof(C) == sizeof(Cpp) && TARVIK_SAME_FIELD(C, Cpp, yn) &&
           TARVIK_SAME_FIELD(C, Cpp, no);
}

template <>
constexpr bool SameLayout<tarvik_line, TJwwEntLine>() {
    using C = tarvik_line;
    using Cpp = TJwwEntLine;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, CrvNo) &&
           TARVIK_SAME_FIELD(C, Cpp, x1) && TARVIK_SAME_FIELD(C, Cpp, y1) &&
           TARVIK_SAME_FIELD(C, Cpp, x2) && TARVIK_SAME_FIELD(C, Cpp, y2);
}

template <>
constexpr bool SameLayout<tarvik_circle, TJwwEntCircle>() {
    using C = tarvik_circle;
    using Cpp = TJwwEntCircle;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, cx) && TARVIK_SAME_FIELD(C, Cpp, cy) &&
           TARVIK_SAME_FIELD(C, Cpp, cr);
}

template <>
constexpr bool SameLayout<tarvik_arc, TJwwEntArc>() {
    using C = tarvik_arc;
    using Cpp = TJwwEntArc;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, cx) && TARVIK_SAME_FIELD(C, Cpp, cy) &&
           TARVIK_SAME_FIELD(C, Cpp, cr) && TARVIK_SAME_FIELD(C, Cpp, sa) &&
           TARVIK_SAME_FIELD(C, Cpp, ea) && TARVIK_SAME_FIELD(C, Cpp, he) &&
           TARVIK_SAME_FIELD(C, Cpp, ka);
}

template <>
constexpr bool SameLayout<tarvik_point, TJwwEntPnt>() {
    using C = tarvik_point;
    using Cpp = TJwwEntPnt;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, px) && TARVIK_SAME_FIELD(C, Cpp, py);
}

template <>
constexpr bool SameLayout<tarvik_mark, TJwwEntMark>() {
    using C = tarvik_mark;
    using Cpp = TJwwEntMark;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, px) && TARVIK_SAME_FIELD(C, Cpp, py) &&
           TARVIK_SAME_FIELD(C, Cpp, bai) && TARVIK_SAME_FIELD(C, Cpp, ang) &&
           TARVIK_SAME_FIELD(C, Cpp, cod);
}

template <>
constexpr bool SameLayout<tarvik_solid2, TJwwEntSld2>() {
    using C = tarvik_solid2;
    using Cpp = TJwwEntSld2;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, Color) &&
           TARVIK_SAME_FIELD(C, Cpp, x1) && TARVIK_SAME_FIELD(C, Cpp, y1) &&
           TARVIK_SAME_FIELD(C, Cpp, x2) && TARVIK_SAME_FIELD(C, Cpp, y2);
}

template <>
constexpr bool SameLayout<tarvik_solid3, TJwwEntSld3>() {
    using C = tarvik_solid3;
    using Cpp = TJwwEntSld3;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, Color) &&
           TARVIK_SAME_FIELD(C, Cpp, x1) && TARVIK_SAME_FIELD(C, Cpp, y1) &&
           TARVIK_SAME_FIELD(C, Cpp, x2) && TARVIK_SAME_FIELD(C, Cpp, y2) &&
           TARVIK_SAME_FIELD(C, Cpp, x3) && TARVIK_SAME_FIELD(C, Cpp, y3);
}

template <>
constexpr bool SameLayout<tarvik_solid4, TJwwEntSld4>() {
    using C = tarvik_solid4;
    using Cpp = TJwwEntSld4;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, Color) &&
           TARVIK_SAME_FIELD(C, Cpp, x1) && TARVIK_SAME_FIELD(C, Cpp, y1) &&
           TARVIK_SAME_FIELD(C, Cpp, x2) && TARVIK_SAME_FIELD(C, Cpp, y2) &&
           TARVIK_SAME_FIELD(C, Cpp, x3) && TARVIK_SAME_FIELD(C, Cpp, y3) &&
           TARVIK_SAME_FIELD(C, Cpp, x4) && TARVIK_SAME_FIELD(C, Cpp, y4);
}

template <>
constexpr bool SameLayout<tarvik_solid_c, TJwwEntSldC>() {
    using C = tarvik_solid_c;
    using Cpp = TJwwEntSldC;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, Color) &&
           TARVIK_SAME_FIELD(C, Cpp, cx) && TARVIK_SAME_FIELD(C, Cpp, cy) &&
           TARVIK_SAME_FIELD(C, Cpp, cr) && TARVIK_SAME_FIELD(C, Cpp, he) &&
           TARVIK_SAME_FIELD(C, Cpp, ka) && TARVIK_SAME_FIELD(C, Cpp, sa) &&
           TARVIK_SAME_FIELD(C, Cpp, da) && TARVIK_SAME_FIELD(C, Cpp, fl);
}

template <>
constexpr bool SameLayout<tarvik_solid_d, TJwwEntSldD>() {
    using C = tarvik_solid_d;
    using Cpp = TJwwEntSldD;
    return SameHead<C, Cpp>() && TARVIK_SAME_FIELD(C, Cpp, Color) &&
           TARVIK_SAME_FIELD(C, Cpp, cx) && TARVIK_SAME_FIELD(C, Cpp, cy) &&
           TARVIK_SAME_FIELD(C, Cpp, cr) && TARVIK_SAME_FIELD(C, Cpp, he) &&
           TARVIK_SAME_FIELD(C, Cpp, ka) && TARVIK_SAME_FIELD(C, Cpp, sa) &&
           TARVIK_SAME_FIELD(C, Cpp, da) && TARVIK_SAME_FIELD(C, Cpp, ri);
}

#undef TARVIK_SAME_FIELD

}  // namespace tarvik
