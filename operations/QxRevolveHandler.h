#pragma once
// The revolve (mode 64, "回転押し出し"): the selected points, segments,
// polylines, curves and arcs are turned about an axis shown as a white
// arrow. Two clicks give the axis point and direction (a rubber band runs
// between them, a right click forgets the first), or the window's
// "三次元カーソル" the cursor's Z axis. The window's OK (or a double click)
// builds the new figures as one step and ends the operation.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"
#include "operations/QxRevolveForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxRevolveHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 64;

    QxRevolveHandler(QxViewManagerServices& views, std::vector<int> figureIndices);
    ~QxRevolveHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    // The arrow shows the window's axis.
    void updateArrowFromDialog();
    // Builds the figures, pushes the step and ends the operation.
    void revolve();

    QxRevolveForm& form() { return form_; }
    QxOptionWindow* window() const { return window_.get(); }
    const QxPointMarkerDrawer& arrow() const { return *arrow_; }
    bool bandShown() const { return band_.shown(); }

private:
    void confirm();

    QxViewManagerServices& views_;
    CMy3DViewDoc& document_;
    std::vector<int> figureIndices_;
    QxRevolveForm form_;
    std::unique_ptr<QxMaterial> arrowMaterial_;
    std::unique_ptr<QxPointMarkerDrawer> arrow_;
    QxRubberBandHolder band_;
    std::unique_ptr<QxOptionWindow> window_;
};

// What the command hands over: the operation starts through the view
// manager's start call on the listed figures.
bool startRevolve(QxViewManagerServices& views, const std::vector<int>& figureIndices);
