// The C interface's commands: writing, collecting, re-emitting and saving
// the answer, each the C++ library's own command behind the handle's checks.
#include <bit>
#include <string>

#include "Handle.h"
#include "Platform.h"

using namespace tarvik;
using namespace tarvik::capi;

namespace {

// A command without a text.
template <typename F>
tarvik_status Command(tarvik_data* jw, F&& f) {
    // The command's own return value is dropped, so a command that returns normally is reported as
    // TARVIK_OK. Any other status has to come from Writing, which also decides whether the lambda
    // runs at all.
    return Writing(jw, [&](TJGdata& g) {
        f(g);
        return TARVIK_OK;
    });
}

// A command with a text given as UTF-8.
template <typename F>
tarvik_status WithText(tarvik_data* jw, const char* text, F&& f) {
    // The text is converted inside the lambda, so Writing comes first and a text that fails is
    // reported from within it.
    return Writing(jw, [&](TJGdata& g) {
        std::u16string t;
        // Leaving here keeps the command from running, so a missing or malformed text puts nothing
        // into the answer through `f`.
        if (!Text16(text, t))
            return Fail(jw, TARVIK_BAD_ARGUMENT, "no text, or one that is no UTF-8");
        // The view points into `t`, which ends with this lambda, so a command that needs the text
        // later has to copy it.
        f(g, std::u16string_view(t));
        return TARVIK_OK;
    });
}

// A command with a layer group or layer, which the host reads only from 0 to 15.
template <typename F>
tarvik_status WithLayer(tarvik_data* jw, int32_t v, F&& f) {
    // The layer is tested before Writing is entered. By the range in the message, 0 and 15 pass,
    // while -1 and 16 return TARVIK_BAD_ARGUMENT without reaching the command.
    if (!InLayerRange(v))
        return Fail(jw, TARVIK_BAD_ARGUMENT, "a layer group or layer outside 0 to 15");
    // `v` is not handed on: the caller's lambda captures the number itself. The value tested here
    // and the one used in the lambda must therefore stay the same variable.
    return Command(jw, f);
}

// A collector, with the attributes `at` or the working ones, and the text
// given as UTF-8 for those that take one (`plain` and `with` then take it).
template <typename Plain, typename Attributed>
tarvik_status Collect(tarvik_data* jw, const tarvik_attr* at, Plain&& plain, Attributed&& with) {
    // A null `at` asks for the working attributes and has nothing to test, and the short-circuit
    // keeps it from being dereferenced. With attributes given, only the layer group and the layer
    // are tested; the other fields go on as they are.
    if (at && (!InLayerRange(at->LGrp) || !InLayerRange(at->Lay))) {
        return Fail(jw, TARVIK_BAD_ARGUMENT,
                    "attributes with a layer group or layer outside 0 to 15");
    }
    // Collectors go through Change, where the writing commands go through Writing. The lambda
    // receives no TJGdata, so each branch takes it from the handle, and exactly one of `plain` and
    // `with` runs.
    return Change(jw, [&] {
        if (at) {
            // The cast copies the caller's struct, and the compiler refuses it when the two sizes
            // differ. It does not compare the fields, so reordering two of equal size in one
            // struct alone would still compile and swap their values. Change both structs
            // together.
            with(jw->jg(), std::bit_cast<TJwwEntAttr>(*at));  // the same layout
        } else {
            plain(jw->jg());
        }
        return TARVIK_OK;
    });
}

// Collect's counterpart for entities with a text. It converts the text first and then wraps both
// callbacks so that each receives the finished view. With a null text and a layer of 16 in the
// same call, the text is what gets reported.
template <typename Plain, typename Attributed>
tarvik_status CollectText(tarvik_data* jw, const tarvik_attr* at, const char* text, Plain&& plain,
                          Attributed&& with) {
    std::u16string t;
    // The conversion runs ahead of Change and fills a string that may have to allocate. It needs a
    // handler of its own, since an exception must not leave through the C interface.
    try {
        if (!Text16(text, t))
            return Fail(jw, TARVIK_BAD_ARGUMENT, "no text, or one that is no UTF-8");
    } catch (...) {
        // The exception ends here and becomes the status the C caller gets; Collect is not
        // reached.
        return Caught(jw);
    }
    // Both wrappers capture `t` by reference. It lives until Collect has returned, so the view is
    // valid for the whole of the collector's call.
    return Collect(
        jw, at, [&](TJGdata& g) { plain(g, std::u16string_view(t)); },
        [&](TJGdata& g, const TJwwEntAttr& a) { with(g, a, std::u16string_view(t)); });
}

// The common end of both save commands, whichever form the path came in. It makes no checks of its
// own and is called from inside their Call lambdas, after the path has been tested for null.
tarvik_status Saved(tarvik_data* jw, std::u16string_view path) {
    // SaveTempFile itself only tells success from failure; the reason comes back through this
    // variable and goes into the message.
    WriteError why = WriteError::None;
    if (jw->jg().SaveTempFile(path, &why)) return TARVIK_OK;
    // The message carries the reason in brackets and then the path, turned from UTF-16 back into
    // bytes, so a failure reads the same after tarvik_save and tarvik_save_w.
    return Fail(jw, TARVIK_WRITE_FAILED,
                "the answer could not be saved (" + std::string(WriteErrorText(why)) +
                    "): " + PathBytes(path));
}

}  // namespace

