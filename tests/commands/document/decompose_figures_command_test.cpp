// Taking figures apart: meshes, polylines, trimmed surfaces, subdivision
// surfaces, parts (nested and cyclic), texts and curve metaballs, with the
// settings dialog asked at most once.

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxDecomposeFiguresCommand.h"
#include "commands/document/QxDecomposeTextFigureForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/commands/document/command_test_support.h"
#include "tests/mesh/mesh_test_shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A flat unit square as a bilinear surface.
QxNurbsSurface* decomposeSquareSurface() {
    // Degree 1 with knots 0, 0, 1, 1 in both directions gives a parameter range of 0 to 1, the
    // same range as x and y at the corners, so trim points written with values between 0 and 1
    // fall inside the square.
    std::vector<Qx4DPoint> grid{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    return new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, std::move(grid), 1, 1, false,
                              false);
}

// A straight degree 1 curve needs four knots for its two points (2 + 1 + 1). The caller takes over
// the returned pointer and has to hand it to an owner.
QxNurbsCurve* decomposeLineCurve(const Qx3DPoint& a, const Qx3DPoint& b) {
    return new QxNurbsCurve({0, 0, 1, 1}, 1, {{a.x, a.y, a.z, 1}, {b.x, b.y, b.z, 1}}, false);
}

// Returns the list by value so that a test can compare it in one expectation. The order counts as
// well: a segment from a to b has to read back as {a, b}, not {b, a}.
std::vector<Qx3DPoint> decomposeVertices(const QxModelFigure* figure) {
    std::vector<Qx3DPoint> vertices;
    figure->getVertices(vertices);
    return vertices;
}

} // namespace

// Each test puts figures into the document, selected unless told otherwise, runs
// onDecomposeFigures on that selection and then reads the figure list, the history and the
// prompts. Figures are compared by pointer where the same object has to survive or come back, and
// by type and content where new ones take its place.
class DecomposeFiguresTest : public CommandFixture {
protected:
    // The remembered settings are static and outlive a single test. They are reset on the way in
    // and on the way out, so neither an earlier test's answer reaches this one nor this one's
    // answer a later suite in the same process.
    DecomposeFiguresTest() { QxDecomposeTextFigureForm::resetRemembered(); }
    ~DecomposeFiguresTest() override { QxDecomposeTextFigureForm::resetRemembered(); }

    // The figure enters the document before it is selected, and tests usually give it its shape
    // only afterwards. The pointer comes back in its own type so that those calls need no cast.
    template <class F> F* add(F* figure, bool selected = true) {
        document->addFigure(figure);
        figure->select(selected);
        return figure;
    }
    // The returned pointer serves as the material's identity: results are checked against it, so a
    // material that merely looks equal would not pass.
    QxMaterial* addMaterial(const std::u16string& name) {
        auto* material = new QxMaterial(name);
        document->getMaterialList().push_back(material);
        return material;
    }
    QxLineSegmentFigure* segmentAt(const Qx3DPoint& a, const Qx3DPoint& b) {
        return new QxLineSegmentFigure(Qx3DSegment(a, b));
    }
    // The part goes into the part list only, not into the figure list. Decomposition therefore
    // reaches its figures through a QxPartFigure that refers to it, never directly.
    QxPart* addPart(std::vector<QxModelFigure*> figures) {
        auto* part = new QxPart();
        part->setFigures(figures, false);
        document->getPartList().push_back(part);
        return part;
    }
    // Only two offsets and one uniform scale vary, the other placement values stay 0, so results
    // can be worked out by hand: scale first, then offset. With offset (0, 5) and scale 2, the
    // point (1, 0, 0) lands at (2, 5, 0).
    static QxPartFigure* placedPart(QxPart* part, double ox, double oy, double scale) {
        auto* reference = new QxPartReference(part);
        reference->setPlacement(ox, oy, 0, 0, 0, 0, scale, scale, scale);
        return new QxPartFigure(reference);
    }
    // The cast is unchecked, so the type constant has to belong to F. Results keep the order of
    // the document's list, which lets tests match piece i with source item i.
    template <class F> std::vector<F*> figuresOfType(int type) const {
        std::vector<F*> out;
        for (QxModelFigure* f : document->getFigureList())
            if (f->getType() == type)
                out.push_back(static_cast<F*>(f));
        return out;
    }
    // Counts history entries, not changed figures: a command that replaces several figures in one
    // step adds 1.
    std::size_t historySize() const {
        return document->undoHistory().historyBox().recordEntryCount();
    }
};

