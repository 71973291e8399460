// The dialog logic: one use of the command, from showing the dialog to the
// close that writes the answer.
#include "Unit1.h"

#include <cmath>
#include <new>

#include "ArcLeader.h"
#include "Markers.h"
#include "Platform.h"
#include "TextWrap.h"

namespace tarvik {

// Set by FormShow and ends with its separator, so file names are appended to it directly.
std::u16string AppDir;

namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == PathSeparator(); }

}  // namespace

// The separator stays on the result: /a/b.exe gives /a/, and a bare file name gives an empty text.
// StyleActions.cpp relies on this to cut the folder off a path by its length.
std::u16string FolderOf(std::u16string_view path) {
    size_t k = path.size();
    while (k > 0 && !IsSeparator(path[k - 1])) --k;
    return std::u16string(path.substr(0, k));
}

namespace {

constexpr double kMaxArrowLength = 1000;
constexpr double kMaxArrowAngle = 180;

const char16_t* const kPrecisionEntries[] = {u"1",        u"0.1",       u"0.01",
                                             u"0.001",    u"0.0001",    u"0.00001",
                                             u"0.000001", u"0.0000001", u"0.00000001"};

// The path with its extension replaced (or added).
std::u16string WithExtension(std::u16string_view path, std::u16string_view ext) {
    const size_t folder = FolderOf(path).size();
    const size_t dot = path.rfind(u'.');
    // A dot inside the folder part is no extension: in /a.b/tool the dot is at 2 and the folder is
    // 5 long, so the whole path is the stem. With -styles.dat as ext, /x/tool.exe becomes
    // /x/tool-styles.dat.
    const size_t stem = dot != std::u16string_view::npos && dot >= folder ? dot : path.size();
    return std::u16string(path.substr(0, stem)) + std::u16string(ext);
}

// A list without a selection counts as its first entry.
int EntryOrZero(const TComboBox& box) { return box.ItemIndex < 0 ? 0 : box.ItemIndex; }

}  // namespace

TForm1::TForm1(IFormWindow& window, NumberFormat numberFormat)
    : window_(window), numberFormat_(std::move(numberFormat)) {
    // Both lists follow the order of kMarkerKinds, because Options hands on the entry's index, not
    // its symbol.
    for (const MarkerKind& marker : kMarkerKinds) {
        ComboBox1.Add(std::u16string(marker.symbol));
        ComboBox2.Add(std::u16string(marker.symbol));
    }
    // The index of an entry is its number of decimals: 0.001 is entry 3.
    for (const auto* entry : kPrecisionEntries) ComboBox4.Add(entry);
}

TForm1::~TForm1() = default;

// The order matters. The paths come first, since OpenDatFile needs DatFile and supplies the window
// position and the stored entries. The host's file is read before FillTextKinds, which shows its
// text kinds, and the entries are selected only once that list is filled. OpenStyles follows the
// clearing of LabelM, as it may put its own notice there. Dropping checked_ keeps the figure of an
// earlier use out of this answer.
void TForm1::FormShow() {
    const std::u16string exe = window_.ExecutablePath();
    AppDir = FolderOf(exe);
    DatFile = WithExtension(exe, u".dat");
    StylesFile = WithExtension(exe, u"-styles.dat");
    OpenDatFile();
    window_.MoveTo(Fmx, Fmy);
    LabelM.Caption.clear();
    OKflag = false;
    JG = std::make_unique<TJGdata>();
    checked_.reset();
    preview = Preview{};
    JG->OpenTempFile(AppDir + std::u16string(kTempFileName));
    JG->S_Init();
    FillTextKinds();
    SelectStoredEntries();
    OpenStyles();
}

void TForm1::SelectStoredEntries() {
    ComboBox1.Select(cb1);
    ComboBox2.Select(cb2);
    ComboBox3.Select(cb3);
    ComboBox4.Select(cb4);
}

// Entry 0 stands for the host's current kind, so entry n is text kind n, and the index can serve
// as textKindEntry unchanged.
void TForm1::FillTextKinds() {
    ComboBox3.Clear();
    ComboBox3.Add(u"現在の文字種(" + (JG->CurMjs == 0 ? std::u16string(u"Free)")
                                                      : u"No" + IntToText(JG->CurMjs) + u")"));
    for (int n = 1; n <= kTextKinds; ++n) {
        const TJwwMojisyu& m = JG->Mojisyu[n];
        ComboBox3.Add(u"No" + IntToText(n) + u": W" + FloatToText(m.mw) + u" H" +
                      FloatToText(m.mh) + u" D" + FloatToText(m.md));
    }
}

