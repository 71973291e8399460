// Entity commands: each checks its geometry, drops degenerate input silently
// and appends its line(s) to the output buffer.
#include <cmath>

#include "AttributeRules.h"
#include "ExchangeKeywords.h"
#include "Geometry.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "OutputLine.h"

namespace tarvik {

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    // Points coincide only when both differences are below the tolerance, so a horizontal or
    // vertical segment passes.
    if (!SegmentOk(x1, y1, x2, y2)) return;
    SendLine(OutputLine().Num(x1).Num(y1).Num(x2).Num(y2));
}

void TJGdata::S_PLineStart() { SendLine(kw::PolylineStart.Text()); }

void TJGdata::S_PLineEnd() { SendLine(kw::GroupEnd.Text()); }

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    // Stored unchecked; S_Line tests the segment when S_PLine writes it.
    t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
    t_PLineN = static_cast<Integer>(t_PLine.size());
}

void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    // Swapping with an empty temporary gives the storage back, where clear() would keep the
    // capacity.
    std::vector<TJwwPLine>().swap(t_PLine);
}

// A single segment goes out as a plain line; three go out as "pl", the three lines and "#". The
// segments stay in t_PLine afterwards, so without S_PLineReset the next polyline would repeat
// them.
void TJGdata::S_PLine() {
    if (t_PLineN <= 0) return;
    if (t_PLineN == 1) {
        const TJwwPLine& s = t_PLine[0];
        S_Line(s.x1, s.y1, s.x2, s.y2);
        return;
    }
    S_PLineStart();
    for (Integer i = 0; i < t_PLineN; ++i) {
        const TJwwPLine& s = t_PLine[i];
        S_Line(s.x1, s.y1, s.x2, s.y2);
    }
    S_PLineEnd();
}

void TJGdata::S_Ten(double x, double y) {
    if (!AllFinite(x, y)) return;
    SendLine(OutputLine(kw::Point).Num(x).Num(y));
}

// Only numbers that are not finite drop a mark. A zero scale is written as 1 and an unknown code
// as kDefaultMarkerCode.
void TJGdata::S_Mark(double x, double y, double bai, double ang, Integer cod) {
    if (!AllFinite(x, y, bai, ang)) return;
    SendLine(OutputLine(kw::Point)
                 .Num(x)
                 .Num(y)
                 .Num(NormalMarkScale(bai))
                 .Num(ang)
                 .Int(NormalMarkCode(cod)));
}

void TJGdata::S_Circle(double x, double y, double r) {
    if (!CircleOk(x, y, r)) return;
    SendLine(OutputLine(kw::Circle).Num(x).Num(y).Num(r));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    // IsZero tests the absolute value, so a negative flatness passes while zero drops the arc.
    if (!CircleOk(x, y, r) || !AllFinite(sa, ea, h, ka) || !ArcFlatnessOk(h)) return;
    // Shares its keyword with S_Circle; seven operands instead of three tell an arc from a circle.
    SendLine(OutputLine(kw::Circle).Num(x).Num(y).Num(r).Num(sa).Num(ea).Num(h).Num(ka));
}

void TJGdata::S_Text(Integer no, double x1, double y1, double x2, double y2,
                     std::u16string_view m) {
    // x2 and y2 are a direction, not a second point: (0, 0) drops the text whatever x1 and y1 are.
    if (!TextOk(x1, y1, x2, y2, m)) return;
    SendLine(OutputLine(TextKeyword(no)).Num(x1).Num(y1).Num(x2).Num(y2).Quoted(m));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, std::u16string_view m) {
    // Everything is checked before the first line goes out, so a rejected dimension leaves no
    // "msg" without its line and text.
    if (!DimensionOk(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2)) return;
    // A blank text is replaced by the measured length, rounded by LengthText to a multiple of the
    // tolerance.
    const std::u16string text =
        IsBlankText(m) ? LengthText(PointDistance(lx1, ly1, lx2, ly2)) : std::u16string(m);
    SendLine(kw::DimensionStart.Text());
    SendLine(OutputLine().Num(lx1).Num(ly1).Num(lx2).Num(ly2));
    SendLine(OutputLine(kw::kTexts[kw::kDimensionTextNo])
                 .Num(tx1)
                 .Num(ty1)
                 .Num(tx2)
                 .Num(ty2)
                 .Quoted(text));
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (!SegmentOk(x1, y1, x2, y2)) return;
    SendLine(OutputLine(kw::Solid).Num(x1).Num(y1).Num(x2).Num(y2));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!TriangleOk(x1, y1, x2, y2, x3, y3)) return;
    SendLine(OutputLine(kw::Solid).Num(x1).Num(y1).Num(x2).Num(y2).Num(x3).Num(y3));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    if (!AllFinite(x1, y1, x2, y2, x3, y3, x4, y4)) return;
    // With corners (0,0), (0,0), (4,0), (4,3) the first two coincide, so corners 1, 3 and 4 go to
    // S_Solid3. That checks the triangle again, so a quadrilateral whose corners 3 and 4 coincide
    // as well is dropped there. Coinciding opposite corners, such as 1 and 3 alone, write nothing.
    WithReducedQuad(
        x1, y1, x2, y2, x3, y3, x4, y4,
        [this](double ax, double ay, double bx, double by, double cx, double cy) {
            S_Solid3(ax, ay, bx, by, cx, cy);
        },
        [&] {
            SendLine(
                OutputLine(kw::Solid).Num(x1).Num(y1).Num(x2).Num(y2).Num(x3).Num(y3).Num(x4).Num(
                    y4));
        });
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       Integer cod) {
    // Takes codes 0, 5, 100 and -1; another code drops the solid rather than being replaced,
    // unlike in S_Mark.
    if (!CircularSolidOk(x, y, r, h, ka, sa, da) || !SolidCCodeOk(cod)) return;
    SendLine(OutputLine(kw::SolidC).Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Int(cod));
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       Integer cod) {
    // Accepts only codes 0 and 100, so 5 and -1, valid for S_SolidC, write nothing here.
    if (!CircularSolidOk(x, y, r, h, ka, sa, da) || !SolidDCodeOk(cod)) return;
    SendLine(OutputLine(kw::SolidD).Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Int(cod));
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    // The inner radius must be above the tolerance and smaller than r by more than it: with r =
    // 10, ri = 4 is written and ri = 10 is dropped.
    if (!CircularSolidOk(x, y, r, h, ka, sa, da) || !RingOk(r, ri)) return;
    SendLine(OutputLine(kw::SolidO).Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Num(ri));
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    // Same checks and operand order as S_SolidO; only the keyword differs, so a change to the ring
    // rule belongs in RingOk, which serves both.
    if (!CircularSolidOk(x, y, r, h, ka, sa, da) || !RingOk(r, ri)) return;
    SendLine(OutputLine(kw::SolidG).Num(x).Num(y).Num(r).Num(h).Num(ka).Num(sa).Num(da).Num(ri));
}

}  // namespace tarvik
