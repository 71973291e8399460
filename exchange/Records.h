// The exchange object's records: what the host's file holds, entity by
// entity, and the small state records of the writer's cache and the host's
// current attributes. Plain values, compared by default.
#pragma once

#include <string>

#include "HostRules.h"

namespace tarvik {

struct TJwwIndPoint {
    bool flg = false;
    double x = 0, y = 0;
    Integer sta = 0;
};

struct TJwwEntNo {
    Integer yn = 0;
    Integer no = 0;
};

struct TJwwEntAttr {
    Integer IPNo = 0, LGrp = 0, Lay = 0, Col = 0, Ltp = 0, Wid = 0, Attr = 0;
};

struct TJwwEntLine {
    TJwwEntAttr att;
    Integer CrvNo = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0, cr = 0, sa = 0, ea = 0, he = 0, ka = 0;
};

struct TJwwEntText {
    TJwwEntAttr att;
    Integer no = 0, cc = 0, cn = 0;
    double mw = 0, mh = 0, md = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::u16string fo;
    std::u16string st;
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0, py = 0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0, bai = 0, ang = 0;
    Integer cod = 0;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;
    std::u16string nam;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    Integer Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    Integer Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    Integer Color = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

struct TJwwEntSldC {
    TJwwEntAttr att;
    Integer Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
    Integer fl = 0;
};

struct TJwwEntSldD {
    TJwwEntAttr att;
    Integer Color = 0;
    double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0, ri = 0;
};

struct TJwwPLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwMojisyu {
    double mw = 0, mh = 0, md = 0;
    Integer mc = 0;
};
// The host's text kinds by number; entry 0 (a free size) is unused.
using TextKindTable = std::array<TJwwMojisyu, kTextKinds + 1>;

// Entity kind codes (the yn of TJwwEntNo).
enum EntKind : Integer {
    kEntLine = 1,
    kEntCirc = 2,
    kEntArc = 3,
    kEntText = 4,
    kEntPnt = 5,
    kEntMark = 6,
    kEntDim = 7,
    kEntBlk = 8,
    kEntSld2 = 9,
    kEntSld3 = 10,
    kEntSld4 = 11,
    kEntSldC = 12,
    kEntSldE = 13,
    kEntSldO = 14,
    kEntSldG = 15,
};

// The writer's cache of the attribute values last written (each flag: the
// next value is written whatever it is), which the reader also runs on. A
// fresh one is the state after S_Init.
struct WriterCache {
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
         w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
    Integer w_LGrp = 0, w_Lay = 0, w_Col = 1, w_Ltp = 1, w_Wid = 0;
    Integer w_Mjs = 1;
    double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
    Integer w_MjsC = 1;
    Integer w_Mbs = 0;
    std::u16string w_Font{kDefaultFont};
    Integer w_PtCol = 1;
    Integer w_SlCol = 0;

    // Every value written again before it is next used, as after S_Init.
    void MarkAllStale() {
        w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
        w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    }

    bool operator==(const WriterCache&) const = default;
};

// The host's current attributes (the first value of each in its file) and
// whether it gave a width at all: what the writer falls back on.
struct HostCurrent {
    Integer CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0, CurMjs = 1;
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    Integer CurMjsC = 1;
    std::u16string CurFont;
    bool WidF = false;
};

}  // namespace tarvik
