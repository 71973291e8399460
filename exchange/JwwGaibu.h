// The exchange object TJGdata: everything the host writes into JWC_TEMP.TXT,
// the way back (output buffer and attribute cache), the entity collection and
// its bulk re-emission. Its records are in Records.h, the host's rules in
// HostRules.h, the list of entity kinds in EntityKinds.h; each job has a file
// of its own (docs/library.md maps them).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GrowthRule.h"
#include "MemLines.h"
#include "Platform.h"
#include "Records.h"

namespace tarvik {

class OutputLine;  // OutputLine.h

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
    // Copies the whole attribute block, IPNo with the six attributes.
    static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) { a1 = a2; }

    // Reader.
    bool OpenTempFile(std::u16string_view fn);
    // How the last OpenTempFile (or ReadTempBytes) went; the fields hold the
    // defaults unless the file was read.
    enum class ReadOutcome { Read, NoFile, Unreadable, TooLarge, OutOfMemory };
    ReadOutcome LastRead() const { return lastRead_; }
    // Why the file could not be read: what stood there instead of a plain
    // file (a folder, a FIFO, a device), or what failed; None after a read.
    ReadError LastReadWhy() const { return readWhy_; }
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
    // Where the answer stands before a command, to take back a command that
    // stopped halfway (memory ran out): the lines and polyline segments it
    // added go, and every attribute is written again before it is next
    // used, as the cache may hold the values of lines that went.
    struct CommandMark {
        Integer lines, segments;
    };
    CommandMark MarkCommand() const noexcept { return {t_MemN, t_PLineN}; }
    void UndoCommand(CommandMark mark) noexcept;

    // Attribute commands. Each writes its line only when the value differs
    // from the last one written; that check, which nearly every entity of a
    // re-emission makes, is here to be inlined. A layer group or layer
    // outside 0 to 15 writes nothing: the host reads one digit of it, and
    // would take another layer.
    void S_LGrp(Integer lgrp) {
        if (InLayerRange(lgrp) && (w_FlgLGrp || lgrp != w_LGrp)) WriteLGrp(lgrp);
    }
    void S_Lay(Integer lay) {
        if (InLayerRange(lay) && (w_FlgLay || lay != w_Lay)) WriteLay(lay);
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
    ReadError readWhy_ = ReadError::NoFile;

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
    LayerGroupScales LGrpScale{};
    double ZumenXsize = 0, ZumenYsize = 0;
    TextKindTable Mojisyu{};                     // entry 0 unused
    std::array<Integer, kRgbEntries + 1> RGB{};  // entry 0 unused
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
    friend class Reemission;
    friend struct AttrContextView;  // the tests' look at the attribute context

    // Storing one entity: index entry, count, growth, attributes. Both
    // arrays have room before either count is raised: short of memory,
    // nothing is stored.
    template <typename T>
    T& AppendEntity(Integer kind, Integer& count, std::vector<T>& array) {
        GrowForOneMore(count, array);
        GrowForOneMore(EntN, EntNo);
        TJwwEntNo& e = EntNo[static_cast<size_t>(EntN++)];
        e.yn = kind;
        e.no = count;
        T& r = array[static_cast<size_t>(count++)];
        SetEntAttr(r.att);
        return r;
    }
    // The same for a kind given by its code (EntityKinds.h).
    template <EntKind Code>
    auto& Append();
    void EndEntity(bool lineSegment);

    // Reads the file's lines; false when reading failed on the way.
    bool ReadTempFile(FileReader& file);
    // The same on one thread, from the first piece read (`got` bytes, the
    // lines from `mark` on).
    bool ReadPieces(FileReader& file, std::string& piece, size_t got, size_t mark);
    // Room for `factor` times the entities read so far, and some: a large
    // file's arrays then grow without copying their records again and again.
    void ReserveForMore(double factor);
    // The room reserved beyond the entries read, given back to the system
    // where a large page would keep it in memory unused.
    void ReleaseReservedRoom() noexcept;

    Integer GetColorNo(Integer c) const;
    Integer GetLtpNo(Integer c) const;
    // The attribute commands' lines, once their value has changed.
    void WriteLGrp(Integer lgrp);
    void WriteLay(Integer lay);
    void WriteCol(Integer v);
    void WriteLtp(Integer v);
    void WritePCol(Integer v);
    void WriteAttr(Integer att);
    void StoreText(TJwwEntText& t, Integer no) const;

    // Appends one line, given in UTF-8; every output command ends here.
    void SendLine(std::string_view line);
    void SendLine(const OutputLine& line);
    template <typename Sink>
    void EmitTempFile(Sink&& sink) const;
};

}  // namespace tarvik
