/*
 * Compares the grid's answers with a plain test of each box against the query. Outlines, long
 * frames, a single repeated point and scattered segments are built into a grid, and a visitor
 * counts how often each box is reported. Further tests check that the search stops once the
 * visitor accepts a box, and that a refused build leaves nothing to find.
 */
#include "geometry/QxSegmentBoxGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using GridBox = QxSegmentBoxGrid::Box;

GridBox segmentGridBoxOf(double x0, double y0, double x1, double y1) {
    // The maxima come first, in the field order of the box. Taking them before the conversion to
    // float keeps max >= min, since rounding preserves order.
    return {static_cast<float>(std::max(x0, x1)), static_cast<float>(std::max(y0, y1)),
            static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1))};
}

bool segmentGridOverlap(const GridBox& a, const GridBox& b) {
    // Boxes that merely touch count as overlapping: a maxX of 1 against a minX of 1 is not
    // separated. The grid must report such contacts too.
    return !(a.maxX < b.minX || a.maxY < b.minY || a.minX > b.maxX || a.minY > b.maxY);
}

// A closed wavy outline of n short segments, like a dense fill outline.
std::vector<GridBox> segmentGridOutline(int n, double radius) {
    std::vector<GridBox> boxes;
    const double pi = 3.14159265358979;
    auto at = [&](int i, double& x, double& y) {
        const double a = 2.0 * pi * i / n;
        const double r = radius * (1.0 + 0.1 * std::sin(7.0 * a));
        x = r * std::cos(a);
        y = r * std::sin(a);
    };
    for (int i = 0; i < n; ++i) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        at(i, x0, y0);
        // The modulo joins the last segment to the first point, which closes the outline.
        at((i + 1) % n, x1, y1);
        boxes.push_back(segmentGridBoxOf(x0, y0, x1, y1));
    }
    return boxes;
}

struct SegmentGridCase {
    std::string name;
    std::vector<GridBox> boxes;
};

std::vector<SegmentGridCase> segmentGridCases() {
    std::vector<SegmentGridCase> cases;
    cases.push_back({"outline", segmentGridOutline(5000, 100.0)});
    // A frame of four long sides around many small squares: the sides stay
    // outside the grid.
    std::vector<GridBox> framed = {segmentGridBoxOf(-10, -10, 10, -10), segmentGridBoxOf(10, -10, 10, 10),
                                   segmentGridBoxOf(10, 10, -10, 10), segmentGridBoxOf(-10, 10, -10, -10)};
    // Adds 3200 boxes, each flat in one direction, all inside the frame, so the index has to cope
    // with zero width and zero height.
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 40; ++j) {
            const double x = -9.0 + 0.45 * i, y = -9.0 + 0.45 * j;
            framed.push_back(segmentGridBoxOf(x, y, x + 0.1, y));
            framed.push_back(segmentGridBoxOf(x + 0.1, y, x + 0.1, y + 0.1));
        }
    }
    cases.push_back({"framed", framed});
    // Segments of one point, all in one place: no extent at all.
    cases.push_back({"one point", std::vector<GridBox>(50, segmentGridBoxOf(3, -2, 3, -2))});
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1e6, 1e6), d(-5e3, 5e3);
    std::vector<GridBox> scattered;
    for (int i = 0; i < 5000; ++i) {
        const double x = u(rng), y = u(rng);
        scattered.push_back(segmentGridBoxOf(x, y, x + d(rng), y + d(rng)));
    }
    cases.push_back({"scattered", scattered});
    return cases;
}

