// The triangle figure: cut by a drawn line, information text, control points,
// reversal with texture coordinates, the attribute routine and its records.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "mesh/QxFigureTextureUndoRecord.h"
#include "mesh/QxTextureCoordinateUndoRecord.h"
#include "mesh/QxTriangleAttributeUndoRecord.h"
#include "mesh/QxTriangleFigure.h"
#include "mesh/QxTrianglePropertyForm.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/shown_texture_kind.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The document side of the cut: takes the figures out into a deletion
// record inside a compound, as the document's command frame does.
class TriangleCutDocument : public CoreTestDocument {
public:
    // Takes the figures at indices out of the list and returns a compound whose first record is
    // the deletion. The figures are recorded while the list is still whole, because every index
    // refers to the list as it was before the removal.
    QxCompoundUndoRecord* replaceFiguresWithUndo(const std::vector<int>& indices) override {
        // The refusal comes before anything is allocated or erased, so a refused cut finds the
        // document exactly as it was.
        if (refuse)
            return nullptr;
        auto* deletion = new QxDeleteFiguresUndoRecord(this);
        // The caller's indices may come in any order. Sorting a copy lets the deletion record
        // receive them ascending and the loop below erase them descending.
        std::vector<int> sorted = indices;
        std::sort(sorted.begin(), sorted.end());
        for (int i : sorted)
            deletion->addFigure(figures[static_cast<std::size_t>(i)], i);
        // Erasing runs from the highest index down. For {1, 3}, taking out 3 first leaves 1 valid;
        // taking out 1 first would shift the figure at 3 to 2 and the wrong one would go.
        for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
            QxModelFigure* f = figures[static_cast<std::size_t>(*it)];
            // A grouped figure also leaves its group, so that no group lists a figure that is no
            // longer in the document.
            if (QxGroupNode* g = f->getGroup())
                g->removeMember(f);
            figures.erase(figures.begin() + *it);
        }
        auto* compound = new QxCompoundUndoRecord;
        compound->addRecord(deletion);
        return compound;
    }
    bool refuse = false;
};

// View lines as (start, end) pairs, each vertical in z through (x, y).
std::vector<Qx3DPoint> viewLines(const std::vector<std::pair<double, double>>& xy) {
    // Each pair adds two consecutive points, first at z = 10 and then at z = -10, so n pairs give
    // 2n points. The stroke {1, -1}, {1, 5} becomes two lines that stand on either side of a
    // triangle in the plane z = 0.
    std::vector<Qx3DPoint> lines;
    for (const auto& [x, y] : xy) {
        lines.emplace_back(x, y, 10);
        lines.emplace_back(x, y, -10);
    }
    return lines;
}

// Area 0.5 and normal (0, 0, 1); the expected information texts rely on both.
Qx3DTriangle unitTriangle() {
    return Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

// Corner k gets u = 0.1, 0.2, 0.3 and v = 0.5, 0.6, 0.7. All six differ, so a mix-up between
// corners shows. The float results round to exactly 0.3f and 0.6f, which the record tests compare
// without tolerance. The texture is only pointed to and must outlive the mapping's use.
std::unique_ptr<QxTriangleTexCoords> mapping(QxTexture* texture) {
    auto m = std::make_unique<QxTriangleTexCoords>();
    for (int k = 0; k < 3; ++k) {
        m->u[k] = 0.1f * static_cast<float>(k + 1);
        m->v[k] = 0.5f + 0.1f * static_cast<float>(k);
    }
    m->texture = texture;
    return m;
}

// Plays the user's part: the script edits the form, and its result stands for OK (true) or Cancel
// (false).
class ScriptedTriangleDialog : public QxTriangleAttributeDialog {
public:
    explicit ScriptedTriangleDialog(std::function<bool(QxTrianglePropertyForm&)> s)
        : script(std::move(s)) {}
    bool run(QxTrianglePropertyForm& form) override {
        // Copied before the script runs, because the form belongs to the caller and the test reads
        // the text after the dialog has ended.
        shownText = form.infoText;
        return script(form);
    }
    std::function<bool(QxTrianglePropertyForm&)> script;
    std::u16string shownText;
};

// Moves every point by offset, whatever the distance.
class RigidInfluence : public QxInfluenceFunction {
public:
    Qx3DPoint displacement(const Qx3DPoint& position, const Qx3DPoint& offset,
                           const Qx3DPoint& origin) const override {
        // Points nearer than 1.5 to the origin get half of the offset, all others stay. An offset
        // of (0, 0, 2) thus moves a near corner by (0, 0, 1); a point at exactly 1.5 is outside.
        return (position - origin).length() < 1.5 ? offset * 0.5 : Qx3DPoint(0, 0, 0);
    }
};

// Compares slot by slot, so a triangle with the same three points in another order fails.
void expectCorners(const QxTriangleFigure& f, const Qx3DPoint& a, const Qx3DPoint& b,
                   const Qx3DPoint& c) {
    EXPECT_TRUE(f.getTriangle().getVertex0() == a);
    EXPECT_TRUE(f.getTriangle().getVertex1() == b);
    EXPECT_TRUE(f.getTriangle().getVertex2() == c);
}

} // namespace

