// The caption under the pane's figure laid out in the pane's width. The
// value text stands whole beside its text kind; where that is too wide, the
// kind moves above it, or the text takes two rows with the kind beside the
// second; where even that cannot hold it, its prefix and suffix are
// shortened with an ellipsis. The number is never cut nor broken.
#pragma once

#include <string>
#include <vector>

#include "Preview.h"
#include "TextWrap.h"

namespace tarvik {

struct CaptionRow {
    std::u16string text;  // this row's part of the value text
    bool kind = false;    // the text kind stands at the row's right end
    bool operator==(const CaptionRow&) const = default;
};

struct CaptionLayout {
    std::vector<CaptionRow> rows;  // one or two
    std::u16string shown;          // the value text as shown, its rows joined
};

// `gap` is the room kept between the text and the kind on one row.
CaptionLayout LayCaption(const PreviewCaption& caption, double width, double gap,
                         const MeasureText& measure);

}  // namespace tarvik
