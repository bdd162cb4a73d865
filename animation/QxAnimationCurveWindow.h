#pragma once
// The animation editor's curve window without its widget: it paints the
// selected items' curves into a drawing list and runs the three mouse
// gestures of the edit modes (a knot-selection band, a control-point drag, a
// knot-insertion line). The Qt window forwards its mouse events and paints
// the list; the gesture feedback is an overlay it draws from `overlay()`.

#include "animation/QxAnimationCurveDrawList.h"
#include "animation/QxAnimationCurveMapping.h"

#include <functional>
#include <memory>
#include <vector>

class QxAnimationCurveWindowSource;
class QxCompoundUndoRecord;

// Knots of one component of one selected item inside a rectangle.
struct QxCurveKnotHits {
    int position = 0;
    int component = 0;
    std::vector<int> knotPositions;
};

// The feedback of a gesture under way.
struct QxCurveGestureOverlay {
    enum class Kind { none, band, line } kind = Kind::none;
    QxCurvePixel from;
    QxCurvePixel to;
};

inline constexpr int curveWindowNoCorner = -100000;

class QxAnimationCurveWindow {
public:
    QxAnimationCurveWindow();
    ~QxAnimationCurveWindow();
    QxAnimationCurveWindow(const QxAnimationCurveWindow&) = delete;
    QxAnimationCurveWindow& operator=(const QxAnimationCurveWindow&) = delete;

    void setEditor(QxAnimationCurveWindowSource* owner) { editor = owner; }
    // The client size, and the outer size (border included) the mapping uses.
    void setSize(int clientWidth, int clientHeight, int outerWidth, int outerHeight);
    // Called when the window should repaint itself.
    std::function<void()> repaintRequest;

    QxCurveDrawList paint() const;

    void leftButtonDown(int x, int y);
    void leftButtonUp(int x, int y);
    void rightButtonDown(int x, int y);
    void rightButtonUp(int x, int y);
    // `independent`: Ctrl or Alt is down; the neighbours of a dragged point
    // stay where they are.
    void mouseMove(int x, int y, bool independent);

    // True while a gesture holds the mouse.
    bool isCapturing() const noexcept { return leftDragActive || rightBandActive; }
    QxCurveGestureOverlay overlay() const;

    std::vector<QxCurveKnotHits> collectKnotsInRect(int left, int top, int right,
                                                    int bottom) const;
    QxCurveWindowMapping mappingFor(float rangeMax, float rangeMin) const;

    // The control-point drag under way (record index, component, point, role).
    int draggedItem() const noexcept { return dragItem; }
    int draggedComponent() const noexcept { return dragComponent; }
    int draggedPoint() const noexcept { return dragPoint; }
    QxControlPointRole draggedRole() const noexcept { return dragKind; }

private:
    void repaint();
    void endBand(int x, int y, bool select);
    void pickControlPoint(int x, int y);
    void dragControlPoint(int x, int y, bool independent);
    void endControlPointDrag();
    void insertKnotsAlongLine(int x, int y);

    QxAnimationCurveWindowSource* editor = nullptr;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int outerWidth_ = 0;
    int outerHeight_ = 0;

    bool leftDragActive = false;
    bool rightBandActive = false;
    int dragItem = -1;
    int dragPosition = -1;
    int dragComponent = 0;
    int dragPoint = 0;
    std::unique_ptr<QxCompoundUndoRecord> dragUndo;
    std::unique_ptr<QxCompoundUndoRecord> moveUndo;
    QxControlPointRole dragKind = QxControlPointRole::free;
    Qx2DVector vertexStart;
    Qx2DVector beforeStart;
    Qx2DVector afterStart;
    QxCurvePixel lastCorner{curveWindowNoCorner, 0};
    QxCurvePixel pressPoint;
    // The gesture of the left button: the edit mode at its press.
    int leftGestureMode = 0;
};
