#pragma once
// The modeless dialogs of the crease tool ("折り目の設定", 670) and the cusp
// tool ("尖点の設定", 405): two action buttons and "閉じる". They only call
// the actions their tool's handler gave them; "閉じる" and Escape end the
// tool, whose handler then closes the dialog through QxSDivToolDialog.

#include "subdivision/QxSDivToolDialog.h"

#include <QDialog>

#include <functional>

class QPushButton;

class QxSetupSDivSurfToolDlg : public QDialog {
    Q_OBJECT

public:
    // Both action buttons start disabled.
    QxSetupSDivSurfToolDlg(QxSDivToolKind kind, QxSDivToolDialogActions actions,
                           QWidget* parent = nullptr);

    void setButtonsEnabled(bool setButton, bool clearButton);
    // Forgets the actions: nothing is called once the handler is gone.
    void detach() { actions_ = {}; }

    QPushButton* setButton() const { return set_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* closeButton() const { return close_; }

    // "閉じる" and Escape: the tool ends (the window stays until its handler
    // closes it).
    void accept() override;
    void reject() override;

private:
    void run(const std::function<void()>& action) const;

    QxSDivToolDialogActions actions_;
    QPushButton* set_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* close_ = nullptr;
};

// "折り目の設定": 1867 "折り目をつける", 2120 "折り目解除".
class QxSetupSDivSurfCreaseDlg final : public QxSetupSDivSurfToolDlg {
    Q_OBJECT
public:
    explicit QxSetupSDivSurfCreaseDlg(QxSDivToolDialogActions actions, QWidget* parent = nullptr)
        : QxSetupSDivSurfToolDlg(QxSDivToolKind::crease, std::move(actions), parent) {}
};

// "尖点の設定": 1717 "尖らせる", 1718 "尖点解除".
class QxSetupSDivSurfCuspDlg final : public QxSetupSDivSurfToolDlg {
    Q_OBJECT
public:
    explicit QxSetupSDivSurfCuspDlg(QxSDivToolDialogActions actions, QWidget* parent = nullptr)
        : QxSetupSDivSurfToolDlg(QxSDivToolKind::cusp, std::move(actions), parent) {}
};

// The opener the program installs at start-up: each dialog is a child window
// of `parent`, shown with its top-left corner at the anchor's top-left corner
// on screen, 5 pixels further right and down when `composited` says a
// compositing manager runs.
QxSDivToolDialogOpener makeSDivToolDialogOpener(QWidget* parent, QWidget* anchor,
                                                std::function<bool()> composited);
