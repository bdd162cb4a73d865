#pragma once
// Placing a polyline (mode 20): clicks give the vertices in order, a right
// click takes the last one back; the polyline is added when the operation
// ends, unless it was cancelled.

#include "interaction/QxAddPolylineForm.h"
#include "interaction/QxPlacingHandler.h"

class QxAddPolylineHandler : public QxPlacingHandler<QxAddPolylineForm> {
public:
    explicit QxAddPolylineHandler(QxViewManagerServices& views);
    ~QxAddPolylineHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
};
