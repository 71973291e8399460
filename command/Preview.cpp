#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "RecordShapes.h"
#include "Rounding.h"

namespace tarvik {

namespace {

// The margin round the framed figure, as a part of its larger side.
constexpr double kFrameMargin = 0.08;
// The view stays while the figure fits in it and fills this much of it, so
// that typing does not make it jump (nor the selection be painted anew).
constexpr double kRefitBelow = 0.75;
// A painter's step looks at its clock after each of these units: so many
// shapes of the selection tested against the view, or ranked in their cell.
constexpr size_t kScanUnit = 4096;
constexpr size_t kRankUnit = 1024;

// The text kind as the caption names it: its number (or "Free" for a free
// size), width and height.
std::u16string KindText(const TJwwEntText& t) {
    const std::u16string size = u" W" + FloatToText(t.mw) + u" H" + FloatToText(t.mh);
    return (t.cn == 0 ? std::u16string(u"Free") : u"No" + IntToText(t.cn)) + size;
}

// The answer exactly as the host gets it: written by the construction into
// an exchange object that holds only what writing reads of the host's
// state, encoded as OK saves it, and read back as the host reads it. The
// caption is the text of the dimension read back.
void AnswerShapes(const TJGdata& host, const ArcLeaderFigure& figure, ShapeList& out,
                  PreviewCaption& caption) {
    TJGdata scratch;
    static_cast<HostCurrent&>(scratch) = host;
    scratch.MojiCode = host.MojiCode;
    scratch.Mojisyu = host.Mojisyu;
    scratch.S_Init();
    WriteArcLeader(scratch, figure);

    TJGdata answer;
    answer.Mojisyu = host.Mojisyu;  // an answer names only the text kind
    answer.ReadTempBytes(scratch.EncodeTempFile());
    AppendRecordShapes(answer, host.LGrpScale, out);
    if (answer.EntDimN == 0) return;
    caption = {answer.EntDim[0].txt.st, KindText(answer.EntDim[0].txt)};
    // The text read back is the text written, but for what its encoding
    // could not carry; the number is ASCII and the locale's separators.
    const ValueText& written = figure.text;
    const std::u16string_view number =
        std::u16string_view(written.text).substr(written.numberAt, written.numberSize);
    const std::u16string_view read(caption.text);
    const size_t at = read.substr(std::min(written.numberAt, read.size())).starts_with(number)
                          ? written.numberAt
                          : read.find(number);
    caption.numberAt = at == caption.text.npos ? 0 : at;
    caption.numberSize = at == caption.text.npos ? caption.text.size() : number.size();
}

// A reach kept in floats may only grow: each bound is rounded outwards, and
// one beyond the floats' range becomes infinite.
constexpr double kFloatMax = std::numeric_limits<float>::max();
float Down(double v) {
    return v < -kFloatMax ? -INFINITY
                          : std::nextafter(static_cast<float>(std::min(v, kFloatMax)), -INFINITY);
}
float Up(double v) {
    return v > kFloatMax ? INFINITY
                         : std::nextafter(static_cast<float>(std::max(v, -kFloatMax)), INFINITY);
}

}  // namespace

std::u16string LeftOutNote(size_t count, const NumberFormat& format) {
    return u"ほか " + FormatGroupedDigits(0, static_cast<double>(count), format) +
           u" 個の図形は省略";
}

void Preview::SetUp(const TJGdata& host) {
    context_ = {};
    picks_ = {};
    AppendPickedPoints(host, picks_);
    AppendRecordShapes(host, host.LGrpScale, context_);

    reach_.clear();
    reach_.reserve(context_.shapes.size());
    for (size_t k = 0; k < context_.shapes.size(); ++k) {
        const ShapeBox b = Bounds(context_.shapes[k], context_);
        if (b.Empty()) continue;
        const double size = std::max(b.maxX - b.minX, b.maxY - b.minY);
        reach_.push_back({Down(b.minX), Down(b.minY), Up(b.maxX), Up(b.maxY),
                          static_cast<float>(std::min(size, kFloatMax)), static_cast<uint32_t>(k)});
    }
    setUp_ = true;
}

void Preview::Update(const TJGdata& host, const ArcLeaderFigure* figure, std::u16string message,
                     std::vector<std::u16string> notes) {
    if (gaveUp_) return;
    figure_.shapes.clear();
    figure_.strings.clear();
    caption_ = {};
    message_ = std::move(message);
    notes_ = std::move(notes);
    if (figure && message_.empty()) AnswerShapes(host, *figure, figure_, caption_);

    ShapeBox content = Bounds(figure_);
    content.Add(Bounds(picks_));
    if (content.Empty()) {
        frame_ = content;
        return;
    }
    // In halves: a figure OK accepts may reach across the doubles.
    const double half = std::max(content.HalfWidth(), content.HalfHeight());
    const double frameHalf = std::max(frame_.HalfWidth(), frame_.HalfHeight());
    if (frame_.Encloses(content) && half * (1 + 2 * kFrameMargin) >= kRefitBelow * frameHalf) {
        return;
    }
    // Points on one spot still get a view round them.
    const double margin =
        half > 0 ? half * (2 * kFrameMargin) : std::max(1.0, std::fabs(content.minX) * 1e-6);
    frame_ = {};
    frame_.Add(WithinDoubles(content.minX - margin), WithinDoubles(content.minY - margin));
    frame_.Add(WithinDoubles(content.maxX + margin), WithinDoubles(content.maxY + margin));
}

void Preview::GiveUp(std::u16string_view message) {
    *this = Preview{};
    setUp_ = gaveUp_ = true;  // not to be tried again with every keystroke
    message_ = message;
}

int ThinningGrid(size_t limit) {
    constexpr int kMostCellsASide = 256;  // a cell's number fits 16 bits
    const double side = std::sqrt(static_cast<double>(limit / kShapesPerCell));
    return static_cast<int>(std::clamp(side, 1.0, double{kMostCellsASide}));
}

size_t Preview::ContextInView(const ShapeBox& view, size_t limit,
                              std::vector<uint32_t>& out) const {
    BeginContext(view, limit);
    ContinueContext([] { return false; });
    return ChooseContext(out);
}

void Preview::BeginContext(const ShapeBox& view, size_t limit) const {
    scanView_ = view;
    scanLimit_ = limit;
    scanGrid_ = ThinningGrid(limit);
    scanned_ = ranked_ = rounds_ = 0;
    ranking_ = false;
    inView_.clear();
    cellOf_.clear();
    cellCount_.assign(static_cast<size_t>(scanGrid_) * static_cast<size_t>(scanGrid_), 0);
}

bool Preview::ContinueContext(const std::function<bool()>& timeUp) const {
    for (;;) {
        if (scanned_ < reach_.size()) {
            ScanUnit();
        } else if (!ranking_) {
            StartRanking();
        } else if (ranked_ < inView_.size()) {
            RankUnit();
        } else {
            return true;
        }
        if (timeUp()) return scanned_ == reach_.size() && ranking_ && ranked_ == inView_.size();
    }
}

void Preview::ScanUnit() const {
    // Thinned, the selection must still read as the drawing: each shape
    // counts in the grid cell of the middle of its part in the view.
    const ShapeBox& view = scanView_;
    const int grid = scanGrid_;
    const double cellWidth = (view.maxX - view.minX) / grid;
    const double cellHeight = (view.maxY - view.minY) / grid;
    const auto cellIndex = [grid](double at, double from, double step) {
        const double k = step > 0 ? (at - from) / step : 0;
        return k >= 0 ? static_cast<size_t>(std::min<double>(k, grid - 1)) : size_t{0};
    };
    const size_t end = std::min(reach_.size(), scanned_ + kScanUnit);
    for (size_t k = scanned_; k < end; ++k) {
        const Reach& r = reach_[k];
        if (r.maxX < view.minX || r.minX > view.maxX || r.maxY < view.minY || r.minY > view.maxY) {
            continue;
        }
        const double x =
            (std::max<double>(r.minX, view.minX) + std::min<double>(r.maxX, view.maxX)) / 2;
        const double y =
            (std::max<double>(r.minY, view.minY) + std::min<double>(r.maxY, view.maxY)) / 2;
        const size_t cell = cellIndex(y, view.minY, cellHeight) * static_cast<size_t>(grid) +
                            cellIndex(x, view.minX, cellWidth);
        inView_.push_back(static_cast<uint32_t>(k));
        cellOf_.push_back(static_cast<uint16_t>(cell));
        ++cellCount_[cell];
    }
    scanned_ = end;
}

bool Preview::Larger(uint32_t a, uint32_t b) const {
    // Among shapes of one size, a fixed scatter of their numbers rather
    // than the numbers themselves: neighbours in the file lie side by side.
    // The scatter is one to one, so no two shapes tie.
    const auto scatter = [](uint32_t shape) { return shape * 0x9E3779B1u; };
    const Reach &p = reach_[a], &q = reach_[b];
    if (p.size != q.size) return p.size > q.size;
    return scatter(p.shape) < scatter(q.shape);
}

void Preview::StartRanking() const {
    ranking_ = true;
    const size_t limit = scanLimit_;
    if (inView_.size() <= limit) {
        ranked_ = inView_.size();  // all of them are painted
        return;
    }
    // Every cell gives its largest shapes in turn, one round after another:
    // whole rounds while they fit the limit, then the largest of the next.
    const size_t cells = cellCount_.size();
    size_t rounds = 0;
    for (size_t lo = 1, hi = limit; lo <= hi;) {
        const size_t mid = (lo + hi) / 2;
        size_t taken = 0;
        for (size_t c = 0; c < cells; ++c) taken += std::min<size_t>(cellCount_[c], mid);
        if (taken <= limit) {
            rounds = mid, lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    rounds_ = rounds;
    keptStart_.resize(cells);
    keptCount_.assign(cells, 0);
    size_t kept = 0;
    for (size_t c = 0; c < cells; ++c) {
        keptStart_[c] = static_cast<uint32_t>(kept);
        kept += std::min<size_t>(cellCount_[c], rounds + 1);
    }
    kept_.resize(kept);
    ranked_ = 0;
}

void Preview::RankUnit() const {
    const auto larger = [this](uint32_t a, uint32_t b) { return Larger(a, b); };
    const size_t end = std::min(inView_.size(), ranked_ + kRankUnit);
    for (size_t k = ranked_; k < end; ++k) {
        const size_t c = cellOf_[k];
        const uint32_t shape = inView_[k];
        const auto first = kept_.begin() + keptStart_[c];
        uint32_t& count = keptCount_[c];
        if (count < std::min<size_t>(cellCount_[c], rounds_ + 1)) {
            first[count++] = shape;
            std::push_heap(first, first + count, larger);
        } else if (larger(shape, first[0])) {
            std::pop_heap(first, first + count, larger);
            first[count - 1] = shape;
            std::push_heap(first, first + count, larger);
        }
    }
    ranked_ = end;
}

size_t Preview::ChooseContext(std::vector<uint32_t>& out) const {
    out.clear();
    if (inView_.size() <= scanLimit_) {
        for (const uint32_t k : inView_) out.push_back(reach_[k].shape);
        return 0;
    }
    const auto larger = [this](uint32_t a, uint32_t b) { return Larger(a, b); };
    std::vector<uint32_t> partRound;
    for (size_t c = 0; c < cellCount_.size(); ++c) {
        const auto first = kept_.begin() + keptStart_[c];
        const size_t n = keptCount_[c];
        std::sort_heap(first, first + static_cast<std::ptrdiff_t>(n), larger);  // largest first
        for (size_t k = 0; k < std::min(n, rounds_); ++k) out.push_back(reach_[first[k]].shape);
        if (n > rounds_) partRound.push_back(first[rounds_]);
    }
    const size_t rest = std::min(scanLimit_ - out.size(), partRound.size());
    std::partial_sort(partRound.begin(), partRound.begin() + static_cast<std::ptrdiff_t>(rest),
                      partRound.end(), larger);
    for (size_t k = 0; k < rest; ++k) out.push_back(reach_[partRound[k]].shape);
    return inView_.size() - out.size();
}

}  // namespace tarvik