// The line x = 1 enters at (1, 0) and leaves at (1, 3) on the long side. On the left remains a
// four-sided region of area 3.5, which takes two triangles; on the right one triangle of area 4.5.
TEST(TriangleFigureCut, ALineAcrossTheMiddleReplacesTheTriangleByPiecesOnBothSides) {
    TriangleCutDocument doc;
    QxMaterial material(u"m");
    QxTexture texture;
    auto* original = new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0}), &material);
    original->setTextureMapping(mapping(&texture));
    original->select(true);
    // A bystander at index 0 puts the cut triangle at index 1, so mistakes in index handling
    // become visible.
    doc.figures.push_back(new QxTriangleFigure(unitTriangle(), nullptr));
    doc.figures.push_back(original);

    // The value already in the list shows that the cut appends the indices of its pieces and does
    // not clear what the caller collected before.
    std::vector<int> added = {42};
    std::unique_ptr<QxCompoundUndoRecord> record(
        original->cutByLine(added, 1, viewLines({{1, -1}, {1, 5}}), false, nullptr, &doc));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(doc.figures.size(), 4u); // the other triangle and three pieces
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0], 42);
    double area = 0.0;
    int left = 0;
    int right = 0;
    // Starts at 1 because the leading 42 is no index into the four figures.
    for (std::size_t i = 1; i < added.size(); ++i) {
        auto* piece =
            dynamic_cast<QxTriangleFigure*>(doc.figures[static_cast<std::size_t>(added[i])]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getMaterial(), &material);
        // The pieces take over material and selection, but the original's texture mapping is not
        // carried over.
        EXPECT_EQ(piece->getStoredTextureMapping(), nullptr);
        EXPECT_TRUE(piece->isSelected());
        const Qx3DTriangle& t = piece->getTriangle();
        EXPECT_GT(t.getNormal().z, 0.0); // the original's orientation
        area += t.getArea();
        // A piece lies wholly on one side of the cut, so the x of its centroid tells which side it
        // belongs to.
        const double cx = (t.getVertex0().x + t.getVertex1().x + t.getVertex2().x) / 3.0;
        (cx < 1.0 ? left : right)++;
    }
    // The original has 4 * 4 / 2 = 8. An equal sum means that the pieces neither leave a gap nor
    // overlap.
    EXPECT_NEAR(area, 8.0, 1e-9);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);

    // One undo takes out the three pieces and puts the original back at its old index; one redo
    // reverses both.
    ASSERT_TRUE(record->undo());
    ASSERT_EQ(doc.figures.size(), 2u);
    EXPECT_EQ(doc.figures[1], original);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(doc.figures.size(), 4u);
    EXPECT_EQ(std::count(doc.figures.begin(), doc.figures.end(), original), 0);
}

