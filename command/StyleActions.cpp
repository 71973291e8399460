// The named styles' strip of the dialog: picking a style sets every value at
// once; saving and deleting write the styles file at once, by the rules the
// settings file is written by, whatever OK or Cancel does after.
#include "Platform.h"
#include "Unit1.h"

namespace tarvik {

namespace {

// A file of saved styles: small, however many a user keeps.
constexpr size_t kMaxStylesBytes = 1024 * 1024;

std::u16string FileNameOf(std::u16string_view path) {
    return std::u16string(path.substr(FolderOf(path).size()));
}

std::u16string Quoted(std::u16string_view name) { return u"「" + std::u16string(name) + u"」"; }

constexpr std::u16string_view kNoStyleName = u"スタイルの名前を入力してください";

}  // namespace

// Where a damaged styles file is kept when a save replaces it: the user's
// styles are theirs to mend, never lost to a save.
std::u16string DamagedCopyOf(std::u16string_view stylesFile) {
    return std::u16string(stylesFile) + u".damaged";
}

void TForm1::OpenStyles() {
    Styles = StyleBook{};
    DamagedStyles.reset();
    std::string bytes;
    const bool read = ReadFileBytes(StylesFile, bytes, kMaxStylesBytes);
    // No file is no style yet; a file that cannot be used is said once, and
    // the dialog goes on without styles.
    if (read && !Styles.Read(*this, bytes)) {
        DamagedStyles.emplace(std::move(bytes));
    } else if (!read && FileExistsSafe(StylesFile)) {
        DamagedStyles.emplace(std::nullopt);
    }
    if (DamagedStyles) {
        Styles = StyleBook{};
        LabelM.Caption = FileNameOf(StylesFile) + u" は壊れていて使えません";
    }
    FillStyleBox();
}

void TForm1::FillStyleBox() {
    StyleBox.Clear();
    for (const NamedStyle& style : Styles.Styles()) StyleBox.Add(style.name);
    for (size_t k = 0; k < StyleBox.Items.size(); ++k) {
        if (StyleBox.Items[k] == StyleName.Text) StyleBox.Select(static_cast<int>(k));
    }
}

bool TForm1::ApplyStyle(std::u16string_view name) {
    const NamedStyle* style = Styles.Find(name);
    if (!style) return false;
    for (const DialogValue& v : style->values) SetDialogValue(*this, v.name, v.text);
    return true;
}

void TForm1::StyleBoxChange() {
    const int k = StyleBox.ItemIndex;
    if (k < 0 || k >= static_cast<int>(Styles.Styles().size())) return;
    StyleName.Text = Styles.Styles()[static_cast<size_t>(k)].name;
    ApplyStyle(StyleName.Text);
    Say(u"スタイル" + Quoted(StyleName.Text) + u"の値にしました");
}

void TForm1::StyleSaveClick() {
    const std::u16string name = StyleNameOf(StyleName.Text);
    if (name.empty()) return Say(std::u16string(kNoStyleName));
    const bool replaces = Styles.Find(name) != nullptr;
    if (replaces && !window_.AskYesNo(u"スタイル" + Quoted(name) + u"を今の値で上書きしますか")) {
        return;
    }
    StyleBook book = Styles;
    book.Put({name, DialogValues(*this)});
    const bool keepsDamaged = DamagedStyles.has_value();
    if (!SaveStyles(book)) return;
    StyleName.Text = name;
    FillStyleBox();
    Say(Quoted(name) + (replaces ? u"を上書きしました" : u"を保存しました") +
        (keepsDamaged ? u"（壊れていたファイルは " + FileNameOf(DamagedCopyOf(StylesFile)) +
                            u" に残しました）"
                      : u""));
}

void TForm1::StyleDeleteClick() {
    const std::u16string name = StyleNameOf(StyleName.Text);
    if (name.empty()) return Say(std::u16string(kNoStyleName));
    if (!Styles.Find(name)) return Say(Quoted(name) + u"という名前のスタイルはありません");
    if (!window_.AskYesNo(u"スタイル" + Quoted(name) + u"を削除しますか")) return;
    StyleBook book = Styles;
    book.Remove(name);
    if (!SaveStyles(book)) return;
    StyleName.Text.clear();
    FillStyleBox();
    Say(Quoted(name) + u"を削除しました");
}

bool TForm1::SaveStyles(const StyleBook& book) {
    WriteError why = WriteError::None;
    if (DamagedStyles) {
        const std::u16string copy = DamagedCopyOf(StylesFile);
        if (!*DamagedStyles) {
            window_.ShowMessage(FileNameOf(StylesFile) + u" は読めないので上書きしません");
            return false;
        }
        if (!WriteWholeFile(copy, **DamagedStyles, &why)) {
            window_.ShowMessage(FileNameOf(copy) + u" に書き込めませんでした：" +
                                std::u16string(WriteFailureReason(why)));
            return false;
        }
    }
    if (!WriteWholeFile(StylesFile, book.Bytes(), &why)) {
        window_.ShowMessage(FileNameOf(StylesFile) + u" に書き込めませんでした：" +
                            std::u16string(WriteFailureReason(why)));
        return false;
    }
    DamagedStyles.reset();
    Styles = book;
    return true;
}

void TForm1::Say(std::u16string text) {
    LabelM.Caption = std::move(text);
    window_.RepaintLabel(LabelM);
}

}  // namespace tarvik
