#pragma once

#include "app/dialogs/QxAnimationRunChecks.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class Qx3DViewInputEdit;
class QxWalkthroughAnimationSetupForm;

// "ウォークスルーアニメーションの設定" (dialog 286, modal) over a
// QxWalkthroughAnimationSetupForm: distance 1420, divisions 1111, interval
// 1421, path length 1589, "速度で指定" 1585, speed 1587 with its unit 1586,
// frames per second 1588, "アニメーションの繰り返し" 1422, "動画の保存" 1423,
// "詳細..." 1424, OK and "ｷｬﾝｾﾙ".
class QxWalkthroughAnimationSetupDlg : public QDialog {
    Q_OBJECT

public:
    // Runs "動画の保存の詳細" over the form; the dialog is its parent.
    using DetailsRunner = std::function<void(QxWalkthroughAnimationSetupForm&, QWidget* parent)>;

    QxWalkthroughAnimationSetupDlg(QxWalkthroughAnimationSetupForm& form, DetailsRunner details,
                                   QWidget* parent);

    void accept() override;

private:
    void readValues();
    void showValues();
    void showEnables();

    QxWalkthroughAnimationSetupForm& form_;
    DetailsRunner details_;
    Qx3DViewInputEdit* distance_ = nullptr;
    Qx3DViewInputEdit* divisions_ = nullptr;
    Qx3DViewInputEdit* interval_ = nullptr;
    Qx3DViewInputEdit* length_ = nullptr;
    Qx3DViewInputEdit* speed_ = nullptr;
    Qx3DViewInputEdit* fps_ = nullptr;
    QComboBox* unit_ = nullptr;
    QCheckBox* bySpeed_ = nullptr;
    std::optional<QxAnimationRunChecks> runChecks_;
};

// Runs the dialog; true on OK.
bool runWalkthroughAnimationSetupDlg(QxWalkthroughAnimationSetupForm& form,
                                     QxWalkthroughAnimationSetupDlg::DetailsRunner details,
                                     QWidget* parent);
