#pragma once
// The linear extrusion (mode 63, "直線押し出し"): the selected points,
// segments, polylines, curves and arcs are swept along a vector shown as a
// white arrow from the centre of their box. In drag mode the vector follows
// the mouse (over a manipulator part, restricted to it); in point mode two
// clicks give it. The window's OK (or a double click) builds the new
// figures as one step and ends the operation; nothing else changes the
// document.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "operations/QxLinearExtrudeForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxAxisManipulator;
class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxLinearExtrudeHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 63;
    static constexpr int openHandCursorId = 154;
    static constexpr int closedHandCursorId = 155;

    QxLinearExtrudeHandler(QxViewManagerServices& views, std::vector<int> figureIndices);
    ~QxLinearExtrudeHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    // The arrow (and in drag mode the manipulator) shows the window's vector.
    void updateMarkerFromDialog();
    // "ドラッグ" switched: the manipulator joins or leaves the overlays.
    void updateDragOverlay();
    // Builds the figures, pushes the step and ends the operation.
    void extrude();

    QxLinearExtrudeForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }
    const QxPointMarkerDrawer& arrow() const { return *arrow_; }
    QxAxisManipulator& manipulator() { return *manipulator_; }
    // The centre of the selection's box, user coordinates.
    const Qx3DPoint& centre() const { return centre_; }
    bool dragging() const { return dragging_; }
    bool bandShown() const { return band_.shown(); }

private:
    void startDrag(const QxMousePoint& point, QxInteractionView& view, bool setStart);
    void endDrag(QxInteractionView& view);
    void dragStep(const QxMousePoint& point, QxInteractionView& view);
    void hover(const QxMousePoint& point, QxInteractionView& view);
    void clickPoint(const QxMousePoint& point, QxInteractionView& view);
    void confirm();
    Qx3DPoint centreWorld() const;

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    std::vector<int> figureIndices_;
    QxLinearExtrudeForm form_;
    std::unique_ptr<QxMaterial> arrowMaterial_;
    std::unique_ptr<QxPointMarkerDrawer> arrow_;
    std::unique_ptr<QxAxisManipulator> manipulator_;
    Qx3DPoint centre_{0, 0, 0};
    Qx3DPoint dragStartVector_{0, 0, 0};
    QxMousePoint pressPoint_;
    bool dragging_ = false;
    QxRubberBandHolder band_;
    std::unique_ptr<QxOptionWindow> window_;
};

// What the command hands over: the operation starts through the view
// manager's start call on the listed figures; in drag mode the manipulator
// joins the overlays and the arrow shows the remembered vector.
bool startLinearExtrude(QxViewManagerServices& views, const std::vector<int>& figureIndices);
