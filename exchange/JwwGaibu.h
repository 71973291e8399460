// The exchange object TJGdata and its records: everything the host writes into
// JWC_TEMP.TXT, the way back (output buffer and attribute cache), the entity
// collection and its bulk re-emission.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GrowthRule.h"
#include "MemLines.h"

namespace tarvik {

class FileReader;  // Platform.h
enum class WriteError;
class OutputLine;  // OutputLine.h

using Integer = int32_t;

// The exchange file's name; the host writes it beside the command it starts.
inline constexpr std::u16string_view kTempFileName = u"JWC_TEMP.TXT";

// The largest exchange file read; a larger one counts as no file.
inline constexpr size_t kMaxExchangeFileBytes = size_t{1} << 31;

// The host's tables: ten text kinds (1 to 10; 0 is a free size), 16 layer
// groups of 16 layers, and the solid colours 1 to 356 of its RGB table.
inline constexpr int kTextKinds = 10;
inline constexpr int kLayers = 16;
inline constexpr int kRgbEntries = 356;
// The line colour that stands for a solid colour of its own.
inline constexpr int kSolidColour = 10;

inline constexpr bool IsHostTextKind(Integer kind) { return kind >= 1 && kind <= kTextKinds; }
inline constexpr bool InLayerRange(Integer v) { return v >= 0 && v < kLayers; }

// The font of a new object and of a reset writer: "<ＭＳ ゴシック>" (ASCII
// brackets, two full-width letters, an ASCII space and four katakana).
inline constexpr std::u16string_view kDefaultFont = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";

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

class TJGdata : public HostCurrent, private WriterCache {
public:
    TJGdata();
    ~TJGdata();
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    void DataInit();
    void DataFree();
    // Inline: every entity read or collected goes through both.
    void SetEntNo(Integer a_yn, Integer a_no) {
        TJwwEntNo& e = GrowAndTake(EntN, EntNo);
        e.yn = a_yn;
        e.no = a_no;
    }
    void SetEntAttr(TJwwEntAttr& at) const {
        at = {w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Attr};
    }
    static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);

    // Reader.
    bool OpenTempFile(std::u16string_view fn);
    // How the last OpenTempFile went; the fields hold the defaults unless
    // the file was read.
    enum class ReadOutcome { Read, NoFile, Unreadable, TooLarge, OutOfMemory };
    ReadOutcome LastRead() const { return lastRead_; }
    // What OpenTempFile does with the file's bytes: choose the encoding by the
    // byte-order mark (setting MojiCode), decode and apply line by line.
    void ReadTempBytes(std::string_view bytes);
    // Applies an already decoded text, line by line.
    void ReadTempText(std::u16string_view text);

    // Output buffer and file.
    void S_Init();
    void SendMem(std::u16string_view s);
    void S_Comment(std::u16string_view s);
    void S_Area();
    // All or nothing: when the answer cannot be written whole, the file
    // named is removed (the host must not draw its own selection again),
    // and `why` tells what failed.
    bool SaveTempFile(std::u16string_view fn, WriteError* why = nullptr) const;
    // The bytes SaveTempFile writes, in the file's encoding.
    std::string EncodeTempFile() const;

    // Attribute commands. Each writes its line only when the value differs
    // from the last one written; that check, which nearly every entity of a
    // re-emission makes, is here to be inlined.
    void S_LGrp(Integer lgrp) {
        if (w_FlgLGrp || lgrp != w_LGrp) WriteLGrp(lgrp);
    }
    void S_Lay(Integer lay) {
        if (w_FlgLay || lay != w_Lay) WriteLay(lay);
    }
    void S_Col(Integer col, Integer mode) {
        const Integer v = mode == 1 ? GetColorNo(col) : col;
        if (w_FlgCol || v != w_Col) WriteCol(v);
    }
    void S_Ltp(Integer ltp, Integer mode) {
        const Integer v = mode == 1 ? GetLtpNo(ltp) : ltp;
        if (w_FlgLtp || v != w_Ltp) WriteLtp(v);
    }
    void S_Wid(Integer wid);
    void S_Mjs(Integer mjs, double mw, double mh, double md, Integer col, Integer mode);
    void S_Mbs(Integer mbs);
    void S_Font(std::u16string_view fnt);
    void S_PCol(Integer col, Integer mode) {
        const Integer v = mode == 1 ? GetColorNo(col) : col;
        if (w_FlgPCol || v != w_PtCol) WritePCol(v);
    }
    void S_SCol(Integer col);
    void S_SColRGB(Integer r, Integer g, Integer b);
    void S_Attr(Integer att) {
        if (att != 0) WriteAttr(att);
    }
    void S_Attr(bool z1, bool z2, bool z3, bool z4, bool z5);
    void S_Attr(Integer z1, Integer z2, Integer z3, Integer z4, Integer z5);

