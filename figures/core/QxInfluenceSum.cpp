#include "figures/core/QxInfluenceFunction.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this many moved points a plain sum is as quick as the grid.
constexpr std::size_t influenceSumGridFrom = 8;

// A non-zero move the grid may skip terms for: one whose squares neither
// underflow nor overflow. One that does can make every point's weight
// undefined, and the plain sum then moves every point, which the grid would
// not.
bool influenceSumUsableMove(const Qx3DPoint& move) {
    const double length = move.length();
    return length >= 1e-100 && length < 1e150;
}

} // namespace

QxInfluenceSum::QxInfluenceSum(const QxInfluenceFunction& influence,
                               const std::vector<Qx3DPoint>& targets,
                               const std::vector<Qx3DPoint>& origins)
    : influence_(influence), targets_(targets), origins_(origins),
      pairs_(std::min(targets.size(), origins.size())) {
    const double reach = influence.reach();
    if (pairs_ < influenceSumGridFrom || !std::isfinite(reach))
        return;
    // A move of zero moves nothing and is left out of the grid.
    const Qx3DPoint zero(0.0, 0.0, 0.0);
    std::vector<char> use(origins.size(), 0);
    for (std::size_t k = 0; k < pairs_; ++k) {
        if (targets[k] == zero)
            continue;
        if (!influenceSumUsableMove(targets[k]))
            return;
        use[k] = 1;
    }
    if (grid_.build(origins, use, reach))
        reachSquared_ = reach * reach;
}

Qx3DPoint QxInfluenceSum::at(const Qx3DPoint& position) const {
    Qx3DPoint total(0.0, 0.0, 0.0);
    std::span<const int> near;
    if (!grid_.empty() && grid_.find(position, near)) {
        for (const int k : near) {
            const std::size_t i = static_cast<std::size_t>(k);
            if ((origins_[i] - position).squaredLength() > reachSquared_)
                continue;
            total += influence_.displacement(position, targets_[i], origins_[i]);
        }
        return total;
    }
    for (std::size_t k = 0; k < pairs_; ++k)
        total += influence_.displacement(position, targets_[k], origins_[k]);
    return total;
}
