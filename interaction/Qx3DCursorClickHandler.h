#pragma once
// Places the 3D cursor by a click (mode 41): the cursor's centre, bottom face
// or top face goes to the point under the pointer, optionally turned to the
// surface normal there. Cursor changes are no undo steps, so undo stays
// usable; Cancel puts the cursor back as it was.

#include "interaction/Qx3DCursorClickForm.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

class QxViewManagerServices;

class Qx3DCursorClickHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 41;

    explicit Qx3DCursorClickHandler(QxViewManagerServices& viewManager);
    ~Qx3DCursorClickHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;
    bool isUndoAllowed() override { return true; }

    Qx3DCursorClickForm& form() { return form_; }

private:
    QxViewManagerServices& viewManager_;
    Qx3DCursorClickForm form_;
    std::unique_ptr<QxOptionWindow> window_;
};
