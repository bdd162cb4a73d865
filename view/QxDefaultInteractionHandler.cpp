/*
 * Turns mouse events in an editing view into view rotation, figure selection or the context menu.
 * A left press records the position and view angles and grabs the mouse; moves then rotate the
 * main view, and the release either ends the drag or, close to the press, selects. buttonDown ties
 * these steps together: moves and releases without it are ignored, and losing the capture clears
 * it. Selection collects the clicked figure with its groups, changes them through undo records and
 * then redraws.
 */
#include "view/QxDefaultInteractionHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxSceneGroupMembers.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979;

// Qt reports widget sizes in logical pixels, whereas the mouse points are device pixels, so sizes
// are converted before the two are compared.
int deviceWidth(const QWidget& widget) {
    return static_cast<int>(std::lround(widget.width() * widget.devicePixelRatio()));
}

int deviceHeight(const QWidget& widget) {
    return static_cast<int>(std::lround(widget.height() * widget.devicePixelRatio()));
}

// The result isn't divided by the fourth component. Subtracting the image of the origin from that
// of a unit point removes the translation and leaves a direction.
Qx3DPoint homogeneousImage(const Qx3DTMatrix& m, double x, double y, double z) {
    const double p[4] = {x, y, z, 1.0};
    const std::array<double, 4> r = transformHomogeneousPoint(m, p);
    return {r[0], r[1], r[2]};
}

// The clicked figure, the members of its group and of every unlocked
// descendant group, and the joints of those groups. A locked descendant is
// skipped but its own descendants are visited on their own merit.
struct QxClickCollection {
    std::vector<QxModelFigure*> figures;
    std::vector<QxDrawer*> drawers;
    std::vector<QxGroupNode*> nodes;
    // Serves both to visit each group once and to find the joints that belong to a collected
    // group.
    std::set<QxGroupNode*> nodeSet;

    void add(QxModelFigure* figure) {
        figures.push_back(figure);
        drawers.push_back(figure->getDrawer());
    }

    void collect(QxModelFigure* clicked, const std::vector<QxModelFigure*>& documentFigures) {
        add(clicked);
        QxGroupNode* group = clicked->getGroup();
        if (!group)
            return;
        std::vector<QxGroupNode*> descendants;
        group->getDescendants(descendants);
        // The descendants are already a flat list, so skipping a locked group in the loop doesn't
        // drop the groups below it.
        std::vector<QxGroupNode*> tree{group};
        tree.insert(tree.end(), descendants.begin(), descendants.end());
        QxSceneGroupMembers sceneMembers(documentFigures);
        for (QxGroupNode* node : tree) {
            if (!node || node->selectionLocked || !nodeSet.insert(node).second)
                continue;
            nodes.push_back(node);
            std::vector<QxModelFigure*> members;
            sceneMembers.collect(*node, members);
            for (QxModelFigure* member : members)
                add(member);
        }
        if (nodeSet.empty())
            return;
        for (QxModelFigure* figure : documentFigures)
            if (figure && figure->getType() == kFigureJoint && nodeSet.count(figure->getGroup()))
                add(figure);
    }
};

// An empty function tests as false, and clickSelect then uses the view's own pick.
QxDefaultInteractionHandler::PickFunction& pickOverride() {
    static QxDefaultInteractionHandler::PickFunction pick;
    return pick;
}

} // namespace

void QxDefaultInteractionHandler::setPickFunctionForTests(PickFunction pick) {
    pickOverride() = std::move(pick);
}

const char16_t* const QxDefaultInteractionHandler::helpText =
    u"左ドラッグ：視点を回転します。左クリック：図形を選択します。＋Shift：以前の選択が解除されません。"
    u"+Ctrl：選択を解除します。 右クリック：右クリックメニューを表示します。";

QxDefaultInteractionHandler::QxDefaultInteractionHandler(Qx3DViewManager& manager)
    : viewManager(manager) {}

void QxDefaultInteractionHandler::getHelpText(std::u16string& text) { text = helpText; }

void QxDefaultInteractionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& anyView) {
    auto& view = static_cast<Qx3DView&>(anyView);
    pressPoint = point;
    previousPoint = point;
    view.grabMouse();
    view.wrapCursor = true;
    // The counts restart at zero because screen-edge wraps are counted from this press.
    view.wrapCountX = 0;
    view.wrapCountY = 0;
    buttonDown = true;
    savedAngles[0] = view.viewAngle1;
    savedAngles[1] = view.viewAngle2;
    savedAngles[2] = view.viewAngle3;
}

