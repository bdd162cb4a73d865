#include "geometry/QxBrentMinimizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

// An objective that records every abscissa it is asked for.
class RecordingFunction : public QxScalarFunction {
public:
    explicit RecordingFunction(std::function<double(double)> f) : f_(std::move(f)) {}
    double evaluate(const double& t) override {
        calls.push_back(t);
        return f_(t);
    }
    std::vector<double> calls;

private:
    std::function<double(double)> f_;
};

struct MinimumCase {
    std::string name;
    std::function<double(double)> f;
    double end1;
    double end2;
    double start;
    double tol;
    double expected;
    double accuracy;
    int maxSteps; // the count must stay below this
};

void PrintTo(const MinimumCase& c, std::ostream* os) {
    *os << c.name;
}

class BrentMinimumTest : public ::testing::TestWithParam<MinimumCase> {};

TEST_P(BrentMinimumTest, FindsTheMinimumWithinItsBudget) {
    const MinimumCase& c = GetParam();
    for (bool swapped : {false, true}) {
        RecordingFunction f(c.f);
        double xmin = -12345.0;
        const int steps = swapped ? minimizeBrent(c.end2, c.end1, c.start, f, c.tol, xmin)
                                  : minimizeBrent(c.end1, c.end2, c.start, f, c.tol, xmin);
        EXPECT_NEAR(xmin, c.expected, c.accuracy) << (swapped ? "descending ends" : "ascending");
        EXPECT_LT(steps, c.maxSteps);
        // One evaluation before the loop and exactly one per step.
        EXPECT_EQ(f.calls.size(), static_cast<std::size_t>(steps) + 1);
        EXPECT_EQ(f.calls.front(), c.start);
        for (double t : f.calls) {
            EXPECT_GE(t, std::min(c.end1, c.end2));
            EXPECT_LE(t, std::max(c.end1, c.end2));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Objectives, BrentMinimumTest,
    ::testing::Values(MinimumCase{"Parabola", [](double t) { return (t - 2.0) * (t - 2.0); }, 0.0,
                                  5.0, 1.0, 1e-7, 2.0, 4e-7, 10},
                      MinimumCase{"Cosine", [](double t) { return std::cos(t); }, 2.0, 4.0, 3.0,
                                  1e-7, std::numbers::pi, 6e-7, 15},
                      // Decreasing to the end of the bracket: ends within tol2 of it.
                      MinimumCase{"FallingToTheEnd", [](double t) { return -t; }, 0.0, 10.0, 5.0,
                                  1e-7, 10.0, 2.1e-6, 100},
                      MinimumCase{"QuarticFlatBottom",
                                  [](double t) { return std::pow(t - 1.5, 4); }, 0.0, 4.0, 1.0,
                                  1e-7, 1.5, 1e-2, 100}),
    [](const auto& info) { return info.param.name; });

TEST(BrentMinimizer, DegenerateBracketConvergesAtOnce) {
    RecordingFunction f([](double t) { return t * t; });
    double xmin = 0.0;
    EXPECT_EQ(minimizeBrent(3.0, 3.0, 3.0, f, 1e-7, xmin), 0);
    EXPECT_EQ(xmin, 3.0);
    EXPECT_EQ(f.calls.size(), 1u);
}

TEST(BrentMinimizer, FirstStepIsGoldenSectionTowardTheFartherSide) {
    // Start at the midpoint: x >= xm, so the step goes toward a by 0.381966 (x - a).
    RecordingFunction f([](double t) { return (t - 1.0) * (t - 1.0); });
    double xmin = 0.0;
    minimizeBrent(0.0, 10.0, 5.0, f, 1e-7, xmin);
    ASSERT_GE(f.calls.size(), 2u);
    EXPECT_DOUBLE_EQ(f.calls[1], 5.0 - 0.381966 * 5.0);

    // Left of the midpoint the golden step goes toward b.
    RecordingFunction g([](double t) { return (t - 9.0) * (t - 9.0); });
    minimizeBrent(0.0, 10.0, 2.0, g, 1e-7, xmin);
    ASSERT_GE(g.calls.size(), 2u);
    EXPECT_DOUBLE_EQ(g.calls[1], 2.0 + 0.381966 * 8.0);
}

TEST(BrentMinimizer, ConstantObjectiveStaysInsideTheBracket) {
    RecordingFunction f([](double) { return 7.0; });
    double xmin = -1.0;
    const int steps = minimizeBrent(-2.0, 3.0, 0.5, f, 1e-7, xmin);
    EXPECT_GE(xmin, -2.0);
    EXPECT_LE(xmin, 3.0);
    EXPECT_LE(steps, 100);
    EXPECT_EQ(f.calls.size(), static_cast<std::size_t>(steps) + 1);
}

TEST(BrentMinimizer, ZeroToleranceOnlyHasTheAbsoluteFloor) {
    // tol = 0: the search must shrink the bracket to about 2e-10 around x (or
    // hit the cap), far tighter than any relative tolerance would.
    RecordingFunction f([](double t) { return (t - 0.3) * (t - 0.3); });
    double xmin = 0.0;
    const int steps = minimizeBrent(0.0, 1.0, 0.5, f, 0.0, xmin);
    EXPECT_NEAR(xmin, 0.3, 1e-8);
    EXPECT_LE(steps, 100);
}

TEST(BrentMinimizer, CapReportsOneHundredAndTheBestPoint) {
    // Near 1e8 neighbouring doubles lie 1.5e-8 apart, so with tol = 0 the
    // bracket can never shrink to the 1e-10 floor: the cap is reached, and
    // xmin still holds the best point evaluated.
    auto objective = [](double t) { return (t - 1e8) * (t - 1e8); };
    RecordingFunction f(objective);
    double xmin = 0.0;
    ASSERT_EQ(minimizeBrent(0.0, 3e8, 0.7e8, f, 0.0, xmin), 100);
    EXPECT_EQ(f.calls.size(), 101u);
    EXPECT_NEAR(xmin, 1e8, 1e-6);
    for (double t : f.calls) {
        EXPECT_LE(objective(xmin), objective(t));
    }
}

} // namespace