// The stroke enters at (1, 0), turns at (1, 1) inside the triangle and leaves at (3, 1), where x +
// y = 4. Neither chord alone runs from edge to edge, only both together do.
TEST(TriangleFigureCut, ABentLineCutsAlongBothOfItsChords) {
    TriangleCutDocument doc;
    auto* triangle = new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0}), nullptr);
    doc.figures.push_back(triangle);
    std::vector<int> added;
    // Up x = 1 to (1, 1), then right along y = 1 out through the long side.
    std::unique_ptr<QxCompoundUndoRecord> record(
        triangle->cutByLine(added, 0, viewLines({{1, -1}, {1, 1}, {5, 1}}), false, nullptr, &doc));
    ASSERT_NE(record, nullptr);
    double below = 0.0;
    double total = 0.0;
    for (int index : added) {
        const Qx3DTriangle& t =
            static_cast<QxTriangleFigure*>(doc.figures[static_cast<std::size_t>(index)])
                ->getTriangle();
        const Qx3DPoint c = (t.getVertex0() + t.getVertex1() + t.getVertex2()) * (1.0 / 3.0);
        total += t.getArea();
        // The trapezoid has parallel sides 3 and 2 and height 1, hence area 2.5. A cut that went
        // straight from entry to exit would leave pieces across the bend, and this sum would
        // differ.
        if (c.x > 1.0 && c.y < 1.0)
            below += t.getArea();
    }
    EXPECT_NEAR(total, 8.0, 1e-9);
    // The corner region x > 1, y < 1: the trapezoid (1,0) (4,0) (3,1) (1,1).
    EXPECT_NEAR(below, 2.5, 1e-9);
}

TEST(TriangleFigureCut, LinesThatDoNotCrossFromEdgeToEdgeLeaveTheTriangle) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> stroke;
    };
    // The long side is x + y = 4. A stroke ending at (1, 2) is therefore still inside, while (5,
    // 5) to (6, 6) stays outside. A single view line gives no chord at all.
    const Case cases[] = {
        {"ends inside", {{1, -1}, {1, 2}}},
        {"starts and ends inside", {{1, 0.5}, {1, 2}}},
        {"misses", {{5, 5}, {6, 6}}},
        {"single line", {{1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriangleCutDocument doc;
        auto* triangle =
            new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0}), nullptr);
        doc.figures.push_back(triangle);
        std::vector<int> added;
        // A null result goes with an unchanged index list and the same triangle still in the
        // document; there is no partly done cut.
        EXPECT_EQ(triangle->cutByLine(added, 0, viewLines(c.stroke), false, nullptr, &doc),
                  nullptr);
        EXPECT_TRUE(added.empty());
        ASSERT_EQ(doc.figures.size(), 1u);
        expectCorners(*triangle, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    }
}

// Two ways to get no cut although the stroke itself would cross: a triangle without area, and a
// document that declines the replacement.
TEST(TriangleFigureCut, DegenerateTriangleOrRefusingDocumentKeepsEverything) {
    TriangleCutDocument doc;
    // The three corners are collinear. The document would accept a replacement at this point, so
    // the null result comes from the triangle.
    auto* flat = new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {2, 0, 0}, {4, 0, 0}), nullptr);
    doc.figures.push_back(flat);
    std::vector<int> added;
    EXPECT_EQ(flat->cutByLine(added, 0, viewLines({{1, -1}, {1, 5}}), false, nullptr, &doc),
              nullptr);

    auto* triangle = new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0}), nullptr);
    doc.figures.push_back(triangle);
    // Set only now, so that the refusal affects just the second, properly shaped triangle.
    doc.refuse = true;
    EXPECT_EQ(triangle->cutByLine(added, 1, viewLines({{1, -1}, {1, 5}}), false, nullptr, &doc),
              nullptr);
    // The same list served both calls, so this covers the flat triangle as well.
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(doc.figures.size(), 2u);
}

