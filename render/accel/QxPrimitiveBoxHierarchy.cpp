#include "render/accel/QxPrimitiveBoxHierarchy.h"

#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <cmath>
#include <limits>

namespace {

constexpr double floatReach = 1e37;

float floatBelow(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v)
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}

float floatAbove(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v)
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

} // namespace

QxPrimitiveBoxHierarchy::QxPrimitiveBoxHierarchy(const std::vector<Item>& items, double margin) {
    const std::size_t n = items.size();
    // Per item: filed (its box usable in float) or kept aside.
    std::vector<unsigned char> bounded(n, 0);
    std::vector<Box> grown(n);
    const bool worthTeam = n >= static_cast<std::size_t>(QxParallelWork::kCheapItems);
    QxParallelFor::blocks(n, worthTeam, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const Item& item = items[i];
            bool usable = true;
            Box& b = grown[i];
            for (int k = 0; k < 3; ++k) {
                const double high = item.box[k] + margin, low = item.box[k + 3] - margin;
                usable = usable && std::fabs(high) <= floatReach &&
                         std::fabs(low) <= floatReach && low <= high;
                b.low[k] = floatBelow(low);
                b.high[k] = floatAbove(high);
            }
            b.index = item.index;
            bounded[i] = usable ? 1 : 0;
        }
    });
    std::size_t filed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (bounded[i] != 0)
            ++filed;
        else
            unbounded.push_back(items[i].index);
    }
    // Payload p is the p-th filed box counted from the highest scene index,
    // so that the ordered walk's ties (by payload) go by descending index.
    boxes.resize(filed);
    std::vector<QxMicroTriangleBvh::Triangle> flat(filed);
    {
        std::size_t p = filed;
        for (std::size_t i = 0; i < n; ++i) {
            if (bounded[i] != 0)
                boxes[--p] = grown[i];
        }
    }
    QxParallelFor::blocks(filed, worthTeam, [&](std::size_t from, std::size_t to) {
        for (std::size_t p = from; p < to; ++p) {
            const Box& b = boxes[p];
            QxMicroTriangleBvh::Triangle& t = flat[p];
            for (int k = 0; k < 3; ++k) {
                t.corners[k] = b.low[k];
                t.corners[3 + k] = b.high[k];
                t.corners[6 + k] = b.low[k];
            }
            t.payload = static_cast<std::int32_t>(p);
        }
    });
    if (filed != 0)
        bvh = QxMicroTriangleBvh(flat);
}
