// Native files describing NURBS surface figures no view could draw: their
// control-point counts do not match their knots. The read drops them and
// says how many; a surface empty from the start (as an extension makes one)
// reads back as it was.

#include "document/QxReadBatch.h"
#include "document/QxUndrawableFigures.h"
#include "document/QxWqzFileIO.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/document/document_test_support.h"
#include "tests/document/figure_records_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

void undrawableChunk(QxWqzFileIO& io, std::uint16_t tag, const std::function<void()>& body) {
    io.beginChunk(tag);
    body();
    io.endChunk();
}

// A surface record of degree 1 in both directions from raw values: counts,
// as many points as `points` says, and `knots` knots in each direction.
void writeRawSurfaceRecord(QxWqzFileIO& io, int countU, int countV, int points, int knots) {
    undrawableChunk(io, 0x5148, [&] {
        undrawableChunk(io, 0x5470, [&] {
            io.writeInt32(countU > 0 ? 1 : 0);
            io.writeInt32(countV > 0 ? 1 : 0);
        });
        undrawableChunk(io, 0x5480, [&] {
            io.writeInt32(countU);
            io.writeInt32(countV);
            for (int i = 0; i < points; ++i)
                undrawableChunk(io, 0x5481, [&] { io.writeFloat4(i % 2, i / 2, 0, 1); });
        });
        undrawableChunk(io, 0x5490, [&] {
            for (int direction = 0; direction < 2; ++direction) {
                io.writeInt32(knots);
                for (int k = 0; k < knots; ++k)
                    io.writeFloat(k < knots / 2 ? 0.0f : 1.0f);
            }
        });
    });
}

// A curve record from raw values: the degree, the points (x = i, weight
// `weight`) and the knots.
void writeRawCurveRecord(QxWqzFileIO& io, std::int32_t degree, int points,
                         const std::vector<float>& knots, float weight = 1.0f) {
    undrawableChunk(io, 0x5140, [&] {
        undrawableChunk(io, 0x5430, [&] { io.writeInt32(degree); });
        undrawableChunk(io, 0x5440, [&] {
            io.writeInt32(points);
            for (int i = 0; i < points; ++i)
                undrawableChunk(io, 0x5441, [&] {
                    io.writeFloat4(static_cast<float>(i), static_cast<float>(i % 2), 0,
                                   i == 1 ? weight : 1.0f);
                });
        });
        undrawableChunk(io, 0x5450, [&] {
            io.writeInt32(static_cast<std::int32_t>(knots.size()));
            for (float k : knots)
                io.writeFloat(k);
        });
    });
}

const std::vector<float> cubicKnots = {0, 0, 0, 0, 1, 1, 1, 1};

} // namespace

class UndrawableFiguresTest : public DocumentFixture {};

TEST_F(UndrawableFiguresTest, SurfacesWhoseCountsDoNotFitAreDroppedAndNamed) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        writeRawSurfaceRecord(io, 2, 2, 4, 4); // a bilinear patch
        writeRawSurfaceRecord(io, 3, 2, 6, 4); // three columns, knots for two
        writeRawSurfaceRecord(io, 0, 0, 0, 0); // empty from the start
        writeRawSurfaceRecord(io, 2, 2, 4, 4);
        writeRawSurfaceRecord(io, 2, 2, 4, 6); // knots for three columns
    });
    QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
    QxWqzFileIO(true).read(file.path, batch);
    ASSERT_EQ(batch.figures.size(), 3u);
    int drawable = 0;
    for (const auto& figure : batch.figures) {
        const auto* surface = dynamic_cast<const QxNurbsSurfaceFigure*>(figure.get());
        ASSERT_NE(surface, nullptr);
        ASSERT_NE(surface->getSurface(), nullptr);
        if (surface->getSurface()->getDegree(1) == 1) {
            ++drawable;
            EXPECT_EQ(surface->getSurface()->getControlPoints().size(), 4u);
        } else {
            EXPECT_EQ(surface->getSurface()->getControlPointCount(1), 0);
        }
    }
    EXPECT_EQ(drawable, 2);
    ASSERT_EQ(batch.messages.size(), 1u);
    EXPECT_EQ(batch.messages[0].text, undrawableFiguresMessage(2));
    EXPECT_EQ(undrawableFiguresMessage(3), u"壊れた NURBS 曲面の図形 3 個を読み込みませんでした。");
}

