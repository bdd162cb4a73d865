#pragma once

#include "app/dialogs/QxOptionDialogBase.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QxWalkthroughAnimationForm;
class QxWalkthroughAnimationSetupForm;

// "ウォークスルー アニメーション" (dialog 285) over a
// QxWalkthroughAnimationForm: the position 1433, the eye 1020, 1022, 1024
// (labels 1670-1672), the path name 1697, the scroll bar 1416, "設定..."
// 1417, "実行"/"中止" 1418 and "閉じる" 2 (also Enter, Escape and the close
// box). Its timer plays the positions; "設定..." runs the settings window
// with the views frozen.
class QxWalkthroughAnimationDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    // Runs the modal settings window over the form; true on OK.
    using SetupRunner = std::function<bool(QxWalkthroughAnimationSetupForm&, QWidget* parent)>;

    QxWalkthroughAnimationDlg(QxWalkthroughAnimationForm& form, SetupRunner runSetup,
                              QWidget* parent);
    ~QxWalkthroughAnimationDlg() override;

    void pressOk() override;
    void reject() override;
    void showFormValues() override;
    void detach() override;

    QTimer* timer() const { return timer_; }

private:
    void openSettings();

    QxWalkthroughAnimationForm* form_;
    SetupRunner runSetup_;
    QTimer* timer_ = nullptr;
    QLineEdit* position_ = nullptr;
    QLineEdit* eye_[3] = {};
    QLabel* pathName_ = nullptr;
    QScrollBar* bar_ = nullptr;
    QPushButton* settings_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* close_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openWalkthroughAnimationDlg(
    QxWalkthroughAnimationForm& form, QxWalkthroughAnimationDlg::SetupRunner runSetup,
    QWidget* parent);