// A single triangle is described by area and normal. The texture heading appears only once a
// mapping is set, separated by an empty line.
TEST(TriangleFigureText, OneTriangleShowsAreaNormalAndTextureName) {
    QxTriangleFigure f(unitTriangle(), nullptr);
    EXPECT_EQ(makeTriangleInformationText({&f}), u"面積:0.5\r\n法線ベクトル：(0 , 0 , 1)\r\n");
    QxTexture texture;
    texture.name = u"wood";
    f.setTextureMapping(mapping(&texture));
    // The texture name ends with a bare line feed.
    EXPECT_EQ(makeTriangleInformationText({&f}),
              u"面積:0.5\r\n法線ベクトル：(0 , 0 , 1)\r\n\r\n標準テクスチャ名：\r\nwood\n");
}

// The areas are 0.5, 1.5 and 1/6. Their sum 2.1666... is printed as 2.16667, that is with six
// significant digits. In this layout every line, the last texture name included, ends with a
// carriage return and a line feed.
TEST(TriangleFigureText, SeveralTrianglesShowTotalsAndSortedDistinctTextureNames) {
    QxTexture b;
    b.name = u"b";
    QxTexture a;
    a.name = u"a";
    QxTriangleFigure f1(unitTriangle(), nullptr);
    QxTriangleFigure f2(Qx3DTriangle({0, 0, 0}, {3, 0, 0}, {0, 1, 0}), nullptr);
    QxTriangleFigure f3(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1.0 / 3.0, 0}), nullptr);
    EXPECT_EQ(makeTriangleInformationText({&f1, &f2, &f3}),
              u"3個の三角形\r\n総面積：2.16667\r\n最大面積：1.5\r\n最小面積：0.166667\r\n");
    // Given in the order b, a, b, the names have to come out sorted and b only once.
    f1.setTextureMapping(mapping(&b));
    f2.setTextureMapping(mapping(&a));
    f3.setTextureMapping(mapping(&b));
    EXPECT_EQ(makeTriangleInformationText({&f1, &f2, &f3}),
              u"3個の三角形\r\n総面積：2.16667\r\n最大面積：1.5\r\n最小面積：0.166667\r\n"
              u"\r\n標準テクスチャ名：\r\na\r\nb\r\n");
}

// Reversal swaps corners 0 and 1 and leaves corner 2 in place. The coordinates have to be swapped
// in the same way, or the picture would be mirrored on the surface.
TEST(TriangleFigureEdit, ReversingATexturedTriangleKeepsEachCoordinateWithItsCorner) {
    QxTexture texture;
    QxTriangleFigure f(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr);
    f.setTextureMapping(mapping(&texture));
    // A copy by value, since reverse may change the stored mapping in place and the old values are
    // needed for the comparison.
    const QxTriangleTexCoords before = *f.getStoredTextureMapping();
    f.reverse();
    expectCorners(f, {1, 0, 0}, {0, 0, 0}, {0, 1, 0});
    const QxTriangleTexCoords& after = *f.getStoredTextureMapping();
    EXPECT_EQ(after.u[0], before.u[1]);
    EXPECT_EQ(after.v[0], before.v[1]);
    EXPECT_EQ(after.u[1], before.u[0]);
    EXPECT_EQ(after.v[1], before.v[0]);
    EXPECT_EQ(after.u[2], before.u[2]);
    EXPECT_EQ(after.v[2], before.v[2]);
    EXPECT_LT(f.getTriangle().getNormal().z, 0.0);
}

