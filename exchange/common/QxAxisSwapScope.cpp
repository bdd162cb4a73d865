// The in-place Z-up to Y-up turn of the writers and its way back.

#include "exchange/common/QxAxisSwapScope.h"

#include "document/QxMeshConversion.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/Qx3DTMatrix.h"

QxAxisSwapScope::QxAxisSwapScope(std::vector<QxModelFigure*> figures, bool active)
    : figures_(std::move(figures)), active_(active) {
    if (!active_)
        return;
    Qx3DTMatrix turn;
    makeZUpToYUpMatrix(turn);
    std::size_t turned = 0;
    try {
        for (QxModelFigure* figure : figures_) {
            if (figure != nullptr)
                figure->transform(turn);
            ++turned;
        }
    } catch (...) {
        // Turn back what was turned, then let the caller see the failure.
        figures_.resize(turned);
        restore();
        throw;
    }
}

QxAxisSwapScope::QxAxisSwapScope(QxModelFigure& figure, bool active)
    : QxAxisSwapScope(std::vector<QxModelFigure*>{&figure}, active) {}

QxAxisSwapScope::~QxAxisSwapScope() {
    try {
        restore();
    } catch (...) {
        // A destructor must not throw; the figures stay as they are.
    }
}

void QxAxisSwapScope::restore() {
    if (!active_)
        return;
    active_ = false;
    Qx3DTMatrix back;
    makeYUpToZUpMatrix(back);
    for (QxModelFigure* figure : figures_)
        if (figure != nullptr)
            figure->transform(back);
}