// Curves the file damaged (a degree of 0, -5, 40 or 2^31 - 1, three knots
// too few, an infinite knot, a NaN weight) are dropped and counted as broken
// surfaces are, beside a sound cubic that stays.
TEST_F(UndrawableFiguresTest, BrokenCurvesAreDroppedAndNamedBesideTheSurfaces) {
    const float inf = std::numeric_limits<float>::infinity();
    FigureRecordFile file;
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        writeRawCurveRecord(io, 3, 4, cubicKnots); // sound
        for (std::int32_t degree : {0, -5, 40, 0x7fffffff})
            writeRawCurveRecord(io, degree, 4, cubicKnots);
        writeRawCurveRecord(io, 3, 4, {0, 0, 0, 1, 1});
        writeRawCurveRecord(io, 3, 4, {0, 0, 0, 0, 1, 1, 1, inf});
        writeRawCurveRecord(io, 3, 4, cubicKnots, std::numeric_limits<float>::quiet_NaN());
        writeRawSurfaceRecord(io, 3, 2, 6, 4); // knots for two columns of three
    });
    QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
    QxWqzFileIO(true).read(file.path, batch);
    ASSERT_EQ(batch.figures.size(), 1u);
    const auto* curve = dynamic_cast<const QxNurbsCurveFigure*>(batch.figures[0].get());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getCurve()->getControlPoints().size(), 4u);
    ASSERT_EQ(batch.messages.size(), 1u);
    EXPECT_EQ(batch.messages[0].text,
              u"壊れた NURBS 曲面の図形 1 個と NURBS 曲線の図形 7 個を読み込みませんでした。");
    EXPECT_EQ(undrawableFiguresMessage(0, 2), u"壊れた NURBS 曲線の図形 2 個を読み込みませんでした。");
}

// A surface whose counts say 0 × 0 over 16 stored points, one without its
// control-point chunk, and one whose knots are all equal (no area) are
// dropped and counted; an empty surface as the program writes one stays.
TEST_F(UndrawableFiguresTest, SurfacesWithoutPointsOrAreaAreDroppedAndNamed) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        writeRawSurfaceRecord(io, 0, 0, 16, 0);
        undrawableChunk(io, 0x5148, [&] {
            undrawableChunk(io, 0x5470, [&] {
                io.writeInt32(1);
                io.writeInt32(1);
            });
            undrawableChunk(io, 0x5490, [&] {
                for (int direction = 0; direction < 2; ++direction) {
                    io.writeInt32(4);
                    for (float k : {0.0f, 0.0f, 1.0f, 1.0f})
                        io.writeFloat(k);
                }
            });
        });
        undrawableChunk(io, 0x5148, [&] {
            undrawableChunk(io, 0x5470, [&] {
                io.writeInt32(1);
                io.writeInt32(1);
            });
            undrawableChunk(io, 0x5480, [&] {
                io.writeInt32(2);
                io.writeInt32(2);
                for (int i = 0; i < 4; ++i)
                    undrawableChunk(io, 0x5481, [&] { io.writeFloat4(i % 2, i / 2, 0, 1); });
            });
            undrawableChunk(io, 0x5490, [&] {
                for (int direction = 0; direction < 2; ++direction) {
                    io.writeInt32(4);
                    for (int k = 0; k < 4; ++k)
                        io.writeFloat(0.5f);
                }
            });
        });
        writeRawSurfaceRecord(io, 0, 0, 0, 0); // empty from the start
        writeRawSurfaceRecord(io, 2, 2, 4, 4); // a bilinear patch
    });
    QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
    QxWqzFileIO(true).read(file.path, batch);
    ASSERT_EQ(batch.figures.size(), 2u);
    ASSERT_EQ(batch.messages.size(), 1u);
    EXPECT_EQ(batch.messages[0].text, u"壊れた NURBS 曲面の図形 3 個を読み込みませんでした。");
}
