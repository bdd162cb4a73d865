#pragma once
// What the three operations that place a new joint share (modes 70, 71 and
// 72). Each owns the joint's prepared creation record from its start; when it
// ends it either commits the record inside one history entry named as the
// caller asked, or undoes and deletes it, so the joint and its joint figure
// leave the document again. The undo history is off while it runs.

#include "document/QxViewManagerServices.h"
#include "geometry/Qx3DPoint.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"

#include <functional>
#include <memory>
#include <string>

class CMy3DViewDoc;
class QxCompoundUndoRecord;
class QxGroupListUndoRecord;
class QxGroupNode;
class QxInteractionView;

class QxJointPlacementHandler : public QxInteractionHandler {
public:
    // Switches the undo history on again.
    ~QxJointPlacementHandler() override;

    QxGroupNode* node() const { return node_; }

    // A double click of either button is OK.
    void onLButtonDblClk(QxMousePoint&, QxInteractionView&) override { pressOk(); }
    void onRButtonDblClk(QxMousePoint&, QxInteractionView&) override { pressOk(); }

protected:
    QxJointPlacementHandler(QxViewManagerServices& views, QxGroupNode* node,
                            std::unique_ptr<QxGroupListUndoRecord> record,
                            std::u16string undoName);

    CMy3DViewDoc& document() const;
    // The joint figure shown while the joint is placed (none: nothing).
    void showJointFigure();
    // The window is gone: the joint figure is no longer shown extra.
    void hideJointFigure();
    // The history entry, with the creation record as its first child.
    std::unique_ptr<QxCompoundUndoRecord> openEntry();
    // The bone joints above the joint take their members anew.
    void refreshBoneAncestors();
    // The entry goes to the history; the joint is placed.
    void commitEntry(std::unique_ptr<QxCompoundUndoRecord> entry);
    // The creation record is undone and deleted.
    void cancelPlacement();

    // The form ends the operation and has its window show new values; its
    // window opens where the forms' windows open.
    template <class Form> void openPlacementWindow(Form& form);
    // The form is let go; when it was accepted, `place` sets the joint's
    // frame and the entry is committed, otherwise the joint leaves again.
    template <class Form> void endPlacement(Form& form, const std::function<void()>& place);
    // OK from a double click: the window's, or the form's own.
    template <class Form> void pressPlacementOk(Form& form);
    // The double click's OK: pressPlacementOk on the operation's form.
    virtual void pressOk() = 0;
    // The point under the pixel; false when there is none.
    static bool pointUnder(QxInteractionView& view, const QxMousePoint& point, Qx3DPoint& out);

    QxViewManagerServices& views_;
    QxGroupNode* node_;
    std::unique_ptr<QxGroupListUndoRecord> record_;
    std::u16string undoName_;
    std::unique_ptr<QxOptionWindow> window_;
};

template <class Form> void QxJointPlacementHandler::openPlacementWindow(Form& form) {
    QxViewManagerServices& views = views_;
    form.endOperation = [&views] { views.resetToDefaultInteraction(); };
    form.valuesChanged = [this] {
        if (window_)
            window_->showFormValues();
    };
    views_.optionWindowOrigin(form.windowPlace.x, form.windowPlace.y);
    window_ = openOptionWindow(form);
}

template <class Form>
void QxJointPlacementHandler::endPlacement(Form& form, const std::function<void()>& place) {
    form.valuesChanged = nullptr;
    form.endOperation = nullptr;
    if (form.accepted) {
        place();
        window_.reset();
        hideJointFigure();
        refreshBoneAncestors();
        commitEntry(openEntry());
    } else {
        window_.reset();
        hideJointFigure();
        cancelPlacement();
    }
}

template <class Form> void QxJointPlacementHandler::pressPlacementOk(Form& form) {
    if (window_)
        window_->pressOk();
    else
        form.pressOk();
}
