#pragma once
// The frame of a placing operation: it owns the operation's form and the
// option window over it, keeps the one rubber band, confirms the window on a
// double click and shows the shared placing cursor. The window goes before
// the form; an operation that commits when it ends does so in its own
// destructor, before this one closes the window. The band goes when the view
// it is drawn on repaints.

#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOperationBand.h"
#include "interaction/QxOperationPieces.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

class QxViewManagerServices;

template <class Form>
class QxPlacingHandler : public QxInteractionHandler {
public:
    Form& form() const noexcept { return *form_; }
    QxOptionWindow* optionWindow() const noexcept { return window_.get(); }
    const QxOperationBand& band() const noexcept { return band_; }

    void onViewRepainted(QxInteractionView& view) override { band_.dropIfOn(view); }
    void onLButtonDblClk(QxMousePoint& /*point*/, QxInteractionView& /*view*/) override {
        confirm();
    }
    int getCursor() override { return loadOperationCursor(); }

protected:
    explicit QxPlacingHandler(QxViewManagerServices& views)
        : views_(views), form_(std::make_unique<Form>(views)) {
        window_ = openOptionWindow(*form_);
        form_->window = window_.get();
    }
    ~QxPlacingHandler() override {
        band_.remove();
        form_->window = nullptr;
        window_.reset();
    }

    // The window's OK, as if its button had been pressed.
    void confirm() { confirmOptionDialog(window_.get()); }

    QxViewManagerServices& views_;
    std::unique_ptr<Form> form_;
    std::unique_ptr<QxOptionWindow> window_;
    QxOperationBand band_;
};
