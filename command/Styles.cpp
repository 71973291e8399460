/*
 * Turns the bytes of a styles file into a list of named styles and back, and finds, replaces and
 * removes styles by name. StyleBook::Read checks the header itself and hands each later line to a
 * StyleReader, which collects styles until a line does not fit. The book takes over the collected
 * styles only once the whole text has passed, so a damaged file never leaves it half filled. Bytes
 * writes the same layout in the order of the list.
 */
#include "Styles.h"

#include <algorithm>

#include "TextCells.h"
#include "TextLines.h"
#include "Unicode.h"
#include "Unit1.h"

namespace tarvik {

namespace {

// A style's first line: its name in brackets.
constexpr char16_t kNameOpen = u'[';
constexpr char16_t kNameClose = u']';

// Reads the lines after the header into styles; false at the first line that
// does not belong there.
class StyleReader {
public:
    explicit StyleReader(const TForm1& form) : form_(form) {}

    bool Line(std::u16string_view line) {
        if (IsBlankText(line)) return true;
        if (line.front() == kNameOpen && line.back() == kNameClose && line.size() > 2) {
            return Finish() && Start(line.substr(1, line.size() - 2));
        }
        if (!open_) return false;
        // Only the first equals sign splits the line, so Edit2=a=b gives the name Edit2 and the
        // text a=b.
        const size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos) return false;
        const std::string name = Utf16ToUtf8(line.substr(0, eq));
        const std::u16string_view text = line.substr(eq + 1);
        NamedStyle& style = styles_.back();
        const auto value = std::find_if(style.values.begin(), style.values.end(),
                                        [&](const DialogValue& v) { return v.name == name; });
        const size_t k = static_cast<size_t>(value - style.values.begin());
        // For an unknown name k equals the size, so the end test must stay ahead of seen_[k]. A
        // second line for the same value is refused too.
        if (value == style.values.end() || seen_[k] || !TakesDialogValue(form_, name, text)) {
            return false;
        }
        value->text = text;
        seen_[k] = true;
        return true;
    }

    // Whether the last style has all its values.
    bool Finish() const {
        // Asked at each new name line and once more after the last line. Before any style is open
        // it holds, so a file with the header alone is an empty book.
        return !open_ || std::all_of(seen_.begin(), seen_.end(), [](bool b) { return b; });
    }

    std::vector<NamedStyle> styles_;

private:
    bool Start(std::u16string_view name) {
        const bool twice = std::any_of(styles_.begin(), styles_.end(),
                                       [&](const NamedStyle& s) { return s.name == name; });
        if (twice || name != StyleNameOf(name)) return false;
        // The form's present values only supply the names to expect; Finish demands that each one
        // is overwritten from the file.
        styles_.push_back({std::u16string(name), DialogValues(form_)});
        seen_.assign(styles_.back().values.size(), false);
        open_ = true;
        return true;
    }

    const TForm1& form_;
    std::vector<bool> seen_;
    bool open_ = false;
};

// The file is UTF-8 whether it has its byte-order mark or not.
std::u16string AsUtf8(std::string_view bytes) { return Utf8ToUtf16(bytes); }

}  // namespace

std::u16string StyleNameOf(std::u16string_view typed) {
    const std::u16string line = OnOneLine(typed);
    const auto first = std::find_if_not(line.begin(), line.end(), IsStrippedSpace);
    const auto last = std::find_if_not(line.rbegin(), line.rend(), IsStrippedSpace).base();
    // In a text of blanks alone, first is the end and last the beginning, so the comparison gives
    // an empty name instead of a reversed range.
    return first < last ? std::u16string(first, last) : std::u16string();
}

bool StyleBook::Read(const TForm1& form, std::string_view bytes) {
    styles_.clear();
    StyleReader reader(form);
    bool header = false, fine = true;
    ForEachDecodedLine(bytes, &AsUtf8, [&](std::u16string_view line) {
        if (!fine) return;
        if (!header) {
            fine = header = line == kStylesHeader;
        } else {
            fine = reader.Line(line);
        }
    });
    if (!fine || !header || !reader.Finish()) return false;
    styles_ = std::move(reader.styles_);
    return true;
}

std::string StyleBook::Bytes() const {
    std::u16string text(kStylesHeader);
    text += u"\r\n";
    for (const NamedStyle& style : styles_) {
        text += kNameOpen + style.name + kNameClose + u"\r\n";
        for (const DialogValue& v : style.values) {
            text += Utf8ToUtf16(v.name) + u"=" + OnOneLine<char16_t>(v.text) + u"\r\n";
        }
    }
    return std::string(kUtf8Bom) + Utf16ToUtf8(text);
}

const NamedStyle* StyleBook::Find(std::u16string_view name) const {
    const auto s = std::find_if(styles_.begin(), styles_.end(),
                                [&](const NamedStyle& style) { return style.name == name; });
    return s == styles_.end() ? nullptr : &*s;
}

bool StyleBook::Put(NamedStyle style) {
    for (NamedStyle& s : styles_) {
        // Replacing in place keeps the style's position in the list and in the file.
        if (s.name == style.name) {
            s = std::move(style);
            return true;
        }
    }
    styles_.push_back(std::move(style));
    return false;
}

bool StyleBook::Remove(std::u16string_view name) {
    return std::erase_if(styles_, [&](const NamedStyle& s) { return s.name == name; }) > 0;
}

}  // namespace tarvik
