// Texture-space edges drawn into texture images: the split at tile borders,
// the wrap into the image, the line rasteriser on the bottom-up rows, the
// edges each figure kind gives, and the command with its undo.

#include "commands/document/QxTextureEdgeProjection.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxTexture.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "mesh/QxTriangleFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// fillRect includes both corners, hence the - 1. White lets each drawn black pixel stand out in
// the row strings.
QxImageBuffer texEdgeWhite(int width, int height) {
    QxImageBuffer image(width, height);
    image.fillRect(0, 0, width - 1, height - 1, 255, 255, 255);
    return image;
}

// Row y of the image as '#' (black) and '.' (anything else), bottom row 0.
std::string texEdgeRow(const QxImageBuffer& image, int y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        image.getPixel(x, y, r, g, b);
        row.push_back(r == 0 && g == 0 && b == 0 ? '#' : '.');
    }
    return row;
}

int texEdgeBlackCount(const QxImageBuffer& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (char c : texEdgeRow(image, y))
            count += c == '#' ? 1 : 0;
    return count;
}

// A right triangle in texture space. On an 8 by 8 image its corners fall exactly on pixels (2, 2),
// (6, 2) and (2, 6), and quarters are exact in float, so the expected rows do not hang on
// rounding.
std::unique_ptr<QxTriangleTexCoords> texEdgeCoords(QxTexture* texture) {
    auto coords = std::make_unique<QxTriangleTexCoords>();
    coords->u[0] = 0.25f;
    coords->v[0] = 0.25f;
    coords->u[1] = 0.75f;
    coords->v[1] = 0.25f;
    coords->u[2] = 0.25f;
    coords->v[2] = 0.75f;
    coords->texture = texture;
    return coords;
}

} // namespace

