// A loaded NURBS surface's triangles and knot lines wait for their first
// reader: the first draw's pass, the drawer, a triangle or grid accessor, the
// knot-line pick or an edit makes them exactly as the read's own update did
// (the same bits), once, also when several threads ask together; a hidden
// or trimmed surface is made at load as before, and a save right after the
// load writes the same stream without making them.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFirstDrawData.h"
#include "document/QxWqzFileIO.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxParallelTeam.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/document/bent_nurbs_patch.h"
#include "tests/document/document_test_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace nurbs_first_draw {

// A bent patch, the patches of one test apart along x.
QxNurbsSurface* bentPatch(int n, int degree, double seed) {
    return new QxNurbsSurface(bentNurbsPatch(n, degree, seed, 10.0));
}

// What the cache holds, as bits compare: the grid's or the triangles'
// floats, the knot lines, and every triangle the accessors give.
struct Cache {
    int valueCount = 0;
    int rowLength = 0;
    std::vector<float> vertices, normals;
    std::vector<std::vector<Qx3DPoint>> uLines, vLines;
    std::vector<float> trimPoints;
    std::vector<double> triangles;
};

// Reads the fields directly: the caller has made what the figure waits for.
Cache cacheOf(const QxNurbsSurfaceFigure& f) {
    Cache c;
    c.valueCount = f.meshValueCount;
    c.rowLength = f.gridRowLength;
    if (f.meshVertices)
        c.vertices.assign(f.meshVertices.get(), f.meshVertices.get() + f.meshValueCount);
    if (f.meshNormals)
        c.normals.assign(f.meshNormals.get(), f.meshNormals.get() + f.meshValueCount);
    c.uLines = f.constantULines;
    c.vLines = f.constantVLines;
    c.trimPoints = f.trimLinePoints;
    for (int t = 0; t < f.getTriangleCount(); ++t) {
        Qx3DPoint p[3], n[3];
        if (!f.getTriangle(t, p, n))
            continue;
        for (int k = 0; k < 3; ++k)
            c.triangles.insert(c.triangles.end(), {p[k].x, p[k].y, p[k].z, n[k].x, n[k].y, n[k].z});
    }
    return c;
}

template <class T> bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void expectSame(const Cache& a, const Cache& b) {
    EXPECT_EQ(a.valueCount, b.valueCount);
    EXPECT_EQ(a.rowLength, b.rowLength);
    EXPECT_TRUE(sameBits(a.vertices, b.vertices));
    EXPECT_TRUE(sameBits(a.normals, b.normals));
    EXPECT_EQ(a.uLines, b.uLines);
    EXPECT_EQ(a.vLines, b.vLines);
    EXPECT_TRUE(sameBits(a.trimPoints, b.trimPoints));
    EXPECT_TRUE(sameBits(a.triangles, b.triangles));
}

// A figure given a copy of `read`'s surface and settings now: what the
// eager update makes.
std::unique_ptr<QxNurbsSurfaceFigure> eagerTwin(const QxNurbsSurfaceFigure& read) {
    auto own = std::make_unique<QxNurbsSurfaceFigure>();
    own->drawPrecision = read.drawPrecision;
    own->showSurface = read.showSurface;
    own->showWireframe = read.showWireframe;
    for (const auto& curve : read.trimParameterCurves)
        own->addTrimCurve(nullptr, new QxBSplineCurve(*curve));
    own->setShape(new QxNurbsSurface(*read.getSurface()));
    return own;
}

