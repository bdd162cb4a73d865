#pragma once

#include "app/dialogs/QxAnimationRunChecks.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QRadioButton;
class Qx3DViewInputEdit;
class QxAnimationSetUpForm;

// "アニメーションの設定" (dialog 477, modal) over a QxAnimationSetUpForm:
// frame count 1862, viewpoint "固定" 1866 / "カメラ経路" 1864 with the path
// list 1865, interval 1421 in seconds, "アニメーションの繰り返し" 1422,
// "動画の保存" 1423, "詳細..." 1424, OK (1) and "キャンセル" (2).
class QxFullAnimationSetUpDlg : public QDialog {
    Q_OBJECT

public:
    // Runs "動画の保存の詳細" over the form's output kind, file name and
    // image size; the dialog is its parent.
    using DetailsRunner = std::function<void(QxAnimationSetUpForm&, QWidget* parent)>;

    QxFullAnimationSetUpDlg(QxAnimationSetUpForm& form, DetailsRunner details, QWidget* parent);

    void accept() override;

private:
    void readValues();
    void showValues();
    void showEnables();

    QxAnimationSetUpForm& form_;
    DetailsRunner details_;
    Qx3DViewInputEdit* frameCount_ = nullptr;
    Qx3DViewInputEdit* interval_ = nullptr;
    QRadioButton* fixed_ = nullptr;
    QRadioButton* onPath_ = nullptr;
    QComboBox* paths_ = nullptr;
    std::optional<QxAnimationRunChecks> runChecks_;
};

// Runs the dialog; true on OK (the form holds the values).
bool runFullAnimationSetUpDlg(QxAnimationSetUpForm& form,
                              QxFullAnimationSetUpDlg::DetailsRunner details, QWidget* parent);