TEST(TextureEdgeSplitTest, PointsAtTileBordersInOrderAlongTheEdge) {
    struct Case {
        const char* name;
        double us, vs, ue, ve;
        std::vector<double> xs;
        std::vector<double> ys;
    };
    // The results are in pixels of a 10 by 10 image, so u = 0.9 becomes 9. Both ends are given,
    // with a point at each border between them in the direction of travel: v from 0.5 to -1.5
    // passes 0 and -1 and gives 5, 0, -10, -15. A corner crosses a u and a v border at once but
    // gives one point, and an end lying on a border is not doubled.
    const Case cases[] = {
        {"inside one tile", 0.1, 0.2, 0.6, 0.7, {1, 6}, {2, 7}},
        {"across u = 1", 0.9, 0.5, 1.1, 0.5, {9, 10, 11}, {5, 5, 5}},
        {"backwards across u = 1", 1.1, 0.5, 0.9, 0.5, {11, 10, 9}, {5, 5, 5}},
        {"through a tile corner once", 0.5, 0.5, 1.5, 1.5, {5, 10, 15}, {5, 10, 15}},
        {"across v = 0 and v = -1", 0.5, 0.5, 0.5, -1.5, {5, 5, 5, 5}, {5, 0, -10, -15}},
        {"end on a border", 0.5, 0.5, 1.0, 0.5, {5, 10}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftover value shows that the function empties the vectors before it fills them.
        std::vector<double> xs{99};
        std::vector<double> ys{99};
        ASSERT_TRUE(splitTextureEdgeAtTileBorders(10, 10, c.us, c.vs, c.ue, c.ve, xs, ys));
        // Stops before the loop, which would otherwise read past the end of the expected lists.
        ASSERT_EQ(xs.size(), c.xs.size());
        for (std::size_t k = 0; k < xs.size(); ++k) {
            EXPECT_NEAR(xs[k], c.xs[k], 1e-9) << k;
            EXPECT_NEAR(ys[k], c.ys[k], 1e-9) << k;
        }
    }
}

TEST(TextureEdgeSplitTest, NonFiniteAndFarReachingEdgesAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double us, vs, ue, ve;
        bool drawn;
    };
    // The limit is on borders crossed, not on the distance from the origin. From 0.5 to 5000.5
    // there are 5000 in u and as many in v, 10000 together, which is accepted; one more in v is
    // refused. These u and v borders count separately although they meet in corners. The last case
    // lies a billion tiles out but crosses none.
    const Case cases[] = {
        {"u infinite", 0.0, 0.0, inf, 0.0, false},
        {"v not a number", 0.0, nan, 0.5, 0.5, false},
        {"u to 1e9", 0.0, 0.0, 1e9, 0.0, false},
        {"10001 borders", 0.5, 0.5, 5000.5, 5001.5, false},
        {"10000 borders", 0.5, 0.5, 5000.5, 5000.5, true},
        {"far away but short", 1e9 + 0.25, 0.5, 1e9 + 0.75, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> xs{1};
        std::vector<double> ys{1};
        EXPECT_EQ(splitTextureEdgeAtTileBorders(16, 16, c.us, c.vs, c.ue, c.ve, xs, ys), c.drawn);
        // A refused edge must leave no points behind, not even the ones the vectors came in with,
        // so a caller cannot draw stale pieces.
        if (!c.drawn) {
            EXPECT_TRUE(xs.empty());
            EXPECT_TRUE(ys.empty());
        }
    }
}

TEST(TextureEdgeSplitTest, PiecesWrapIntoTheImage) {
    struct Case {
        const char* name;
        double a, b;
        double wrappedA, wrappedB;
    };
    // Both ends move by the same multiple of the size, so the piece keeps its length: -5 to -3
    // becomes 5 to 7. An end on the right border stays there, as 9 to 10 shows; wrapping the ends
    // one by one would turn 10 into 0 and stretch the piece across the image. A tiny negative
    // start, as rounding can give, does not push the piece into another tile.
    const Case cases[] = {
        {"inside", 2, 7, 2, 7},
        {"up to the right border", 9, 10, 9, 10},
        {"next tile", 10, 11, 0, 1},
        {"tile to the left", -5, -3, 5, 7},
        {"far to the right", 1e10, 1e10 + 5, 0, 5},
        {"far to the left", -1e10 + 2, -1e10 + 4, 2, 4},
        {"a hair below zero stays", -1e-7, 3, -1e-7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function changes its arguments in place, and the case is const, so it gets copies.
        double a = c.a;
        double b = c.b;
        wrapTextureEdgePiece(a, b, 10.0);
        EXPECT_DOUBLE_EQ(a, c.wrappedA);
        EXPECT_DOUBLE_EQ(b, c.wrappedB);
    }
}

TEST(TextureEdgeLineTest, LinesLeaveOutTheirEndAndStayInsideTheImage) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        std::vector<std::string> rows; // bottom row first
    };
    // The start pixel is drawn and the end pixel is not: 1 to 5 sets 1, 2, 3, 4, while 5 to 1 sets
    // 5, 4, 3, 2. In a closed outline the next line starts on the pixel left out. A line of no
    // length therefore draws nothing. Parts outside are cut off: -3 to 3 leaves x = 0, 1, 2.
    const Case cases[] = {
        {"right", 1, 0, 5, 0, {".####...", "........", "........", "........"}},
        {"left", 5, 0, 1, 0, {"..####..", "........", "........", "........"}},
        {"up", 2, 0, 2, 3, {"..#.....", "..#.....", "..#.....", "........"}},
        {"diagonal", 0, 0, 3, 3, {"#.......", ".#......", "..#.....", "........"}},
        {"clipped", -3, 2, 3, 2, {"........", "........", "###.....", "........"}},
        {"outside", -5, -5, -1, -1, {"........", "........", "........", "........"}},
        {"a point", 4, 1, 4, 1, {"........", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxImageBuffer image = texEdgeWhite(8, 4);
        drawTextureLine(image, c.x0, c.y0, c.x1, c.y1);
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(texEdgeRow(image, y), c.rows[static_cast<std::size_t>(y)]) << y;
    }
}

TEST(TextureEdgeLineTest, BlackIsWrittenIntoTheBottomUpRowsInBlueGreenRedOrder) {
    QxImageBuffer image = texEdgeWhite(3, 2);
    // Three different values, neither black nor white, so the check shows that all three bytes of
    // the pixel are overwritten.
    image.setPixel(0, 1, 10, 20, 30); // red, green, blue
    drawTextureLine(image, 0, 1, 2, 1);
    // Row 1 is the second row in memory; the first row stays untouched.
    const std::uint8_t* second = image.pixels() + image.stride();
    EXPECT_EQ(std::vector<int>(second, second + 9), (std::vector<int>{0, 0, 0, 0, 0, 0, 255, 255, 255}));
    EXPECT_EQ(texEdgeRow(image, 0), "...");
}

TEST(TextureEdgeLineTest, AnEdgeAcrossTheRightBorderIsDrawnInTwoPieces) {
    QxImageBuffer image = texEdgeWhite(10, 4);
    std::vector<double> xs;
    std::vector<double> ys;
    // On 10 pixels u runs from 9 to 11 and is split at 10. The first piece draws pixel 9, the
    // second wraps to 0 to 1 and draws pixel 0. The row is 0.5 x 4 = 2.
    ASSERT_TRUE(drawTextureEdge(image, {0.9, 0.5, 1.1, 0.5, nullptr}, xs, ys));
    EXPECT_EQ(texEdgeRow(image, 2), "#........#");
    EXPECT_EQ(texEdgeBlackCount(image), 2);
    // A refused edge reports false and leaves the image alone, as the unchanged count shows.
    EXPECT_FALSE(drawTextureEdge(image, {0.0, 0.5, 1e9, 0.5, nullptr}, xs, ys));
    EXPECT_EQ(texEdgeBlackCount(image), 2);
}

class TextureEdgeProjectionTest : public CommandFixture {
protected:
    QxTexture* addTexture(int width, int height) {
        auto* texture = new QxTexture(texEdgeWhite(width, height), nullptr);
        document->getTextureList().push_back(texture);
        return texture;
    }
    // A unit square of two triangles. The three index lists hold the first, second and third
    // corners, so the triangles are (0, 1, 2) and (1, 3, 2). It starts without texture
    // coordinates, and the whole figure is selected so that both triangles are considered.
    QxTriangleMeshFigure* addMesh() {
        auto* shape = new QxTriangleMeshShape();
        std::vector<bool> accepted;
        shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1}, {1, 3},
                     {2, 2});
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(shape);
        figure->setMaterial(document->getMaterialList().front());
        document->addFigure(figure);
        figure->select(true);
        return figure;
    }
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
    // Shared by the tests in which nothing can be projected; the command gives the same text
    // whatever the cause.
    static constexpr const char16_t* nothingMessage =
        u"この操作は、テクスチャの貼られている三角形、三角形メッシュ、細分割曲面を選択してから"
        u"行って下さい。";
};

