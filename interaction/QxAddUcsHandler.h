#pragma once
// Adds a user coordinate system (mode 85, not persistent): three clicks (or
// typed values, or the 3D cursor) give its origin, a point on its X axis and
// a point in its XY plane, shown as red, green and blue arrows. OK ends the
// operation, which then adds the system as one undo step, makes it current,
// fits the views to it and lays the main view's drawing plane into its XY
// plane.

#include "interaction/QxAddUcsForm.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"

#include <array>
#include <memory>

class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxAddUcsHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 85;

    explicit QxAddUcsHandler(QxViewManagerServices& viewManager);
    ~QxAddUcsHandler() override;

    void onViewRepainted(QxInteractionView& view) override { band_.forget(view); }
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;
    bool isUndoAllowed() override { return true; }

    QxAddUcsForm& form() { return form_; }
    // The red, green and blue arrows.
    const QxPointMarkerDrawer& arrow(int axis) const { return *arrows_[axis]; }

private:
    void addSystem();

    QxViewManagerServices& viewManager_;
    QxAddUcsForm form_;
    QxRubberBandHolder band_;
    std::array<std::unique_ptr<QxMaterial>, 3> materials_;
    std::array<std::unique_ptr<QxPointMarkerDrawer>, 3> arrows_;
    std::unique_ptr<QxOptionWindow> window_;
};
