// The entity collection: attribute setters that fill the working attributes
// without writing, and collectors that store records under the same index as
// the entities read from the host.
#include <utility>

#include "AttributeRules.h"
#include "EntityKinds.h"
#include "ExchangeKeywords.h"
#include "Geometry.h"
#include "JwwGaibu.h"
#include "MyFunc.h"

namespace tarvik {

// --- Attribute setters ----------------------------------------------------------

void TJGdata::A_LGrp(Integer lgrp) { w_LGrp = lgrp; }

// Stored as given, with no range check and no line sent.
void TJGdata::A_Lay(Integer lay) { w_Lay = lay; }

// Only mode 1 maps zero or negative numbers to CurCol; in other modes the number is kept
// unchanged. The display colour is derived after the mapping, so aCol matches w_Col. A_Mjs and
// A_PCol set aCol too, so it reflects whichever of these setters ran last.
void TJGdata::A_Col(Integer col, Integer mode) {
    if (mode == 1) col = GetColorNo(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(Integer ltp, Integer mode) { w_Ltp = mode == 1 ? GetLtpNo(ltp) : ltp; }

// Follows the same rule as S_Wid, but does not depend on WidF: -1 takes CurWid, and 30001 becomes
// 0.
void TJGdata::A_Wid(Integer wid) { w_Wid = NormalWidth(wid, CurWid); }

// Chooses the kind as S_Mjs does, but keeps size and colour for kinds 1 to 10 as well. If kind 12
// falls back to a CurMjs of 3, the size and colour passed in stay; they are not looked up in the
// host's table.
void TJGdata::A_Mjs(Integer mjs, double mw, double mh, double md, Integer col, Integer mode) {
    if (mode == 1) col = GetColorNo(col);
    const TextKindChoice k = NormalTextKind(*this, {mjs, mw, mh, md, col});
    // Leaves before the first assignment, so a rejected size changes none of the working text
    // values, nor aCol.
    if (k.mjs == 0 && !AllFinite(k.mw, k.mh, k.md)) return;  // no size to keep
    w_MjsW = k.mw, w_MjsH = k.mh, w_MjsD = k.md, w_MjsC = k.col;
    w_Mjs = k.mjs;
    aCol = GetColorDisp(k.col);
}

// A style outside 0 to 8 becomes 0, so 9 is stored as 0.
void TJGdata::A_Mbs(Integer mbs) { w_Mbs = NormalTextStyle(mbs); }

void TJGdata::A_Font(std::u16string_view fnt) { w_Font = FontOrCurrent(fnt, CurFont); }

// Points have a colour of their own in w_PtCol, which A_Ten and A_Mark put into their records;
// w_Col stays untouched.
void TJGdata::A_PCol(Integer col, Integer mode) {
    if (mode == 1) col = GetColorNo(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

// The collectors for solids copy w_SlCol into the record's Color. A value above 0xFFFFFF or below
// 0 becomes 0 in both fields.
void TJGdata::A_SCol(Integer col) { w_SlCol = aSCol = NormalSolidColour(col); }

// Each channel is checked alone: (300, 10, 20) counts as (0, 10, 20).
void TJGdata::A_SColRGB(Integer r, Integer g, Integer b) { A_SCol(SolidColourOf(r, g, b)); }

void TJGdata::A_Attr(Integer att) { w_Attr = NormalAttr(att); }

Integer TJGdata::GetColorDisp(Integer col) { return HostDisplayColour(col); }

// --- Collectors ---------------------------------------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    // Bad input must be turned away before Append, which would already have added a record. The
    // form with an attribute record relies on this too: an unchanged count tells it that nothing
    // was stored.
    if (!SegmentOk(ax1, ay1, ax2, ay2)) return;
    // Fill the record through this reference at once; a later Append may grow the array and leave
    // the reference dangling.
    auto& r = Append<kEntLine>();
    r.x1 = ax1, r.y1 = ay1, r.x2 = ax2, r.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
    if (!AllFinite(ax, ay)) return;
    auto& r = Append<kEntPnt>();
    // Replaces the general colour of the new record with the point colour.
    r.att.Col = w_PtCol;
    r.px = ax, r.py = ay;
}

// Coordinates, scale and angle must be finite or the mark is dropped. A finite scale and the code
// are normalised instead, so they do not cause a rejection here.
void TJGdata::A_Mark(double ax, double ay, double abai, double aang, Integer acod) {
    if (!AllFinite(ax, ay, abai, aang)) return;
    auto& r = Append<kEntMark>();
    r.att.Col = w_PtCol;
    r.px = ax, r.py = ay, r.bai = NormalMarkScale(abai), r.ang = aang;
    r.cod = NormalMarkCode(acod);
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (!CircleOk(ax, ay, ar)) return;
    auto& r = Append<kEntCirc>();
    r.cx = ax, r.cy = ay, r.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    // The angles and the flatness need only be finite here; the flatness is then converted by
    // StoredArcFlatness, so the record may hold another value than the one passed.
    if (!CircleOk(ax, ay, ar) || !AllFinite(asa, aea, ah, aka)) return;
    auto& r = Append<kEntArc>();
    r.cx = ax, r.cy = ay, r.cr = ar, r.sa = asa, r.ea = aea;
    r.he = StoredArcFlatness(ah);
    r.ka = aka;
}

void TJGdata::A_Text(Integer ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
    // An unknown text number falls back to 0 and does not reject the text.
    if (ano < 0 || ano >= kw::kTextCount) ano = 0;
    if (!TextOk(ax1, ay1, ax2, ay2, am)) return;
    TJwwEntText r;
    StoreText(r, ano);
    r.x1 = ax1, r.y1 = ay1, r.x2 = ax2, r.y2 = ay2;
    // Copies the characters before Append can grow the array, so `am` may safely view the string
    // of a text already collected.
    r.st = am;
    Append<kEntText>() = std::move(r);  // its strings first: short of memory, nothing is stored
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
    // Checks the line and the text position together, so a dimension is stored whole or not at
    // all.
    if (!DimensionOk(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2)) return;
    TJwwEntDim r;
    // The dimension, its line and its text each carry their own attributes. They must be set in
    // `r`, because the move at the end replaces everything in the appended record.
    SetEntAttr(r.att);
    SetEntAttr(r.lin.att);
    r.lin.CrvNo = 0;
    r.lin.x1 = lx1, r.lin.y1 = ly1, r.lin.x2 = lx2, r.lin.y2 = ly2;
    StoreText(r.txt, 2);
    r.txt.x1 = tx1, r.txt.y1 = ty1, r.txt.x2 = tx2, r.txt.y2 = ty2;
    // A blank text is replaced by the measured length of the line: from (0, 0) to (3, 4) the
    // distance 5 is formatted.
    r.txt.st = IsBlankText(m) ? LengthText(PointDistance(lx1, ly1, lx2, ly2)) : std::u16string(m);
    Append<kEntDim>() = std::move(r);  // its strings first: short of memory, nothing is stored
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (!SegmentOk(ax1, ay1, ax2, ay2)) return;
    auto& r = Append<kEntSld2>();
    // The solid's colour lives in Color, apart from the attribute block, so the form with an
    // attribute record leaves it as set here.
    r.Color = w_SlCol;
    r.x1 = ax1, r.y1 = ay1, r.x2 = ax2, r.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    if (!TriangleOk(ax1, ay1, ax2, ay2, ax3, ay3)) return;
    auto& r = Append<kEntSld3>();
    r.Color = w_SlCol;
    r.x1 = ax1, r.y1 = ay1, r.x2 = ax2, r.y2 = ay2, r.x3 = ax3, r.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    // Only finiteness is tested at this point; the shape is judged by WithReducedQuad, which calls
    // the first function for a triangle and the second for a true four-point solid.
    if (!AllFinite(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)) return;
    WithReducedQuad(
        ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4,
        [this](double x1, double y1, double x2, double y2, double x3, double y3) {
            // Goes through the full triangle collector, so its own check applies and the record
            // lands among the three-point solids, not the four-point ones.
            A_Solid3(x1, y1, x2, y2, x3, y3);
        },
        [&] {
            auto& r = Append<kEntSld4>();
            r.Color = w_SlCol;
            r.x1 = ax1, r.y1 = ay1, r.x2 = ax2, r.y2 = ay2;
            r.x3 = ax3, r.y3 = ay3, r.x4 = ax4, r.y4 = ay4;
        });
}

namespace {
// Fills what the four circular solids have in common. The caller still has to set the last field,
// `fl` or `ri`, depending on the kind.
template <typename R>
void FillCircularSolid(R& r, Integer color, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada) {
    r.Color = color;
    r.cx = ax, r.cy = ay, r.cr = ar, r.he = ah, r.ka = aka, r.sa = asa, r.da = ada;
}
}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, Integer acod) {
    // The code is checked before Append as well, so an invalid one drops the solid and is not
    // replaced by a default.
    if (!CircularSolidOk(ax, ay, ar, ah, aka, asa, ada) || !SolidCCodeOk(acod)) return;
    auto& r = Append<kEntSldC>();
    FillCircularSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, Integer acod) {
    if (!CircularSolidOk(ax, ay, ar, ah, aka, asa, ada) || !SolidDCodeOk(acod)) return;
    // These records are kept under kEntSldE; the form with an attribute record has to name the
    // same kind to find them.
    auto& r = Append<kEntSldE>();
    FillCircularSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    // Besides the common checks, the two radii must fit together according to RingOk.
    if (!CircularSolidOk(ax, ay, ar, ah, aka, asa, ada) || !RingOk(ar, ari)) return;
    auto& r = Append<kEntSldO>();
    FillCircularSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (!CircularSolidOk(ax, ay, ar, ah, aka, asa, ada) || !RingOk(ar, ari)) return;
    // Takes the same input and checks as A_SolidO; only the kind it is stored under differs.
    auto& r = Append<kEntSldG>();
    FillCircularSolid(r, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    r.ri = ari;
}

// --- Collectors with an attribute record --------------------------------------------
// Each calls the plain form and, when a record of its kind was stored,
// overwrites that record's attribute block with `at`.

namespace {
// The plain collectors return nothing, so success is read from the count of kind `Code`. That kind
// must be the one `collect` stores, or `at` is silently not applied.
template <EntKind Code, typename F>
void WithAttr(TJGdata& g, const TJwwEntAttr& at, F&& collect) {
    using Store = StoreOf<Code>;
    const Integer before = Store::CountOf(g);
    collect();
    const Integer count = Store::CountOf(g);
    // The newest record is the last one: if the count goes from 4 to 5, element 4 gets `at`. If it
    // stays at 4, the earlier record is left alone.
    if (count > before) Store::ArrayOf(g)[static_cast<size_t>(count) - 1].att = at;
}
}  // namespace

// `at` is taken by value, so a caller may pass the attributes of a record in the same array, even
// though collecting may move that array.
void TJGdata::A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
    WithAttr<kEntLine>(*this, at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

// The whole block is replaced, so the colour in `at` wins over the w_PtCol that the plain form has
// just set.
void TJGdata::A_Ten(TJwwEntAttr at, double ax, double ay) {
    WithAttr<kEntPnt>(*this, at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, Integer acod) {
    WithAttr<kEntMark>(*this, at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(TJwwEntAttr at, double ax, double ay, double ar) {
    WithAttr<kEntCirc>(*this, at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
    WithAttr<kEntArc>(*this, at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(TJwwEntAttr at, Integer ano, double ax1, double ay1, double ax2, double ay2,
                     std::u16string_view am) {
    // Unlike a dimension's text, a text of a host kind gets its colour from `at` as well.
    WithAttr<kEntText>(*this, at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1,
                    double ty1, double tx2, double ty2, std::u16string_view m) {
    // WithAttr would reach only the outer block, so the count is compared here by hand and `at`
    // goes to the dimension, its line and its text.
    const Integer before = EntDimN;
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    if (EntDimN == before) return;
    TJwwEntDim& r = EntDim[static_cast<size_t>(EntDimN) - 1];
    r.att = r.lin.att = r.txt.att = at;
    // A dimension text of a host text kind keeps that kind's colour.
    if (IsHostTextKind(r.txt.cn)) r.txt.att.Col = HostTextKind(Mojisyu, r.txt.cn).col;
}

void TJGdata::A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2) {
    WithAttr<kEntSld2>(*this, at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3) {
    // Color is not part of `at`: the solid is still painted with the working solid colour w_SlCol.
    WithAttr<kEntSld3>(*this, at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3, double ax4, double ay4) {
    // Only a stored four-point solid takes `at`; a reduced one keeps the
    // working attributes.
    WithAttr<kEntSld4>(*this, at, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, Integer acod) {
    WithAttr<kEntSldC>(*this, at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, Integer acod) {
    // Counts kEntSldE, the kind A_SolidD stores; with any other kind the count would not rise and
    // `at` would be lost.
    WithAttr<kEntSldE>(*this, at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
    WithAttr<kEntSldO>(*this, at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                       double asa, double ada, double ari) {
    WithAttr<kEntSldG>(*this, at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}

}  // namespace tarvik
