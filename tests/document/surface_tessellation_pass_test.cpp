// The surfaces' triangles of a read: every read surface carries, once its
// first reader has made it, the tessellation its own update makes.

#include "document/QxReadBatch.h"
#include "document/QxWqzFileIO.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/document/bent_nurbs_patch.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

bool sameFloats(const float* a, const float* b, int count) {
    if (count == 0)
        return true;
    return a != nullptr && b != nullptr &&
           std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(float)) == 0;
}

} // namespace

class SurfaceTessellationPassTest : public DocumentFixture {};

// Many small surfaces, one large grid, one division, a hidden surface and a
// trimmed one: each read figure's triangles, normals and grid, once its first
// reader has made them, equal, bit for bit, those of a figure given the read
// surface directly.
TEST_F(SurfaceTessellationPassTest, ReadSurfacesCarryTheirOwnTessellation) {
    struct Case {
        QxNurbsSurface surface;
        int precision;
        bool showSurface;
        bool trimmed;
    };
    std::vector<Case> cases;
    for (int i = 0; i < 160; ++i)
        cases.push_back({bentNurbsPatch(6, 3, i), 12, true, false});
    cases.push_back({bentNurbsPatch(20, 3, 0.5), 12, true, false});
    cases.push_back({bentNurbsPatch(5, 2, 1.5), 1, true, false});
    cases.push_back({bentNurbsPatch(6, 3, 2.5), 8, false, false});
    cases.push_back({bentNurbsPatch(4, 1, 3.5), 4, true, true});

    std::vector<std::unique_ptr<QxNurbsSurfaceFigure>> sources;
    std::vector<QxModelFigure*> figures;
    for (const Case& c : cases) {
        auto figure = std::make_unique<QxNurbsSurfaceFigure>();
        figure->drawPrecision = c.precision;
        figure->showSurface = c.showSurface;
        if (c.trimmed)
            figure->addTrimCurve(nullptr, new QxBSplineCurve({0, 0, 1, 1}, {{0.2, 0.2, 1}, {0.8, 0.7, 1}},
                                                             1, false));
        figure->setShape(new QxNurbsSurface(c.surface));
        figures.push_back(figure.get());
        sources.push_back(std::move(figure));
    }
    const std::string path = root.file("surfaces.kme");
    QxWqzFileIO(true).write(path, figures, {}, document->getMaterialList(), {}, {});
    QxNativeReadBatch batch = prepareReadBatch(*document, false, true);
    QxWqzFileIO(true).read(path, batch);
    ASSERT_EQ(batch.figures.size(), cases.size());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto* back = dynamic_cast<const QxNurbsSurfaceFigure*>(batch.figures[i].get());
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->getSurface(), nullptr);
        EXPECT_EQ(back->showSurface, cases[i].showSurface);
        // A shown untrimmed surface waits for its first reader.
        EXPECT_EQ(back->isDrawDataLeftToFirstUse(), cases[i].showSurface && !cases[i].trimmed);
        back->makeDrawDataIfLeft();
        QxNurbsSurfaceFigure own;
        own.drawPrecision = back->drawPrecision;
        own.showSurface = back->showSurface;
        for (std::size_t t = 0; t < back->trimParameterCurves.size(); ++t)
            own.addTrimCurve(nullptr, new QxBSplineCurve(*back->trimParameterCurves[t]));
        own.setShape(new QxNurbsSurface(*back->getSurface()));
        EXPECT_EQ(back->meshValueCount, own.meshValueCount);
        EXPECT_EQ(back->gridRowLength, own.gridRowLength);
        EXPECT_EQ(back->getTriangleCount(), own.getTriangleCount());
        if (!cases[i].trimmed) {
            EXPECT_EQ(back->meshValueCount > 0, cases[i].showSurface);
        }
        EXPECT_EQ(back->meshVertices == nullptr, own.meshVertices == nullptr);
        EXPECT_TRUE(sameFloats(back->meshVertices.get(), own.meshVertices.get(), own.meshValueCount));
        EXPECT_TRUE(sameFloats(back->meshNormals.get(), own.meshNormals.get(), own.meshValueCount));
        EXPECT_EQ(back->constantULines, own.constantULines);
        EXPECT_EQ(back->constantVLines, own.constantVLines);
    }
}