// The statistics are refreshed before every query, so each answer belongs to the document as it
// stands at that moment: empty, a point alone, a point with a polyline, and last the same two with
// the polyline hidden.
TEST_F(DecomposeFiguresTest, EnabledByAnyDecomposableKindShown) {
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateDecomposeFigures(*document));
    add(new QxPointFigure(Qx3DPoint{}));
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateDecomposeFigures(*document));
    add(new QxPolylineFigure());
    document->updateFigureStatistics();
    EXPECT_TRUE(onUpdateDecomposeFigures(*document));
    // The point stays visible, so the final refusal shows two things at once: a hidden polyline
    // does not count, and a visible figure of another kind is not enough.
    document->getFigureList().back()->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(onUpdateDecomposeFigures(*document));
}

TEST_F(DecomposeFiguresTest, EmptyPolylineMeshAndSurfaceAreRemovedAndYieldNothing) {
    auto* polyline = add(new QxPolylineFigure());
    // The three figures do have shapes, but shapes without content. This is a different case from
    // a figure whose shape was never set.
    polyline->setShape(new QxPointListShape());
    auto* mesh = add(new QxTriangleMeshFigure());
    mesh->setShape(new QxTriangleMeshShape());
    auto* surface = add(new QxSDivSurfaceFigure());
    surface->setShape(new QxSDivSurfaceMesh(7));
    // Holds the pointers themselves, so the comparison after the undo demands the same three
    // objects in the same order, not equal copies.
    const std::vector<QxModelFigure*> before = document->getFigureList();

    onDecomposeFigures(*document);
    EXPECT_TRUE(document->getFigureList().empty());
    // Removal without any replacement still changes the document and is recorded, as one entry for
    // all three figures.
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 分解");
    document->undoLastEdit();
    EXPECT_EQ(document->getFigureList(), before);
}

TEST_F(DecomposeFiguresTest, MeshGivesTrianglesWithTheirMaterialsAndStandardCoordinatesOnly) {
    QxMaterial* own = addMaterial(u"own");
    QxMaterial* partial = addMaterial(u"partial");
    // The group lives on the test's stack and is destroyed before the fixture's document, while
    // the mesh and its triangles point to it. Hence the document is cleared at the end of the test
    // body.
    QxGroupNode group(u"g", 0);
    auto* mesh = add(new QxTriangleMeshFigure());
    mesh->setShape(mesh_test::makeGridShape(1));
    mesh->setMaterial(own);
    group.addMember(mesh, false);
    ASSERT_EQ(mesh->getTriangleCount(), 2);
    // Triangle 0 gets a material of its own and triangle 1 none, so the expected results are
    // partial for the first and the figure's own material for the second.
    ASSERT_TRUE(mesh->setPartialMaterial(0, partial));
    auto standard = std::make_unique<QxTriangleTexCoords>();
    // One u and one v at different corners, with different values, would expose swapped arrays or
    // shifted corners. Both numbers are exact in binary, so they can be compared without a
    // tolerance.
    standard->u[1] = 0.5f;
    standard->v[2] = 0.25f;
    mesh->setTriangleTextureCoords(std::move(standard), 0, kTextureStandard);
    // Triangle 1 has coordinates for the gloss channel only. The resulting triangle has to end up
    // with no stored mapping at all, rather than with gloss values in the standard place.
    mesh->setTriangleTextureCoords(std::make_unique<QxTriangleTexCoords>(), 1, kTextureGloss);
    // The corners are read in advance, because the command takes the mesh out of the document.
    Qx3DTriangle corners[2];
    mesh->getMesh()->getTriangle(0, corners[0]);
    mesh->getMesh()->getTriangle(1, corners[1]);

    onDecomposeFigures(*document);
    const auto triangles = figuresOfType<QxTriangleFigure>(kFigureTriangle);
    ASSERT_EQ(triangles.size(), 2u);
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_EQ(triangles[0]->getMaterial(), partial);
    EXPECT_EQ(triangles[1]->getMaterial(), own);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(triangles[i]->isSelected());
        EXPECT_EQ(triangles[i]->getGroup(), &group);
        EXPECT_EQ(triangles[i]->getTriangle().getVertex1(), corners[i].getVertex1());
    }
    ASSERT_NE(triangles[0]->getStoredTextureMapping(), nullptr);
    EXPECT_EQ(triangles[0]->getStoredTextureMapping()->u[1], 0.5f);
    EXPECT_EQ(triangles[0]->getStoredTextureMapping()->v[2], 0.25f);
    EXPECT_EQ(triangles[1]->getStoredTextureMapping(), nullptr);
    document->clearDocument(); // before the group goes
}

