#pragma once
// The metaball field over one box with its element query made once, for
// callers that sample many points close together (the relaxation of a
// converted mesh). A point inside the box takes exactly the value that
// QxMetaSurface::valueAt gives it, and six samples around a point the values
// of a query over their box, without asking the element index per point.
//
// Only a box that meets no element, or one element whose field box covers it,
// is taken this way. Points outside the box, and every point of a box that
// several elements meet, ask the index as before: the order in which several
// elements are summed is that of the index's walk for the point itself.

#include "geometry/QxBoxTree.h"

#include <array>
#include <cstddef>
#include <vector>

class QxMetaElement;
class QxMetaSurface;

class QxMetaFieldRegion {
public:
    explicit QxMetaFieldRegion(const QxMetaSurface& field);

    // Queries the element index for the box (maximum x, y, z, then minimum).
    void setBox(const QxFloatBox& box);

    // QxMetaSurface::valueAt.
    double valueAt(float x, float y, float z) const;
    // The values minus the threshold at (x, y, z) -+ h along x, then y, then z
    // (each moved coordinate rounded to float), over the elements whose field
    // boxes meet the box of the six points, in the index's order.
    std::array<double, 6> samplesAround(float x, float y, float z, float h) const;
    // samplesAround for `count` points, point i's six at samples[6 * i]: the
    // points of a box of one element in one call to the element.
    void samplesAround(const float* x, const float* y, const float* z, std::size_t count, float h,
                       double* samples) const;

private:
    // What the box holds: no element, one that covers it, or anything else.
    enum class Content { none, lone, mixed };

    bool holds(float x, float y, float z) const {
        return x <= box_[0] && y <= box_[1] && z <= box_[2] && x >= box_[3] && y >= box_[4] &&
               z >= box_[5];
    }

    const QxMetaSurface& field_;
    double threshold_;
    QxFloatBox box_{};
    Content content_ = Content::mixed;
    const QxMetaElement* lone_ = nullptr;
    // Whether the box of the six samples around the point lies in the box.
    bool holdsAround(float x, float y, float z, float h) const {
        return holds(x + h, y + h, z + h) && holds(x - h, y - h, z - h);
    }

    // Scratch of the queries and of the sample points, reused.
    mutable std::vector<const QxMetaElement*> elements_;
    mutable std::vector<float> sampleX_, sampleY_, sampleZ_;
};
