#pragma once
// The frame of the motions that change nothing until they end and take
// their values from picked points (move by two points, rotate by three
// points): the white arrows' material, the rubber band that follows the
// mouse from the last point, a double click of either button as the
// option window's OK, the placement cursor and the figures the operation's
// end applies to. A handler picks its points and fills its form.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"
#include "interaction/QxRubberBandHolder.h"

#include <memory>
#include <utility>
#include <vector>

class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxPickedMotionHandler : public QxInteractionHandler {
public:
    ~QxPickedMotionHandler() override;

    void setFigures(const std::vector<int>& indices) { figureIndices_ = indices; }

    // A picture repainted: the rubber band drawn on it is gone.
    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    int getCursor() override { return placementCursorId; }

    const QxRubberBandHolder& rubberBand() const { return rubberBand_; }

protected:
    explicit QxPickedMotionHandler(QxViewManagerServices& views);

    // OK of the form when no window is open.
    virtual void pressFormOk() = 0;

    // The form's option window opens where the views place it.
    template <class Form>
    void openWindow(Form& form) {
        placeWindow(form.windowPlace);
        window_ = openOptionWindow(form);
    }
    void placeWindow(QxOptionWindowPlace& place);
    // An arrow of the given kind in the white material.
    std::unique_ptr<QxPointMarkerDrawer> makeArrow(int kind) const;
    // Exactly what the window's OK does (the form's OK without a window).
    void pressOk();
    // The world point and normal under the mouse; false when none.
    static bool pickPoint(const QxMousePoint& point, QxInteractionView& view, Qx3DPoint& world,
                          Qx3DPoint& normal);
    // The view's pixel of a world point.
    static std::pair<int, int> screenPoint(QxInteractionView& view, const Qx3DPoint& world);

    QxViewManagerServices& views_;
    std::unique_ptr<QxMaterial> material_;
    std::vector<int> figureIndices_;
    QxRubberBandHolder rubberBand_;
    std::unique_ptr<QxOptionWindow> window_;
};
