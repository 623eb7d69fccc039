// The points of the stroke being drawn, as the on-screen trail shows them: from the press point
// along every cursor sample, in screen pixels. A fixed buffer: a stroke of any length costs no
// allocation; when it is full, every other point is let go and the trail keeps its shape.
#pragma once

#include <array>
#include <cstddef>

#include "platform/geometry.h"

namespace quillo {

class TrailPath {
public:
    static constexpr std::size_t kCapacity = 1024;

    void Clear() {
        count_ = 0;
        drawn_ = 0;
    }
    // Adds a sample; one at the place of the last point adds nothing. False when nothing was added.
    bool Add(Point p);

    const Point* Points() const { return points_.data(); }
    std::size_t Count() const { return count_; }
    // Points handed to the screen as they are now; the ones after them are new. Thinning the
    // buffer moves points, so it sets this back to 0: the whole trail is drawn again.
    std::size_t Drawn() const { return drawn_; }
    void MarkDrawn() { drawn_ = count_; }
    void MarkAllNew() { drawn_ = 0; }

private:
    std::array<Point, kCapacity> points_{};
    std::size_t count_ = 0;
    std::size_t drawn_ = 0;
};

}  // namespace quillo
