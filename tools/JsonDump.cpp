#include "JsonDump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "EntityKinds.h"
#include "Unicode.h"

namespace tarvik {

namespace {

class JsonWriter {
public:
    std::string out;

    void Num(double v) {
        BeforeValue();
        if (!std::isfinite(v)) v = 0.0;
        char buf[32];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    }
    void Int(Integer v) {
        BeforeValue();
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
                ++i;  // a pair is one character
                continue;
            }
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            if (c != u'"' && c != u'\\' && c >= 0x20 && !surrogate) continue;
            out += Utf16ToUtf8(s.substr(plain, i - plain));
            if (c == u'"' || c == u'\\') {
                out.push_back('\\');
                out.push_back(static_cast<char>(c));
            } else {
                Escape(c);
            }
            plain = i + 1;
        }
        out += Utf16ToUtf8(s.substr(plain));
        out.push_back('"');
    }

    void Key(std::string_view name) {
        Comma();
        out.push_back('"');
        out += name;
        out += "\":";
        afterKey_ = true;
    }
    void Open(char c) {
        BeforeValue();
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
        for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
    }
};

// One field of a record: `w.Key(name)` then the value.
void Field(JsonWriter& w, const char* name, double v) { w.Key(name), w.Num(v); }
void Field(JsonWriter& w, const char* name, Integer v) { w.Key(name), w.Int(v); }
void Field(JsonWriter& w, const char* name, bool v) { w.Key(name), w.Bool(v); }
void Field(JsonWriter& w, const char* name, const std::u16string& v) { w.Key(name), w.Str(v); }

void Value(JsonWriter& w, const TJwwEntAttr& a) {
    w.Open('{');
    Field(w, "IPNo", a.IPNo), Field(w, "LGrp", a.LGrp), Field(w, "Lay", a.Lay);
    Field(w, "Col", a.Col), Field(w, "Ltp", a.Ltp), Field(w, "Wid", a.Wid);
    Field(w, "Attr", a.Attr);
    w.Close('}');
}

void Att(JsonWriter& w, const TJwwEntAttr& a) {
    w.Key("att");
    Value(w, a);
}

void Value(JsonWriter& w, const TJwwEntLine& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "CrvNo", r.CrvNo), Field(w, "x1", r.x1), Field(w, "y1", r.y1);
    Field(w, "x2", r.x2), Field(w, "y2", r.y2);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntCircle& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "cx", r.cx), Field(w, "cy", r.cy), Field(w, "cr", r.cr);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntArc& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "cx", r.cx), Field(w, "cy", r.cy), Field(w, "cr", r.cr), Field(w, "sa", r.sa);
    Field(w, "ea", r.ea), Field(w, "he", r.he), Field(w, "ka", r.ka);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntText& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "no", r.no), Field(w, "cc", r.cc), Field(w, "cn", r.cn);
    Field(w, "mw", r.mw), Field(w, "mh", r.mh), Field(w, "md", r.md);
    Field(w, "x1", r.x1), Field(w, "y1", r.y1), Field(w, "x2", r.x2), Field(w, "y2", r.y2);
    Field(w, "fo", r.fo), Field(w, "st", r.st);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntPnt& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "px", r.px), Field(w, "py", r.py);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntMark& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "px", r.px), Field(w, "py", r.py), Field(w, "bai", r.bai), Field(w, "ang", r.ang);
    Field(w, "cod", r.cod);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntDim& r) {
    w.Open('{');
    Att(w, r.att);
    w.Key("lin");
    Value(w, r.lin);
    w.Key("txt");
    Value(w, r.txt);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntBlk& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "px", r.px), Field(w, "py", r.py), Field(w, "nam", r.nam);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntSld2& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "Color", r.Color), Field(w, "x1", r.x1), Field(w, "y1", r.y1);
    Field(w, "x2", r.x2), Field(w, "y2", r.y2);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntSld3& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "Color", r.Color), Field(w, "x1", r.x1), Field(w, "y1", r.y1);
    Field(w, "x2", r.x2), Field(w, "y2", r.y2), Field(w, "x3", r.x3), Field(w, "y3", r.y3);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntSld4& r) {
    w.Open('{');
    Att(w, r.att);
    Field(w, "Color", r.Color), Field(w, "x1", r.x1), Field(w, "y1", r.y1);
    Field(w, "x2", r.x2), Field(w, "y2", r.y2), Field(w, "x3", r.x3), Field(w, "y3", r.y3);
    Field(w, "x4", r.x4), Field(w, "y4", r.y4);
    w.Close('}');
}

void CircularSolidFields(JsonWriter& w, const auto& r) {
    Att(w, r.att);
    Field(w, "Color", r.Color), Field(w, "cx", r.cx), Field(w, "cy", r.cy), Field(w, "cr", r.cr);
    Field(w, "he", r.he), Field(w, "ka", r.ka), Field(w, "sa", r.sa), Field(w, "da", r.da);
}

void Value(JsonWriter& w, const TJwwEntSldC& r) {
    w.Open('{');
    CircularSolidFields(w, r);
    Field(w, "fl", r.fl);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntSldD& r) {
    w.Open('{');
    CircularSolidFields(w, r);
    Field(w, "ri", r.ri);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwIndPoint& p) {
    w.Open('{');
    Field(w, "flg", p.flg), Field(w, "x", p.x), Field(w, "y", p.y), Field(w, "sta", p.sta);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwMojisyu& m) {
    w.Open('{');
    Field(w, "mw", m.mw), Field(w, "mh", m.mh), Field(w, "md", m.md), Field(w, "mc", m.mc);
    w.Close('}');
}

void Value(JsonWriter& w, const TJwwEntNo& e) {
    w.Open('{');
    Field(w, "yn", e.yn), Field(w, "no", e.no);
    w.Close('}');
}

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
    ForEachStore([&](auto store) { Counted(w, store.kName, store.ArrayOf(g), store.CountOf(g)); });
    w.Key("EntSunLine");
    Value(w, g.EntSunLine);
    w.Close('}');
    w.out.push_back('\n');
    return std::move(w.out);
}

}  // namespace tarvik
