/*
 * Declares the mouse side of triangle placement, which adds no data members to its base: corners
 * and their order live in the form, and the handlers here forward input and draw the preview.
 */
#pragma once
// Placing triangles (mode 19): every third click adds a triangle.

#include "interaction/QxAddTriangleForm.h"
#include "interaction/QxPlacingHandler.h"

class QxAddTriangleHandler : public QxPlacingHandler<QxAddTriangleForm> {
public:
    explicit QxAddTriangleHandler(QxViewManagerServices& views);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onMaterialsChanged() override;
    void getHelpText(std::u16string& text) override;
};
