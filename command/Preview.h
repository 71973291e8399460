// The dialog's preview: the answer OK would write, drawn from the answer's
// own lines as the host reads them, over the picked points and the host's
// selection as faint context. The dialog hands it the figure it checked (or
// why OK would refuse) and its notes; the preview knows nothing else of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ArcLeader.h"
#include "JwwGaibu.h"
#include "Shapes.h"

namespace tarvik {

// Beyond this many selection shapes in view, a painter paints a thinned
// selection and counts the rest: painting stays quick with any selection.
inline constexpr size_t kMaxContextShapes = 2000;
// A thinned selection is spread over a grid on the view with about this
// many shapes a cell: ThinningGrid(limit) cells a side.
inline constexpr size_t kShapesPerCell = 4;
int ThinningGrid(size_t limit);

// The line under the figure: the value text exactly as the answer carries
// it, and the text kind it is written in ("No2 W2 H2", "Free W3 H3"). The
// number (with its unit) is text[numberAt, numberAt + numberSize): shown
// whole, whatever the room.
struct PreviewCaption {
    std::u16string text, kind;
    size_t numberAt = 0, numberSize = 0;
    bool operator==(const PreviewCaption&) const = default;
};

// What a painter says of the selection's shapes it left out.
std::u16string LeftOutNote(size_t count, const NumberFormat& format);

class Preview {
public:
    // The picked points and the selection's shapes: made once, when the
    // preview is first wanted.
    void SetUp(const TJGdata& host);
    bool IsSetUp() const { return setUp_; }

    // The figure for the dialog's values now (`figure`, which the preview
    // draws as the host would read it), or nothing and `message`, the
    // reason; `notes` say what the figure took other than as typed.
    void Update(const TJGdata& host, const ArcLeaderFigure* figure, std::u16string message,
                std::vector<std::u16string> notes);

    // Lets go of everything and shows only `message` from now on.
    void GiveUp(std::u16string_view message);

    const ShapeList& Figure() const { return figure_; }
    const ShapeList& Picks() const { return picks_; }
    const ShapeList& Context() const { return context_; }
    // Why there is no figure; empty when there is one.
    const std::u16string& Message() const { return message_; }
    const std::vector<std::u16string>& Notes() const { return notes_; }
    // Empty when there is no figure.
    const PreviewCaption& Caption() const { return caption_; }

    // What the pane shows: the figure and the picked points with a margin.
    // It stays while they fit in it and fill most of it; the context never
    // moves it. Empty when there is nothing to frame.
    const ShapeBox& Frame() const { return frame_; }

    // The context shapes that reach into `view`, as indices into Context():
    // all of them when they are at most `limit`, else at most `limit` spread
    // over a grid on the view, the largest of each cell first. Returns the
    // number left out.
    size_t ContextInView(const ShapeBox& view, size_t limit, std::vector<uint32_t>& out) const;
    // The same in steps, for a painter that must not keep its window
    // waiting: Begin, then Continue until it says it is through, then
    // Choose, once. Each Continue works in small units until `timeUp` says so
    // (asked after every unit, so a step ends at the first unit past its
    // time), at least one unit a call.
    void BeginContext(const ShapeBox& view, size_t limit) const;
    bool ContinueContext(const std::function<bool()>& timeUp) const;
    size_t ChooseContext(std::vector<uint32_t>& out) const;

private:
    // A context shape's reach, kept small: there may be a million of them.
    struct Reach {
        float minX, minY, maxX, maxY;
        float size;  // the larger side
        uint32_t shape;
    };

    bool setUp_ = false, gaveUp_ = false;
    ShapeList context_, picks_, figure_;
    std::vector<Reach> reach_;
    // Reused from view to view (the preview lives on the dialog's thread).
    mutable std::vector<uint32_t> inView_;  // indices into reach_
    mutable std::vector<uint16_t> cellOf_;
    mutable std::vector<uint32_t> cellCount_;
    // Thinning, each cell's largest shapes so far: a heap a cell, the least
    // of them on top, of at most `rounds_` + 1.
    mutable std::vector<uint32_t> kept_, keptStart_, keptCount_;
    mutable ShapeBox scanView_;
    mutable size_t scanLimit_ = 0, scanned_ = 0, ranked_ = 0, rounds_ = 0;
    mutable int scanGrid_ = 1;
    mutable bool ranking_ = false;
    ShapeBox frame_;
    std::u16string message_;
    std::vector<std::u16string> notes_;
    PreviewCaption caption_;

    // The units of ContinueContext, each short.
    void ScanUnit() const;
    void StartRanking() const;
    void RankUnit() const;
    bool Larger(uint32_t a, uint32_t b) const;  // indices into reach_
};

}  // namespace tarvik
