#pragma once
// The arc operation (mode 23, "円/円弧の追加"): clicks give three points on
// the arc or its centre and two points, the option window gives or changes
// centre, radius and angles, every view shows the result as a preview, and
// the arc or its polyline is added when the operation ends after a
// completed arc or OK, unless cancelled.

#include "interaction/QxAddArcForm.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

#include <memory>
#include <utility>
#include <vector>

class CMy3DViewDoc;
class QxArcFigure;
class QxModelFigure;
class QxOptionWindow;
class QxPolylineFigure;
class QxViewManagerServices;

class QxAddArcHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 23;

    explicit QxAddArcHandler(QxViewManagerServices& viewManager);
    // Commits the pending arc, closes the window and drops preview and band.
    ~QxAddArcHandler() override;
    QxAddArcHandler(const QxAddArcHandler&) = delete;
    QxAddArcHandler& operator=(const QxAddArcHandler&) = delete;

    void onViewRepainted(QxInteractionView& view) override;
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onMaterialsChanged() override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    // The preview of the current output kind rebuilt and shown in every view.
    void updatePreview();

    QxAddArcForm& form() { return *form_; }
    // The band now shown and its view (null when none).
    QxRubberBandHandle band() const { return band_; }

private:
    using Pixels = std::vector<std::pair<int, int>>;
    std::pair<int, int> pixelOf(QxInteractionView& view, const Qx3DPoint& p) const;
    void showBand(QxInteractionView& view, const Pixels& pixels);
    void removeBand();
    QxModelFigure& previewOfOutputKind();

    QxViewManagerServices& viewManager_;
    CMy3DViewDoc& document_;
    std::unique_ptr<QxAddArcForm> form_;
    std::unique_ptr<QxOptionWindow> window_;
    QxInteractionView* bandView_ = nullptr;
    QxRubberBandHandle band_ = nullptr;
    std::unique_ptr<QxArcFigure> arcPreview_;
    std::unique_ptr<QxPolylineFigure> polylinePreview_;
};
