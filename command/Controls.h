// Plain control objects: what a real widget holds (text and its limit, list
// items and the selected entry, checked state). The dialog logic works on
// these; a GUI backend mirrors them to real widgets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

struct TEdit {
    const char* Name = "";
    std::u16string Text;
    int MaxLength = 0;  // restricts typing only; a stored text is taken whole
};

struct TComboBox {
    const char* Name = "";
    std::vector<std::u16string> Items;
    int ItemIndex = -1;  // -1: no entry selected

    void Clear() {
        Items.clear();
        ItemIndex = -1;
    }
    void Add(std::u16string item) { Items.push_back(std::move(item)); }
    // An index outside the list leaves no entry selected, as a real list does.
    void Select(int index) {
        ItemIndex = index >= 0 && index < static_cast<int>(Items.size()) ? index : -1;
    }
};

struct TCheckBox {
    const char* Name = "";
    bool Checked = false;
};

using TRadioButton = TCheckBox;

struct TLabel {
    std::u16string Caption;
};

}  // namespace tarvik
