// The C interface over the exchange library: the handle, reading, and the
// selection handed out.
#include "tarvik/tarvik.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "EntityKinds.h"
#include "FloatFormat.h"
#include "Handle.h"
#include "Platform.h"
#include "RecordLayout.h"
#include "Unicode.h"

using namespace tarvik;
using namespace tarvik::capi;

namespace {

// Indexed by the value of the status itself, so the order here must follow the numbers of the
// tarvik_status constants. Opened looks up without a range check: each status that ReadStatus can
// return needs its entry.
constexpr const char* kStatusTexts[] = {
    "ok",
    "the file is not there",
    "the file could not be read",
    "the file is too large to read",
    "memory ran out",
    "a bad argument",
    "the answer could not be saved",
};

tarvik_status ReadStatus(TJGdata::ReadOutcome how) {
    switch (how) {
        case TJGdata::ReadOutcome::Read:
            return TARVIK_OK;
        case TJGdata::ReadOutcome::NoFile:
            return TARVIK_NO_FILE;
        case TJGdata::ReadOutcome::Unreadable:
            return TARVIK_UNREADABLE;
        case TJGdata::ReadOutcome::TooLarge:
            return TARVIK_TOO_LARGE;
        case TJGdata::ReadOutcome::OutOfMemory:
            return TARVIK_OUT_OF_MEMORY;
    }
    // Reached only by a value that is none of the outcomes named above; it counts as a file that
    // could not be read.
    return TARVIK_UNREADABLE;
}

// The new object read: how it went, and in the handle's place when it was read.
tarvik_status Replaced(tarvik_data* jw, std::unique_ptr<TJGdata> fresh) noexcept {
    // The outcome is taken from the new object while `fresh` still owns it. It is noted on the
    // handle even for a failed reading; the object and what was handed out of it then stay as they
    // were.
    const tarvik_status status = ReadStatus(fresh->LastRead());
    jw->lastRead = status;
    jw->lastReadWhy = fresh->LastReadWhy();
    if (status != TARVIK_OK) return status;
    // The texts are kept by the address of their string. Were they left, a string of a later
    // object could come to lie at an old address and be answered with the old text.
    jw->RecordsChanged();
    // The old object is destroyed here, and with it the arrays that Records handed out as plain
    // pointers.
    jw->object = std::move(fresh);
    return TARVIK_OK;
}

// A reading fills a new object, which replaces what the handle held only
// once it has been read: a reading that fails leaves the handle as it was.
template <typename Read>
tarvik_status Reading(tarvik_data* jw, Read&& read) {
    try {
        auto fresh = std::make_unique<TJGdata>();
        read(*fresh);
        return Replaced(jw, std::move(fresh));
    } catch (...) {
        // Caught turns the exception into a status and an error text but does not touch lastRead,
        // so the failure is noted here before it goes on to Call.
        jw->lastRead = TARVIK_OUT_OF_MEMORY;
        jw->lastReadWhy = ReadError::Other;
        throw;
    }
}

tarvik_status Opened(tarvik_data* jw, std::u16string_view path) {
    const tarvik_status status = Reading(jw, [&](TJGdata& g) { g.OpenTempFile(path); });
    if (status == TARVIK_OK) return status;
    // Gives, for an unreadable file, "the file could not be read (reason): path". If memory runs
    // out while this is put together, Call reports that instead, and lastRead keeps the reading's
    // own status.
    std::string why = kStatusTexts[status];
    if (status == TARVIK_UNREADABLE) {
        why += " (" + std::string(ReadErrorText(jw->lastReadWhy)) + ")";
    }
    return Fail(jw, status, why + ": " + PathBytes(path));
}

// A string handed out by a call that cannot report: "" short of memory.
const char* Handed(const tarvik_data* jw, const std::u16string& s) {
    // The const is cast away because Kept may add to the handle's texts; the records themselves do
    // not change. A call that looks like mere reading can thus write to the handle, so threads
    // sharing one handle must take turns.
    try {
        return Kept(const_cast<tarvik_data*>(jw), s);
    } catch (const std::bad_alloc&) {
        return "";
    }
}

// The records of numbers alone are the C structs, bit for bit (RecordLayout.h).
tarvik_attr AttrOf(const TJwwEntAttr& a) {
    // bit_cast asks only for equal sizes and trivially copyable types; this adds that each field
    // has the same offset and type.
    static_assert(SameLayout<tarvik_attr, TJwwEntAttr>());
    return std::bit_cast<tarvik_attr>(a);
}
tarvik_line LineOf(const TJwwEntLine& l) {
    static_assert(SameLayout<tarvik_line, TJwwEntLine>());
    return std::bit_cast<tarvik_line>(l);
}
tarvik_text TextOf(tarvik_data* jw, const TJwwEntText& t) {
    // The values go in by position. For this struct RecordLayout.h checks only the number of
    // fields, so two numbers swapped here, such as mh and md, would still compile. The two string
    // pointers lead into the handle's texts, whose elements stay where they are when the map
    // grows.
    return {AttrOf(t.att), t.no, t.cc, t.cn, t.mw,           t.mh,          t.md,
            t.x1,          t.y1, t.x2, t.y2, Kept(jw, t.fo), Kept(jw, t.st)};
}

// The copies of the records that hold strings, made once after a change.
bool MakeCopies(tarvik_data* jw) {
    // One flag stands for all three lists, which are filled together. Asking for the texts
    // therefore makes the dimensions and blocks too, and no later call lengthens a list whose
    // address is already with the caller.
    if (jw->copiesMade) return true;
    try {
        const TJGdata& g = jw->jg();
        for (Integer k = 0; k < g.EntTextN; ++k)
            jw->textRecords.push_back(TextOf(jw, g.EntText[k]));
        for (Integer k = 0; k < g.EntDimN; ++k) {
            // References, not copies: Kept remembers a string by its address, and that of a local
            // copy would soon belong to something else.
            const TJwwEntDim& d = g.EntDim[k];
            const TJwwEntLine& l = d.lin;
            jw->dimRecords.push_back({AttrOf(d.att), LineOf(l), TextOf(jw, d.txt)});
        }
        for (Integer k = 0; k < g.EntBlkN; ++k) {
            const TJwwEntBlk& b = g.EntBlk[k];
            jw->blockRecords.push_back({AttrOf(b.att), b.px, b.py, Kept(jw, b.nam)});
        }
        // Set only when all three lists are whole. After a failure it stays false and the lists
        // are emptied, so the next call starts afresh and doubles no record.
        jw->copiesMade = true;
        return true;
    } catch (const std::bad_alloc&) {
        // Only the copies begun go: the strings handed out before stay.
        jw->CopiesGone();
        return false;
    }
}

// A kind's records, laid out as the C structs (RecordLayout.h).
template <EntKind Code, typename CRecord>
const CRecord* Records(const tarvik_data* jw, int32_t* count) {
    using Store = StoreOf<Code>;
    // SameLayout has a body only for the pairs listed in RecordLayout.h, so a kind joined to the
    // wrong C struct does not compile.
    static_assert(SameLayout<CRecord, typename Store::RecordType>());
    if (count) *count = jw ? Store::CountOf(jw->jg()) : 0;
    // No records give a null pointer and a count of 0, whatever data() would return for an empty
    // array.
    if (!jw || Store::CountOf(jw->jg()) == 0) return nullptr;
    return reinterpret_cast<const CRecord*>(Store::ArrayOf(jw->jg()).data());
}

// Shortage of memory looks like an empty list here: null and a count of 0, with the handle's error
// text left alone. The count is set to 0 first so that it holds on each early return.
template <typename CRecord>
const CRecord* Copies(tarvik_data* jw, std::vector<CRecord> tarvik_data::*records, int32_t* count) {
    if (count) *count = 0;
    if (!jw || !MakeCopies(jw) || (jw->*records).empty()) return nullptr;
    if (count) *count = static_cast<int32_t>((jw->*records).size());
    return (jw->*records).data();
}

}  // namespace