    // Entity commands.
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLineReset();
    void S_PLine();
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, Integer cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(Integer no, double x1, double y1, double x2, double y2, std::u16string_view m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, std::u16string_view m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                  Integer cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                  Integer cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    // Collection: attribute setters.
    void A_LGrp(Integer lgrp);
    void A_Lay(Integer lay);
    void A_Col(Integer col, Integer mode);
    void A_Ltp(Integer ltp, Integer mode);
    void A_Wid(Integer wid);
    void A_Mjs(Integer mjs, double mw, double mh, double md, Integer col, Integer mode);
    void A_Mbs(Integer mbs);
    void A_Font(std::u16string_view fnt);
    void A_PCol(Integer col, Integer mode);
    void A_SCol(Integer col);
    void A_SColRGB(Integer r, Integer g, Integer b);
    void A_Attr(Integer att);

    // Collection: collectors, without and with an attribute record.
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, Integer acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(Integer ano, double ax1, double ay1, double ax2, double ay2,
                std::u16string_view am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, std::u16string_view m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  Integer acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  Integer acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);

    void A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
    void A_Ten(TJwwEntAttr at, double ax, double ay);
    void A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, Integer acod);
    void A_Circle(TJwwEntAttr at, double ax, double ay, double ar);
    void A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea, double ah,
               double aka);
    void A_Text(TJwwEntAttr at, Integer ano, double ax1, double ay1, double ax2, double ay2,
                std::u16string_view am);
    void A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, std::u16string_view m);
    void A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3);
    void A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3, double ax4, double ay4);
    void A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, Integer acod);
    void A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, Integer acod);
    void A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);

    static Integer GetColorDisp(Integer col);

    // Bulk re-emission.
    void S_EntAll(Integer a1, Integer a2, Integer a3, Integer a4, Integer a5, Integer a6,
                  Integer a7, Integer a8);
    void S_EntAllp(Integer a1, Integer a2, Integer a3, Integer a4, Integer a5, Integer a6,
                   Integer a7, Integer a8);
    void StopJwwGaibu();

private:
    ReadOutcome lastRead_ = ReadOutcome::NoFile;

    // The attribute context: the writer's cache (WriterCache, which the
    // reader runs on and the collection sets too), and the reader's own
    // state of the entity being read.
    Integer w_IPNo = 0;
    Integer w_Attr = 0;
    Integer w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    WriterCache& Writer() { return *this; }
    HostCurrent& Current() { return *this; }

public:
    bool MojiCode = false;
    double Jikukaku = 0;
    std::u16string ZumenFile;
    std::array<double, kLayers> LGrpScale{};
    double ZumenXsize = 0, ZumenYsize = 0;
    std::array<TJwwMojisyu, kTextKinds + 1> Mojisyu{};  // entry 0 unused
    std::array<Integer, kRgbEntries + 1> RGB{};         // entry 0 unused
    bool Zusun = false;
    double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;
    std::vector<TJwwIndPoint> IPoints;
    Integer IPointN = 0;
    std::vector<Integer> LGrpStat;
    std::vector<std::u16string> LGrpName;
    std::vector<Integer> LayStat;
    std::vector<std::u16string> LayName;
    Integer EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    Integer EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine;
    Integer EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    Integer EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    Integer EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    Integer EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    Integer EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    Integer EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    Integer EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    Integer EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    Integer EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    Integer EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    Integer EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    Integer EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    Integer EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    Integer EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;
    Integer t_MemN = 0;
    TMemLines t_Mem;
    Integer t_PLineN = 0;
    std::vector<TJwwPLine> t_PLine;
    Integer aCol = 0, aSCol = 0;