class NurbsSurfaceFirstDrawTest : public DocumentFixture {
protected:
    NurbsSurfaceFirstDrawTest() {
        CMy3DViewDoc source(root.file("autosave-source"));
        QxMaterial* material = source.getMaterialList().front();
        // Enough shown surfaces for a team, of several divisions and
        // degrees; a hidden one; a trimmed one.
        for (int i = 0; i < 12; ++i) {
            auto* figure = new QxNurbsSurfaceFigure();
            figure->drawPrecision = 1 + (i * 5) % 16;
            figure->setShape(bentPatch(4 + i % 5, 1 + i % 3, i));
            figure->setMaterial(material);
            source.addFigure(figure);
        }
        auto* hidden = new QxNurbsSurfaceFigure();
        hidden->showSurface = false;
        hidden->setShape(bentPatch(6, 3, 20));
        hidden->setMaterial(material);
        source.addFigure(hidden);
        auto* trimmed = new QxNurbsSurfaceFigure();
        trimmed->drawPrecision = 4;
        trimmed->addTrimCurve(nullptr, new QxBSplineCurve({0, 0, 1, 1},
                                                          {{0.2, 0.2, 1}, {0.8, 0.7, 1}}, 1, false));
        trimmed->setShape(bentPatch(4, 1, 21));
        trimmed->setMaterial(material);
        source.addFigure(trimmed);
        path = root.file("surfaces.kme");
        source.writeWholeDocument(path);
    }

    void open() {
        document->clearDocument();
        ASSERT_TRUE(openDocumentWithProgress(path, *document, true));
        ASSERT_EQ(document->getFigureList().size(), 14u);
    }

    std::vector<QxNurbsSurfaceFigure*> surfaces() {
        std::vector<QxNurbsSurfaceFigure*> out;
        for (QxModelFigure* figure : document->getFigureList())
            if (auto* s = dynamic_cast<QxNurbsSurfaceFigure*>(figure))
                out.push_back(s);
        return out;
    }

    // After the load: the shown untrimmed surfaces wait with an empty cache;
    // the others are made.
    void expectWaitingAfterLoad() {
        for (QxNurbsSurfaceFigure* s : surfaces()) {
            const bool waits = s->showSurface && !s->isTrimmed();
            EXPECT_EQ(s->isDrawDataLeftToFirstUse(), waits);
            if (waits) {
                EXPECT_EQ(s->meshValueCount, 0);
                EXPECT_TRUE(s->constantULines.empty());
            } else {
                EXPECT_FALSE(s->constantULines.empty() && s->trimLineStarts.empty());
            }
        }
    }

    std::string path;
};

// The pass of the draw lists makes every waiting surface across a team, as
// the eager update makes it.
TEST_F(NurbsSurfaceFirstDrawTest, TheFirstDrawMakesWhatTheLoadLeftAsTheEagerUpdateDoes) {
    open();
    expectWaitingAfterLoad();
    {
        const QxParallelTeam::ScopedLimit team(4);
        makeFirstDrawData(document->getFigureList());
    }
    for (QxNurbsSurfaceFigure* s : surfaces()) {
        SCOPED_TRACE(s->drawPrecision);
        ASSERT_FALSE(s->isDrawDataLeftToFirstUse());
        if (s->showSurface && !s->isTrimmed()) {
            EXPECT_GT(s->meshValueCount, 0);
        }
        expectSame(cacheOf(*s), cacheOf(*eagerTwin(*s)));
    }
}

// Enough waiting surfaces for one block: the pass gives their triangle
// arrays shares of it, and each surface reads as the eager update makes it.
TEST_F(NurbsSurfaceFirstDrawTest, ThePassGivesManySurfacesArraysOfOneBlock) {
    CMy3DViewDoc source(root.file("autosave-many"));
    for (int i = 0; i < 150; ++i) {
        auto* figure = new QxNurbsSurfaceFigure();
        figure->setShape(bentPatch(6, 3, i));
        figure->setMaterial(source.getMaterialList().front());
        source.addFigure(figure);
    }
    const std::string many = root.file("many.kme");
    source.writeWholeDocument(many);
    document->clearDocument();
    ASSERT_TRUE(openDocumentWithProgress(many, *document, true));
    ASSERT_EQ(surfaces().size(), 150u);
    {
        const QxParallelTeam::ScopedLimit team(4);
        makeFirstDrawData(document->getFigureList());
    }
    for (QxNurbsSurfaceFigure* s : surfaces()) {
        ASSERT_FALSE(s->isDrawDataLeftToFirstUse());
        EXPECT_NE(s->meshVertices.get_deleter().block, nullptr);
        EXPECT_NE(s->meshNormals.get_deleter().block, nullptr);
        expectSame(cacheOf(*s), cacheOf(*eagerTwin(*s)));
    }
}