extern "C" {
// The benchmarks show the usual order for answering a file: S_Init after reading it, then the
// entities, then saving.
tarvik_status tarvik_s_init(tarvik_data* jw) {
    return Command(jw, [&](TJGdata& g) { g.S_Init(); });
}
// Only the presence and the encoding of the line are tested here; what it says goes to SendMem as
// given.
tarvik_status tarvik_send_mem(tarvik_data* jw, const char* line) {
    return WithText(jw, line, [&](TJGdata& g, std::u16string_view t) { g.SendMem(t); });
}
tarvik_status tarvik_s_comment(tarvik_data* jw, const char* text) {
    return WithText(jw, text, [&](TJGdata& g, std::u16string_view t) { g.S_Comment(t); });
}
tarvik_status tarvik_s_area(tarvik_data* jw) {
    return Command(jw, [&](TJGdata& g) { g.S_Area(); });
}
tarvik_status tarvik_s_lgrp(tarvik_data* jw, int32_t lgrp) {
    return WithLayer(jw, lgrp, [&](TJGdata& g) { g.S_LGrp(lgrp); });
}
tarvik_status tarvik_s_lay(tarvik_data* jw, int32_t lay) {
    return WithLayer(jw, lay, [&](TJGdata& g) { g.S_Lay(lay); });
}
// Unlike the layer numbers, `col` and `mode` are not tested for a range here and reach S_Col as
// given. The same holds for the other attribute commands that go straight through Command.
tarvik_status tarvik_s_col(tarvik_data* jw, int32_t col, int32_t mode) {
    return Command(jw, [&](TJGdata& g) { g.S_Col(col, mode); });
}
tarvik_status tarvik_s_ltp(tarvik_data* jw, int32_t ltp, int32_t mode) {
    return Command(jw, [&](TJGdata& g) { g.S_Ltp(ltp, mode); });
}
tarvik_status tarvik_s_wid(tarvik_data* jw, int32_t wid) {
    return Command(jw, [&](TJGdata& g) { g.S_Wid(wid); });
}
// The three sizes are doubles between integers, and C++ converts silently between the two, so
// arguments put in the wrong order would still compile. Keep the order of S_Mjs.
tarvik_status tarvik_s_mjs(tarvik_data* jw, int32_t mjs, double mw, double mh, double md,
                           int32_t col, int32_t mode) {
    return Command(jw, [&](TJGdata& g) { g.S_Mjs(mjs, mw, mh, md, col, mode); });
}
tarvik_status tarvik_s_mbs(tarvik_data* jw, int32_t mbs) {
    return Command(jw, [&](TJGdata& g) { g.S_Mbs(mbs); });
}
// tarvik_s_font_w is the same command for UTF-16 callers; both end in S_Font.
tarvik_status tarvik_s_font(tarvik_data* jw, const char* font) {
    return WithText(jw, font, [&](TJGdata& g, std::u16string_view t) { g.S_Font(t); });
}
tarvik_status tarvik_s_pcol(tarvik_data* jw, int32_t col, int32_t mode) {
    return Command(jw, [&](TJGdata& g) { g.S_PCol(col, mode); });
}
tarvik_status tarvik_s_scol(tarvik_data* jw, int32_t col) {
    return Command(jw, [&](TJGdata& g) { g.S_SCol(col); });
}
// The lambda's parameter is called `data` here because `g` is already one of the three colour
// numbers; the usual name would hide it.
tarvik_status tarvik_s_scol_rgb(tarvik_data* jw, int32_t r, int32_t g, int32_t b) {
    return Command(jw, [&](TJGdata& data) { data.S_SColRGB(r, g, b); });
}
tarvik_status tarvik_s_attr(tarvik_data* jw, int32_t att) {
    return Command(jw, [&](TJGdata& g) { g.S_Attr(att); });
}
// The A_ commands that set one attribute go through Writing, just as the S_ ones do. Only those
// that collect an entity, and so take a tarvik_attr, go through Change.
tarvik_status tarvik_a_lgrp(tarvik_data* jw, int32_t lgrp) {
    return WithLayer(jw, lgrp, [&](TJGdata& g) { g.A_LGrp(lgrp); });
}
tarvik_status tarvik_a_lay(tarvik_data* jw, int32_t lay) {
    return WithLayer(jw, lay, [&](TJGdata& g) { g.A_Lay(lay); });
}
tarvik_status tarvik_a_col(tarvik_data* jw, int32_t col, int32_t mode) {
    return Command(jw, [&](TJGdata& g) { g.A_Col(col, mode); });
}
tarvik_status tarvik_a_ltp(tarvik_data* jw, int32_t ltp, int32_t mode) {
    return Command(jw, [&](TJGdata& g) { g.A_Ltp(ltp, mode); });
}
tarvik_status tarvik_a_wid(tarvik_data* jw, int32_t wid) {
    return Command(jw, [&](TJGdata& g) { g.A_Wid(wid); });
}
tarvik_status tarvik_a_mjs(tarvik_data* jw, int32_t mjs, double mw, double mh, double md,
                           int32_t col, int32_t mode) {
    return Command(jw, [&](TJGdata& g) { g.A_Mjs(mjs, mw, mh, md, col, mode); });
}
tarvik_status tarvik_a_mbs(tarvik_data* jw, int32_t mbs) {
    return Command(jw, [&](TJGdata& g) { g.A_Mbs(mbs); });
}
tarvik_status tarvik_a_font(tarvik_data* jw, const char* font) {
    return WithText(jw, font, [&](TJGdata& g, std::u16string_view t) { g.A_Font(t); });
}
tarvik_status tarvik_a_pcol(tarvik_data* jw, int32_t col, int32_t mode) {
    return Command(jw, [&](TJGdata& g) { g.A_PCol(col, mode); });
}
tarvik_status tarvik_a_scol(tarvik_data* jw, int32_t col) {
    return Command(jw, [&](TJGdata& g) { g.A_SCol(col); });
}
tarvik_status tarvik_a_scol_rgb(tarvik_data* jw, int32_t r, int32_t g, int32_t b) {
    return Command(jw, [&](TJGdata& data) { data.A_SColRGB(r, g, b); });
}
tarvik_status tarvik_a_attr(tarvik_data* jw, int32_t att) {
    return Command(jw, [&](TJGdata& g) { g.A_Attr(att); });
}
// tarvik_s_lines calls the same S_Line with rows of x1, y1, x2, y2, so a change to the order of
// arguments has to be made in both places.
tarvik_status tarvik_s_line(tarvik_data* jw, double x1, double y1, double x2, double y2) {
    return Command(jw, [&](TJGdata& g) { g.S_Line(x1, y1, x2, y2); });
}
// The order of the polyline calls is the caller's to keep: each is forwarded as it comes, and
// nothing here pairs a start with an end.
tarvik_status tarvik_s_pline_start(tarvik_data* jw) {
    return Command(jw, [&](TJGdata& g) { g.S_PLineStart(); });
}
tarvik_status tarvik_s_pline_end(tarvik_data* jw) {
    return Command(jw, [&](TJGdata& g) { g.S_PLineEnd(); });
}
tarvik_status tarvik_s_pline_set(tarvik_data* jw, double x1, double y1, double x2, double y2) {
    return Command(jw, [&](TJGdata& g) { g.S_PLineSet(x1, y1, x2, y2); });
}
tarvik_status tarvik_s_pline_reset(tarvik_data* jw) {
    return Command(jw, [&](TJGdata& g) { g.S_PLineReset(); });
}
tarvik_status tarvik_s_pline(tarvik_data* jw) {
    return Command(jw, [&](TJGdata& g) { g.S_PLine(); });
}
tarvik_status tarvik_s_ten(tarvik_data* jw, double x, double y) {
    return Command(jw, [&](TJGdata& g) { g.S_Ten(x, y); });
}
tarvik_status tarvik_s_mark(tarvik_data* jw, double x, double y, double bai, double ang,
                            int32_t cod) {
    return Command(jw, [&](TJGdata& g) { g.S_Mark(x, y, bai, ang, cod); });
}
tarvik_status tarvik_s_circle(tarvik_data* jw, double x, double y, double r) {
    return Command(jw, [&](TJGdata& g) { g.S_Circle(x, y, r); });
}
// The angles `sa` and `ea` come before `h` and `ka`, the order that the seven numbers of a
// tarvik_s_arcs row follow too.
tarvik_status tarvik_s_arc(tarvik_data* jw, double x, double y, double r, double sa, double ea,
                           double h, double ka) {
    return Command(jw, [&](TJGdata& g) { g.S_Arc(x, y, r, sa, ea, h, ka); });
}
// The numbers are captured by reference, which is enough because they are used before this
// function returns.
tarvik_status tarvik_s_text(tarvik_data* jw, int32_t no, double x1, double y1, double x2, double y2,
                            const char* text) {
    return WithText(jw, text,
                    [&](TJGdata& g, std::u16string_view t) { g.S_Text(no, x1, y1, x2, y2, t); });
}
tarvik_status tarvik_s_dim(tarvik_data* jw, double lx1, double ly1, double lx2, double ly2,
                           double tx1, double ty1, double tx2, double ty2, const char* text) {
    return WithText(jw, text, [&](TJGdata& g, std::u16string_view t) {
        g.S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, t);
    });
}
tarvik_status tarvik_s_solid2(tarvik_data* jw, double x1, double y1, double x2, double y2) {
    return Command(jw, [&](TJGdata& g) { g.S_Solid2(x1, y1, x2, y2); });
}
tarvik_status tarvik_s_solid3(tarvik_data* jw, double x1, double y1, double x2, double y2,
                              double x3, double y3) {
    return Command(jw, [&](TJGdata& g) { g.S_Solid3(x1, y1, x2, y2, x3, y3); });
}
tarvik_status tarvik_s_solid4(tarvik_data* jw, double x1, double y1, double x2, double y2,
                              double x3, double y3, double x4, double y4) {
    return Command(jw, [&](TJGdata& g) { g.S_Solid4(x1, y1, x2, y2, x3, y3, x4, y4); });
}
// Here `h` and `ka` come before the angles, the reverse of tarvik_s_arc, and the second angle is
// `da` instead of `ea`. All are doubles, so the compiler would not notice the arc's order being
// used.
tarvik_status tarvik_s_solid_c(tarvik_data* jw, double x, double y, double r, double h, double ka,
                               double sa, double da, int32_t cod) {
    return Command(jw, [&](TJGdata& g) { g.S_SolidC(x, y, r, h, ka, sa, da, cod); });
}
tarvik_status tarvik_s_solid_d(tarvik_data* jw, double x, double y, double r, double h, double ka,
                               double sa, double da, int32_t cod) {
    return Command(jw, [&](TJGdata& g) { g.S_SolidD(x, y, r, h, ka, sa, da, cod); });
}
// The last argument is the double `ri`, where the C and D forms take the integer `cod`. Passing
// one for the other would convert silently.
tarvik_status tarvik_s_solid_o(tarvik_data* jw, double x, double y, double r, double h, double ka,
                               double sa, double da, double ri) {
    return Command(jw, [&](TJGdata& g) { g.S_SolidO(x, y, r, h, ka, sa, da, ri); });
}
tarvik_status tarvik_s_solid_g(tarvik_data* jw, double x, double y, double r, double h, double ka,
                               double sa, double da, double ri) {
    return Command(jw, [&](TJGdata& g) { g.S_SolidG(x, y, r, h, ka, sa, da, ri); });
}
// The pattern of every collector below: the first lambda serves a null `at`, the second calls the
// overload that takes the attributes in front. Both must pass the same numbers in the same order,
// or the entity would change with the way its attributes are given.
tarvik_status tarvik_a_line(tarvik_data* jw, const tarvik_attr* at, double x1, double y1, double x2,
                            double y2) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_Line(x1, y1, x2, y2); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_Line(a, x1, y1, x2, y2); });
}
tarvik_status tarvik_a_ten(tarvik_data* jw, const tarvik_attr* at, double x, double y) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_Ten(x, y); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_Ten(a, x, y); });
}
tarvik_status tarvik_a_mark(tarvik_data* jw, const tarvik_attr* at, double x, double y, double bai,
                            double ang, int32_t cod) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_Mark(x, y, bai, ang, cod); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_Mark(a, x, y, bai, ang, cod); });
}
tarvik_status tarvik_a_circle(tarvik_data* jw, const tarvik_attr* at, double x, double y,
                              double r) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_Circle(x, y, r); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_Circle(a, x, y, r); });
}
tarvik_status tarvik_a_arc(tarvik_data* jw, const tarvik_attr* at, double x, double y, double r,
                           double sa, double ea, double h, double ka) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_Arc(x, y, r, sa, ea, h, ka); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_Arc(a, x, y, r, sa, ea, h, ka); });
}
// The text is tested before the attributes, as CollectText converts it first. In the overload with
// attributes these precede `no`.
tarvik_status tarvik_a_text(tarvik_data* jw, const tarvik_attr* at, int32_t no, double x1,
                            double y1, double x2, double y2, const char* text) {
    return CollectText(
        jw, at, text, [&](TJGdata& g, std::u16string_view t) { g.A_Text(no, x1, y1, x2, y2, t); },
        [&](TJGdata& g, const TJwwEntAttr& a, std::u16string_view t) {
            g.A_Text(a, no, x1, y1, x2, y2, t);
        });
}
// The eight coordinates are two pairs of points, `l` before `t`, and both overloads take them in
// that order.
tarvik_status tarvik_a_dim(tarvik_data* jw, const tarvik_attr* at, double lx1, double ly1,
                           double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                           const char* text) {
    return CollectText(
        jw, at, text,
        [&](TJGdata& g, std::u16string_view t) {
            g.A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, t);
        },
        [&](TJGdata& g, const TJwwEntAttr& a, std::u16string_view t) {
            g.A_Dim(a, lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, t);
        });
}
tarvik_status tarvik_a_solid2(tarvik_data* jw, const tarvik_attr* at, double x1, double y1,
                              double x2, double y2) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_Solid2(x1, y1, x2, y2); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_Solid2(a, x1, y1, x2, y2); });
}
tarvik_status tarvik_a_solid3(tarvik_data* jw, const tarvik_attr* at, double x1, double y1,
                              double x2, double y2, double x3, double y3) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_Solid3(x1, y1, x2, y2, x3, y3); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_Solid3(a, x1, y1, x2, y2, x3, y3); });
}
tarvik_status tarvik_a_solid4(tarvik_data* jw, const tarvik_attr* at, double x1, double y1,
                              double x2, double y2, double x3, double y3, double x4, double y4) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_Solid4(x1, y1, x2, y2, x3, y3, x4, y4); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_Solid4(a, x1, y1, x2, y2, x3, y3, x4, y4); });
}
// As with tarvik_s_solid_c, `h` and `ka` precede the angles, in contrast to tarvik_a_arc.
tarvik_status tarvik_a_solid_c(tarvik_data* jw, const tarvik_attr* at, double x, double y, double r,
                               double h, double ka, double sa, double da, int32_t cod) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_SolidC(x, y, r, h, ka, sa, da, cod); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_SolidC(a, x, y, r, h, ka, sa, da, cod); });
}
tarvik_status tarvik_a_solid_d(tarvik_data* jw, const tarvik_attr* at, double x, double y, double r,
                               double h, double ka, double sa, double da, int32_t cod) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_SolidD(x, y, r, h, ka, sa, da, cod); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_SolidD(a, x, y, r, h, ka, sa, da, cod); });
}
tarvik_status tarvik_a_solid_o(tarvik_data* jw, const tarvik_attr* at, double x, double y, double r,
                               double h, double ka, double sa, double da, double ri) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_SolidO(x, y, r, h, ka, sa, da, ri); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_SolidO(a, x, y, r, h, ka, sa, da, ri); });
}
tarvik_status tarvik_a_solid_g(tarvik_data* jw, const tarvik_attr* at, double x, double y, double r,
                               double h, double ka, double sa, double da, double ri) {
    return Collect(
        jw, at, [&](TJGdata& g) { g.A_SolidG(x, y, r, h, ka, sa, da, ri); },
        [&](TJGdata& g, const TJwwEntAttr& a) { g.A_SolidG(a, x, y, r, h, ka, sa, da, ri); });
}
// Eight integers in a row give the compiler nothing to tell them apart, so their order has to be
// compared with S_EntAll by eye.
tarvik_status tarvik_s_ent_all(tarvik_data* jw, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                               int32_t wid, int32_t text_col, int32_t text_cc, int32_t rgb) {
    return Command(
        jw, [&](TJGdata& g) { g.S_EntAll(lgrp, lay, col, ltp, wid, text_col, text_cc, rgb); });
}
// The layer group and layer do not go through WithLayer here, since its range would refuse -1, the
// value the benchmarks pass for all eight arguments when they re-emit a whole file.
tarvik_status tarvik_s_ent_allp(tarvik_data* jw, int32_t lgrp, int32_t lay, int32_t col,
                                int32_t ltp, int32_t wid, int32_t text_col, int32_t text_cc,
                                int32_t rgb) {
    return Command(
        jw, [&](TJGdata& g) { g.S_EntAllp(lgrp, lay, col, ltp, wid, text_col, text_cc, rgb); });
}
tarvik_status tarvik_stop(tarvik_data* jw) {
    return Command(jw, [&](TJGdata& g) { g.StopJwwGaibu(); });
}
// The bytes handed out belong to the handle, not to the caller, who must not free them. The next
// tarvik_answer on the same handle replaces them, so copy them before calling again.
tarvik_status tarvik_answer(tarvik_data* jw, const char** bytes, size_t* size) {
    // Both places are required, and the test comes before any encoding is done.
    if (!bytes || !size) return Fail(jw, TARVIK_BAD_ARGUMENT, "no place for the answer");
    // Encoding goes through Call, as saving does, and not through Writing, because it adds no
    // command to the answer.
    return Call(jw, [&] {
        // The result is kept in the handle before its address is taken; a pointer into the
        // temporary would dangle on return. If encoding throws, the caller's two variables have
        // not been touched yet.
        jw->answer = jw->jg().EncodeTempFile();
        *bytes = jw->answer.data();
        *size = jw->answer.size();
        return TARVIK_OK;
    });
}

