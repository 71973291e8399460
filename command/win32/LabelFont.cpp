#include "LabelFont.h"

#include <algorithm>
#include <cwctype>

namespace tarvik {

namespace {

// Faces with Japanese characters that Windows (and Wine set-ups) commonly
// have, the UI faces first.
constexpr const wchar_t* kJapaneseFaces[] = {
    L"Yu Gothic UI",     L"Meiryo UI",  L"MS UI Gothic", L"Meiryo",
    L"Yu Gothic",        L"MS Gothic",  L"IPAPGothic",   L"IPAGothic",
    L"Noto Sans CJK JP", L"VL PGothic", L"TakaoPGothic",
};

bool SameFace(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// A memory DC with one face selected, for asking GDI about its glyphs.
class FaceProbe {
public:
    FaceProbe(HDC dc, std::wstring_view face, BYTE charset) : dc_(dc) {
        LOGFONTW lf{};
        lf.lfHeight = -13;
        lf.lfCharSet = charset;
        face.copy(lf.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
        font_ = CreateFontIndirectW(&lf);
        old_ = SelectObject(dc_, font_);
        wchar_t chosen[LF_FACESIZE] = {};
        GetTextFaceW(dc_, LF_FACESIZE, chosen);
        chosen_ = chosen;
    }
    ~FaceProbe() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    FaceProbe(const FaceProbe&) = delete;
    FaceProbe& operator=(const FaceProbe&) = delete;

    const std::wstring& Chosen() const { return chosen_; }
    // Whether the selected font has a glyph for the character.
    bool Has(wchar_t c) const {
        WORD index = 0;
        return GetGlyphIndicesW(dc_, &c, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
               index != 0xFFFF;
    }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::wstring chosen_;
};

// The faces Windows links to `face` ("FILE.TTC,Face Name[,...]" entries).
std::vector<std::wstring> LinkedFaces(std::wstring_view face) {
    std::vector<std::wstring> faces;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                      L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink", 0,
                      KEY_READ, &key) != ERROR_SUCCESS) {
        return faces;
    }
    const std::wstring name(face);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_MULTI_SZ && size > 0) {
        std::wstring list(size / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(list.data()), &size) == ERROR_SUCCESS) {
            for (const wchar_t* p = list.c_str(); *p; p += wcslen(p) + 1) {
                const std::wstring_view entry(p);
                const size_t comma = entry.find(L',');
                if (comma == std::wstring_view::npos) continue;
                const std::wstring_view rest = entry.substr(comma + 1);
                faces.emplace_back(rest.substr(0, rest.find(L',')));
            }
        }
    }
    RegCloseKey(key);
    return faces;
}

// Whether text in `face` shows every character: from the font GDI selects
// for the face, or from a face linked to it that is installed as itself.
bool Draws(HDC dc, std::wstring_view face, BYTE charset,
           const std::vector<std::wstring_view>& texts) {
    const FaceProbe own(dc, face, charset);
    std::vector<wchar_t> missing;
    for (const auto text : texts) {
        for (const wchar_t c : text) {
            if (c > 0x7F && !own.Has(c)) missing.push_back(c);
        }
    }
    if (missing.empty()) return true;
    for (const std::wstring& linked : LinkedFaces(face)) {
        const FaceProbe probe(dc, linked, DEFAULT_CHARSET);
        if (!SameFace(probe.Chosen(), linked)) continue;  // not installed: a stand-in
        std::erase_if(missing, [&probe](wchar_t c) { return probe.Has(c); });
        if (missing.empty()) return true;
    }
    return false;
}

std::wstring MessageFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return {};
    return metrics.lfMessageFont.lfFaceName;
}

// Glyphs that reach the bottom of a cell, and the top.
constexpr std::wstring_view kCellGlyphs = L"_gjy\uFF08\uFF09";
// How much smaller (first) or larger a text may be to draw them whole.
constexpr int kHeightsTried[] = {0, -1, -2, 1, 2};

// How far below the cell the ink of kCellGlyphs reaches, in pixel rows: 0
// within it; kNotWhole where a glyph draws nothing or ink stands above it.
// Drawn as on the screen: a face may have bitmaps for the screen's sizes.
int InkBelowCell(HDC dc, HFONT font) {
    const HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // Room beyond the cell on every side, to see ink that leaves it.
    const int margin = static_cast<int>(tm.tmHeight), side = 3 * margin;
    const HDC screen = GetDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    ReleaseDC(nullptr, screen);
    int below = bitmap ? 0 : kNotWhole;
    if (bitmap) {
        const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), side, -side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<DWORD> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
        for (const wchar_t c : kCellGlyphs) {
            const RECT all{0, 0, side, side};
            ExtTextOutW(dc, margin, margin, ETO_OPAQUE, &all, &c, 1, nullptr);
            SelectObject(dc, oldBitmap);  // GetDIBits wants it selected nowhere
            GetDIBits(dc, bitmap, 0, static_cast<UINT>(side), pixels.data(), &info, DIB_RGB_COLORS);
            SelectObject(dc, bitmap);
            bool ink = false;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    if ((pixels[static_cast<size_t>(y * side + x)] & 0xFFFFFF) == 0xFFFFFF)
                        continue;
                    ink = true;
                    if (y < margin) below = kNotWhole;
                    if (below != kNotWhole) below = std::max(below, y + 1 - margin - margin);
                }
            }
            if (!ink) below = kNotWhole;
        }
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
    }
    SelectObject(dc, oldFont);
    return below;
}

}  // namespace

int InkBelowCell(HFONT font) {
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 0;
    const int below = InkBelowCell(dc, font);
    DeleteDC(dc);
    return std::max(0, below);
}

int WholeGlyphsHeight(int height, const std::function<HFONT(int)>& make) {
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return height;
    int found = height;
    for (const int change : kHeightsTried) {
        const HFONT font = make(height + change);
        const bool whole = font && InkBelowCell(dc, font) == 0;
        if (font) DeleteObject(font);
        if (whole) {
            found = height + change;
            break;
        }
    }
    DeleteDC(dc);
    return found;
}

std::wstring FaceThatDraws(std::wstring_view designed, BYTE charset,
                           const std::vector<std::wstring_view>& texts) {
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return std::wstring(designed);
    std::vector<std::wstring> candidates{std::wstring(designed), MessageFace()};
    candidates.insert(candidates.end(), std::begin(kJapaneseFaces), std::end(kJapaneseFaces));
    std::wstring face(designed);
    for (const std::wstring& candidate : candidates) {
        if (candidate.empty()) continue;
        if (candidate != designed) {
            // A stand-in for a face that is not installed proves nothing.
            const FaceProbe probe(dc, candidate, charset);
            if (!SameFace(probe.Chosen(), candidate)) continue;
        }
        if (Draws(dc, candidate, charset, texts)) {
            face = candidate;
            break;
        }
    }
    DeleteDC(dc);
    return face;
}

}  // namespace tarvik
