#include "model/trail_path.h"

namespace quillo {

bool TrailPath::Add(Point p) {
    if (count_ > 0 && points_[count_ - 1] == p) return false;
    if (count_ == kCapacity) {
        // Keep the first point and every second one after it; the last sample comes below.
        std::size_t kept = 1;
        for (std::size_t i = 2; i < count_; i += 2) points_[kept++] = points_[i];
        count_ = kept;
        drawn_ = 0;
    }
    points_[count_++] = p;
    return true;
}

}  // namespace quillo
