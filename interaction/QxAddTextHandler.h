#pragma once
// The text operation (mode 22, "文字列の追加"): a click places the text of
// the option window at the clicked point, turned to the surface or the view;
// further clicks move it and every change in the window restyles it until
// "追加して次へ" fixes it and the next click starts another text.

#include "interaction/QxAddTextForm.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

#include <memory>

class QxOptionWindow;
class QxViewManagerServices;

class QxAddTextHandler : public QxInteractionHandler {
public:
    static constexpr int mode = 22;

    // With the 3D cursor shown the text starts on the cursor.
    explicit QxAddTextHandler(QxViewManagerServices& viewManager);
    ~QxAddTextHandler() override;
    QxAddTextHandler(const QxAddTextHandler&) = delete;
    QxAddTextHandler& operator=(const QxAddTextHandler&) = delete;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onLButtonDblClk(QxMousePoint& point, QxInteractionView& view) override;
    void onAfterUndo() override;
    void onAfterRedo() override;
    void onMaterialsChanged() override;
    void getHelpText(std::u16string& text) override;
    int getCursor() override;

    QxAddTextForm& form() { return *form_; }

private:
    QxViewManagerServices& viewManager_;
    std::unique_ptr<QxAddTextForm> form_;
    std::unique_ptr<QxOptionWindow> window_;
};