TEST_F(TextureEdgeProjectionTest, MeshEdgesBecomeBlackLinesAndOneUndoRestoresTheImage) {
    QxTexture* texture = addTexture(8, 8);
    QxTexture* unused = addTexture(4, 4);
    QxTriangleMeshFigure* mesh = addMesh();
    // Coordinates go to triangle 0 alone, so exactly one outline is expected in the image.
    mesh->setTriangleTextureCoords(texEdgeCoords(texture), 0, 0);
    // Copied before the command draws, as the reference for the byte comparison after undo.
    const QxImageBuffer before = texture->getImage();
    // Adding textures may have set the flag; clearing it makes the later check speak for the
    // command alone.
    document->clearTexturesChanged();

    onProjectEdgesOntoTexture(*document);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 辺をテクスチャに投影");
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_EQ(views.count("waitForDrawingThreads"), 1);
    // The document holds two textures, but one call is expected: the texture that received no line
    // is not reloaded.
    EXPECT_EQ(views.count("invalidateTexture"), 1);
    EXPECT_TRUE(document->isTexturesChanged());
    const QxImageBuffer& image = texture->getImage();
    // (2, 2) → (6, 2) → (2, 6) → (2, 2), each end left to the next line.
    EXPECT_EQ(texEdgeRow(image, 2), "..#####.");
    // Row 4 is crossed by the slanted edge at x = 4 and by the left edge at x = 2.
    EXPECT_EQ(texEdgeRow(image, 4), "..#.#...");
    EXPECT_EQ(texEdgeRow(image, 6), "..#.....");
    EXPECT_EQ(texEdgeRow(image, 7), "........");
    EXPECT_EQ(texEdgeBlackCount(unused->getImage()), 0);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(texEdgeBlackCount(texture->getImage()), 0);
    // Stride times height covers the whole buffer, including any padding at the row ends.
    EXPECT_TRUE(std::memcmp(texture->getImage().pixels(), before.pixels(),
                            static_cast<std::size_t>(before.stride() * before.height())) == 0);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(texEdgeRow(texture->getImage(), 2), "..#####.");
}

