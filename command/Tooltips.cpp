// The tooltips of the dialog's fields and lists: what each sets, its unit,
// and for a field OK checks the range it accepts, told from that check.
#include <algorithm>
#include <iterator>

#include "Unit1.h"

namespace tarvik {

namespace {

// What a field sets, its unit (empty for none), and whether it takes a number.
struct FieldTip {
    TEdit TForm1::*control;
    std::u16string_view what;
    std::u16string_view unit;
    bool numeric;
};
constexpr FieldTip kFieldTips[] = {
    {&TForm1::Edit7, u"線矢印の 2 本の線の長さ", kUnitPaperMillimetres, true},
    {&TForm1::Edit8, u"線矢印の線と寸法線との角度", kUnitDegrees, true},
    {&TForm1::Edit1, u"点マーカの大きさの倍率（線矢印には効きません）", {}, true},
    {&TForm1::Edit2, u"寸法値の前に付ける文字", {}, false},
    {&TForm1::Edit3, u"寸法値の後ろに付ける文字", {}, false},
    {&TForm1::Edit4, u"寸法値の文字と寸法線との距離", kUnitPaperMillimetres, true},
    {&TForm1::Edit5, u"計測点から寸法補助線の始まりまでの距離", kUnitPaperMillimetres, true},
    {&TForm1::Edit6, u"寸法補助線が寸法線の先へはみ出す長さ", kUnitPaperMillimetres, true},
};

template <typename Control>
struct ChoiceTip {
    Control TForm1::*control;
    std::u16string_view what;
};

// The two △ are distinct host markers that the host draws alike.
constexpr std::u16string_view kMarkerChoices =
    u"線矢印か、作図先の点マーカ（△ は 1 番と 11 番の 2 つ）";
constexpr ChoiceTip<TComboBox> kListTips[] = {
    {&TForm1::ComboBox1, u"1 点目（始点）の端に付ける印"},
    {&TForm1::ComboBox2, u"2 点目（終点）の端に付ける印"},
    {&TForm1::ComboBox3, u"寸法値の文字種：作図先の今の文字種か、文字種 1〜10"},
    {&TForm1::ComboBox4, u"寸法値の小数点以下の桁数（その下の桁で四捨五入）"},
    {&TForm1::StyleBox,
     u"名前を付けて保存したダイアログの値：選ぶと全ての欄がその値になります。\n"
     u"名前を入力して「保存」で今の値を保存（同じ名前なら上書き）、「削除」で削除"},
};
constexpr ChoiceTip<TCheckBox> kBoxTips[] = {
    {&TForm1::RadioButton1, u"寸法値を mm で書きます"},
    {&TForm1::RadioButton2, u"寸法値を ｍ で書きます"},
    {&TForm1::CheckBox1, u"寸法値の整数部に 3 桁ごとのカンマを付けます"},
    {&TForm1::CheckBox2, u"寸法値の後ろに単位（mm か ｍ）を付けます"},
};

// 「0 より大きく 1000 以下の数」, as the range reads.
std::u16string RangeText(const AcceptedRange& r) {
    std::u16string text = FloatToText(r.low);
    if (r.high == AcceptedRange::kNoUpperBound) {
        return text + (r.lowIncluded ? u" 以上の数" : u" より大きい数");
    }
    text += r.lowIncluded ? u" 以上 " : u" より大きく ";
    return text + FloatToText(r.high) + (r.highIncluded ? u" 以下の数" : u" 未満の数");
}

// The tip of the control in a table of tips, or nullptr.
template <typename Tip, size_t N, typename Control>
const Tip* TipOf(const TForm1& form, const Tip (&tips)[N], const Control& c) {
    const auto t = std::find_if(std::begin(tips), std::end(tips),
                                [&](const Tip& tip) { return &(form.*tip.control) == &c; });
    return t == std::end(tips) ? nullptr : t;
}

}  // namespace

std::u16string TForm1::Tooltip(const TEdit& field) const {
    const FieldTip* tip = TipOf(*this, kFieldTips, field);
    if (!tip) return {};
    std::u16string text(tip->what);
    if (!tip->unit.empty()) text += u"（単位 " + std::u16string(tip->unit) + u"）";
    if (!tip->numeric) return text + u"\n" + IntToText(field.MaxLength) + u" 文字まで";
    const AcceptedRange* range = AcceptedRangeOf(field);
    return text + (range ? u"\nOK が受け付けるのは " + RangeText(*range)
                         : std::u16string(u"\nどの数も受け付けます（負の数も）"));
}

std::u16string TForm1::Tooltip(const TComboBox& list) const {
    const auto* tip = TipOf(*this, kListTips, list);
    if (!tip) return {};
    std::u16string text(tip->what);
    if (&list == &ComboBox1 || &list == &ComboBox2) text += u"：" + std::u16string(kMarkerChoices);
    return text;
}

std::u16string TForm1::Tooltip(const TCheckBox& box) const {
    const auto* tip = TipOf(*this, kBoxTips, box);
    return tip ? std::u16string(tip->what) : std::u16string();
}

}  // namespace tarvik