TEST_F(DecomposeFiguresTest, PolylineGivesSegmentsWithItsMaterialAndRadius) {
    QxMaterial* material = addMaterial(u"m");
    auto shape = std::make_unique<QxPointListShape>();
    // The second segment starts where the first ends and is twice as long, so a result with the
    // two swapped or one repeated would not match.
    shape->addSegment(Qx3DSegment({0, 0, 0}, {1, 0, 0}), nullptr);
    shape->addSegment(Qx3DSegment({1, 0, 0}, {1, 2, 0}), nullptr);
    auto* polyline = add(new QxPolylineFigure());
    polyline->setShape(shape.release());
    polyline->setMaterial(material);
    polyline->setRadius(0.75f);

    onDecomposeFigures(*document);
    const auto segments = figuresOfType<QxLineSegmentFigure>(kFigureLineSegment);
    ASSERT_EQ(segments.size(), 2u);
    // The shared point (1, 0, 0) appears twice, since every resulting segment carries both of its
    // ends and no longer depends on its neighbour.
    const Qx3DPoint ends[2][2] = {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 2, 0}}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(decomposeVertices(segments[i]), (std::vector<Qx3DPoint>{ends[i][0], ends[i][1]}));
        EXPECT_EQ(segments[i]->getMaterial(), material);
        EXPECT_EQ(segments[i]->getRadius(), 0.75f);
        EXPECT_TRUE(segments[i]->isSelected());
    }
}

TEST_F(DecomposeFiguresTest, TrimmedSurfaceIsTakenApartAndUntrimmedStaysSelected) {
    QxMaterial* material = addMaterial(u"m");
    auto* plain = add(new QxNurbsSurfaceFigure());
    plain->setShape(decomposeSquareSurface());
    auto* trimmed = add(new QxNurbsSurfaceFigure());
    trimmed->setShape(decomposeSquareSurface());
    trimmed->setMaterial(material);
    // Entry 0: both curves; entry 1: the model curve only; entry 2: the
    // parameter curve only.
    trimmed->trimCurves.emplace_back(decomposeLineCurve({0.1, 0.1, 0}, {0.9, 0.1, 0}));
    // The three entries close a triangle: (0.1, 0.1) to (0.9, 0.1), on to (0.5, 0.9) and back to
    // the start. The last side exists only as a parameter curve.
    trimmed->trimCurves.emplace_back(decomposeLineCurve({0.9, 0.1, 0}, {0.5, 0.9, 0}));
    trimmed->trimCurves.emplace_back(nullptr);
    // Parameter points are stored multiplied by their weight. With 2 instead of 1, a conversion
    // that forgot to divide would be noticed: (0.5, 0.9) is stored as (1.0, 1.8, 2.0).
    const double w = 2.0;
    // This list runs parallel to trimCurves: index i in both describes the same trim entry, and a
    // null pointer holds the place of a missing curve so that later entries stay aligned.
    trimmed->trimParameterCurves.emplace_back(std::make_unique<QxBSplineCurve>(
        std::vector<double>{0, 0, 1, 1},
        std::vector<Qx3DVector>{{0.1 * w, 0.1 * w, w}, {0.9 * w, 0.1 * w, w}}, 1, false));
    trimmed->trimParameterCurves.emplace_back(nullptr);
    trimmed->trimParameterCurves.emplace_back(std::make_unique<QxBSplineCurve>(
        std::vector<double>{0, 0, 1, 1},
        std::vector<Qx3DVector>{{0.5 * w, 0.9 * w, w}, {0.1 * w, 0.1 * w, w}}, 1, false));

    onDecomposeFigures(*document);
    const std::vector<QxModelFigure*>& list = document->getFigureList();
    // One untouched surface, two model curves, two planar curves and one untrimmed copy make six.
    // The trimmed original is gone.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], plain);
    EXPECT_TRUE(plain->isSelected());
    // Model curve, planar curve, model curve, planar curve, untrimmed copy.
    const int types[] = {kFigureNurbsCurve, kFigureNurbsCurve, kFigureNurbsCurve,
                         kFigureNurbsCurve, kFigureNurbsSurface};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list[static_cast<std::size_t>(i) + 1]->getType(), types[i]) << i;
        EXPECT_EQ(list[static_cast<std::size_t>(i) + 1]->getMaterial(), material) << i;
        EXPECT_TRUE(list[static_cast<std::size_t>(i) + 1]->isSelected()) << i;
    }
    Qx3DPoint p;
    // Index 4 is the planar curve of entry 2: the plain surface is at 0, entry 0 fills 1 and 2,
    // and entry 1 adds only its model curve at 3.
    const QxNurbsCurve& planar = *static_cast<QxNurbsCurveFigure*>(list[4])->getCurve();
    ASSERT_EQ(planar.getControlPointCount(), 2u);
    ASSERT_TRUE(planar.getControlPoint3D(0, p));
    document_test::expectPoint(p, 0.5, 0.9, 0.0, 1e-12);
    // The position is divided by the weight when read as a 3D point, but the weight itself has to
    // survive the conversion and still be 2.
    EXPECT_DOUBLE_EQ(planar.getControlPoints()[0].w, w);
    const auto* copy = static_cast<QxNurbsSurfaceFigure*>(list[5]);
    EXPECT_FALSE(copy->isTrimmed());
    // All four points of the 2 by 2 grid are kept: the copy loses its trimming, not any of its
    // surface.
    EXPECT_EQ(copy->getSurface()->getControlPoints().size(), 4u);
    ASSERT_EQ(historySize(), 1u);
}

