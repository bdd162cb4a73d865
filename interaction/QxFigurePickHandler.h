#pragma once
// The middle base of operations whose mouse does nothing but pick figures
// (QxFigurePickSession): the left button selects (with Ctrl it deselects),
// the right button deselects, by click or by rubber rectangle. After every
// release the operation hears of it, to update its window.

#include "interaction/QxFigurePickSession.h"
#include "interfaces/QxInteractionHandler.h"

#include <utility>

class QxFigurePickHandler : public QxInteractionHandler {
public:
    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonUp(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void onCaptureLost(QxInteractionView& view) override;

    bool dragging() const { return picks_.dragging(); }

protected:
    QxFigurePickHandler(QxViewManagerServices& views, QxFigurePickRules rules)
        : picks_(views, std::move(rules)) {}

    // A button came up (whether or not the pick changed the selection).
    virtual void afterPick() = 0;

    QxFigurePickSession picks_;
};