namespace {

// The numeric fields in the dialog's order, with the labels beside them.
struct NumericField {
    TEdit TForm1::*edit;
    std::u16string_view label;
};
constexpr NumericField kNumericFields[] = {
    {&TForm1::Edit7, kLabelArrowLength}, {&TForm1::Edit8, kLabelArrowAngle},
    {&TForm1::Edit1, kLabelMarkerScale}, {&TForm1::Edit4, kLabelTextDistance},
    {&TForm1::Edit5, kLabelGap},         {&TForm1::Edit6, kLabelOvershoot},
};

// What OK accepts in each field it checks, in the order it checks them, and
// how the preview says so. A line of the pane breaks only at a space or a
// zero-width space, so a number stays with its qualifier.
struct FieldRule {
    TEdit TForm1::*edit;
    std::u16string_view label;
    AcceptedRange accepted;
    std::u16string_view message;
};
// The values are the low bound, whether it is included, the high bound, and whether that is
// included. The last has no effect where there is no upper bound.
constexpr AcceptedRange kAboveZero{0, false, AcceptedRange::kNoUpperBound, false};
constexpr AcceptedRange kZeroOrMore{0, true, AcceptedRange::kNoUpperBound, false};
constexpr FieldRule kFieldRules[] = {
    {&TForm1::Edit1, kLabelMarkerScale, kAboveZero,
     u"端点倍率には 0\u00A0より\u200B大きい数を\u200B入力してください"},
    {&TForm1::Edit5, kLabelGap, kZeroOrMore,
     u"計測点と\u200B寸法補助線の\u200B距離には 0\u00A0以上の数を\u200B入力してください"},
    {&TForm1::Edit6, kLabelOvershoot, kZeroOrMore,
     u"寸法補助線の\u200Bはみ出し距離には 0\u00A0以上の数を\u200B入力してください"},
    {&TForm1::Edit7,
     kLabelArrowLength,
     {0, false, kMaxArrowLength, true},
     u"線矢印の\u200B長さには 0\u00A0より\u200B大きく 1000\u00A0以下の数を\u200B入力してください"},
    {&TForm1::Edit8,
     kLabelArrowAngle,
     {0, false, kMaxArrowAngle, false},
     u"線矢印の\u200B角度には 0\u00A0より\u200B大きく 180\u00A0未満の数を\u200B入力してください"},
};

// What is said of a text that is no number: 「label」の「text」は, and
// that OK reads it as 0.
std::u16string NotANumber(std::u16string_view label, std::u16string_view text) {
    return u"「" + std::u16string(label) + u"」の\u200B「" + std::u16string(text) + u"」は\u200B";
}
constexpr std::u16string_view kRefusedAsNoNumber = u"数として\u200B読めません。\n";
constexpr std::u16string_view kReadAsZero =
    u"数として\u200B読めないため 0\u00A0として\u200B作図します";

}  // namespace

bool AcceptedRange::Accepts(double v) const {
    // A text that is no number reads as 0; a NaN is refused at any bound.
    const bool above = lowIncluded ? v >= low : v > low;
    // With the arrow length's range 1000 passes and 0 does not; with the angle's, 180 itself is
    // refused.
    const bool below = high == kNoUpperBound || (highIncluded ? v <= high : v < high);
    return above && below;
}

// Fields are matched by address, so the field must belong to this form. A null result means that
// OK sets no range for it, as for Edit4.
const AcceptedRange* TForm1::AcceptedRangeOf(const TEdit& field) const {
    for (const FieldRule& rule : kFieldRules) {
        if (&(this->*rule.edit) == &field) return &rule.accepted;
    }
    return nullptr;
}

// Gathers the texts CheckForOk can give, with `typed` in place of the user's text, and the
// out-of-memory text of UpdatePreview. A message added to either of them has to be added here as
// well.
std::vector<std::u16string> EveryPreviewText(std::u16string_view typed) {
    std::vector<std::u16string> texts;
    for (const FieldRule& rule : kFieldRules) {
        texts.emplace_back(rule.message);
        // Here data() serves as a C string, which works because these constants view whole
        // literals with their terminating null.
        texts.push_back(NotANumber(rule.label, typed) + kRefusedAsNoNumber.data() +
                        std::u16string(rule.message));
    }
    for (const NumericField& f : kNumericFields) {
        texts.push_back(NotANumber(f.label, typed) + kReadAsZero.data());
    }
    for (const auto how : {TJGdata::ReadOutcome::NoFile, TJGdata::ReadOutcome::TooLarge,
                           TJGdata::ReadOutcome::OutOfMemory}) {
        texts.push_back(ReadFailedMessage(how));
    }
    for (const auto what :
         {ReadError::Folder, ReadError::Fifo, ReadError::Device, ReadError::NotPlainFile,
          ReadError::NoPermission, ReadError::InputOutput, ReadError::Other}) {
        texts.push_back(ReadFailedMessage(TJGdata::ReadOutcome::Unreadable, what));
    }
    for (const auto message : {kTooShortMessage, kTooLargeMessage, kPreviewOutOfMemoryMessage}) {
        texts.emplace_back(message);
    }
    return texts;
}

