// The dialog's preview: the answer OK would write, drawn from the answer's
// own lines as the host reads them, over the picked points and the host's
// selection as faint context.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "JwwGaibu.h"
#include "Shapes.h"

namespace tarvik {

struct OkCheck;

// Beyond this many selection shapes in view, a painter paints the nearest
// and counts the rest: painting stays quick with any selection.
inline constexpr size_t kMaxContextShapes = 2000;

class Preview {
public:
    // The picked points and the selection's shapes: made once, when the
    // preview is first wanted.
    void SetUp(const TJGdata& host);
    bool IsSetUp() const { return setUp_; }

    // The figure for the dialog's values now, or nothing and the reason.
    void Update(const TJGdata& host, const OkCheck& check);

    // Lets go of everything and shows only `message` from now on.
    void GiveUp(std::u16string_view message);

    const ShapeList& Figure() const { return figure_; }
    const ShapeList& Picks() const { return picks_; }
    const ShapeList& Context() const { return context_; }
    // Why there is no figure; empty when there is one.
    std::u16string_view Message() const { return message_; }

    // What the pane shows: the figure and the picked points with a margin.
    // It stays while they fit in it and fill most of it; the context never
    // moves it. Empty when there is nothing to frame.
    const ShapeBox& Frame() const { return frame_; }

    // The context shapes that reach into `view`, the nearest to the picked
    // points first, at most `limit` of them, as indices into Context(); the
    // number of those left out is returned.
    size_t ContextInView(const ShapeBox& view, size_t limit, std::vector<uint32_t>& out) const;

private:
    // A context shape's reach, kept small: there may be a million of them.
    struct Reach {
        float minX, minY, maxX, maxY;
        float distance;  // squared, from the middle of the picked points
        uint32_t shape;
    };

    bool setUp_ = false, gaveUp_ = false;
    ShapeList context_, picks_, figure_;
    std::vector<Reach> reach_;
    // Reused from view to view (the preview lives on the dialog's thread).
    mutable std::vector<const Reach*> inView_;
    ShapeBox frame_;
    std::u16string_view message_;
};

}  // namespace tarvik
