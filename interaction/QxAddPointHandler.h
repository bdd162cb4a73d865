#pragma once
// Placing points (mode 17): every click or "追加" adds a point figure.

#include "interaction/QxAddPointForm.h"
#include "interaction/QxPlacingHandler.h"

class QxAddPointHandler : public QxPlacingHandler<QxAddPointForm> {
public:
    explicit QxAddPointHandler(QxViewManagerServices& views);

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMaterialsChanged() override;
    void getHelpText(std::u16string& text) override;
};
