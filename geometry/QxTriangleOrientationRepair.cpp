#include "geometry/QxTriangleOrientationRepair.h"

#include "geometry/QxExactOrientation.h"

#include <unordered_map>
#include <utility>

namespace {

using Triangle = std::array<std::int32_t, 3>;

std::uint64_t edgeKey(std::int32_t a, std::int32_t b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

double squaredLength(const Qx2DVector& a, const Qx2DVector& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return dx * dx + dy * dy;
}

class Repairer {
public:
    // Only the neighbourhood of the failing triangles enters the edge table:
    // a vertex's triangles are linked the first time an edge from it is
    // looked up. Triangles not linked yet are unchanged, so the incidence
    // lists, built once in two flat passes, stay true for them.
    Repairer(std::vector<Triangle>& triangles, std::size_t first,
             const std::vector<Qx2DVector>& points)
        : triangles_(triangles), first_(first), points_(points),
          removed_(triangles.size() - first, false), linked_(triangles.size() - first, false),
          vertexLoaded_(points.size(), false), incidenceStart_(points.size() + 1, 0) {
        for (std::size_t t = first_; t < triangles_.size(); ++t) {
            for (const std::int32_t v : triangles_[t]) {
                ++incidenceStart_[static_cast<std::size_t>(v) + 1];
            }
        }
        for (std::size_t v = 0; v < points.size(); ++v) {
            incidenceStart_[v + 1] += incidenceStart_[v];
        }
        incidence_.resize(incidenceStart_.back());
        std::vector<std::size_t> fill(incidenceStart_.begin(), incidenceStart_.end() - 1);
        for (std::size_t t = first_; t < triangles_.size(); ++t) {
            for (const std::int32_t v : triangles_[t]) {
                incidence_[fill[static_cast<std::size_t>(v)]++] = static_cast<std::uint32_t>(t);
            }
            if (!isCounterClockwise(t)) {
                work_.push_back(t);
            }
        }
    }

    std::size_t run() {
        // Each flip or drop fixes at least one triangle in the usual sliver
        // configurations; the bound only guards against circling. A triangle
        // that no edge lets go is tried again in the next round, once its
        // neighbours have changed.
        const std::size_t stepLimit = 16 * (triangles_.size() - first_) + 64;
        std::size_t steps = 0;
        for (int round = 0; round < 4 && !work_.empty(); ++round) {
            const std::size_t before = steps;
            while (!work_.empty() && steps < stepLimit) {
                const std::size_t t = work_.back();
                work_.pop_back();
                if (removed_[t - first_] || isCounterClockwise(t)) {
                    continue;
                }
                if (repair(t)) {
                    ++steps;
                } else {
                    stuck_.push_back(t);
                }
            }
            if (steps == before || steps >= stepLimit) {
                break;
            }
            work_.swap(stuck_);
            stuck_.clear();
        }
        compact();
        return steps;
    }

private:
    bool isCounterClockwise(std::size_t t) const {
        const Triangle& v = triangles_[t];
        return orientation2DExact(points_[v[0]], points_[v[1]], points_[v[2]]) > 0;
    }

    void link(std::size_t t) {
        const Triangle& v = triangles_[t];
        for (int k = 0; k < 3; ++k) {
            edges_[edgeKey(v[k], v[(k + 1) % 3])] = t;
        }
    }

    // Links every triangle around v that is not linked yet.
    void load(std::int32_t v) {
        const auto i = static_cast<std::size_t>(v);
        if (vertexLoaded_[i]) {
            return;
        }
        vertexLoaded_[i] = true;
        for (std::size_t k = incidenceStart_[i]; k < incidenceStart_[i + 1]; ++k) {
            const std::size_t t = incidence_[k];
            if (!linked_[t - first_]) {
                linked_[t - first_] = true;
                link(t);
            }
        }
    }

    void unlink(std::size_t t) {
        const Triangle& v = triangles_[t];
        for (int k = 0; k < 3; ++k) {
            edges_.erase(edgeKey(v[k], v[(k + 1) % 3]));
        }
    }

    // The triangle holding directed edge a -> b, or -1.
    std::int64_t holder(std::int32_t a, std::int32_t b) {
        load(a);
        const auto it = edges_.find(edgeKey(a, b));
        return it == edges_.end() ? -1 : static_cast<std::int64_t>(it->second);
    }

    // Drops t when its longest edge lies on the border, else flips that
    // edge; false when the flipped edge exists already.
    bool repair(std::size_t t) {
        const Triangle v = triangles_[t];
        int k = 0;
        double longest = -1.0;
        for (int i = 0; i < 3; ++i) {
            const double l = squaredLength(points_[v[i]], points_[v[(i + 1) % 3]]);
            if (l > longest) {
                longest = l;
                k = i;
            }
        }
        const std::int32_t a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3];
        load(a); // links t itself
        const std::int64_t across = holder(b, a);
        if (across < 0) {
            drop(t, a, b, c);
            return true;
        }
        return flip(t, static_cast<std::size_t>(across), a, b, c);
    }

    // Removes t, whose edge a -> b lies on the border, and looks again at the
    // neighbours it bares.
    void drop(std::size_t t, std::int32_t a, std::int32_t b, std::int32_t c) {
        unlink(t);
        removed_[t - first_] = true;
        for (const auto& [p, q] : {std::pair{b, c}, std::pair{c, a}}) {
            const std::int64_t n = holder(q, p);
            if (n >= 0) {
                work_.push_back(static_cast<std::size_t>(n));
            }
        }
    }

    // Replaces edge a - b of t = (a, b, c) and u = (b, a, d) by c - d.
    bool flip(std::size_t t, std::size_t u, std::int32_t a, std::int32_t b, std::int32_t c) {
        const Triangle& w = triangles_[u];
        int j = 0;
        while (w[j] != b) {
            ++j;
        }
        const std::int32_t d = w[(j + 2) % 3];
        if (d == c || holder(c, d) >= 0 || holder(d, c) >= 0) {
            return false;
        }
        unlink(t);
        unlink(u);
        triangles_[t] = {c, a, d};
        triangles_[u] = {d, b, c};
        link(t);
        link(u);
        work_.push_back(t);
        work_.push_back(u);
        return true;
    }

    void compact() {
        std::size_t out = first_;
        for (std::size_t t = first_; t < triangles_.size(); ++t) {
            if (!removed_[t - first_]) {
                triangles_[out++] = triangles_[t];
            }
        }
        triangles_.resize(out);
    }

    std::vector<Triangle>& triangles_;
    const std::size_t first_;
    const std::vector<Qx2DVector>& points_;
    std::vector<bool> removed_;
    std::vector<bool> linked_;
    std::vector<bool> vertexLoaded_;
    std::vector<std::size_t> incidenceStart_;
    std::vector<std::uint32_t> incidence_; // triangle indices, grouped by vertex
    std::vector<std::size_t> work_;
    std::vector<std::size_t> stuck_;
    std::unordered_map<std::uint64_t, std::size_t> edges_;
};

} // namespace

std::size_t repairTriangleOrientation(std::vector<Triangle>& triangles, std::size_t first,
                                      const std::vector<Qx2DVector>& points) {
    bool allCounterClockwise = true;
    for (std::size_t t = first; t < triangles.size() && allCounterClockwise; ++t) {
        const Triangle& v = triangles[t];
        allCounterClockwise = orientation2DExact(points[v[0]], points[v[1]], points[v[2]]) > 0;
    }
    if (allCounterClockwise) {
        return 0;
    }
    Repairer repairer(triangles, first, points);
    return repairer.run();
}
