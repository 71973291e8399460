// The arc-leader dimension command: the dialog TForm1 with its handlers, the
// settings file and the construction. One use of the command reads top to
// bottom: FormShow (settings, exchange file, lists), UpdatePreview at every
// change while the preview is shown (CheckForOk, the figure as OK would write
// it), Button1Click (CheckForOk), FormClose (RunGaibuProc, position,
// SaveDatFile).
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArcLeader.h"
#include "Controls.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Preview.h"
#include "Styles.h"

namespace tarvik {

// What only a real window can do. The Win32 backend implements it with the
// product's dialog; the headless backend serves tests and tarvik-host.
class IFormWindow {
public:
    virtual ~IFormWindow() = default;
    virtual std::u16string ExecutablePath() = 0;
    virtual int Left() = 0;
    virtual int Top() = 0;
    // Places the window's top-left corner at a stored screen position. The
    // Win32 window moves a dialog that would lie on no monitor onto the
    // nearest one; the headless window stores the position as it is.
    virtual void MoveTo(int left, int top) = 0;
    virtual void FocusEdit(TEdit& edit) = 0;
    virtual void ShowMessage(std::u16string_view text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(std::u16string_view text) = 0;
    virtual void RepaintLabel(TLabel& label) = 0;
    // Closes the window; the backend runs FormClose while it closes.
    virtual void CloseWindow() = 0;
};

// The program folder with its trailing separator, set when the dialog is shown.
extern std::u16string AppDir;
// The folder part of a path, with its trailing separator.
std::u16string FolderOf(std::u16string_view path);

// The preview's texts mark where their lines may break (TextWrap.h); a
// message box shows them as they read.
inline constexpr std::u16string_view kTooShortMessage = u"計測長さが\u200B極小です";
inline constexpr std::u16string_view kSavingMessage = u"ファイル生成中です";
// Why a file could not be written, in the user's words.
std::u16string_view WriteFailureReason(WriteError why);
// The answer could not be written, and why.
std::u16string SaveFailedMessage(WriteError why);
// The exchange file could not be read, and why (for one that is unreadable,
// `what` it is or what failed); empty when it was read.
std::u16string ReadFailedMessage(TJGdata::ReadOutcome how, ReadError what = ReadError::Other);

// Points so far apart (or a scale so large) that the figure's numbers
// overflow: the host could not draw it.
inline constexpr std::u16string_view kTooLargeMessage =
    u"図形が\u200B大きすぎて\u200B作図できません";
// The preview could not be made: memory ran short.
inline constexpr std::u16string_view kPreviewOutOfMemoryMessage =
    u"メモリが\u200B足りないため、\u200Bプレビューを\u200B表示できません";
inline constexpr std::u16string_view kAppTitle = u"Tarvik－円弧引出寸法の作図";

// The labels of the numeric fields, as the dialog shows them beside each.
inline constexpr std::u16string_view kLabelArrowLength = u"長さ";
inline constexpr std::u16string_view kLabelArrowAngle = u"角度";
inline constexpr std::u16string_view kLabelMarkerScale = u"端点倍率";
inline constexpr std::u16string_view kLabelTextDistance = u"寸法値と水平線との距離";
inline constexpr std::u16string_view kLabelGap = u"計測点と寸法補助線の距離";
inline constexpr std::u16string_view kLabelOvershoot = u"寸法補助線のはみ出し距離";
// The units beside the numeric fields.
inline constexpr std::u16string_view kUnitPaperMillimetres = u"図寸mm";
inline constexpr std::u16string_view kUnitDegrees = u"°";

// What OK accepts in a numeric field it checks: above a lower bound (or at
// it), and below an upper one (or at it) where there is one.
struct AcceptedRange {
    double low;
    bool lowIncluded;
    double high;  // kNoUpperBound: none
    bool highIncluded;