private:
    template <typename Char>
    class LineReader;
    template <typename Char>
    friend class LineReader;
    class ByteLines;
    friend class ByteLines;
    friend struct AttrContextView;  // read-only access for tests and tools

    // Storing one entity: index entry, count, growth, attributes.
    template <typename T>
    T& AppendEntity(Integer kind, Integer& count, std::vector<T>& array) {
        SetEntNo(kind, count);
        T& r = GrowAndTake(count, array);
        SetEntAttr(r.att);
        return r;
    }
    void EndEntity(bool lineSegment);

    // Reads the file's lines; false when reading failed on the way.
    bool ReadTempFile(FileReader& file);
    // The same on one thread, from the first piece read (`got` bytes, the
    // lines from `mark` on).
    bool ReadPieces(FileReader& file, std::string& piece, size_t got, size_t mark);
    // Room for `factor` times the entities read so far, and some: a large
    // file's arrays then grow without copying their records again and again.
    void ReserveForMore(double factor);

    Integer GetColorNo(Integer c) const;
    Integer GetLtpNo(Integer c) const;
    // The attribute commands' lines, once their value has changed.
    void WriteLGrp(Integer lgrp);
    void WriteLay(Integer lay);
    void WriteCol(Integer v);
    void WriteLtp(Integer v);
    void WritePCol(Integer v);
    void WriteAttr(Integer att);
    void WriteLGrpLike(const char* keyword, Integer v);
    void StoreText(TJwwEntText& t, Integer no) const;

    // The overrides of a whole-store re-emission, in the order of S_EntAll's
    // arguments: each a value imposed on every entity, or -1 for each
    // entity's own.
    struct Overrides {
        Integer lgrp, lay, col, ltp, wid, textCol, textCc, rgb;
    };
    void S_EntLine(Integer index, const Overrides& o);
    bool S_EntLinep(Integer index, Integer pos, Integer& open, const Overrides& o);
    void S_EntCirc(Integer index, const Overrides& o);
    void S_EntArc(Integer index, const Overrides& o);
    void S_EntText(Integer index, const Overrides& o);
    void S_EntPnt(Integer index, const Overrides& o);
    void S_EntMark(Integer index, const Overrides& o);
    void S_EntDim(Integer index, const Overrides& o);
    void S_EntSld2(Integer index, const Overrides& o);
    void S_EntSld3(Integer index, const Overrides& o);
    void S_EntSld4(Integer index, const Overrides& o);
    void S_EntSldC(Integer index, const Overrides& o);
    void S_EntSldE(Integer index, const Overrides& o);
    void S_EntSldO(Integer index, const Overrides& o);
    void S_EntSldG(Integer index, const Overrides& o);
    void EmitEntity(const TJwwEntNo& e, const Overrides& o);
    void EmitAll(const Overrides& o);
    void EmitAllp(const Overrides& o);
    // A polyline segment met in the first pass, for the second.
    struct Segment {
        Integer curve, at;
    };
    // The first pass of a whole-store re-emission: every entry written, or
    // with `segments` the polyline segments noted instead. Esc is sampled
    // on the way; false when it was found held down.
    bool FirstPass(const Overrides& o, std::vector<Segment>* segments);
    void EmitLayer(const TJwwEntAttr& att, const Overrides& o);
    void EmitLineStyle(const TJwwEntAttr& att, const Overrides& o);
    void EmitTextStyle(const TJwwEntText& t, const Overrides& o);
    void EmitSolidColour(const TJwwEntAttr& att, Integer color, const Overrides& o);

    // Appends one line, given in UTF-8; every output command ends here.
    void SendLine(std::string_view line);
    void SendLine(const OutputLine& line);
    template <typename Sink>
    void EmitTempFile(Sink&& sink) const;
};

// Read-only view of the private attribute context, for the dump tool and tests.
struct AttrContextView {
    const TJGdata& jg;
    Integer Col() const { return jg.w_Col; }
    Integer Attr() const { return jg.w_Attr; }
    Integer IPNo() const { return jg.w_IPNo; }
    Integer SlCol() const { return jg.w_SlCol; }
    Integer PtCol() const { return jg.w_PtCol; }
    Integer LGrp() const { return jg.w_LGrp; }
    Integer Lay() const { return jg.w_Lay; }
    Integer Ltp() const { return jg.w_Ltp; }
    Integer Wid() const { return jg.w_Wid; }
    Integer Mjs() const { return jg.w_Mjs; }
    double MjsW() const { return jg.w_MjsW; }
    Integer MjsC() const { return jg.w_MjsC; }
    Integer Mbs() const { return jg.w_Mbs; }
    const std::u16string& Font() const { return jg.w_Font; }
    bool CrvFl() const { return jg.w_CrvFl; }
    bool DimFl() const { return jg.w_DimFl; }
    Integer CrvNo() const { return jg.w_CrvNo; }
};

}  // namespace tarvik
