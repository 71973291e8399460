// The layout checks that let the C interface hand out the library's own
// arrays: each C struct has the size of its C++ record, as many fields, and
// every field of the header (RecordFields.h, made from it) at the same offset
// with the same type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "JwwGaibu.h"
#include "RecordFields.h"
#include "tarvik/tarvik.h"

namespace tarvik {

// A C field's type as the C++ record has it: a number is itself, an embedded
// record its C++ twin.
template <typename C>
struct CppTwin {
    using type = C;
};
template <>
struct CppTwin<tarvik_attr> {
    using type = TJwwEntAttr;
};

// The number of fields of an aggregate: the most initializers it takes.
struct AnyField {
    template <typename T>
    constexpr operator T() const;  // never called: only asked about
};
template <typename T, typename... Given>
constexpr std::size_t FieldCount() {
    if constexpr (requires { T{Given{}..., AnyField{}}; }) {
        return FieldCount<T, Given..., AnyField>();
    } else {
        return sizeof...(Given);
    }
}

template <typename C, typename Cpp>
constexpr bool SameLayout();

#define TARVIK_COUNT_FIELD(kind, f) +1
#define TARVIK_SAME_FIELD(kind, f)          \
    &&offsetof(C, f) == offsetof(Cpp, f) && \
        std::is_same_v<CppTwin<std::remove_cv_t<decltype(C::f)>>::type, decltype(Cpp::f)>
#define TARVIK_SAME_LAYOUT(CType, CppType)                                                   \
    template <>                                                                              \
    constexpr bool SameLayout<CType, CppType>() {                                            \
        using C = CType;                                                                     \
        using Cpp = CppType;                                                                 \
        return sizeof(C) == sizeof(Cpp) && FieldCount<Cpp>() ==                              \
                                               0 TARVIK_FIELDS_##CType(TARVIK_COUNT_FIELD)   \
                                                   TARVIK_FIELDS_##CType(TARVIK_SAME_FIELD); \
    }                                                                                        \
    static_assert(SameLayout<CType, CppType>(), #CType " is not laid out as " #CppType);

TARVIK_SAME_LAYOUT(tarvik_attr, TJwwEntAttr)
TARVIK_SAME_LAYOUT(tarvik_entry, TJwwEntNo)
TARVIK_SAME_LAYOUT(tarvik_line, TJwwEntLine)
TARVIK_SAME_LAYOUT(tarvik_circle, TJwwEntCircle)
TARVIK_SAME_LAYOUT(tarvik_arc, TJwwEntArc)
TARVIK_SAME_LAYOUT(tarvik_point, TJwwEntPnt)
TARVIK_SAME_LAYOUT(tarvik_mark, TJwwEntMark)
TARVIK_SAME_LAYOUT(tarvik_solid2, TJwwEntSld2)
TARVIK_SAME_LAYOUT(tarvik_solid3, TJwwEntSld3)
TARVIK_SAME_LAYOUT(tarvik_solid4, TJwwEntSld4)
TARVIK_SAME_LAYOUT(tarvik_solid_c, TJwwEntSldC)
TARVIK_SAME_LAYOUT(tarvik_solid_d, TJwwEntSldD)
TARVIK_SAME_LAYOUT(tarvik_text_kind, TJwwMojisyu)

// The records that hold strings are handed out as copies, field by field:
// each C struct has every field of its C++ record.
#define TARVIK_SAME_FIELD_COUNT(CType, CppType)                                         \
    static_assert(FieldCount<CppType>() == 0 TARVIK_FIELDS_##CType(TARVIK_COUNT_FIELD), \
                  #CType " has not every field of " #CppType);
TARVIK_SAME_FIELD_COUNT(tarvik_text, TJwwEntText)
TARVIK_SAME_FIELD_COUNT(tarvik_dim, TJwwEntDim)
TARVIK_SAME_FIELD_COUNT(tarvik_block, TJwwEntBlk)
#undef TARVIK_SAME_FIELD_COUNT

// The kinds' codes are the exchange object's.
constexpr struct {
    tarvik_kind c;
    EntKind cpp;
} kKindTwins[] = {
    {TARVIK_LINE, kEntLine},    {TARVIK_CIRCLE, kEntCirc},  {TARVIK_ARC, kEntArc},
    {TARVIK_TEXT, kEntText},    {TARVIK_POINT, kEntPnt},    {TARVIK_MARK, kEntMark},
    {TARVIK_DIM, kEntDim},      {TARVIK_BLOCK, kEntBlk},    {TARVIK_SOLID2, kEntSld2},
    {TARVIK_SOLID3, kEntSld3},  {TARVIK_SOLID4, kEntSld4},  {TARVIK_SOLID_C, kEntSldC},
    {TARVIK_SOLID_E, kEntSldE}, {TARVIK_SOLID_O, kEntSldO}, {TARVIK_SOLID_G, kEntSldG},
};
static_assert([] {
    for (const auto& twin : kKindTwins)
        if (static_cast<Integer>(twin.c) != static_cast<Integer>(twin.cpp)) return false;
    return std::size(kKindTwins) == kEntSldG;
}());

#undef TARVIK_SAME_LAYOUT
#undef TARVIK_SAME_FIELD
#undef TARVIK_COUNT_FIELD

}  // namespace tarvik
