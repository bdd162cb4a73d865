#pragma once
// The window "辺の交換" (465) of the edge swap, without its control: the
// check box "テクスチャが変化する場合は交換しない。" (1836), read when a swap
// runs and kept for the run when the window closes (checked at first).

#include "interaction/QxFormCoordinates.h"

#include <functional>

class QxEdgeSwapForm {
public:
    static constexpr int dialogId = 465;
    static constexpr int keepTextureId = 1836;

    static bool& keptKeepTexture();

    QxEdgeSwapForm() : keepTexture(keptKeepTexture()) {}

    void readControls() {
        if (readFromWindow)
            readFromWindow();
    }
    void pressClose() {
        if (endOperation)
            endOperation();
    }
    void windowClosed() { keptKeepTexture() = keepTexture; }

    bool keepTexture = true;
    QxOptionWindowPlace windowPlace;

    std::function<void()> readFromWindow;
    std::function<void()> endOperation;
};