// Button1Click and UpdatePreview both ask here, so the preview and OK judge the same values alike.
// A set field means that its value was refused; a message without a field is a reason outside the
// fields; an empty message means that the figure can be used. Callers must test the message first,
// because a figure found too large is still in the result. JG must exist.
OkCheck TForm1::CheckForOk() {
    OkCheck check;
    for (const FieldRule& rule : kFieldRules) {
        TEdit& edit = this->*rule.edit;
        if (!rule.accepted.Accepts(StrToFloatZero(edit.Text))) {
            check.field = &edit;
            // A number out of range gets the rule's message alone. For abc in Edit1, which reads
            // as 0 and is refused, the message first says that the text is no number.
            check.message = ReadsAsNumber(edit.Text)
                                ? std::u16string()
                                : NotANumber(rule.label, edit.Text) + kRefusedAsNoNumber.data();
            check.message += rule.message;
            return check;
        }
    }
    // Without the host's file there are no picked points: that, not their
    // distance, is what the user must hear.
    if (std::u16string unread = ReadFailedMessage(JG->LastRead(), JG->LastReadWhy());
        !unread.empty()) {
        check.message = std::move(unread);
        return check;
    }
    const TJwwIndPoint& p1 = JG->IPoints[1];
    const TJwwIndPoint& p2 = JG->IPoints[2];
    const double measured = PointDistance(p1.x, p1.y, p2.x, p2.y);
    // Written as a negation so that a NaN distance is refused here too. An infinite one passes and
    // is caught by the isfinite test below.
    if (!(measured > myfunc::kLengthTolerance)) {
        check.message = kTooShortMessage;
        return check;
    }
    check.figure = MakeArcLeader(*JG, Options(), numberFormat_);
    // A distance beyond the doubles, or a figure whose numbers overflow,
    // would reach the host as meaningless numbers.
    if (!std::isfinite(measured) || !IsDrawable(check.figure)) {
        check.message = kTooLargeMessage;
        return check;
    }
    // OK reads such a text as 0, as it always has; the preview says so.
    for (const NumericField& f : kNumericFields) {
        const std::u16string& text = (this->*f.edit).Text;
        // Only fields that accept 0 can get a note: abc in Edit5 is drawn as 0 and noted, while in
        // Edit1, Edit7 or Edit8 the rules above have already refused it.
        if (!ReadsAsNumber(text)) {
            check.notes.push_back(NotANumber(f.label, text) + kReadAsZero.data());
        }
    }
    return check;
}

void TForm1::Button1Click() {
    OkCheck check = CheckForOk();
    // A refused field only gets the focus, without a message box; the other reasons have no field
    // to point to and are shown in one.
    if (check.field) {
        window_.FocusEdit(*check.field);
        return;
    }
    if (!check.message.empty()) {
        window_.ShowMessage(PlainText(check.message));
        return;
    }
    // The figure and OKflag must be in place before CloseWindow, because FormClose decides by them
    // what to write.
    checked_ = std::move(check.figure);
    OKflag = true;
    window_.CloseWindow();
}

void TForm1::UpdatePreview() {
    // JG exists only from FormShow to FormClose; outside that time there are no points to draw.
    if (!JG) return;
    // The preview only looks: short of memory for it (a huge selection),
    // the dialog goes on without it, and OK still answers.
    try {
        if (!preview.IsSetUp()) preview.SetUp(*JG);
        OkCheck check = CheckForOk();
        preview.Update(*JG, check.message.empty() ? &check.figure : nullptr,
                       std::move(check.message), std::move(check.notes));
    } catch (const std::bad_alloc&) {
        preview.GiveUp(kPreviewOutOfMemoryMessage);
    }
}

void TForm1::Button2Click() {
    // With the flag off, FormClose writes neither the answer nor the settings. Styles already
    // saved or deleted stay so.
    OKflag = false;
    window_.CloseWindow();
}

// The answer needs JG, so it is released last; a second call then finds it null and writes
// nothing. The window's position is taken here to go into the settings, which are saved even when
// writing the answer failed, since RunGaibuProc reports that itself and returns.
void TForm1::FormClose() {
    if (OKflag && JG) {
        RunGaibuProc();
        Fmx = window_.Left();
        Fmy = window_.Top();
        SaveDatFile();
    }
    JG.reset();
}

