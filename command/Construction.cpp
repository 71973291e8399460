// The arc-leader dimension. Every intermediate point is worked out in a frame
// turned about P1 so that the measured direction is +x, then turned back.
#include <cmath>

#include "ArcLeader.h"
#include "Geometry.h"
#include "Markers.h"
#include "StableTrig.h"

namespace tarvik {

namespace {

constexpr Integer kEntityAttr = AttrBit(3);  // "z3" before every entity drawn

// The frame of the measured direction: turned about P1 by -A.
class TurnedFrame {
public:
    TurnedFrame(Point origin, double angle) : origin_(origin), angle_(angle) {}
    Point In(Point p) const { return Turn(p, -angle_); }
    Point Back(Point p) const { return Turn(p, angle_); }

private:
    Point origin_;
    double angle_;
    Point Turn(Point p, double a) const {
        Point r;
        RotatePoint(r.x, r.y, p.x, p.y, origin_.x, origin_.y, a);
        return r;
    }
};

// The size by which a marker reaches along the dimension line, in paper
// millimetres before the layer scale.
double MarkerReach(int entry, const ArcLeaderOptions& o) {
    if (IsListedMarker(entry)) return MarkerSize(entry) * o.markerScale;
    return StableCos(o.arrowAngle * myfunc::kPiOver180) * o.arrowLength;  // the line arrow
}

// A marker at a tip: a host marker (entries 1 to 11) as its code, or the line
// arrow (entry 0) as two strokes from the tip.
ArcLeaderMarker MakeMarker(Point tip, double angle, int entry, double scale,
                           const ArcLeaderOptions& o) {
    ArcLeaderMarker m;
    m.tip = tip;
    m.angle = angle;
    m.entry = IsListedMarker(entry) ? entry : kLineArrow;
    if (m.entry != kLineArrow) return m;
    const double length = o.arrowLength * scale;
    for (int k = 0; k < 2; ++k) {
        const double sign = k == 0 ? 1.0 : -1.0;
        const double a = (angle + 180 + sign * o.arrowAngle) * myfunc::kPiOver180;
        m.strokeEnds[k] = {tip.x + length * StableCos(a), tip.y + length * StableSin(a)};
    }
    return m;
}

void WriteMarker(TJGdata& jg, const ArcLeaderMarker& m, double markerScale) {
    if (m.entry != kLineArrow) {
        jg.S_Attr(kEntityAttr);
        jg.S_Mark(m.tip.x, m.tip.y, markerScale, m.angle, m.entry);
        return;
    }
    for (const Point& end : m.strokeEnds) {
        jg.S_Attr(kEntityAttr);
        jg.S_Line(m.tip.x, m.tip.y, end.x, end.y);
    }
}

double NormalTurn(double a) { return a >= 360 ? a - 360 : a; }

}  // namespace

ArcLeaderFigure MakeArcLeader(const TJGdata& jg, const ArcLeaderOptions& o,
                              const NumberFormat& format) {
    ArcLeaderFigure f;
    const double s = LayerGroupScale(jg.LGrpScale, jg.CurLGrp);
    const double gap = o.gap * s;
    const double overshoot = std::fabs(o.overshoot) * s;
    const double textDistance = o.textDistance * s;

    const Point p1{jg.IPoints[1].x, jg.IPoints[1].y};
    const Point p2{jg.IPoints[2].x, jg.IPoints[2].y};
    const Point p3{jg.IPoints[3].x, jg.IPoints[3].y};
    const double A = LineAngleDeg(p2.x - p1.x, p2.y - p1.y);
    const TurnedFrame frame(p1, A);
    const double x1 = p1.x, y1 = p1.y;
    const double x2 = frame.In(p2).x;
    const Point p3t = frame.In(p3);
    double x3 = p3t.x;

    // Side, position along the measured line, and which end it lies beyond.
    const bool below = p3t.y < y1;
    if (x1 < x3 && x3 < x2) x3 = x3 < (x1 + x2) / 2 ? x1 : x2;
    const bool beforeStart = x1 + myfunc::kLengthTolerance >= x3;
    f.r1 = std::fabs(x3 - x1);
    f.r2 = std::fabs(x3 - x2);

    // The two leaders: quarter circles about one centre.
    const double cy = below ? y1 - gap : y1 + gap;
    f.centre = frame.Back({x3, cy});
    if (!below) {
        f.start = beforeStart ? A : A + 90;
        f.end = beforeStart ? A + 90 : A + 180;
    } else {
        f.start = beforeStart ? A + 270 : A + 180;
        f.end = beforeStart ? A : A + 270;
    }

    // Leader ends on the dimension line, and the overshoots beyond them.
    const Point t1{x3, below ? y1 - gap - f.r1 : y1 + gap + f.r1};
    const Point t2{x3, below ? y1 - gap - f.r2 : y1 + gap + f.r2};
    if (overshoot >= myfunc::kLengthTolerance) {
        const double dx = beforeStart ? -overshoot : overshoot;
        for (const Point& t : {t1, t2}) {
            f.overshoots[f.overshootCount++] = {frame.Back(t), frame.Back({t.x + dx, t.y})};
        }
    }
    f.e1 = frame.Back(t1);
    f.e2 = frame.Back(t2);

    // The dimension's value text.
    f.text = MakeValueText(jg, f.e1, f.e2, s, textDistance, o, format);

    // Markers point out of the dimension line, or inward from outside when
    // they would not fit between its ends.
    const double size1 = MarkerReach(o.marker1, o) * s;
    const double size2 = MarkerReach(o.marker2, o) * s;
    const double flip = size1 + size2 > PointDistance(f.e1.x, f.e1.y, f.e2.x, f.e2.y) ? 180 : 0;
    const double a1 = NormalTurn(LineAngleDeg(f.e1.x - f.e2.x, f.e1.y - f.e2.y) + flip);
    const double a2 = NormalTurn(LineAngleDeg(f.e2.x - f.e1.x, f.e2.y - f.e1.y) + flip);
    f.marker1 = MakeMarker(f.e1, a1, o.marker1, s, o);
    f.marker2 = MakeMarker(f.e2, a2, o.marker2, s, o);
    f.markerScale = o.markerScale;
    return f;
}

bool IsDrawable(const ArcLeaderFigure& f) {
    const auto points = [](auto... p) { return (AllFinite(p.x, p.y) && ...); };
    const ArcLeaderMarker &m1 = f.marker1, &m2 = f.marker2;
    bool finite =
        points(f.centre, f.e1, f.e2, f.text.start, f.text.direction, m1.tip, m1.strokeEnds[0],
               m1.strokeEnds[1], m2.tip, m2.strokeEnds[0], m2.strokeEnds[1]) &&
        AllFinite(f.r1, f.r2, f.start, f.end, f.text.width, f.text.height, f.text.spacing, m1.angle,
                  m2.angle, f.markerScale);
    for (int k = 0; k < f.overshootCount; ++k) {
        finite = finite && points(f.overshoots[k].from, f.overshoots[k].to);
    }
    return finite;
}

void WriteArcLeader(TJGdata& jg, const ArcLeaderFigure& f) {
    // The host's current attributes; markers take the current line colour.
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(jg.CurCol, 0);
    jg.S_PCol(jg.CurCol, 0);
    jg.S_Ltp(jg.CurLtp, 0);
    jg.S_Wid(jg.CurWid);
    jg.S_Font(jg.CurFont);

    for (const double r : {f.r1, f.r2}) {
        jg.S_Attr(kEntityAttr);
        jg.S_Arc(f.centre.x, f.centre.y, r, f.start, f.end, 1, 0);
    }
    for (int k = 0; k < f.overshootCount; ++k) {
        const ArcLeaderSegment& l = f.overshoots[k];
        jg.S_Attr(kEntityAttr);
        jg.S_Line(l.from.x, l.from.y, l.to.x, l.to.y);
    }

    const ValueText& v = f.text;
    jg.S_Mjs(v.kind, v.width, v.height, v.spacing, v.colour, 0);
    jg.S_Dim(f.e1.x, f.e1.y, f.e2.x, f.e2.y, v.start.x, v.start.y, v.direction.x, v.direction.y,
             v.text);

    WriteMarker(jg, f.marker1, f.markerScale);
    // Not a slip: the second end always gets one "z3" more than the first,
    // and hosts have always been given answers of exactly this form.
    jg.S_Attr(kEntityAttr);
    WriteMarker(jg, f.marker2, f.markerScale);

    jg.S_Mjs(jg.CurMjs, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC, 0);
}

void BuildArcLeader(TJGdata& jg, const ArcLeaderOptions& o, const NumberFormat& format) {
    WriteArcLeader(jg, MakeArcLeader(jg, o, format));
}

}  // namespace tarvik