TEST_F(DecomposeFiguresTest, OnlyUntrimmedSurfacesDecomposeNothing) {
    auto* plain = add(new QxNurbsSurfaceFigure());
    plain->setShape(decomposeSquareSurface());
    onDecomposeFigures(*document);
    EXPECT_EQ(prompts.messages, std::vector<std::u16string>{u"分解された図形はありません。"});
    EXPECT_EQ(historySize(), 0u);
    EXPECT_EQ(document->getFigureList(), std::vector<QxModelFigure*>{plain});
    // Drawing locks have to balance on this path too, where the command ends with a message
    // instead of a change.
    EXPECT_EQ(views.lockDepth, 0);
}

TEST_F(DecomposeFiguresTest, BoneFiguresAloneAreRefused) {
    QxGroupNode bone(u"関節1", 1);
    // An empty polyline would otherwise be removed by the command, as an earlier test shows, so
    // only its membership in the bone explains the refusal.
    bone.isBone = true;
    auto* polyline = add(new QxPolylineFigure());
    polyline->setShape(new QxPointListShape());
    bone.addMember(polyline, false);
    onDecomposeFigures(*document);
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"ボーンに属している図形の頂点は編集できません。"});
    EXPECT_EQ(historySize(), 0u);
    document->clearDocument(); // before the bone goes
}