// The indices are handled in order up to the first one outside 0 to 2. With {0, 3, 1} corner 0
// moves, 3 ends the run and corner 1 stays, although its index is valid.
TEST(TriangleFigureEdit, ControlPointSettersStopAtAnIndexThatNamesNoCorner) {
    struct Case {
        const char* name;
        std::vector<int> indices;
        Qx3DPoint corner0, corner1;
    };
    const Case cases[] = {
        {"all valid", {0, 1}, {1, 1, 1}, {2, 1, 1}},
        {"above 2 stops", {0, 3, 1}, {1, 1, 1}, {1, 0, 0}},
        {"negative stops", {0, -1, 1}, {1, 1, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxTriangleFigure f(unitTriangle(), nullptr);
        const std::vector<Qx3DPoint> offsets(c.indices.size(), Qx3DPoint(1, 1, 1));
        f.offsetControlPoints(offsets, c.indices, false);
        expectCorners(f, c.corner0, c.corner1, {0, 1, 0});
        // The reverse move stops at the same entry, so it takes back exactly what was moved and no
        // corner is shifted too far.
        f.unmoveControlPoints(offsets, c.indices);
        expectCorners(f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    QxTriangleFigure f(unitTriangle(), nullptr);
    EXPECT_EQ(f.getControlPointCount(), 3);
}

// moveControlPoints rewrites both of its lists. One requested corner goes in; the corners that
// really moved, with their own offsets, come out, ready for the plain setters.
TEST(TriangleFigureEdit, FalloffMoveReportsTheMovesItMadeForRedoAndUndo) {
    QxTriangleFigure f(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 5, 0}), nullptr);
    std::vector<Qx3DPoint> offsets = {{0, 0, 2}};
    std::vector<int> indices = {0};
    f.moveControlPoints(offsets, indices, RigidInfluence());
    // Corners 0 and 1 lie within the influence of corner 0; corner 2 does not.
    expectCorners(f, {0, 0, 1}, {1, 0, 1}, {0, 5, 0});
    ASSERT_EQ(indices, (std::vector<int>{0, 1}));
    // The reported lists are enough for undo and redo: the influence function is not asked again.
    f.unmoveControlPoints(offsets, indices);
    expectCorners(f, {0, 0, 0}, {1, 0, 0}, {0, 5, 0});
    f.offsetControlPoints(offsets, indices, false);
    expectCorners(f, {0, 0, 1}, {1, 0, 1}, {0, 5, 0});
}

TEST(TriangleFigureEdit, TransformsRotationsAndTheShapeBackup) {
    QxTriangleFigure f(unitTriangle(), nullptr);
    f.move({1, 2, 3});
    expectCorners(f, {1, 2, 3}, {2, 2, 3}, {1, 3, 3});
    // Back at the unit triangle; the rotation below counts on starting from there.
    f.moveInverse({1, 2, 3});
    const double quarter = 1.5707963267948966;
    // A quarter turn about the z direction through (1, 0, 0). Corner 0 lies at (-1, 0) from the
    // centre and turns to (0, -1), which gives (1, -1, 0). The centre itself is corner 1 and
    // stays.
    f.rotate(0, 0, quarter, {1, 0, 0});
    expectCorners(f, {1, -1, 0}, {1, 0, 0}, {0, -1, 0});
    f.rotateInverse(0, 0, quarter, {1, 0, 0});
    expectCorners(f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});

    Qx3DTMatrix scale;
    makeScaleMatrix(scale, 2, 2, 2);
    // The matrix is applied at once, and the returned record holds what is needed to go back.
    std::unique_ptr<QxUndoRecord> record(f.transformWithUndo(scale));
    expectCorners(f, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    ASSERT_TRUE(record->undo());
    expectCorners(f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(record->redo());
    expectCorners(f, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
}

TEST(TriangleFigureEdit, CloneCopiesTheFigureAndAnIndependentMapping) {
    QxMaterial material(u"m");
    QxTexture texture;
    QxTriangleFigure f(unitTriangle(), &material);
    f.setTextureMapping(mapping(&texture));
    f.select(true);
    std::unique_ptr<QxModelFigure> copy(f.clone());
    auto& c = static_cast<QxTriangleFigure&>(*copy);
    EXPECT_EQ(c.getType(), kFigureTriangle);
    EXPECT_EQ(c.getMaterial(), &material);
    EXPECT_TRUE(c.isSelected());
    ASSERT_NE(c.getStoredTextureMapping(), nullptr);
    // The mapping is a separate object, but the texture inside it is shared: clone and original
    // point to the same one.
    EXPECT_NE(c.getStoredTextureMapping(), f.getStoredTextureMapping());
    EXPECT_EQ(c.getStoredTextureMapping()->texture, &texture);
    EXPECT_TRUE(c.usesTexture(&texture));
    // Null drops the mapping whatever texture it has. Only the clone is affected, which proves
    // that the mappings are independent.
    c.removeTexture(nullptr);
    EXPECT_FALSE(c.usesTexture(nullptr));
    EXPECT_TRUE(f.usesTexture(&texture));
}

// getTexture and getTextureMapping answer for the kind on display. With another kind shown they
// return null, while the stored mapping remains and usesTexture still finds it.
TEST(TriangleFigureEdit, TextureIsReportedOnlyWhileTheMainViewShowsTheStandardKind) {
    QxTexture texture;
    QxTriangleFigure f(unitTriangle(), nullptr);
    EXPECT_EQ(f.getTexture(0), nullptr);
    f.setTextureMapping(mapping(&texture));
    EXPECT_EQ(f.getTexture(0), &texture);
    {
        ShownTextureKind bump(kTextureBump);
        EXPECT_EQ(f.getTexture(0), nullptr);
        EXPECT_EQ(f.getTextureMapping(), nullptr);
        EXPECT_TRUE(f.usesTexture(&texture));
    }
}

// The triangles share corners 1 and 2 and the y of corner 0, but their x there is 0 and 2. Only y
// is edited, so each keeps its own x and they end at (0, 5, 0) and (2, 5, 0).
TEST(TriangleFigureAttributes, OkAppliesEditedCoordinatesAndMaterialWithUndo) {
    TriangleCutDocument doc;
    QxMaterial oldMaterial(u"old");
    QxMaterial newMaterial(u"new");
    QxTriangleFigure a(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), &oldMaterial);
    QxTriangleFigure b(Qx3DTriangle({2, 0, 0}, {1, 0, 0}, {0, 1, 0}), &oldMaterial);
    a.select(true);
    ScriptedTriangleDialog dialog([&](QxTrianglePropertyForm& form) {
        EXPECT_TRUE(form.isCoordinateMixed(0, 0)); // x of corner 0 differs
        EXPECT_FALSE(form.isCoordinateMixed(0, 1));
        form.editCoordinate(0, 1);
        EXPECT_TRUE(form.readCoordinate(0, 1, "5"));
        form.material = &newMaterial;
        return true;
    });
    QxCompoundUndoRecord parent;
    ASSERT_TRUE(editTriangleAttributes(parent, {&a, &b}, &doc, &dialog));
    // Every lock put on the views during the routine has been released again.
    EXPECT_EQ(doc.viewManager.lockDepth, 0);
    // The first line is eight UTF-16 units long: six characters, a carriage return and a line
    // feed.
    EXPECT_EQ(dialog.shownText.substr(0, 8), u"2個の三角形\r\n");
    ASSERT_EQ(parent.getRecordCount(), 2u);
    std::u16string name;
    parent.getRecord(0)->getName(name);
    EXPECT_EQ(name, u"三角形の属性の変更");
    expectCorners(a, {0, 5, 0}, {1, 0, 0}, {0, 1, 0});
    expectCorners(b, {2, 5, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(a.getMaterial(), &newMaterial);
    EXPECT_EQ(b.getMaterial(), &newMaterial);

    ASSERT_TRUE(parent.undo());
    expectCorners(a, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    expectCorners(b, {2, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(a.getMaterial(), &oldMaterial);
    // Only a was selected before the edit, so undo has to bring back a different selection state
    // for each triangle.
    EXPECT_TRUE(a.isSelected());
    EXPECT_FALSE(b.isSelected());
    ASSERT_TRUE(parent.redo());
    expectCorners(a, {0, 5, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(b.getMaterial(), &newMaterial);
}

TEST(TriangleFigureAttributes, CancelOrNoDialogChangesNothing) {
    TriangleCutDocument doc;
    QxTriangleFigure a(unitTriangle(), nullptr);
    ScriptedTriangleDialog dialog([](QxTrianglePropertyForm& form) {
        // The value reaches the form but not the triangle: what was typed is applied only when the
        // dialog returns true.
        form.readCoordinate(0, 0, "9");
        return false;
    });
    QxCompoundUndoRecord parent;
    EXPECT_FALSE(editTriangleAttributes(parent, {&a}, &doc, &dialog));
    // Without a dialog the result is the same as for Cancel.
    EXPECT_FALSE(editTriangleAttributes(parent, {&a}, &doc, nullptr));
    EXPECT_EQ(parent.getRecordCount(), 0u);
    expectCorners(a, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
}

TEST(TriangleFigureRecords, AttributeRecordSwapsTheWholeFigureIncludingTheMapping) {
    QxTexture texture;
    QxTriangleFigure f(unitTriangle(), nullptr);
    f.setTextureMapping(mapping(&texture));
    // The record takes its copy of the figure when it is constructed, so it has to exist before
    // the first change. Undo and redo then exchange figure and copy.
    QxTriangleAttributeUndoRecord record(&f);
    f.removeTexture(nullptr);
    f.move({0, 0, 1});
    ASSERT_TRUE(record.undo());
    ASSERT_NE(f.getStoredTextureMapping(), nullptr);
    EXPECT_EQ(f.getStoredTextureMapping()->u[2], 0.3f);
    expectCorners(f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(f.getStoredTextureMapping(), nullptr);
    expectCorners(f, {0, 0, 1}, {1, 0, 1}, {0, 1, 1});
}

TEST(TriangleFigureRecords, TextureCoordinateRecordRestoresTriangleAndMeshCoordinates) {
    QxTexture texture;
    QxTriangleFigure triangle(unitTriangle(), nullptr);
    triangle.setTextureMapping(mapping(&texture));
    QxTriangleMeshFigure mesh;
    mesh.setShape(makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}));
    // Coordinates for triangle 0 of the mesh under the gloss kind; addFigure below has to name the
    // same triangle and kind.
    mesh.setTriangleTextureCoords(mapping(&texture), 0, kTextureGloss);
    CoreTestFigure other(corePoints(2));

    QxTextureCoordinateUndoRecord record;
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"テクスチャ座標の変更");
    EXPECT_TRUE(record.addFigure(&triangle, 0, 0));
    EXPECT_TRUE(record.addFigure(&mesh, 0, kTextureGloss));
    // A figure that is neither a triangle nor a triangle mesh is turned down and adds no entry.
    EXPECT_FALSE(record.addFigure(&other, 0, 0));
    ASSERT_EQ(record.getEntryCount(), 2u);

    // The paint tool changes both.
    triangle.getStoredTextureMapping()->u[0] = 0.9f;
    // Both mappings are changed in place after addFigure, which has therefore already saved the
    // old values; v[1] was 0.6.
    mesh.getTriangleTextureCoords(kTextureGloss, 0)->v[1] = 0.9f;

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(triangle.getStoredTextureMapping()->u[0], 0.1f);
    EXPECT_EQ(mesh.getTriangleTextureCoords(kTextureGloss, 0)->v[1], 0.6f);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(triangle.getStoredTextureMapping()->u[0], 0.9f);
    EXPECT_EQ(mesh.getTriangleTextureCoords(kTextureGloss, 0)->v[1], 0.9f);
}

TEST(TriangleFigureRecords, TextureRecordKeepsAMappingTheMainViewHides) {
    QxTexture texture;
    QxTriangleFigure f(unitTriangle(), nullptr);
    QxFigureTextureUndoRecord record;
    // The record keeps "no mapping" as a state of its own. Undo exchanges it for the mapping set
    // afterwards, which the record then holds for redo.
    record.addFigure(&f); // no mapping yet
    f.setTextureMapping(mapping(&texture));
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(f.getStoredTextureMapping(), nullptr);
    // Redo while another kind is displayed still brings the mapping back.
    {
        ShownTextureKind bump(kTextureBump);
        // Works on the stored mapping, since the one for display is null while the bump kind is
        // shown.
        ASSERT_TRUE(record.redo());
    }
    ASSERT_NE(f.getStoredTextureMapping(), nullptr);
    EXPECT_EQ(f.getStoredTextureMapping()->texture, &texture);
}
