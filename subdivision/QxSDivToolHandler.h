#pragma once
// What the crease and cusp handlers share: the tool host over the view side
// and the tool's dialog, and the rubber band of a drag. A handler owns its
// dialog; the tool (a member of the derived handler) goes first, so its
// teardown still reaches this host.

#include "interfaces/QxInteractionHandler.h"
#include "subdivision/QxSDivToolDialog.h"
#include "subdivision/QxSDivToolViews.h"

#include <cstdint>
#include <memory>

class QxSDivToolHandler : public QxInteractionHandler, protected QxSDivToolHost {
public:
    QxSDivToolHandler(const QxSDivToolHandler&) = delete;
    QxSDivToolHandler& operator=(const QxSDivToolHandler&) = delete;
    ~QxSDivToolHandler() override;

    // Neither tool allows undo beyond its own steps (the tool manages the
    // history itself) nor changes the arrow.
    bool isUndoAllowed() override { return false; }
    bool isUndoAllowedAfterRecord() override { return false; }
    int getCursor() override { return arrowCursorId; }

    // Whether the dialog is open (an opener was installed).
    bool hasDialog() const noexcept { return dialog_ != nullptr; }
    // The band shown, 0 when none.
    std::uint64_t getRubberBand() const noexcept { return band_; }

protected:
    // Opens the kind's dialog through the installed opener; its buttons call
    // pressSet and pressClear, "閉じる" ends the tool.
    QxSDivToolHandler(QxSDivToolViews& views, QxSDivToolKind kind);

    virtual void pressSet() = 0;
    virtual void pressClear() = 0;

    // Replaces the band by one from (x0, y0) to (x1, y1) in the view.
    void showBand(QxInteractionView& view, int x0, int y0, int x1, int y1);
    void removeBand();
    QxInteractionView* bandView() const noexcept { return bandView_; }

    // QxSDivToolHost: the view side, and the dialog's buttons.
    void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) override;
    void clearTemporaryDrawers() override;
    void addHandleDrawer(QxDrawer* drawer) override;
    void clearHandleDrawers() override;
    void redraw() override;
    void redrawDrawers(const std::vector<QxDrawer*>& drawers) override;
    void activateUndoFloor() override;
    void deactivateUndoFloor() override;
    void enableUndoHistory(bool enable) override;
    void addUndoRecord(QxUndoRecord* record) override;
    void enableButtons(bool setButton, bool clearButton) override;

    QxSDivToolViews& views_;

private:
    std::unique_ptr<QxSDivToolDialog> dialog_;
    std::uint64_t band_ = 0;
    QxInteractionView* bandView_ = nullptr;
};