TEST_F(DecomposeFiguresTest, NestedPartsExpandOrStayByTheCheckBox) {
    struct Case {
        bool textFirst; // the text asks; its answer also decides the part
        bool expand;
    };
    const Case cases[] = {{false, true}, {true, true}, {false, false}, {true, false}};
    for (const Case& c : cases) {
        QxPart* inner = addPart({segmentAt({0, 0, 0}, {1, 0, 0})});
        // The outer part contains nothing but a placed inner part, so the segment sits two levels
        // deep and both placements have to be combined to find it.
        QxPart* outer = addPart({placedPart(inner, 0, 5, 2.0)});
        ScriptedFormDialog<QxDecomposeTextFigureForm> dialog([&c](QxDecomposeTextFigureForm& form) {
            return form.accept(QxDecomposeTextFigureForm::curvesMode, c.expand);
        });
        // The text is added ahead of the part, so it is what first needs the settings. The part
        // then has to follow the same answer without a second dialog, which the run count of 1
        // checks.
        if (c.textFirst) {
            auto* text = add(new QxTextFigure());
            auto* shape = new QxTextShape();
            shape->text = u"I";
            shape->updateTransform();
            shape->updateSize();
            text->setShape(shape);
        }
        add(placedPart(outer, 10, 0, 1.0));

        onDecomposeFigures(*document);
        EXPECT_EQ(dialog.runs, 1);
        // In curves mode the text turns into curves, which are neither segments nor parts. The
        // same counts therefore hold with and without it.
        const auto segments = figuresOfType<QxLineSegmentFigure>(kFigureLineSegment);
        const auto parts = figuresOfType<QxPartFigure>(kFigurePart);
        if (c.expand) {
            ASSERT_EQ(segments.size(), 1u);
            EXPECT_TRUE(parts.empty());
            // Outer placement x inner placement.
            const std::vector<Qx3DPoint> ends = decomposeVertices(segments[0]);
            ASSERT_EQ(ends.size(), 2u);
            document_test::expectPoint(ends[0], 10, 5, 0, 1e-9);
            // The inner placement takes (1, 0, 0) to (2, 5, 0), and the outer one moves that to
            // (12, 5, 0). Applying them the other way round would give (22, 5, 0).
            document_test::expectPoint(ends[1], 12, 5, 0, 1e-9);
            EXPECT_TRUE(segments[0]->isSelected());
        } else {
            EXPECT_TRUE(segments.empty());
            ASSERT_EQ(parts.size(), 1u);
            // Without expansion only the selected outer part is dissolved. The inner part remains
            // a part figure, and its origin (0, 5) is shifted by the outer placement to (10, 5).
            EXPECT_EQ(parts[0]->getPart(), inner);
            EXPECT_TRUE(parts[0]->isSelected());
            document_test::expectPoint(parts[0]->getReference()->getOrigin(), 10, 5, 0, 1e-9);
        }
        document->clearDocument();
    }
}

TEST_F(DecomposeFiguresTest, TheDialogIsAskedOnceAndCancelChangesNothing) {
    int answers = 0;
    bool accept = false;
    ScriptedFormDialog<QxDecomposeTextFigureForm> dialog([&](QxDecomposeTextFigureForm& form) {
        ++answers;
        // While accept is false the expression stops before form.accept, so the dialog is
        // cancelled and the form receives no settings.
        return accept && form.accept(QxDecomposeTextFigureForm::polylinesMode, true);
    });
    for (int i = 0; i < 2; ++i) {
        auto* text = add(new QxTextFigure());
        auto* shape = new QxTextShape();
        shape->text = u"I";
        shape->updateTransform();
        shape->updateSize();
        text->setShape(shape);
    }
    const std::vector<QxModelFigure*> before = document->getFigureList();
    onDecomposeFigures(*document);
    // Two texts need the settings, yet the handler ran once: a cancel ends the whole command
    // instead of moving on to the next text.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(document->getFigureList(), before);
    EXPECT_EQ(historySize(), 0u);

    // The same document is tried again. The count going from 1 to 2 shows that the question is
    // asked anew for each command, and that a cancel is not kept as an answer.
    accept = true;
    onDecomposeFigures(*document);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(figuresOfType<QxPolylineFigure>(kFigurePolyline).size(), 2u);
    EXPECT_EQ(document->getFigureList().size(), 2u);
}

