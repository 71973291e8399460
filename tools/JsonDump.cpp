/*
 * Turns the exchange object into one line of JSON text, ended by a newline. DumpJson walks the
 * fields in a fixed order and hands them to a small writer, which appends to a single string and
 * decides from two flags where a comma belongs. Overloads of Field and Value choose the JSON form
 * from the C++ type, so records, arrays and plain values go through the same calls. The nesting is
 * not checked: the caller has to pair each Open with its Close and put a Key before each value in
 * an object.
 */
#include "JsonDump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "EntityKinds.h"
#include "RecordFields.h"
#include "Unicode.h"

namespace tarvik {

namespace {

// Two flags are enough without a stack of open brackets, because a closed container is itself a
// value of its parent, so whatever follows it there needs a comma. For {"a":[1,2]} the comma
// before 2 comes from Comma(), while the [ after the key gets none.
class JsonWriter {
public:
    std::string out;

    void Num(double v) {
        BeforeValue();
        // JSON has no notation for infinity or NaN, so both go out as 0 to keep the text
        // parseable; a reader cannot tell them from a real zero.
        if (!std::isfinite(v)) v = 0.0;
        // The shortest form that reads back to the same double takes at most 24 characters, as in
        // -1.7976931348623157e+308. to_chars also ignores the locale, so the decimal mark stays a
        // point.
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void Int(Integer v) {
        BeforeValue();
        // A 32-bit value needs at most 11 characters, as -2147483648 does.
        char buf[16];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void Bool(bool v) {
        BeforeValue();
        out += v ? "true" : "false";
    }
    // UTF-8; quotes, backslashes, control characters and lone surrogates as
    // escapes.
    void Str(std::u16string_view s) {
        BeforeValue();
        out.push_back('"');
        size_t plain = 0;  // start of the run that goes out as it stands
        for (size_t i = 0; i < s.size(); ++i) {
            const char16_t c = s[i];
            const bool high = c >= 0xD800 && c <= 0xDBFF;
            if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                // plain stays where it is, so both halves reach Utf16ToUtf8 in the same run; cut
                // apart, they would be two lone surrogates.
                ++i;  // a pair is one character
                continue;
            }
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            if (c != u'"' && c != u'\\' && c >= 0x20 && !surrogate) continue;
            // The pending run has to go out before the escape. For a"b the quote at i = 1 flushes
            // a, then writes the escaped quote and sets plain to 2, which leaves b for the tail.
            out += Utf16ToUtf8(s.substr(plain, i - plain));
            if (c == u'"' || c == u'\\') {
                out.push_back('\\');
                out.push_back(static_cast<char>(c));
            } else {
                Escape(c);
            }
            plain = i + 1;
        }
        // plain is at most s.size(), where substr gives an empty tail and does not throw.
        out += Utf16ToUtf8(s.substr(plain));
        out.push_back('"');
    }

    // The name is written without escaping, so it must hold no quote, backslash or control
    // character.
    void Key(std::string_view name) {
        Comma();
        out.push_back('"');
        out += name;
        out += "\":";
        afterKey_ = true;
    }
    void Open(char c) {
        BeforeValue();
        // BeforeValue clears first_, so the flag for the new container can be set only after it.
        out.push_back(c);
        first_ = true;
    }
    void Close(char c) {
        out.push_back(c);
        first_ = false;
    }

private:
    bool first_ = true;
    bool afterKey_ = false;

    void Comma() {
        if (!first_) out.push_back(',');
        first_ = false;
    }
    void BeforeValue() {
        if (afterKey_) {
            afterKey_ = false;
        } else {
            Comma();
        }
        first_ = false;
    }
    void Escape(char32_t c) {
        static const char* kHex = "0123456789abcdef";
        out += "\\u";
        // Shifts of 12, 8, 4 and 0 give the four digits: a line feed, 0x0A, becomes 000a. A value
        // above 0xFFFF would lose its upper bits.
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
    }
};

// One field of a record: `w.Key(name)` then the value.
void Field(JsonWriter& w, const char* name, double v) { w.Key(name), w.Num(v); }
// The overload is picked by the field's type. An unsigned int would convert equally well to
// double, Integer and bool, and so would not compile.
void Field(JsonWriter& w, const char* name, Integer v) { w.Key(name), w.Int(v); }
void Field(JsonWriter& w, const char* name, bool v) { w.Key(name), w.Bool(v); }
void Field(JsonWriter& w, const char* name, const std::u16string& v) { w.Key(name), w.Str(v); }

// A record as an object of its fields, in the order and with the names of the
// C interface's header (RecordFields.h, made from it; the C interface checks
// that its records are these).
#define TARVIK_JSON_FIELD(kind, f) Field(w, #f, r.f);
#define TARVIK_JSON_RECORD(CType, CppType)        \
    void Value(JsonWriter& w, const CppType& r) { \
        w.Open('{');                              \
        TARVIK_FIELDS_##CType(TARVIK_JSON_FIELD); \
        w.Close('}');                             \
    }
// A record within a record.
#define TARVIK_JSON_EMBEDDED(CppType)                               \
    void Field(JsonWriter& w, const char* name, const CppType& r) { \
        w.Key(name);                                                \
        Value(w, r);                                                \
    }

// These are ordinary functions, so an overload must be declared before a record that embeds its
// type is expanded; keep the embedded types ahead of their users.
TARVIK_JSON_RECORD(tarvik_attr, TJwwEntAttr)
TARVIK_JSON_EMBEDDED(TJwwEntAttr)
TARVIK_JSON_RECORD(tarvik_line, TJwwEntLine)
TARVIK_JSON_EMBEDDED(TJwwEntLine)
TARVIK_JSON_RECORD(tarvik_text, TJwwEntText)
TARVIK_JSON_EMBEDDED(TJwwEntText)
TARVIK_JSON_RECORD(tarvik_circle, TJwwEntCircle)
TARVIK_JSON_RECORD(tarvik_arc, TJwwEntArc)
TARVIK_JSON_RECORD(tarvik_point, TJwwEntPnt)
TARVIK_JSON_RECORD(tarvik_mark, TJwwEntMark)
TARVIK_JSON_RECORD(tarvik_dim, TJwwEntDim)
TARVIK_JSON_RECORD(tarvik_block, TJwwEntBlk)
TARVIK_JSON_RECORD(tarvik_solid2, TJwwEntSld2)
TARVIK_JSON_RECORD(tarvik_solid3, TJwwEntSld3)
TARVIK_JSON_RECORD(tarvik_solid4, TJwwEntSld4)
TARVIK_JSON_RECORD(tarvik_solid_c, TJwwEntSldC)
TARVIK_JSON_RECORD(tarvik_solid_d, TJwwEntSldD)
TARVIK_JSON_RECORD(tarvik_text_kind, TJwwMojisyu)
TARVIK_JSON_RECORD(tarvik_entry, TJwwEntNo)

#undef TARVIK_JSON_EMBEDDED
#undef TARVIK_JSON_RECORD
#undef TARVIK_JSON_FIELD

void Value(JsonWriter& w, const TJwwIndPoint& p) {
    w.Open('{');
    Field(w, "flg", p.flg), Field(w, "x", p.x), Field(w, "y", p.y), Field(w, "sta", p.sta);
    w.Close('}');
}

// Plain values share the name Value with the records, which lets Array treat both alike.
void Value(JsonWriter& w, double v) { w.Num(v); }
void Value(JsonWriter& w, Integer v) { w.Int(v); }
void Value(JsonWriter& w, const std::u16string& v) { w.Str(v); }

// Entries [from, to) of an array, to clamped to its length.
template <typename C>
void Array(JsonWriter& w, std::string_view name, const C& items, size_t from, size_t to) {
    w.Key(name);
    w.Open('[');
    to = std::min(to, static_cast<size_t>(std::size(items)));
    for (size_t i = from; i < to; ++i) {
        Value(w, items[i]);
    }
    w.Close(']');
}

template <typename C>
void Counted(JsonWriter& w, std::string_view name, const C& items, Integer count) {
    // A negative count gives an empty array. Cast directly, it would become a huge size and be
    // clamped to the whole array, unused entries included.
    Array(w, name, items, 0, count < 0 ? 0 : static_cast<size_t>(count));
}

}  // namespace

std::string DumpJson(const TJGdata& g) {
    JsonWriter w;
    w.Open('{');
    Field(w, "MojiCode", g.MojiCode);
    Field(w, "Jikukaku", g.Jikukaku);
    Field(w, "ZumenFile", g.ZumenFile);
    Array(w, "LGrpScale", g.LGrpScale, 0, kLayers);
    Field(w, "ZumenXsize", g.ZumenXsize);
    Field(w, "ZumenYsize", g.ZumenYsize);
    // Slot 0 is left out here and for RGB; the end is exclusive, hence the + 1.
    Array(w, "Mojisyu", g.Mojisyu, 1, kTextKinds + 1);
    Array(w, "RGB", g.RGB, 1, kRgbEntries + 1);
    Field(w, "Zusun", g.Zusun);
    Field(w, "AreaX1", g.AreaX1), Field(w, "AreaY1", g.AreaY1);
    Field(w, "AreaX2", g.AreaX2), Field(w, "AreaY2", g.AreaY2);
    Field(w, "CurLGrp", g.CurLGrp), Field(w, "CurLay", g.CurLay), Field(w, "CurCol", g.CurCol);
    Field(w, "CurLtp", g.CurLtp), Field(w, "CurWid", g.CurWid), Field(w, "CurMjs", g.CurMjs);
    Field(w, "CurMjsW", g.CurMjsW), Field(w, "CurMjsH", g.CurMjsH);
    Field(w, "CurMjsD", g.CurMjsD), Field(w, "CurMjsC", g.CurMjsC);
    Field(w, "CurFont", g.CurFont);
    Array(w, "IPoints", g.IPoints, 0, kPickedPointSlots);
    Field(w, "IPointN", g.IPointN);
    Field(w, "WidF", g.WidF);
    Array(w, "LGrpStat", g.LGrpStat, 0, kLayers);
    Array(w, "LGrpName", g.LGrpName, 0, kLayers);
    Array(w, "LayStat", g.LayStat, 0, kLayersInAll);
    Array(w, "LayName", g.LayName, 0, kLayersInAll);
    Counted(w, "EntNo", g.EntNo, g.EntN);
    // The lambda is generic because it is called with store objects that may differ in type.
    ForEachStore([&](auto store) { Counted(w, store.kName, store.ArrayOf(g), store.CountOf(g)); });
    w.Key("EntSunLine");
    Value(w, g.EntSunLine);
    w.Close('}');
    w.out.push_back('\n');
    // out is a member, not a local variable, so without std::move the whole text would be copied.
    return std::move(w.out);
}

}  // namespace tarvik
