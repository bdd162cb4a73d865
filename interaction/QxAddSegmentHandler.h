#pragma once
// Placing line segments (mode 18): each start and end click adds a segment.

#include "interaction/QxAddSegmentForm.h"
#include "interaction/QxPlacingHandler.h"

class QxAddSegmentHandler : public QxPlacingHandler<QxAddSegmentForm> {
public:
    explicit QxAddSegmentHandler(QxViewManagerServices& views);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onMaterialsChanged() override;
    void getHelpText(std::u16string& text) override;
};