TEST_F(DecomposeFiguresTest, TextGivesClosedOutlinesPerContourInEitherMode) {
    QxMaterial* material = addMaterial(u"text");
    for (const int mode :
         {QxDecomposeTextFigureForm::curvesMode, QxDecomposeTextFigureForm::polylinesMode}) {
        ScriptedFormDialog<QxDecomposeTextFigureForm> dialog([mode](QxDecomposeTextFigureForm& form) {
            return form.accept(mode, true);
        });
        auto* text = add(new QxTextFigure());
        auto* shape = new QxTextShape();
        // The line break between the letters has no outline and must not produce a figure, so
        // three curves or two polylines are all there is.
        shape->text = u"I\r\no";
        shape->updateTransform();
        shape->updateSize();
        shape->setHeight(2.0);
        text->setShape(shape);
        text->setMaterial(material);
        const std::vector<QxModelFigure*> before = document->getFigureList();
        // Taken before the text is replaced. As the checks below use them, places 0 to 2 hold the
        // maxima and 3 to 5 the minima; z is not compared.
        double box[6];
        text->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);

        onDecomposeFigures(*document);
        const std::vector<QxModelFigure*>& list = document->getFigureList();
        // "I" has one contour, "o" two; the polylines hold one list per character.
        ASSERT_EQ(list.size(), mode == QxDecomposeTextFigureForm::curvesMode ? 3u : 2u);
        for (QxModelFigure* figure : list) {
            EXPECT_TRUE(figure->isSelected());
            EXPECT_EQ(figure->getMaterial(), material);
            std::vector<Qx3DPoint> points = decomposeVertices(figure);
            ASSERT_FALSE(points.empty());
            for (const Qx3DPoint& q : points) {
                EXPECT_GE(q.x, box[3] - 0.2);
                EXPECT_LE(q.x, box[0] + 0.2);
                EXPECT_GE(q.y, box[4] - 0.2);
                EXPECT_LE(q.y, box[1] + 0.2);
            }
            if (mode == QxDecomposeTextFigureForm::curvesMode) {
                ASSERT_EQ(figure->getType(), kFigureNurbsCurve);
                const QxNurbsCurve& curve = *static_cast<QxNurbsCurveFigure*>(figure)->getCurve();
                Qx3DPoint first, last;
                // A curve is closed here when its first and last control points coincide, whereas
                // a polyline carries closure as a property of its point list.
                curve.getControlPoint3D(0, first);
                curve.getControlPoint3D(static_cast<unsigned>(curve.getControlPointCount() - 1), last);
                document_test::expectPoint(first, last.x, last.y, last.z, 1e-9);
            } else {
                ASSERT_EQ(figure->getType(), kFigurePolyline);
                EXPECT_TRUE(static_cast<QxPolylineFigure*>(figure)->getPointList()->isClosed());
            }
        }
        // Undo runs before the document is cleared, and the list has to hold the original text
        // object again in both modes.
        document->undoLastEdit();
        EXPECT_EQ(document->getFigureList(), before);
        document->clearDocument();
    }
}

TEST_F(DecomposeFiguresTest, SubdivisionSurfaceGivesOneFaceSurfacesWithFaceMaterials) {
    QxMaterial* own = addMaterial(u"own");
    QxMaterial* face = addMaterial(u"face");
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    const std::vector<Qx3DPoint> positions{{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                           {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    // The quad 0-1-4-3 and the triangle 1-2-5 share vertex 1, which both resulting surfaces need.
    // The first face has an empty material entry and falls back to the surface's own, the second
    // names its material.
    mesh->build(positions, {{0, 1, 4, 3}, {1, 2, 5}}, {4, 3}, {},
                {QxSDivFaceMaterial{}, QxSDivFaceMaterial{face, nullptr}});
    mesh->rebuildArrays();
    auto* surface = add(new QxSDivSurfaceFigure());
    surface->setShape(mesh.release());
    surface->setMaterial(own);

    onDecomposeFigures(*document);
    const auto pieces = figuresOfType<QxSDivSurfaceFigure>(kFigureSDivSurface);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getMaterial(), own);
    EXPECT_EQ(pieces[1]->getMaterial(), face);
    const std::size_t corners[2] = {4, 3};
    for (int i = 0; i < 2; ++i) {
        // Each piece has its own control mesh with a single face, so the face is read at index 0
        // whatever its number in the source mesh was.
        ASSERT_EQ(pieces[i]->controlMesh()->faces.size(), 1u);
        QxSDivFaceCorners read;
        ASSERT_TRUE(pieces[i]->controlMesh()->getFaceVertices(0, read));
        EXPECT_EQ(read.corners.size(), corners[i]);
        EXPECT_TRUE(pieces[i]->isSelected());
    }
}

TEST_F(DecomposeFiguresTest, CurveMetaballGivesItsCurveWithItsRadius) {
    auto* meta = add(new QxMetaCurveFigure());
    // The source curve is deleted with its temporary unique_ptr at the end of this statement, so
    // nothing later in the test may refer to it.
    meta->setShape(new QxMetaCurveElement(
        {0.5}, *std::unique_ptr<QxNurbsCurve>(decomposeLineCurve({0, 0, 0}, {3, 0, 0})),
        {255, 255, 255}));
    onDecomposeFigures(*document);
    const auto curves = figuresOfType<QxNurbsCurveFigure>(kFigureNurbsCurve);
    ASSERT_EQ(curves.size(), 1u);
    // One curve and one figure in total: the metaball has been replaced, not kept beside its
    // curve.
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(curves[0]->radius, 0.5f);
    EXPECT_EQ(curves[0]->getCurve()->getControlPointCount(), 2u);
}
