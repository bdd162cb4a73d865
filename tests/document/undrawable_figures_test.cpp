// Native files describing NURBS surface figures no view could draw: their
// control-point counts do not match their knots. The read drops them and
// says how many; a surface empty from the start (as an extension makes one)
// reads back as it was.

#include "document/QxReadBatch.h"
#include "document/QxUndrawableFigures.h"
#include "document/QxWqzFileIO.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/document/document_test_support.h"
#include "tests/document/figure_records_support.h"

#include <gtest/gtest.h>

#include <functional>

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
