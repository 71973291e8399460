// Named styles: the dialog's values kept under a name, in a file of their own
// beside the program. The file is UTF-8 with the byte-order mark and CR LF,
// as the settings file is:
//   tarvik-styles 1
//   [NAME]
//   ComboBox1=ENTRY ... one NAME=VALUE line for every value a style keeps
// A file that is not of this form counts as damaged as a whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DialogValues.h"

namespace tarvik {

class TForm1;

inline constexpr std::u16string_view kStylesHeader = u"tarvik-styles 1";
// A name as the user types it: at most this many characters.
inline constexpr int kMaxStyleName = 32;

struct NamedStyle {
    std::u16string name;
    std::vector<DialogValue> values;  // as DialogValues gives them
};

class StyleBook {
public:
    // The book from a file's bytes; false, leaving the book empty, when they
    // are no styles file (a wrong header, a line that is no value of a
    // style, a style without all its values, a name twice).
    bool Read(const TForm1& form, std::string_view bytes);
    std::string Bytes() const;

    const std::vector<NamedStyle>& Styles() const { return styles_; }
    const NamedStyle* Find(std::u16string_view name) const;
    // In place of the style of the same name, else after the others; true
    // when it replaced one.
    bool Put(NamedStyle style);
    bool Remove(std::u16string_view name);

private:
    std::vector<NamedStyle> styles_;
};

// A typed name as it is kept: without blanks at either end, on one line.
std::u16string StyleNameOf(std::u16string_view typed);

}  // namespace tarvik
