#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ArcLeader.h"
#include "RecordShapes.h"
#include "Unit1.h"

namespace tarvik {

namespace {

// The margin round the framed figure, as a part of its larger side.
constexpr double kFrameMargin = 0.08;
// The view stays while the figure fits in it and fills this much of it, so
// that typing does not make it jump (nor the selection be painted anew).
constexpr double kRefitBelow = 0.75;

// The answer exactly as the host gets it: written by the construction into
// an exchange object that holds only what writing reads of the host's
// state, encoded as OK saves it, and read back as the host reads it.
void AnswerShapes(const TJGdata& host, const ArcLeaderFigure& figure, ShapeList& out) {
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

void Preview::SetUp(const TJGdata& host) {
    context_ = {};
    picks_ = {};
    AppendPickedPoints(host, picks_);
    AppendRecordShapes(host, host.LGrpScale, context_);

    const ShapeBox around = Bounds(picks_);
    const double cx = around.Empty() ? 0 : (around.minX + around.maxX) / 2;
    const double cy = around.Empty() ? 0 : (around.minY + around.maxY) / 2;
    reach_.clear();
    reach_.reserve(context_.shapes.size());
    for (size_t k = 0; k < context_.shapes.size(); ++k) {
        const ShapeBox b = Bounds(context_.shapes[k], context_);
        if (b.Empty()) continue;
        const double dx = std::max({b.minX - cx, cx - b.maxX, 0.0});
        const double dy = std::max({b.minY - cy, cy - b.maxY, 0.0});
        reach_.push_back({Down(b.minX), Down(b.minY), Up(b.maxX), Up(b.maxY),
                          static_cast<float>(std::min(dx * dx + dy * dy, kFloatMax)),
                          static_cast<uint32_t>(k)});
    }
    setUp_ = true;
}

void Preview::Update(const TJGdata& host, const OkCheck& check) {
    if (gaveUp_) return;
    figure_.shapes.clear();
    figure_.strings.clear();
    message_ = check.message;
    if (message_.empty()) AnswerShapes(host, check.figure, figure_);

    ShapeBox content = Bounds(figure_);
    content.Add(Bounds(picks_));
    if (content.Empty()) {
        frame_ = content;
        return;
    }
    const double side = std::max(content.maxX - content.minX, content.maxY - content.minY);
    const double frameSide = std::max(frame_.maxX - frame_.minX, frame_.maxY - frame_.minY);
    if (frame_.Encloses(content) && side * (1 + 2 * kFrameMargin) >= kRefitBelow * frameSide) {
        return;
    }
    // Points on one spot still get a view round them.
    const double margin =
        side > 0 ? side * kFrameMargin : std::max(1.0, std::fabs(content.minX) * 1e-6);
    frame_ = {};
    frame_.Add(content.minX - margin, content.minY - margin);
    frame_.Add(content.maxX + margin, content.maxY + margin);
}

void Preview::GiveUp(std::u16string_view message) {
    *this = Preview{};
    setUp_ = gaveUp_ = true;  // not to be tried again with every keystroke
    message_ = message;
}

size_t Preview::ContextInView(const ShapeBox& view, size_t limit,
                              std::vector<uint32_t>& out) const {
    // The shapes that reach into the view, then the nearest of them: the
    // order is worked out per view, for what is in it, not for the whole
    // selection when the dialog opens.
    std::vector<const Reach*>& in = inView_;
    in.clear();
    for (const Reach& r : reach_) {
        if (r.maxX < view.minX || r.minX > view.maxX || r.maxY < view.minY || r.minY > view.maxY) {
            continue;
        }
        in.push_back(&r);
    }
    const auto nearer = [](const Reach* a, const Reach* b) {
        return a->distance < b->distance || (a->distance == b->distance && a->shape < b->shape);
    };
    const size_t kept = std::min(limit, in.size());
    std::partial_sort(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(kept), in.end(), nearer);
    out.clear();
    for (size_t k = 0; k < kept; ++k) out.push_back(in[k]->shape);
    return in.size() - kept;
}

}  // namespace tarvik