TEST_F(TextureEdgeProjectionTest, EveryKindAMeshCarriesIsDrawnButOnlyItsSelectedFaces) {
    QxTexture* colour = addTexture(8, 8);
    QxTexture* bump = addTexture(8, 8);
    QxTriangleMeshFigure* mesh = addMesh();
    mesh->setTriangleTextureCoords(texEdgeCoords(colour), 0, 0);
    mesh->setTriangleTextureCoords(texEdgeCoords(bump), 1, 1);
    std::vector<QxTextureEdge> edges;
    collectTextureEdges(*document, {0}, edges);
    // Two triangles of three edges each, triangle 0 first. The bump kind is collected although the
    // list passed in names just kind 0, so that list does not filter what a mesh gives.
    ASSERT_EQ(edges.size(), 6u);
    EXPECT_EQ(edges[0].texture, colour);
    EXPECT_EQ(edges[3].texture, bump);

    // With the figure itself deselected, the selection of single triangles decides, and just
    // triangle 1 with its bump coordinates is left.
    mesh->select(false);
    ASSERT_TRUE(mesh->selectTriangle(1, true));
    // The vector is emptied inside the call, so the count below contains nothing from the first
    // collection.
    collectTextureEdges(*document, {0}, edges = {});
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].texture, bump);
}

TEST_F(TextureEdgeProjectionTest, TriangleFiguresCountOnlyWhileTheMainViewShowsTheStandardKind) {
    QxTexture* texture = addTexture(8, 8);
    auto* triangle = new QxTriangleFigure(
        Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), document->getMaterialList().front());
    triangle->setTextureMapping(texEdgeCoords(texture));
    document->addFigure(triangle);
    triangle->select(true);

    // A triangle figure's mapping belongs to the standard kind, 0. While the main view shows
    // another kind the figure gives no edges, and the command stops before it locks drawing or
    // touches the image.
    views.mainViewTextureType = 1;
    onProjectEdgesOntoTexture(*document);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{nothingMessage});
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(texEdgeBlackCount(texture->getImage()), 0);
    EXPECT_EQ(views.count("lockDrawing"), 0);

    // The same document and selection now work, so the view's kind is what made the difference.
    views.mainViewTextureType = 0;
    onProjectEdgesOntoTexture(*document);
    EXPECT_EQ(historySize(), 1u);
    EXPECT_EQ(texEdgeRow(texture->getImage(), 2), "..#####.");
}

TEST_F(TextureEdgeProjectionTest, WithoutTextureCoordinatesTheCommandOnlyTellsSo) {
    // A texture in the document is not enough: without coordinates on the mesh no edge refers to
    // it.
    addTexture(8, 8);
    addMesh();
    onProjectEdgesOntoTexture(*document);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{nothingMessage});
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(views.count("lockDrawing"), 0);
}