extern "C" {

int32_t tarvik_version(void) { return TARVIK_ABI_VERSION; }

const char* tarvik_version_text(void) { return TARVIK_VERSION; }

const char* tarvik_temp_file_name(void) {
    static const std::string name = Utf16ToUtf8(kTempFileName);  // ASCII: no allocation fails
    return name.c_str();
}

const char* tarvik_program_folder(void) {
    // Worked out on the first call and kept for the life of the process, even when it came out
    // empty. The lambda catches the shortage itself, since this call does not go through Call and
    // an exception would leave the C interface.
    static const std::string folder = [] {
        try {
            return PathBytes(ProgramFolder());  // the bytes the file system knows it by
        } catch (const std::bad_alloc&) {
            return std::string();
        }
    }();
    return folder.c_str();
}

// Returns the full length without the closing zero, even when less was written. With a text of 7
// characters and room for 5, min(7, 4) = 4 characters and a zero are written and 7 is returned; a
// result not below `room` means the text was cut. With no room nothing is written, which also
// keeps room - 1 from wrapping round.
size_t tarvik_float_text(double v, char* out, size_t room) {
    char digits[kFloatCharsRoom];
    const size_t n = FloatToChars(v, digits);
    if (out && room > 0) {
        const size_t kept = std::min(n, room - 1);
        std::memcpy(out, digits, kept);
        out[kept] = '\0';
    }
    return n;
}

const char* tarvik_status_text(tarvik_status status) {
    // As an unsigned number a negative status becomes very large, so the one comparison below
    // covers both ends.
    const auto k = static_cast<size_t>(status);
    return k < std::size(kStatusTexts) ? kStatusTexts[k] : "an unknown status";
}

tarvik_data* tarvik_new(void) {
    try {
        return new tarvik_data;
    } catch (...) {
        return nullptr;  // memory ran out: for the handle or for its object
    }
}

// Null is allowed. Every string, copy and array handed out from the handle goes with it.
void tarvik_free(tarvik_data* jw) { delete jw; }

// The pointer leads into the handle's own string, which Call clears at the start of the next call
// that passes through it; a caller who wants the text longer must copy it.
const char* tarvik_last_error(const tarvik_data* jw) {
    return jw ? jw->error.c_str() : "no handle";
}

tarvik_status tarvik_open(tarvik_data* jw, const char* path) {
    return Call(jw, [&] {
        std::u16string p;
        if (!path) return Fail(jw, TARVIK_BAD_ARGUMENT, "no path");
        if (!PathFromBytes(path, p))
            return Fail(jw, TARVIK_BAD_ARGUMENT, "a path that is no UTF-8");
        return Opened(jw, p);
    });
}

// View16 finds the length by looking for the closing zero, so the path must have one.
tarvik_status tarvik_open_w(tarvik_data* jw, const uint16_t* path) {
    return Call(jw, [&] {
        if (!path) return Fail(jw, TARVIK_BAD_ARGUMENT, "no path");
        return Opened(jw, View16(path));
    });
}

tarvik_status tarvik_read_bytes(tarvik_data* jw, const void* bytes, size_t size) {
    return Call(jw, [&] {
        // Null with a size of 0 is let through as an empty view and read like any other bytes.
        if (!bytes && size) return Fail(jw, TARVIK_BAD_ARGUMENT, "no bytes");
        const std::string_view all(static_cast<const char*>(bytes), size);
        return Reading(jw, [&](TJGdata& g) { g.ReadTempBytes(all); });
    });
}

// A bad argument can only mean a null handle here, as no reading stores that status. A call
// refused for its arguments never gets as far as Reading and leaves the last outcome standing.
tarvik_status tarvik_last_read(const tarvik_data* jw) {
    return jw ? jw->lastRead : TARVIK_BAD_ARGUMENT;
}

tarvik_status tarvik_header_of(const tarvik_data* jw, tarvik_header* out) {
    if (!jw || !out) return TARVIK_BAD_ARGUMENT;
    const TJGdata& g = jw->jg();
    *out = tarvik_header{};
    out->MojiCode = g.MojiCode, out->Zusun = g.Zusun, out->Jikukaku = g.Jikukaku;
    for (int k = 0; k < kLayers; ++k) out->LGrpScale[k] = g.LGrpScale[k];
    out->ZumenXsize = g.ZumenXsize, out->ZumenYsize = g.ZumenYsize;
    // Runs up to and including kTextKinds, as the colours below do with kRgbEntries; the layer
    // groups above stop one short of their bound.
    for (int k = 0; k <= kTextKinds; ++k) {
        const TJwwMojisyu& m = g.Mojisyu[k];
        out->Mojisyu[k] = {m.mw, m.mh, m.md, m.mc};
    }
    for (int k = 0; k <= kRgbEntries; ++k) out->RGB[k] = g.RGB[k];
    out->AreaX1 = g.AreaX1, out->AreaY1 = g.AreaY1, out->AreaX2 = g.AreaX2, out->AreaY2 = g.AreaY2;
    out->IPointN = g.IPointN;
    out->CurLGrp = g.CurLGrp, out->CurLay = g.CurLay, out->CurCol = g.CurCol;
    out->CurLtp = g.CurLtp, out->CurWid = g.CurWid, out->CurMjs = g.CurMjs;
    out->CurMjsW = g.CurMjsW, out->CurMjsH = g.CurMjsH, out->CurMjsD = g.CurMjsD;
    out->CurMjsC = g.CurMjsC, out->WidF = g.WidF;
    return TARVIK_OK;
}

const char* tarvik_drawing_file(const tarvik_data* jw) {
    return jw ? Handed(jw, jw->jg().ZumenFile) : "";
}

const char* tarvik_current_font(const tarvik_data* jw) {
    return jw ? Handed(jw, jw->jg().CurFont) : "";
}

tarvik_status tarvik_picked(const tarvik_data* jw, int32_t k, tarvik_picked_point* out) {
    // The number is checked before the cast below, which would turn a negative one into a huge
    // index.
    if (!jw || !out || !IsPickedPointNumber(k)) return TARVIK_BAD_ARGUMENT;
    const TJwwIndPoint& p = jw->jg().IPoints[static_cast<size_t>(k)];
    *out = {p.flg, p.sta, p.x, p.y};
    return TARVIK_OK;
}

int32_t tarvik_layer_group_state(const tarvik_data* jw, int32_t g) {
    return jw && InLayerRange(g) ? jw->jg().LGrpStat[static_cast<size_t>(g)] : 0;
}

const char* tarvik_layer_group_name(const tarvik_data* jw, int32_t g) {
    return jw && InLayerRange(g) ? Handed(jw, jw->jg().LGrpName[static_cast<size_t>(g)]) : "";
}

int32_t tarvik_layer_state(const tarvik_data* jw, int32_t g, int32_t l) {
    // The two numbers become a single index, so each is checked by itself first.
    if (!jw || !InLayerRange(g) || !InLayerRange(l)) return 0;
    return jw->jg().LayStat[LayerSlot(g, l)];
}

const char* tarvik_layer_name(const tarvik_data* jw, int32_t g, int32_t l) {
    if (!jw || !InLayerRange(g) || !InLayerRange(l)) return "";
    return Handed(jw, jw->jg().LayName[LayerSlot(g, l)]);
}

const tarvik_entry* tarvik_index(const tarvik_data* jw, int32_t* count) {
    static_assert(SameLayout<tarvik_entry, TJwwEntNo>());
    if (count) *count = jw ? jw->jg().EntN : 0;
    if (!jw || jw->jg().EntN == 0) return nullptr;
    return reinterpret_cast<const tarvik_entry*>(jw->jg().EntNo.data());
}

int32_t tarvik_count(const tarvik_data* jw, tarvik_kind kind) {
    int32_t n = 0;
    // The count stays 0 if the visit does not run the lambda. It is read from the store itself, so
    // no copies are made for it.
    if (jw) VisitStore(kind, [&](auto store) { n = store.CountOf(jw->jg()); });
    return n;
}

const tarvik_line* tarvik_lines(const tarvik_data* jw, int32_t* count) {
    return Records<kEntLine, tarvik_line>(jw, count);
}
const tarvik_circle* tarvik_circles(const tarvik_data* jw, int32_t* count) {
    return Records<kEntCirc, tarvik_circle>(jw, count);
}
const tarvik_arc* tarvik_arcs(const tarvik_data* jw, int32_t* count) {
    return Records<kEntArc, tarvik_arc>(jw, count);
}
// Unlike the lists of numbers alone, this one needs a handle that is not const, since the first
// call after a change fills the copies.
const tarvik_text* tarvik_texts(tarvik_data* jw, int32_t* count) {
    return Copies(jw, &tarvik_data::textRecords, count);
}
const tarvik_point* tarvik_points(const tarvik_data* jw, int32_t* count) {
    return Records<kEntPnt, tarvik_point>(jw, count);
}
const tarvik_mark* tarvik_marks(const tarvik_data* jw, int32_t* count) {
    return Records<kEntMark, tarvik_mark>(jw, count);
}
const tarvik_dim* tarvik_dims(tarvik_data* jw, int32_t* count) {
    return Copies(jw, &tarvik_data::dimRecords, count);
}
const tarvik_block* tarvik_blocks(tarvik_data* jw, int32_t* count) {
    return Copies(jw, &tarvik_data::blockRecords, count);
}
const tarvik_solid2* tarvik_solids2(const tarvik_data* jw, int32_t* count) {
    return Records<kEntSld2, tarvik_solid2>(jw, count);
}
const tarvik_solid3* tarvik_solids3(const tarvik_data* jw, int32_t* count) {
    return Records<kEntSld3, tarvik_solid3>(jw, count);
}
const tarvik_solid4* tarvik_solids4(const tarvik_data* jw, int32_t* count) {
    return Records<kEntSld4, tarvik_solid4>(jw, count);
}
const tarvik_solid_c* tarvik_solids_c(const tarvik_data* jw, int32_t* count) {
    return Records<kEntSldC, tarvik_solid_c>(jw, count);
}
// These share the C struct of tarvik_solids_c, but come from a store of their own.
const tarvik_solid_c* tarvik_solids_e(const tarvik_data* jw, int32_t* count) {
    return Records<kEntSldE, tarvik_solid_c>(jw, count);
}
const tarvik_solid_d* tarvik_solids_o(const tarvik_data* jw, int32_t* count) {
    return Records<kEntSldO, tarvik_solid_d>(jw, count);
}
const tarvik_solid_d* tarvik_solids_g(const tarvik_data* jw, int32_t* count) {
    return Records<kEntSldG, tarvik_solid_d>(jw, count);
}

// The line is copied out, so the caller's struct stays good after the records change.
tarvik_status tarvik_sun_line(const tarvik_data* jw, tarvik_line* out) {
    if (!jw || !out) return TARVIK_BAD_ARGUMENT;
    *out = LineOf(jw->jg().EntSunLine);
    return TARVIK_OK;
}

}  // extern "C"
