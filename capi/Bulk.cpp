// The C interface's commands for many entities at once: each the command of
// one entity (S_Line, S_Circle, ...) called for every row of an array, so
// that a caller with its numbers in an array (NumPy, a C# double[]) pays one
// crossing instead of one per entity, for the same bytes.
#include <cstddef>

#include "Handle.h"

using namespace tarvik;
using namespace tarvik::capi;

namespace {

// `count` rows of `N` numbers each, in the command's order of arguments.
template <size_t N, typename F>
tarvik_status Rows(tarvik_data* jw, const double* rows, size_t count, F&& command) {
    return Writing(jw, [&](TJGdata& g) {
        if (!rows && count) return Fail(jw, TARVIK_BAD_ARGUMENT, "no rows");
        for (size_t k = 0; k < count; ++k) command(g, rows + k * N);
        return TARVIK_OK;
    });
}

}  // namespace

extern "C" {
tarvik_status tarvik_s_lines(tarvik_data* jw, const double* rows, size_t count) {
    return Rows<4>(jw, rows, count,
                   [](TJGdata& g, const double* r) { g.S_Line(r[0], r[1], r[2], r[3]); });
}
tarvik_status tarvik_s_pline_sets(tarvik_data* jw, const double* rows, size_t count) {
    return Rows<4>(jw, rows, count,
                   [](TJGdata& g, const double* r) { g.S_PLineSet(r[0], r[1], r[2], r[3]); });
}
tarvik_status tarvik_s_tens(tarvik_data* jw, const double* rows, size_t count) {
    return Rows<2>(jw, rows, count, [](TJGdata& g, const double* r) { g.S_Ten(r[0], r[1]); });
}
tarvik_status tarvik_s_circles(tarvik_data* jw, const double* rows, size_t count) {
    return Rows<3>(jw, rows, count,
                   [](TJGdata& g, const double* r) { g.S_Circle(r[0], r[1], r[2]); });
}
tarvik_status tarvik_s_arcs(tarvik_data* jw, const double* rows, size_t count) {
    return Rows<7>(jw, rows, count, [](TJGdata& g, const double* r) {
        g.S_Arc(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    });
}
tarvik_status tarvik_s_solids2(tarvik_data* jw, const double* rows, size_t count) {
    return Rows<4>(jw, rows, count,
                   [](TJGdata& g, const double* r) { g.S_Solid2(r[0], r[1], r[2], r[3]); });
}
tarvik_status tarvik_s_solids3(tarvik_data* jw, const double* rows, size_t count) {
    return Rows<6>(jw, rows, count, [](TJGdata& g, const double* r) {
        g.S_Solid3(r[0], r[1], r[2], r[3], r[4], r[5]);
    });
}
tarvik_status tarvik_s_solids4(tarvik_data* jw, const double* rows, size_t count) {
    return Rows<8>(jw, rows, count, [](TJGdata& g, const double* r) {
        g.S_Solid4(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
    });
}
}  // extern "C"
