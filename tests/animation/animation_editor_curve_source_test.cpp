/*
 * Runs the curve window and the knot operations against the real editor and document, through the
 * source object that the editor offers them. The fixture gives that source to a window, and the
 * tests select tree items, send mouse events to the window and then look at the joint or material
 * and the history. Selected items are addressed by their position in the visible order of the
 * tree, not by the order of selection. Edits from the window and from the knot operations both
 * have to arrive as one undoable entry.
 */
#include "animation/QxAnimationCurveWindow.h"
#include "animation/QxAnimationCurveWindowSource.h"
#include "animation/QxAnimationEditorCurveSource.h"
#include "animation/QxAnimationKnotOperations.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/animation/animation_editor_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class EditorCurveSourceTest : public AnimationEditorFixture {
protected:
    EditorCurveSourceTest() {
        window.setEditor(&editor.curveSource());
        window.setSize(200, 150, 202, 152);
    }
    // The window pixel of control point k of component 0 of the selected item.
    QxCurvePixel curveSourcePixelOf(int position, int k) {
        QxAnimationCurveWindowSource& source = editor.curveSource();
        QxCurveComponentView view = source.componentCurve(position, 0);
        QxBSplineCurve fallback;
        if (view.curve == nullptr) {
            EXPECT_TRUE(source.makeDefaultCurve(position, 0, fallback, view.rangeMax,
                                                view.rangeMin));
            view.curve = &fallback;
        }
        const Qx3DVector& p = view.curve->getControlPoints()[static_cast<std::size_t>(k)];
        // Control points are stored with their weight in z, so x and y have to be divided by it to
        // give time and value.
        const Qx2DVector at =
            window.mappingFor(view.rangeMax, view.rangeMin).timeValueToWindow(p.x / p.z, p.y / p.z);
        // Rounds to the nearest pixel, which keeps the press within half a pixel of the point on
        // each axis.
        return {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
    }

    QxAnimationCurveWindow window;
};

TEST_F(EditorCurveSourceTest, SelectedItemsWithTheirKindsAndKnotBits) {
    addGroup(u"rot", 2);
    addGroup(u"plain", 0);
    editor.rebuildTree();
    selectOnly({groupItem({u"rot"}), groupItem({u"plain"}), materialItem(u"発光色"),
                materialItem(u"反射率")});
    QxAnimationCurveWindowSource& source = editor.curveSource();
    ASSERT_EQ(source.selectedItemCount(), 4);
    struct Row {
        QxCurveItemKind kind;
        int components;
    };
    // Visible order: the groups by name, then the material's parameters.
    const Row rows[] = {{QxCurveItemKind::other, 0},
                        {QxCurveItemKind::joint, 1},
                        {QxCurveItemKind::colourParameter, 3},
                        {QxCurveItemKind::scalarParameter, 1}};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(source.itemKind(s), rows[s].kind) << s;
        EXPECT_EQ(source.componentCount(s), rows[s].components) << s;
        EXPECT_FALSE(source.itemIsAnimated(s)) << s;
        EXPECT_EQ(source.itemRecordIndex(s), editor.selectedItems[static_cast<std::size_t>(s)]);
        // Unanimated items get the bits of their default curve (two end knots).
        if (rows[s].components > 0) {
            EXPECT_EQ(source.knotSelection(0, s).size(), 2u) << s;
        }
    }
    EXPECT_EQ(source.itemJointKind(1), 2);
    EXPECT_EQ(source.itemJointKind(2), 0);
    // The component is the first argument and the position the second. An unknown position or
    // component gives an empty vector.
    EXPECT_TRUE(source.knotSelection(0, 9).empty());
    EXPECT_TRUE(source.knotSelection(7, 0).empty());
    EXPECT_TRUE(source.hasViewManager());
    EXPECT_FALSE(source.refreshPending());
}

TEST_F(EditorCurveSourceTest, AClickOnADefaultCurveLeavesNoTraceADragOneEntry) {
    QxGroupNode* joint = addGroup(u"rot", 2);
    editor.rebuildTree();
    selectOnly({groupItem({u"rot"})});
    editor.setEditMode(1);
    const std::size_t before = historyCount();
    // Point 1 of the default curve, which is read before the joint has any curve of its own.
    const QxCurvePixel at = curveSourcePixelOf(0, 1);

    window.leftButtonDown(at.x, at.y);
    window.leftButtonUp(at.x, at.y);
    EXPECT_FALSE(joint->isAnimated());
    EXPECT_EQ(historyCount(), before);
    EXPECT_FALSE(editor.curveDragging);

    window.leftButtonDown(at.x, at.y);
    EXPECT_TRUE(editor.curveDragging);
    // Twenty pixels up are enough to change the value, and this move is what turns the default
    // curve into a real one.
    window.mouseMove(at.x, at.y - 20, false);
    window.leftButtonUp(at.x, at.y - 20);
    EXPECT_FALSE(editor.curveDragging);
    ASSERT_TRUE(joint->isAnimated());
    EXPECT_EQ(historyCount(), before + 1);
    EXPECT_TRUE(groupItem({u"rot"})->mark);

    // One undo takes back the move and the new curve together.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(joint->isAnimated());
}

TEST_F(EditorCurveSourceTest, KnotButtonOnAMaterialColourIsOneEntry) {
    editor.rebuildTree();
    selectOnly({materialItem(u"発光色")});
    editor.addAnimationData();
    ASSERT_TRUE(material->isParameterAnimated(materialEmission));
    editor.setEditMode(1);
    const QxCurvePixel at = curveSourcePixelOf(0, 1);
    window.leftButtonDown(at.x, at.y);
    window.mouseMove(at.x, at.y - 30, false);
    window.leftButtonUp(at.x, at.y - 30);
    // The pixel was computed for component 0, but the three curves lie on top of each other and
    // the last component is the one picked, so the change is read from component 2.
    const QxBSplineCurve* dragged = material->getParameterCurve(materialEmission, 2);
    ASSERT_NE(dragged, nullptr);
    const double raised = dragged->getControlPoints()[1].y;
    const std::size_t before = historyCount();

    QxAnimationCurveWindowSource& source = editor.curveSource();
    for (int c = 0; c < 3; ++c) {
        std::vector<bool>& bits = source.knotSelection(c, 0);
        ASSERT_EQ(bits.size(), 2u);
        // The vector is the editor's own, returned by reference, so this selects both end knots of
        // the component directly.
        bits.assign(2, true);
    }
    // The bits were set without going through the window, so the buttons have to be brought up to
    // date by hand.
    editor.updateButtons();
    EXPECT_TRUE(editor.buttons.flatten);
    // Three components are flattened, yet the history may grow by just one entry.
    runKnotOperation(source, QxKnotOperation::flatten);
    EXPECT_EQ(historyCount(), before + 1);
    // Fetched again because the operation may replace the curve object that the earlier pointer
    // refers to.
    const QxBSplineCurve* flat = material->getParameterCurve(materialEmission, 2);
    ASSERT_NE(flat, nullptr);
    for (const Qx3DVector& p : flat->getControlPoints()) {
        EXPECT_NEAR(p.y / p.z, flat->getControlPoints().front().y, 1e-9);
    }
    ASSERT_TRUE(document->undoLastEdit());
    // Component 2 was the one changed by the drag, so its point 1 shows whether the undo restores
    // the dragged shape and not the default curve.
    EXPECT_NEAR(material->getParameterCurve(materialEmission, 2)->getControlPoints()[1].y, raised,
                1e-12);
}

} // namespace
