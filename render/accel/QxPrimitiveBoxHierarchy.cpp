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
    std::vector<QxTriangleBvh::Triangle> flat(n);
    const bool worthTeam = n >= static_cast<std::size_t>(QxParallelWork::kCheapItems);
    QxParallelFor::blocks(n, worthTeam, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const Item& item = items[i];
            bool usable = true;
            QxTriangleBvh::Triangle& t = flat[i];
            for (int k = 0; k < 3; ++k) {
                const double high = item.box[k] + margin, low = item.box[k + 3] - margin;
                usable = usable && std::fabs(high) <= floatReach &&
                         std::fabs(low) <= floatReach && low <= high;
                t.corners[k] = t.corners[6 + k] = floatBelow(low);
                t.corners[3 + k] = floatAbove(high);
            }
            t.payload = ~item.index;
            bounded[i] = usable ? 1 : 0;
        }
    });
    std::size_t filed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (bounded[i] != 0)
            flat[filed++] = flat[i];
        else
            unbounded.push_back(items[i].index);
    }
    flat.resize(filed);
    filedCount = filed;
    if (filed != 0)
        bvh = QxTriangleBvh::ofBoxes(flat);
}