    static constexpr double kNoUpperBound = std::numeric_limits<double>::infinity();
    bool Accepts(double v) const;
};

// Every message and note the preview can show, a field's text that is no
// number being `typed`: for the checks of where their lines break.
std::vector<std::u16string> EveryPreviewText(std::u16string_view typed);

// What OK would do with the dialog's values as they stand: refuse a field
// (and focus it), show a message, or write the figure. The preview's texts
// mark where their lines may break (TextWrap.h).
struct OkCheck {
    TEdit* field = nullptr;  // the first field OK refuses
    std::u16string message;  // what OK or the preview says instead of drawing
    ArcLeaderFigure figure;  // what OK writes, when there is no message
    // For the preview: each numeric field whose text is no number, and so
    // counts as 0.
    std::vector<std::u16string> notes;
};

class TForm1 {
public:
    explicit TForm1(IFormWindow& window, NumberFormat numberFormat = LocaleNumberFormat());
    ~TForm1();

    // Controls, named as in the dialog.
    TComboBox ComboBox1{"ComboBox1", {}, -1}, ComboBox2{"ComboBox2", {}, -1},
        ComboBox3{"ComboBox3", {}, -1}, ComboBox4{"ComboBox4", {}, -1};
    TEdit Edit1{"Edit1", u"1", 16}, Edit2{"Edit2", u"", 32}, Edit3{"Edit3", u"", 32},
        Edit4{"Edit4", u"0.5", 16}, Edit5{"Edit5", u"2", 16}, Edit6{"Edit6", u"2", 16},
        Edit7{"Edit7", u"3", 8}, Edit8{"Edit8", u"15", 8};
    TRadioButton RadioButton1{"RadioButton1", true}, RadioButton2{"RadioButton2", false};
    TCheckBox CheckBox1{"CheckBox1", false}, CheckBox2{"CheckBox2", false};
    TLabel LabelM{u"LabelM"};
    // The named styles' strip below the buttons: the names to pick from, the
    // name typed or picked.
    TComboBox StyleBox{"StyleBox", {}, -1};
    TEdit StyleName{"StyleName", u"", kMaxStyleName};

    // Fields.
    std::u16string DatFile;
    bool OKflag = false;
    int32_t Fmx = 50, Fmy = 50;
    int32_t cb1 = 0, cb2 = 0, cb3 = 0, cb4 = 0;
    bool PreviewShown = true;  // the preview pane beside the dialog
    Preview preview;
    std::unique_ptr<TJGdata> JG;
    std::u16string StylesFile;  // beside the settings file
    StyleBook Styles;
    // A styles file found damaged: its bytes, kept aside before the first
    // save replaces it (nullopt when it could not even be read, and then no
    // save replaces it).
    std::optional<std::optional<std::string>> DamagedStyles;

    // Handlers.
    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();
    // At every change of a value while the preview is shown.
    void UpdatePreview();
    // The named styles: an entry of StyleBox picked (every value set from
    // it), the values kept under the name typed, the style of that name
    // deleted. Each says in LabelM what it did.
    void StyleBoxChange();
    void StyleSaveClick();
    void StyleDeleteClick();
    // Sets every value from the style of that name; false when there is none.
    bool ApplyStyle(std::u16string_view name);
    // The tooltip of a field, list or button of the dialog: what it sets, in
    // which unit and what OK accepts there; empty for a control of none.
    std::u16string Tooltip(const TEdit& field) const;
    std::u16string Tooltip(const TComboBox& list) const;
    std::u16string Tooltip(const TCheckBox& box) const;
    // The range OK accepts in a field, or nullptr when it checks none there.
    const AcceptedRange* AcceptedRangeOf(const TEdit& field) const;

    void OpenDatFile();
    void SaveDatFile();
    // The settings from and to the settings file's bytes.
    void ReadSettings(std::string_view bytes);
    std::string SettingsBytes() const;
    // Selects in each list the entry the settings stored for it.
    void SelectStoredEntries();
    void RunGaibuProc();
    OkCheck CheckForOk();
    // The dialog's values as the construction takes them.
    ArcLeaderOptions Options() const;

private:
    IFormWindow& window_;
    NumberFormat numberFormat_;
    // The figure of the last OK that passed its checks: what the close writes.
    std::optional<ArcLeaderFigure> checked_;

    void FillTextKinds();
    void OpenStyles();
    void FillStyleBox();
    // Writes the book to the styles file; false, having said why, when it
    // cannot, and then the book stays as it was.
    bool SaveStyles(const StyleBook& book);
    void Say(std::u16string text);
};

}  // namespace tarvik