TEST(SegmentBoxGrid, ReportsEveryOverlappingBoxOnce) {
    for (const SegmentGridCase& c : segmentGridCases()) {
        SCOPED_TRACE(c.name);
        QxSegmentBoxGrid grid;
        ASSERT_TRUE(grid.build(c.boxes));
        // The boxes themselves, widened a little, and a few wide queries.
        std::vector<GridBox> queries;
        for (std::size_t i = 0; i < c.boxes.size(); i += 7) {
            GridBox q = c.boxes[i];
            // The margin grows with the coordinates, because a fixed one would vanish in float
            // rounding at values near 1e6.
            const float w = 1e-3f * (std::fabs(q.maxX) + std::fabs(q.maxY) + 1.0f);
            queries.push_back({q.maxX + w, q.maxY + w, q.minX - w, q.minY - w});
        }
        // One query takes in everything, one a part of the plane, and the last lies far from all
        // boxes and must report none.
        queries.push_back({1e30f, 1e30f, -1e30f, -1e30f});
        queries.push_back({5.0f, 5.0f, 0.0f, 0.0f});
        queries.push_back({-1e29f, -1e29f, -1e30f, -1e30f});
        std::vector<int> seen(c.boxes.size(), 0);
        for (const GridBox& q : queries) {
            std::fill(seen.begin(), seen.end(), 0);
            // The visitor declines each box, so the search has to run to its end and return false;
            // the counter then reveals boxes reported twice as well as missed ones.
            EXPECT_FALSE(grid.anyOverlapping(q, [&](std::int32_t j) {
                ++seen[static_cast<std::size_t>(j)];
                return false;
            }));
            for (std::size_t j = 0; j < c.boxes.size(); ++j) {
                ASSERT_EQ(seen[j], segmentGridOverlap(c.boxes[j], q) ? 1 : 0) << "box " << j;
            }
        }
    }
}

TEST(SegmentBoxGrid, StopsAtTheFirstBoxItsVisitAccepts) {
    const std::vector<GridBox> boxes = segmentGridOutline(1000, 10.0);
    QxSegmentBoxGrid grid;
    ASSERT_TRUE(grid.build(boxes));
    int visits = 0;
    // The query covers the whole outline, so many boxes could be visited; one visit proves that
    // the first acceptance ends the search.
    EXPECT_TRUE(grid.anyOverlapping({100.0f, 100.0f, -100.0f, -100.0f}, [&](std::int32_t) {
        ++visits;
        return true;
    }));
    EXPECT_EQ(visits, 1);
}

TEST(SegmentBoxGrid, DeclinesInputsItCannotIndex) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<GridBox> manyLong = segmentGridOutline(1000, 10.0);
    // Seventeen boxes about as large as the whole outline are too many for the grid, whereas the
    // four long sides of the framed case are accepted.
    for (int i = 0; i < 17; ++i) {
        manyLong.push_back(segmentGridBoxOf(-10, -10 + i * 0.1, 10, 10 - i * 0.1));
    }
    std::vector<GridBox> notFinite = segmentGridOutline(100, 10.0);
    notFinite[5].maxX = inf;
    std::vector<GridBox> notANumber = segmentGridOutline(100, 10.0);
    notANumber[7].minY = nan;
    std::vector<GridBox> inverted = segmentGridOutline(100, 10.0);
    // The swap alone would leave a box of zero width unchanged; lowering maxX by 1 makes it
    // inverted in either case.
    std::swap(inverted[3].minX, inverted[3].maxX);
    inverted[3].maxX -= 1.0f;
    const std::vector<std::vector<GridBox>> cases = {{}, manyLong, notFinite, notANumber, inverted};
    const std::vector<GridBox> earlier = segmentGridOutline(100, 10.0);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        QxSegmentBoxGrid grid;
        // A declined build also forgets an earlier one.
        ASSERT_TRUE(grid.build(earlier));
        EXPECT_FALSE(grid.build(cases[k]));
        // The visitor accepts whatever it is given, so false means that no box was offered, not
        // even one from the earlier build.
        EXPECT_FALSE(grid.anyOverlapping({1e30f, 1e30f, -1e30f, -1e30f}, [](std::int32_t) { return true; }));
    }
}

} // namespace
