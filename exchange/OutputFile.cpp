// The way back to the host: the output line buffer and the answer file.
#include <algorithm>

#include "ExchangeKeywords.h"
#include "Geometry.h"
#include "JwwGaibu.h"
#include "OutputLine.h"
#include "Platform.h"
#include "Unicode.h"

namespace tarvik {

// The count goes up once the line is there: short of memory for it, the
// buffer and its count stay as they were.
void TJGdata::SendLine(std::string_view line) {
    // The buffer keeps one command on one line: a line break or NUL inside a
    // caller's text would let that text inject commands of its own.
    t_Mem.Append(line, static_cast<size_t>(t_MemN) + 1);
    ++t_MemN;
}

void TJGdata::SendLine(const OutputLine& line) {
    line.AppendTo(t_Mem, static_cast<size_t>(t_MemN) + 1);
    ++t_MemN;
}

void TJGdata::UndoCommand(CommandMark mark) noexcept {
    // What was emptied meanwhile (StopJwwGaibu, S_PLineReset) does not come back.
    t_MemN = std::min<Integer>(mark.lines, static_cast<Integer>(t_Mem.Held()));
    t_PLineN = std::min<Integer>(mark.segments, static_cast<Integer>(t_PLine.size()));
    t_PLine.resize(static_cast<size_t>(t_PLineN));  // smaller: no memory asked
    Writer().MarkAllStale();
}

void TJGdata::SendMem(std::u16string_view s) { SendLine(Utf16ToUtf8(s)); }

void TJGdata::S_Init() { Writer() = WriterCache{}; }

void TJGdata::S_Comment(std::u16string_view s) { SendLine(OutputLine(kw::Comment).Raw(s)); }

void TJGdata::S_Area() {
    if (!AllFinite(AreaX1, AreaY1, AreaX2, AreaY2)) return;
    SendLine(OutputLine(kw::Area).Num(AreaX1).Num(AreaY1).Num(AreaX2).Num(AreaY2));
}

// Hands the answer's bytes, piece by piece, to `sink`: the lines as they are
// kept, UTF-8 with CR LF, converted to the legacy code page only where a line
// holds more than ASCII.
template <typename Sink>
void TJGdata::EmitTempFile(Sink&& sink) const {
    if (MojiCode) sink(kUtf8Bom);
    if (t_MemN <= 0) {
        sink(kw::EmptyAnswer.Text());
        sink(TMemLines::kLineEnd);
    } else if (MojiCode) {
        t_Mem.ForEachPiece(static_cast<size_t>(t_MemN), sink);
    } else {
        std::string legacy;
        t_Mem.ForEachPieceConverting(static_cast<size_t>(t_MemN), sink, [&](std::string_view line) {
            legacy.clear();
            EncodeLegacyUtf8(line, legacy);
            sink(std::string_view(legacy));
        });
    }
}

std::string TJGdata::EncodeTempFile() const {
    std::string bytes;
    EmitTempFile([&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

bool TJGdata::SaveTempFile(std::u16string_view fn, WriteError* why) const {
    FileWriter file(fn);
    EmitTempFile([&file](std::string_view piece) { file.Write(piece); });
    const bool ok = file.Close();
    if (why) *why = file.Error();
    // A failure leaves the file as it was: it is not this save's to remove.
    return ok;
}

}  // namespace tarvik