void QxDefaultInteractionHandler::endDrag(Qx3DView& view) {
    // Cleared before the mouse is released, so a capture loss reported during the release finds no
    // drag to end.
    buttonDown = false;
    view.wrapCursor = false;
    if (QWidget::mouseGrabber() == &view)
        view.releaseMouse();
}

void QxDefaultInteractionHandler::onCaptureLost(QxInteractionView& anyView) {
    auto& view = static_cast<Qx3DView&>(anyView);
    if (buttonDown)
        endDrag(view);
}

void QxDefaultInteractionHandler::onMouseMove(QxMousePoint& point, QxInteractionView& anyView) {
    auto& view = static_cast<Qx3DView&>(anyView);
    // Other views don't turn, but they still get clicks, since the release handler has no such
    // test.
    if (!buttonDown || viewManager.getMainView() != &view)
        return;
    switch (viewManager.eyeRotationMode) {
    case 0:
        rotateTwoAxes(point, view);
        break;
    case 1:
        rotateFreely(point, view);
        break;
    default:
        break;
    }
}

// Works from the angles saved at the press rather than the last move, so rounding doesn't build up
// and returning to the press point restores the second and third angles. A drag across the full
// width or height is 360 degrees: 200 pixels right in an 800 pixel wide view lowers the third
// angle by 90. The first angle is set to 0, which drops any roll left by the free rotation.
void QxDefaultInteractionHandler::rotateTwoAxes(const QxMousePoint& point, Qx3DView& view) {
    const int width = deviceWidth(view);
    const int height = deviceHeight(view);
    if (width <= 0 || height <= 0)
        return;
    const int dx = point.x - pressPoint.x;
    const int dy = point.y - pressPoint.y;
    double h = static_cast<double>(dx) / width * 360.0;
    const double v = static_cast<double>(dy) / height * 360.0;
    // Upside down the horizontal drag has to turn the other way round.
    if (savedAngles[1] < -90.0 || savedAngles[1] > 90.0)
        h = -h;
    viewManager.set3DViewAngles(0.0, savedAngles[1] - v, savedAngles[2] - h, true);
}

// Turns by the step since the previous move, about an axis at right angles to both the drag and
// the view's third axis, and adds that turn to the current angles. Here the view's present angles
// matter, not the saved ones.
void QxDefaultInteractionHandler::rotateFreely(const QxMousePoint& point, Qx3DView& view) {
    const int dx = point.x - previousPoint.x;
    const int dy = point.y - previousPoint.y;
    // Updated before the early returns, so a step that can't be applied is dropped and not added
    // to the next one.
    previousPoint = point;

    Qx3DTMatrix viewMatrix;
    view.camera().getViewMatrix(viewMatrix);
    const Qx3DPoint origin = homogeneousImage(viewMatrix, 0, 0, 0);
    const Qx3DPoint axisX = homogeneousImage(viewMatrix, 1, 0, 0) - origin;
    const Qx3DPoint axisY = homogeneousImage(viewMatrix, 0, 1, 0) - origin;
    const Qx3DPoint axisZ = homogeneousImage(viewMatrix, 0, 0, 1) - origin;

    const Qx3DPoint drag = axisY * static_cast<double>(dy) - axisX * static_cast<double>(dx);
    Qx3DPoint axis = Qx3DPoint::cross(drag, axisZ).normalized();
    if (axis == Qx3DPoint(0, 0, 0))
        return;
    // With a document the axis is converted to user coordinates before it is combined with the
    // view-angle matrix.
    if (CMy3DViewDoc* doc = viewManager.document())
        axis = doc->worldToUcsVector(axis);

    const int extent = std::min(deviceWidth(viewManager), deviceHeight(viewManager));
    if (extent <= 0)
        return;
    // A drag as long as the manager's shorter side is half a turn. With view axes of unit length,
    // 150 pixels at an extent of 600 give -pi / 4, or 45 degrees.
    const double angle = -pi * drag.length() / extent;

    Qx3DTMatrix turn;
    if (!makeAxisRotationMatrix(turn, angle, axis))
        return;
    Qx3DTMatrix current;
    makeRotationMatrix(current, view.viewAngle1 * pi / 180.0, view.viewAngle2 * pi / 180.0,
                       view.viewAngle3 * pi / 180.0);
    // The new turn goes on the left, so it applies after the current rotation. Two images of the
    // unit axes are enough to recover the three angles, because the remaining axis follows from
    // them.
    const Qx3DTMatrix combined = turn * current;
    const Qx3DPoint newX = homogeneousImage(combined, 1, 0, 0);
    const Qx3DPoint newZ = homogeneousImage(combined, 0, 0, 1);
    double a1 = 0, a2 = 0, a3 = 0;
    if (!getFrameRotationAngles(newX, newZ, a1, a2, a3))
        return;
    viewManager.set3DViewAngles(a1 * 180.0 / pi, a2 * 180.0 / pi, a3 * 180.0 / pi, true);
}

void QxDefaultInteractionHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& anyView) {
    auto& view = static_cast<Qx3DView&>(anyView);
    if (!buttonDown)
        return;
    endDrag(view);
    // Just the end point counts: a drag that wanders off and comes back to within 2 pixels in both
    // directions is still a click.
    if (std::abs(point.x - pressPoint.x) > clickTolerance ||
        std::abs(point.y - pressPoint.y) > clickTolerance)
        return;
    clickSelect(point, view);
}

// Control is handled before Shift, so with both held the click deselects. A click that finds no
// figure, or one whose own group is locked, returns early and leaves the selection as it was.
void QxDefaultInteractionHandler::clickSelect(const QxMousePoint& point, Qx3DView& view) {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    const bool keep = keys.testFlag(Qt::ShiftModifier);
    const bool deselect = keys.testFlag(Qt::ControlModifier);

    CMy3DViewDoc* doc = viewManager.document();
    if (!doc)
        return;
    std::vector<std::int32_t> names;
    const bool found = pickOverride() ? pickOverride()(view, point.x, point.y, names)
                                      : view.pickFigures(names, 5, 5, true, point.x, point.y);
    if (!found || names.empty())
        return;
    const std::vector<QxModelFigure*>& documentFigures = doc->getFigureList();
    // Only the nearest candidate is tried.
    const std::int32_t nearest = names.front();
    // The picked name is used as an index into the document's figure list, so it is checked
    // against the list's bounds.
    if (nearest < 0 || static_cast<std::size_t>(nearest) >= documentFigures.size())
        return;
    QxModelFigure* clicked = documentFigures[static_cast<std::size_t>(nearest)];
    if (!clicked || (clicked->getGroup() && clicked->getGroup()->selectionLocked))
        return;

    QxClickCollection collection;
    collection.collect(clicked, documentFigures);

    if (deselect) {
        for (QxGroupNode* node : collection.nodes)
            viewManager.markGroupSelected(node, false);
        auto compound = std::make_unique<QxCompoundUndoRecord>();
        compound->name = u"図形の選択解除";
        auto record = std::make_unique<QxSelectionUndoRecord>(doc);
        // Nothing goes on the undo stack when the call returns false; the unique_ptrs then discard
        // both records. Otherwise release() hands the raw pointers over.
        if (record->setFigureList(collection.figures, false)) {
            compound->addRecord(record.release());
            doc->addUndoRecord(compound.release());
        }
        viewManager.redraw(false);
        viewManager.syncMaterialWindowsWithSelection();
        return;
    }

    // Deselecting everything has to come before the new selection, or it would clear the figures
    // just clicked. Both steps go into one compound in that order, so a single Undo covers the
    // click.
    std::unique_ptr<QxSelectionUndoRecord> deselectAll;
    if (!keep) {
        deselectAll = std::make_unique<QxSelectionUndoRecord>(doc);
        if (!deselectAll->setAll(false))
            deselectAll.reset();
    }
    if (!collection.nodes.empty()) {
        if (!keep)
            viewManager.clearGroupSelectionMarks();
        for (QxGroupNode* node : collection.nodes)
            viewManager.markGroupSelected(node, true);
    }
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"図形の選択";
    if (deselectAll)
        compound->addRecord(deselectAll.release());
    auto record = std::make_unique<QxSelectionUndoRecord>(doc);
    if (record->setFigureList(collection.figures, true))
        compound->addRecord(record.release());
    // A deselect-all step has already been applied: it is recorded even when
    // the selection step itself changed nothing, so Undo can bring it back.
    if (compound->getRecordCount() > 0)
        doc->addUndoRecord(compound.release());

    // With Shift held, just the collected figures can have changed, so redrawing their drawers is
    // enough. Otherwise figures anywhere may have lost their selection, and the whole scene is
    // redrawn.
    if (keep) {
        viewManager.redrawDrawers(collection.drawers);
        viewManager.waitForDrawingIdle();
    } else {
        viewManager.redraw(false);
    }
    viewManager.syncMaterialWindowsWithSelection();
}

void QxDefaultInteractionHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& anyView) {
    auto& view = static_cast<Qx3DView&>(anyView);
    viewManager.showContextMenu(view, point.x, point.y);
}