TEST_F(TextureEdgeProjectionTest, EdgesWithUnusableCoordinatesAreSkippedAndTheRestDrawn) {
    QxTexture* texture = addTexture(8, 8);
    QxTriangleMeshFigure* mesh = addMesh();
    auto broken = texEdgeCoords(texture);
    // Corner 1 belongs to the edges 0 to 1 and 1 to 2, so both become unusable while 2 to 0 stays
    // finite.
    broken->u[1] = std::numeric_limits<float>::infinity();
    mesh->setTriangleTextureCoords(std::move(broken), 0, 0);
    auto far = texEdgeCoords(texture);
    // Finite, but the edges at corner 0 would cross about a billion borders, far above the limit,
    // so they are refused as well.
    far->u[0] = 1e9f;
    mesh->setTriangleTextureCoords(std::move(far), 1, 0);
    onProjectEdgesOntoTexture(*document);
    ASSERT_EQ(historySize(), 1u);
    // Of the first triangle only the edge 2 → 0 is left; of the second the
    // edge 1 → 2 (its other two reach u = 1e9).
    EXPECT_EQ(texEdgeRow(texture->getImage(), 2), "......#.");
    EXPECT_EQ(texEdgeRow(texture->getImage(), 3), "..#..#..");
}

TEST_F(TextureEdgeProjectionTest, SubdivisionSurfacesGiveEveryFilledSlotOfTheConsideredFaces) {
    QxTexture* texture = addTexture(8, 8);
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    const std::vector<Qx3DPoint> positions{{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                           {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    std::vector<QxSDivFaceTexCoords> slots;
    for (int face = 0; face < 2; ++face) {
        // One slot per kind, all null at first. Face 0 keeps them empty, so it must contribute no
        // edges; face 1 fills kinds 0 and 4, which are not neighbours, so the collection has to
        // pass over empty slots between them.
        QxSDivFaceTexCoords faceSlots = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
        if (face == 1) {
            for (int kind : {0, 4}) {
                auto coords = std::make_unique<QxTexCoords>(4);
                const float u[4] = {0.25f, 0.75f, 0.75f, 0.25f};
                const float v[4] = {0.25f, 0.25f, 0.75f, 0.75f};
                std::copy(u, u + 4, coords->getU());
                std::copy(v, v + 4, coords->getV());
                // The identifier field carries the texture's pointer. Its bytes are copied in
                // because the field is not itself a texture pointer.
                std::memcpy(&coords->identifier, &texture, sizeof(texture));
                faceSlots[static_cast<std::size_t>(kind)] = std::move(coords);
            }
        }
        slots.push_back(std::move(faceSlots));
    }
    ASSERT_TRUE(mesh->build(positions, {{0, 1, 4, 3}, {1, 2, 5, 4}}, {4, 4}, std::move(slots),
                            {}));
    mesh->rebuildArrays();
    auto* surface = new QxSDivSurfaceFigure();
    surface->setShape(mesh.release());
    document->addFigure(surface);
    surface->select(true);

    std::vector<QxTextureEdge> edges;
    collectTextureEdges(*document, {0}, edges);
    ASSERT_EQ(edges.size(), 8u); // face 1, kinds 0 and 4
    // Edge 1 runs from corner 1 at (0.75, 0.25) to corner 2 at (0.75, 0.75), which confirms that
    // the edges follow the order of the corners.
    EXPECT_EQ(edges[1].us, 0.75);
    EXPECT_EQ(edges[1].ve, 0.75);

    // Only face 0 selected: it carries no coordinates.
    surface->select(false);
    ASSERT_TRUE(surface->selectFace(0, true));
    collectTextureEdges(*document, {0}, edges = {});
    EXPECT_TRUE(edges.empty());
}
