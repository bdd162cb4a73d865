#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include "knot_test_shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace knot_test;

namespace {

using CurvePieces = std::vector<std::unique_ptr<QxNurbsCurve>>;
using SurfacePieces = std::vector<std::unique_ptr<QxNurbsSurface>>;

TEST(CurveCutting, ClampedCubicAtOneInteriorKnot) {
    const QxNurbsCurve curve({0, 0, 0, 0, 1, 2, 3, 3, 3, 3}, 3,
                             {weighted(0, 0, 0, 1), weighted(1, 2, 0, 2), weighted(2, 2, 1, 1),
                              weighted(3, 0, 1, 0.5), weighted(4, 1, 0, 1), weighted(5, 0, 0, 1)},
                             false);
    CurvePieces pieces;
    const std::vector<int> cut = {5};
    cutCurveAtKnots(pieces, cut, curve);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(pieces[1]->getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_FALSE(pieces[0]->isClosed());
    EXPECT_LT(distance(position(*pieces[0], 2.0), position(curve, 2.0)), 1e-12);
    EXPECT_LT(distance(position(*pieces[1], 0.0), position(curve, 2.0)), 1e-12);
    expectSameCurve(*pieces[0], curve, 1e-9);
    expectSameCurve(*pieces[1], curve, 1e-9, 2.0);
}

struct CutCase {
    const char* name;
    QxNurbsCurve (*make)();
    std::vector<int> indices;
    std::vector<double> starts; // parameter of the curve where each piece begins
    double end;                 // where the last piece ends
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class CurveCuts : public ::testing::TestWithParam<CutCase> {};

// Every piece is open and clamped, starts at 0, traces the curve from its own
// start on, and the pieces follow each other without gaps.
TEST_P(CurveCuts, PiecesTraceTheCurveInOrder) {
    const CutCase& c = GetParam();
    const QxNurbsCurve curve = c.make();
    double lo = 0, hi = 0;
    ASSERT_TRUE(curve.getParameterRange(lo, hi));
    CurvePieces pieces;
    pieces.push_back(nullptr); // pieces are appended after what the list holds
    cutCurveAtKnots(pieces, c.indices, curve);
    ASSERT_EQ(pieces.size(), c.starts.size() + 1);
    EXPECT_EQ(pieces[0], nullptr);
    for (std::size_t k = 0; k < c.starts.size(); ++k) {
        const QxNurbsCurve& piece = *pieces[k + 1];
        ASSERT_FALSE(piece.isEmpty()) << k;
        EXPECT_FALSE(piece.isClosed());
        const int p = piece.getDegree();
        const std::vector<double>& K = piece.getKnotVector();
        for (int i = 0; i <= p; ++i) {
            EXPECT_EQ(K[i], 0.0) << "piece " << k;
            EXPECT_EQ(K[K.size() - 1 - i], K.back()) << "piece " << k;
        }
        const double end = k + 1 < c.starts.size() ? c.starts[k + 1] : c.end;
        EXPECT_NEAR(K.back(), end - c.starts[k], 1e-12) << "piece " << k;
        for (int i = 0; i <= 20; ++i) {
            const double t = K.back() * i / 20.0;
            const double onCurve = wrapInto(c.starts[k] + t, lo, hi);
            EXPECT_LT(distance(position(piece, t), position(curve, onCurve)), 1e-9)
                << "piece " << k << " at " << t;
        }
    }
}

QxNurbsCurve closedCubic() {
    return closedCurve(6, 3);
} // range [3, 9]
QxNurbsCurve closedQuadratic() {
    return closedCurve(5, 2);
} // range [2, 7]

INSTANTIATE_TEST_SUITE_P(
    CurveCutting, CurveCuts,
    ::testing::Values(
        CutCase{"OpenTwoCuts", openCubic, {4, 5}, {0, 1, 2}, 3},
        CutCase{"OpenCutAtAKnotOfMultiplicityTwo",
                [] {
                    return QxNurbsCurve({0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, 3,
                                        {weighted(0, 0, 0, 1), weighted(1, 1, 0, 1),
                                         weighted(2, 0, 1, 2), weighted(3, 1, 1, 1),
                                         weighted(4, 0, 0, 1), weighted(5, 2, 0, 1)},
                                        false);
                },
                {4},
                {0, 1},
                2},
        CutCase{"ClosedAtTheSeamAndInside", closedCubic, {3, 6}, {3, 6}, 9},
        CutCase{"ClosedInsideOnly", closedCubic, {6}, {6}, 12},
        CutCase{"ClosedTwoInside", closedCubic, {5, 7}, {5, 7}, 11},
        CutCase{"ClosedAtTheSeamOnly", closedCubic, {3}, {3}, 9},
        CutCase{"ClosedQuadraticSeamAndTwo", closedQuadratic, {2, 4, 6}, {2, 4, 6}, 7},
        CutCase{"IndicesOutsideTheVectorAreIgnored", openCubic, {-3, 5, 40}, {0, 2}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurveCutting, NoCutGivesNoPieces) {
    const QxNurbsCurve open = openCubic();
    const QxNurbsCurve closed = closedCurve(6, 3);
    struct Case {
        const char* name;
        const QxNurbsCurve* curve;
        std::vector<int> indices;
    } cases[] = {
        {"empty list", &open, {}},
        {"only outside the vector", &open, {-1, 10, 99}},
        {"range start of an open curve", &open, {3}},
        {"range end of an open curve", &open, {6}},
        {"clamped end knot", &open, {9}},
        {"empty curve", nullptr, {4}},
        {"closed, out of range", &closed, {13}},
    };
    const QxNurbsCurve empty;
    for (const Case& c : cases) {
        CurvePieces pieces;
        cutCurveAtKnots(pieces, c.indices, c.curve ? *c.curve : empty);
        EXPECT_TRUE(pieces.empty()) << c.name;
    }
}

TEST(CurveCutting, ClampOpensAClosedCurveAtItsSeam) {
    for (int p : {2, 3, 4}) {
        const QxNurbsCurve closed = closedCurve(7, p);
        double lo = 0, hi = 0;
        ASSERT_TRUE(closed.getParameterRange(lo, hi));
        QxNurbsCurve c = closed;
        ASSERT_TRUE(clampCurve(c)) << p;
        ASSERT_FALSE(c.isClosed());
        EXPECT_EQ(c.getDegree(), p);
        const std::vector<double>& K = c.getKnotVector();
        for (int i = 0; i <= p; ++i) {
            EXPECT_EQ(K[i], 0.0);
            EXPECT_EQ(K[K.size() - 1 - i], hi - lo);
        }
        const Qx3DPoint start = position(closed, lo);
        const auto& P = c.getControlPoints();
        EXPECT_LT(distance(P.front().to3DPoint(), start), 1e-12);
        EXPECT_LT(distance(P.back().to3DPoint(), start), 1e-12);
        expectSameCurve(c, closed, 1e-9, lo);
    }
    QxNurbsCurve open = openCubic();
    EXPECT_FALSE(clampCurve(open));
    EXPECT_EQ(open.getKnotVector(), openCubic().getKnotVector());
    QxNurbsCurve empty;
    EXPECT_FALSE(clampCurve(empty));
}

// Maps a piece parameter linearly onto the source range it was cut from
// (the stretch of the piece's knots is one factor about its first knot).
double mapRange(double t, double a0, double a1, double b0, double b1) {
    return b0 + (t - a0) * (b1 - b0) / (a1 - a0);
}

TEST(CurveCutting, SurfacePiecesKeepTheOtherDirectionAndSpreadTheirKnots) {
    struct Case {
        const char* name;
        bool closedU;
        bool closedV;
        int direction;
        std::vector<int> indices;
        std::vector<double> starts;
        double end;
    } cases[] = {
        {"open u", false, false, 1, {4, 5}, {0, 1, 2}, 3},
        {"open v, other closed", true, false, 2, {3}, {0, 1}, 3},
        {"closed u at the seam and inside", true, false, 1, {3, 6}, {3, 6}, 9},
        {"closed v inside only", false, true, 2, {4}, {4}, 9},
    };
    for (const Case& c : cases) {
        const QxNurbsSurface s = testSurface(6, 5, 3, 2, c.closedU, c.closedV);
        ASSERT_FALSE(s.isEmpty()) << c.name;
        const int d = c.direction == 1 ? 1 : 2;
        const int other = d == 1 ? 2 : 1;
        double lo = 0, hi = 0, o0 = 0, o1 = 0;
        ASSERT_TRUE(s.getParameterRange(lo, hi, d));
        ASSERT_TRUE(s.getParameterRange(o0, o1, other));
        SurfacePieces pieces;
        cutSurfaceAtKnots(pieces, c.indices, s, c.direction);
        ASSERT_EQ(pieces.size(), c.starts.size()) << c.name;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const QxNurbsSurface& piece = *pieces[k];
            ASSERT_FALSE(piece.isEmpty()) << c.name;
            EXPECT_FALSE(piece.isClosed(d)) << c.name;
            EXPECT_EQ(piece.isClosed(other), s.isClosed(other)) << c.name;
            for (int dir : {1, 2}) {
                const std::vector<double>& K = piece.getKnotVector(dir);
                for (std::size_t i = 1; i < K.size(); ++i) {
                    const double span = K[i] - K[i - 1];
                    EXPECT_TRUE(span == 0.0 || span >= 0.1 - 1e-12) << c.name << " " << span;
                }
            }
            double p0 = 0, p1 = 0, q0 = 0, q1 = 0;
            ASSERT_TRUE(piece.getParameterRange(p0, p1, d));
            ASSERT_TRUE(piece.getParameterRange(q0, q1, other));
            const double end = k + 1 < c.starts.size() ? c.starts[k + 1] : c.end;
            for (int i = 0; i <= 8; ++i) {
                for (int j = 0; j <= 8; ++j) {
                    const double a = p0 + (p1 - p0) * i / 8.0;
                    const double b = q0 + (q1 - q0) * j / 8.0;
                    const double sa = wrapInto(mapRange(a, p0, p1, c.starts[k], end), lo, hi);
                    const double sb = mapRange(b, q0, q1, o0, o1);
                    const Qx3DPoint onPiece =
                        d == 1 ? surfacePoint(piece, a, b) : surfacePoint(piece, b, a);
                    const Qx3DPoint onSurface =
                        d == 1 ? surfacePoint(s, sa, sb) : surfacePoint(s, sb, sa);
                    EXPECT_LT(distance(onPiece, onSurface), 1e-9) << c.name << " piece " << k;
                }
            }
        }
    }
    SurfacePieces none;
    cutSurfaceAtKnots(none, std::vector<int>{-2, 50}, testSurface(6, 5, 3, 2, false, false), 1);
    cutSurfaceAtKnots(none, std::vector<int>{4}, QxNurbsSurface(), 1);
    EXPECT_TRUE(none.empty());
}

} // namespace