// Each first reader alone makes the whole cache: the drawer, the triangle,
// grid and parameter accessors, the knot-line pick's lines (through the
// call every direct reader makes).
TEST_F(NurbsSurfaceFirstDrawTest, EveryFirstReaderMakesTheWholeCache) {
    struct Reader {
        const char* name;
        std::function<void(QxNurbsSurfaceFigure&)> read;
    };
    const std::vector<Reader> readers = {
        {"drawer", [](QxNurbsSurfaceFigure& f) { ASSERT_NE(f.getDrawer(), nullptr); }},
        {"drawer for mode", [](QxNurbsSurfaceFigure& f) { ASSERT_NE(f.getDrawerForMode(3, 1), nullptr); }},
        {"triangle",
         [](QxNurbsSurfaceFigure& f) {
             Qx3DPoint p[3], n[3];
             EXPECT_TRUE(f.getTriangle(0, p, n));
         }},
        {"non-degenerate", [](QxNurbsSurfaceFigure& f) { static_cast<void>(f.isTriangleNonDegenerate(1)); }},
        {"grid points",
         [](QxNurbsSurfaceFigure& f) {
             const auto side = static_cast<std::size_t>(f.drawPrecision + 1);
             std::vector<float> p(3 * side * side), n(3 * side * side);
             EXPECT_TRUE(f.getPartGridPoints(0, 0, p.data(), n.data()));
         }},
        {"patch key", [](QxNurbsSurfaceFigure& f) { static_cast<void>(f.getTrianglePatchKey(0)); }},
        {"lines", [](const QxNurbsSurfaceFigure& f) { f.makeDrawDataIfLeft(); }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        open();
        for (QxNurbsSurfaceFigure* s : surfaces()) {
            if (!s->isDrawDataLeftToFirstUse())
                continue;
            reader.read(*s);
            EXPECT_FALSE(s->isDrawDataLeftToFirstUse());
            expectSame(cacheOf(*s), cacheOf(*eagerTwin(*s)));
        }
    }
}

// Four threads reading a waiting surface's triangles at the same moment (the
// render's threads) all see the one cache the eager update makes.
TEST_F(NurbsSurfaceFirstDrawTest, FourThreadsAskingAtOnceGetOneCache) {
    open();
    for (QxNurbsSurfaceFigure* s : surfaces()) {
        if (!s->isDrawDataLeftToFirstUse())
            continue;
        const Cache eager = cacheOf(*eagerTwin(*s));
        constexpr int threads = 4;
        std::atomic<int> ready{0};
        std::vector<std::vector<float>> grids(threads);
        const float* seen[threads] = {};
        std::vector<std::thread> readers;
        for (int k = 0; k < threads; ++k)
            readers.emplace_back([&, k] {
                ready.fetch_add(1);
                while (ready.load() < threads) {
                }
                const auto side = static_cast<std::size_t>(s->drawPrecision + 1);
                std::vector<float> normals(3 * side * side);
                grids[static_cast<std::size_t>(k)].resize(3 * side * side);
                EXPECT_TRUE(s->getPartGridPoints(0, 0, grids[static_cast<std::size_t>(k)].data(),
                                                 normals.data()));
                seen[k] = s->meshVertices.get();
            });
        for (std::thread& reader : readers)
            reader.join();
        ASSERT_NE(seen[0], nullptr);
        for (int k = 1; k < threads; ++k) {
            EXPECT_EQ(seen[k], seen[0]);
            EXPECT_TRUE(sameBits(grids[static_cast<std::size_t>(k)], grids[0]));
        }
        expectSame(cacheOf(*s), eager);
    }
}

// An edit before the first draw (a turn, then an interactive change, whose
// update keeps the triangles of before the change until it ends) reads, in
// the change and after it, as on a twin made at once and edited the same way.
TEST_F(NurbsSurfaceFirstDrawTest, AnEditBeforeTheFirstDrawReadsAsOnAnEagerTwin) {
    struct UpdateAfterMoving {
        bool saved = isDrawFigureUpdateAfterMoving();
        UpdateAfterMoving() { setDrawFigureUpdateAfterMoving(true); }
        ~UpdateAfterMoving() { setDrawFigureUpdateAfterMoving(saved); }
    } const updateAfterMoving;
    const double c = std::cos(0.7), s = std::sin(0.7);
    const double values[16] = {c, -s, 0, 1, s, c, 0, 2, 0, 0, 1.5, 3, 0, 0, 0, 1};
    const Qx3DTMatrix turn(values);
    struct Edit {
        const char* name;
        bool turnFirst;
    };
    for (const Edit edit : {Edit{"change", false}, Edit{"turn, then change", true}}) {
        SCOPED_TRACE(edit.name);
        open();
        for (QxNurbsSurfaceFigure* waiting : surfaces()) {
            if (!waiting->isDrawDataLeftToFirstUse())
                continue;
            std::unique_ptr<QxNurbsSurfaceFigure> eager = eagerTwin(*waiting);
            ASSERT_TRUE(waiting->isDrawDataLeftToFirstUse());
            for (QxNurbsSurfaceFigure* figure : {waiting, eager.get()}) {
                if (edit.turnFirst) {
                    ASSERT_TRUE(figure->transform(turn));
                }
                figure->beginChange();
                ASSERT_TRUE(figure->inChange);
                figure->getSurface()->setControlPoint3D(1u, 1u, Qx3DPoint(0.5, 0.5, 4.0));
                figure->update();
            }
            EXPECT_FALSE(waiting->isDrawDataLeftToFirstUse());
            expectSame(cacheOf(*waiting), cacheOf(*eager));
            waiting->endChange();
            eager->endChange();
            expectSame(cacheOf(*waiting), cacheOf(*eager));
        }
    }
}

// A save right after the load makes nothing and writes the stream a save
// writes once everything is made.
TEST_F(NurbsSurfaceFirstDrawTest, ASaveRightAfterTheLoadWritesTheSameStream) {
    open();
    const std::string rightAfter = root.file("right-after.kme");
    QxWqzFileIO(true).writeDocument(rightAfter, &views, *document);
    expectWaitingAfterLoad();
    makeFirstDrawData(document->getFigureList());
    const std::string made = root.file("made.kme");
    QxWqzFileIO(true).writeDocument(made, &views, *document);
    const std::vector<char> first = documentStreamBytes(rightAfter);
    const std::vector<char> second = documentStreamBytes(made);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
}

// A surface as a read leaves it: its triangles and knot lines wait.
std::unique_ptr<QxNurbsSurfaceFigure> waitingSurface(int n) {
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->setShapeForFirstDraw(bentPatch(n, 3, 1));
    return figure;
}

// The first reader under refused memory, at every allocation point of its
// make (once, and from there on), for a small surface and one large enough
// for the tessellation's team: it makes the whole cache or throws
// std::bad_alloc with the surface still waiting, and the next reader with
// memory makes what the eager update makes.
TEST(NurbsSurfaceFirstDrawFaults, ARefusedMakeLeavesTheSurfaceWaitingForTheNextReader) {
    for (const int n : {6, 24}) {
        SCOPED_TRACE(n);
        const Cache expected = cacheOf(*eagerTwin(*waitingSurface(n)));
        const std::uint64_t total = fault_injection::allocationsOf(
            [&, figure = waitingSurface(n)] { figure->makeDrawDataIfLeft(); });
        ASSERT_GT(total, 0u);
        for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(total)) {
            SCOPED_TRACE(fault.describe(total));
            const auto figure = waitingSurface(n);
            bool threw = false;
            {
                fault_injection::AllocationFault refused(fault.plan());
                try {
                    figure->makeDrawDataIfLeft();
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
            }
            EXPECT_EQ(figure->isDrawDataLeftToFirstUse(), threw);
            figure->makeDrawDataIfLeft();
            ASSERT_FALSE(figure->isDrawDataLeftToFirstUse());
            expectSame(cacheOf(*figure), expected);
            if (testing::Test::HasFailure())
                return;
        }
    }
}

} // namespace nurbs_first_draw
