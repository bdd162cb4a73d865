#pragma once
// The scale operation (mode 16, "図形の拡大/縮小"): a drag scales the
// figures so that the face of their box under the mouse follows it (or
// stretches them along the dragged vector in directional mode), the axis
// manipulator at the centre restricts the drag, a click places the centre
// while "指定" is checked and the right button returns to the neutral
// values. The option window runs on QxScaleFiguresForm; ending the
// operation commits one history step.

#include "operations/QxManipulatorDragHandler.h"
#include "operations/QxScaleFiguresForm.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxMaterial;
class QxPointMarkerDrawer;
class QxViewManagerServices;

class QxScaleFiguresHandler : public QxManipulatorDragHandler {
public:
    static constexpr int mode = 16;
    // The scale cursor; the placement cursor while the centre is picked.
    static constexpr int scaleCursorId = 165;

    explicit QxScaleFiguresHandler(QxViewManagerServices& views);
    // Commits, then takes the manipulator and the arrow off the views.
    ~QxScaleFiguresHandler() override;

    void setFigures(const std::vector<int>& indices);

    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    QxScaleFiguresForm& form() { return form_; }
    const QxPointMarkerDrawer& arrow() const { return *marker_; }

private:
    void beginFiguresChange() override { form_.beginFiguresChange(); }
    void endFiguresChange() override { form_.endFiguresChange(); }
    void startDrag(const QxMousePoint& point, QxInteractionView& view) override;
    void dragStep(const QxDragStep& step, QxInteractionView& view) override;
    bool pickingPoint() const override { return form_.specifyCentre; }
    void pointPicked(const Qx3DPoint& world) override;
    void commitOperation() override { form_.commit(); }
    void updateManipulator();
    void updateDirectionArrow();
    void showArrow(bool on);

    CMy3DViewDoc& document_;
    QxScaleFiguresForm form_;
    double startScale_[3] = {1, 1, 1};
    std::unique_ptr<QxMaterial> markerMaterial_;
    std::unique_ptr<QxPointMarkerDrawer> marker_;
    bool arrowShown_ = false;
};

// Starts the operation on the selected figures that do not belong to a bone
// (view command 32837, "拡大/縮小..."); with none left, shows
// "ボーンに属している図形は動かせません。". A second call ends it.
void startScaleFigures(CMy3DViewDoc& document, QxViewManagerServices& views);