// The path is tested and converted inside Call, so an exception from the conversion arises there,
// as one from the save would.
tarvik_status tarvik_save(tarvik_data* jw, const char* path) {
    return Call(jw, [&] {
        std::u16string p;
        if (!path) return Fail(jw, TARVIK_BAD_ARGUMENT, "no path");
        // Null was ruled out above, so a failure here is reported as one of encoding, with a
        // message of its own.
        if (!PathFromBytes(path, p))
            return Fail(jw, TARVIK_BAD_ARGUMENT, "a path that is no UTF-8");
        // Saved's status is passed on unchanged, so a failed write reaches the caller as
        // TARVIK_WRITE_FAILED, apart from the bad arguments above.
        return Saved(jw, p);
    });
}

// The path is already UTF-16, so there is no conversion that could refuse it and only null is
// tested.
tarvik_status tarvik_save_w(tarvik_data* jw, const uint16_t* path) {
    return Call(jw, [&] {
        if (!path) return Fail(jw, TARVIK_BAD_ARGUMENT, "no path");
        // View16 is given no length, so the path has to mark its own end.
        return Saved(jw, View16(path));
    });
}

// The UTF-16 twin of tarvik_s_text. Its null test stands before Writing, while the UTF-8 form
// makes that test inside it.
tarvik_status tarvik_s_text_w(tarvik_data* jw, int32_t no, double x1, double y1, double x2,
                              double y2, const uint16_t* text) {
    if (!text) return Fail(jw, TARVIK_BAD_ARGUMENT, "no text");
    // The view is made only when Writing runs the lambda, and by then null has been ruled out.
    return Command(jw, [&](TJGdata& g) { g.S_Text(no, x1, y1, x2, y2, View16(text)); });
}

tarvik_status tarvik_s_font_w(tarvik_data* jw, const uint16_t* font) {
    // An absent font is refused here, before View16 would have to look at the pointer.
    if (!font) return Fail(jw, TARVIK_BAD_ARGUMENT, "no font");
    return Command(jw, [&](TJGdata& g) { g.S_Font(View16(font)); });
}

}  // extern "C"
