/*
 * Builds the host file as one UTF-16 text, then encodes and writes it whole. The drawing state and
 * current attributes come first, then the selection's lines, and the picked points last. Only the
 * scale, the selection and the points vary between calls; the other lines are fixed.
 */
#include "HostFile.h"

#include "Platform.h"
#include "Unicode.h"
#include "Unit1.h"

namespace tarvik {

std::u16string HostFileText(const HostPicks& p, std::u16string_view selection) {
    std::u16string t;
    auto line = [&t](std::u16string_view s) {
        t += s;
        t += u"\r\n";
    };
    // Layer group 0 is current; the other groups keep full size.
    std::u16string scales = u"hs " + FloatToText(p.scale);
    for (int g = 1; g < kLayers; ++g) scales += u" 1";
    line(u"hk 0");
    line(scales);
    line(u"hzs 841 594");
    // Ten text kinds; kind 1 is the current one.
    line(u"hcw 3 2 2.5 3.5 4 5 6 7 8 10");
    line(u"hch 3 2 2.5 3.5 4 5 6 7 8 10");
    line(u"hcd 0 0 0 0 0 0.5 0.5 0.5 0.5 1");
    line(u"hcc 2 1 2 3 4 5 6 7 8 9");
    line(u"lg0");
    line(u"ly0");
    line(u"lc2");
    line(u"lt1");
    line(u"lw1");
    line(u"cn1");
    // The default font, as the host names it: without the angle brackets.
    line(u"cn\"$" + std::u16string(kDefaultFont.substr(1, kDefaultFont.size() - 2)));
    // Added as it stands, not through line(): its last line must already end in CR LF, or the hp1
    // line would run on from it.
    t += selection;
    const Point* points[] = {&p.p1, &p.p2, &p.p3};
    for (int k = 0; k < 3; ++k) {
        line(u"hp" + IntToText(k + 1) + u" " + FloatToText(points[k]->x) + u" " +
             FloatToText(points[k]->y));
    }
    return t;
}

std::u16string JoinPath(std::u16string_view dir, std::u16string_view name) {
    std::u16string path(dir);
    // A slash counts as a separator whatever the platform's own is. An empty dir gives the bare
    // name, relative to the current folder.
    if (!path.empty() && path.back() != u'/' && path.back() != PathSeparator()) {
        path.push_back(PathSeparator());
    }
    return path + std::u16string(name);
}

bool WriteHostFile(std::u16string_view dir, const HostPicks& picks, std::u16string_view selection) {
    const std::u16string text = HostFileText(picks, selection);
    const std::string bytes =
        picks.utf8 ? std::string(kUtf8Bom) + Utf16ToUtf8(text) : EncodeLegacy(text);
    return WriteWholeFile(JoinPath(dir, kTempFileName), bytes);
}

}  // namespace tarvik
