// The arc-leader dimension. Every intermediate point is worked out in a frame
// turned about P1 so that the measured direction is +x, then turned back.
#include <cmath>

#include "ArcLeader.h"
#include "StableTrig.h"

namespace tarvik {

namespace {

constexpr Integer kEntityAttr = 4;  // "z3" before every entity drawn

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
double MarkerSize(int entry, const ArcLeaderOptions& o) {
    switch (entry) {
        case 1:
        case 6:
        case 9:
        case 11:
            return 7.5 * o.markerScale;
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
            return 1.25 * o.markerScale;
        case 8:
        case 10:
            return 1.25 * std::sqrt(2.0) * o.markerScale;
        default:  // the line arrow
            return StableCos(o.arrowAngle * myfunc::kPiOver180) * o.arrowLength;
    }
}

// A line arrow (entry 0) drawn as two strokes from the tip, or a host marker.
void DrawMarker(TJGdata& jg, Point tip, double angle, int entry, double scale,
                const ArcLeaderOptions& o) {
    if (entry >= 1 && entry <= 11) {
        jg.S_Attr(kEntityAttr);
        jg.S_Mark(tip.x, tip.y, o.markerScale, angle, entry);
        return;
    }
    const double length = o.arrowLength * scale;
    for (const double sign : {1.0, -1.0}) {
        const double a = (angle + 180 + sign * o.arrowAngle) * myfunc::kPiOver180;
        jg.S_Attr(kEntityAttr);
        jg.S_Line(tip.x, tip.y, tip.x + length * StableCos(a), tip.y + length * StableSin(a));
    }
}

double NormalTurn(double a) { return a >= 360 ? a - 360 : a; }

}  // namespace

void BuildArcLeader(TJGdata& jg, const ArcLeaderOptions& o, const NumberFormat& format) {
    // The host's current attributes; markers take the current line colour.
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(jg.CurCol, 0);
    jg.S_PCol(jg.CurCol, 0);
    jg.S_Ltp(jg.CurLtp, 0);
    jg.S_Wid(jg.CurWid);
    jg.S_Font(jg.CurFont);

    const double s = jg.LGrpScale[static_cast<size_t>(jg.CurLGrp & (kLayers - 1))];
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
    const double r1 = std::fabs(x3 - x1);
    const double r2 = std::fabs(x3 - x2);

    // The two leaders: quarter circles about one centre.
    const double cy = below ? y1 - gap : y1 + gap;
    const Point c = frame.Back({x3, cy});
    double start, end;
    if (!below) {
        start = beforeStart ? A : A + 90;
        end = beforeStart ? A + 90 : A + 180;
    } else {
        start = beforeStart ? A + 270 : A + 180;
        end = beforeStart ? A : A + 270;
    }
    jg.S_Attr(kEntityAttr);
    jg.S_Arc(c.x, c.y, r1, start, end, 1, 0);
    jg.S_Attr(kEntityAttr);
    jg.S_Arc(c.x, c.y, r2, start, end, 1, 0);

    // Leader ends on the dimension line, and the overshoots beyond them.
    const Point t1{x3, below ? y1 - gap - r1 : y1 + gap + r1};
    const Point t2{x3, below ? y1 - gap - r2 : y1 + gap + r2};
    if (overshoot >= myfunc::kLengthTolerance) {
        const double dx = beforeStart ? -overshoot : overshoot;
        for (const Point& t : {t1, t2}) {
            const Point a = frame.Back(t);
            const Point b = frame.Back({t.x + dx, t.y});
            jg.S_Attr(kEntityAttr);
            jg.S_Line(a.x, a.y, b.x, b.y);
        }
    }
    const Point e1 = frame.Back(t1);
    const Point e2 = frame.Back(t2);

    // The dimension with its value text.
    const ValueText v = MakeValueText(jg, e1, e2, s, textDistance, o, format);
    jg.S_Mjs(v.kind, v.width, v.height, v.spacing, v.colour, 0);
    jg.S_Dim(e1.x, e1.y, e2.x, e2.y, v.start.x, v.start.y, v.direction.x, v.direction.y, v.text);

    // Markers point out of the dimension line, or inward from outside when
    // they would not fit between its ends.
    const double size1 = MarkerSize(o.marker1, o) * s;
    const double size2 = MarkerSize(o.marker2, o) * s;
    const double flip = size1 + size2 > PointDistance(e1.x, e1.y, e2.x, e2.y) ? 180 : 0;
    const double a1 = NormalTurn(LineAngleDeg(e1.x - e2.x, e1.y - e2.y) + flip);
    const double a2 = NormalTurn(LineAngleDeg(e2.x - e1.x, e2.y - e1.y) + flip);
    DrawMarker(jg, e1, a1, o.marker1, s, o);
    // Not a slip: the second end always gets one "z3" more than the first,
    // and hosts have always been given answers of exactly this form.
    jg.S_Attr(kEntityAttr);
    DrawMarker(jg, e2, a2, o.marker2, s, o);

    jg.S_Mjs(jg.CurMjs, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC, 0);
}

}  // namespace tarvik