namespace {
// Used for reading and writing alike, so it carries no zero-width spaces: write failures go to the
// message box without passing through PlainText.
constexpr std::u16string_view kInputOutputReason = u"入出力エラーが起きました";

// What stands as the exchange file instead of a plain file, or what failed.
std::u16string_view UnreadableReason(ReadError what) {
    switch (what) {
        case ReadError::Folder:
            return u"ファイルではなく\u200Bフォルダーです";
        case ReadError::Fifo:
            return u"ファイルではなく\u200B名前付きパイプです";
        case ReadError::Device:
            return u"ファイルではなく\u200Bデバイスです";
        case ReadError::NotPlainFile:
            return u"通常の\u200Bファイルではありません";
        case ReadError::NoPermission:
            return u"読み取る\u200B権限がありません";
        case ReadError::InputOutput:
            return kInputOutputReason;
        // A missing or too large file has its own outcome in ReadFailedMessage, so here these
        // share the general reason.
        case ReadError::None:
        case ReadError::NoFile:
        case ReadError::TooLarge:
        case ReadError::Other:
            break;
    }
    return u"ファイルを\u200B読めません";
}
}  // namespace

std::u16string_view WriteFailureReason(WriteError why) {
    switch (why) {
        case WriteError::DiskFull:
            return u"ディスクの空きが足りません";
        case WriteError::NoPermission:
            return u"このフォルダーに書き込む権限がありません";
        case WriteError::NoFolder:
            return u"フォルダーが見つかりません";
        case WriteError::InputOutput:
            return kInputOutputReason;
        case WriteError::LinkLoop:
            return u"シンボリックリンクが循環しています";
        case WriteError::None:
        case WriteError::Other:
            break;
    }
    return u"書き込みに失敗しました";
}

std::u16string SaveFailedMessage(WriteError why) {
    return std::u16string(kTempFileName) + u" に作図結果を書き込めませんでした：" +
           std::u16string(WriteFailureReason(why));
}

// The empty text for Read is what lets CheckForOk go on. `what` counts only when the outcome is
// Unreadable.
std::u16string ReadFailedMessage(TJGdata::ReadOutcome how, ReadError what) {
    std::u16string_view reason;
    switch (how) {
        case TJGdata::ReadOutcome::Read:
            return {};
        case TJGdata::ReadOutcome::NoFile:
            reason = u"ファイルが\u200B見つかりません";
            break;
        case TJGdata::ReadOutcome::Unreadable:
            reason = UnreadableReason(what);
            break;
        case TJGdata::ReadOutcome::TooLarge:
            reason = u"ファイルが\u200B大きすぎます";
            break;
        case TJGdata::ReadOutcome::OutOfMemory:
            reason = u"メモリが\u200B足りません";
            break;
    }
    return std::u16string(kTempFileName) + u" を\u200B読み込めませんでした：\u200B" +
           std::u16string(reason);
}

// Takes the controls as they stand and checks no range; a text that is no number becomes 0.
// CheckForOk applies the rules before it calls this.
ArcLeaderOptions TForm1::Options() const {
    ArcLeaderOptions o;
    o.marker1 = EntryOrZero(ComboBox1);
    o.marker2 = EntryOrZero(ComboBox2);
    o.markerScale = StrToFloatZero(Edit1.Text);
    o.gap = StrToFloatZero(Edit5.Text);
    o.overshoot = StrToFloatZero(Edit6.Text);
    o.arrowLength = StrToFloatZero(Edit7.Text);
    o.arrowAngle = StrToFloatZero(Edit8.Text);
    o.textKindEntry = EntryOrZero(ComboBox3);
    o.prefix = Edit2.Text;
    o.suffix = Edit3.Text;
    o.textDistance = StrToFloatZero(Edit4.Text);
    o.grouping = CheckBox1.Checked;
    o.appendUnit = CheckBox2.Checked;
    o.metres = RadioButton2.Checked;
    o.unitMillimetres = RadioButton1.Checked;
    // Unlike the other lists, this one without a selection does not count as entry 0 but as 3
    // decimals, the entry 0.001.
    o.decimals = ComboBox4.ItemIndex < 0 ? 3 : ComboBox4.ItemIndex;
    return o;
}

void TForm1::RunGaibuProc() {
    // The figure OK checked; built here only for a close that OK did not check.
    if (!checked_) checked_ = MakeArcLeader(*JG, Options(), numberFormat_);
    // The figure goes into JG first, because SaveTempFile writes out what JG holds.
    WriteArcLeader(*JG, *checked_);

    LabelM.Caption = kSavingMessage;
    // The save follows within this same call, so the label is repainted now rather than left for
    // later.
    window_.RepaintLabel(LabelM);
    WriteError why = WriteError::None;
    if (!JG->SaveTempFile(AppDir + std::u16string(kTempFileName), &why)) {
        // The close goes on after this message; the dialog does not return for another try.
        window_.ShowMessage(SaveFailedMessage(why));
    }
}

}  // namespace tarvik
