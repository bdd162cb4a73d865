#pragma once
// "材質プレビューの設定" (template 407): the preview sphere's radius and
// background with live updates of the material editor's previews.

#include "materials/material/QxMaterialPreviewSettingsForm.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class Qx3DViewManager;

class QxSetupMaterialDlg_SetupPreviewDlg : public QDialog {
    Q_OBJECT

public:
    // Placed with its right edge at `rightTop.x()` and its top at `rightTop.y()`.
    QxSetupMaterialDlg_SetupPreviewDlg(float radius, int background, QPoint rightTop, Qx3DViewManager* views,
                                       std::function<void(float, int)> notify, QWidget* parent = nullptr);

    QxMaterialPreviewSettingsForm& form() noexcept { return form_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void readControls();
    void showValues();

    QxMaterialPreviewSettingsForm form_;
    Qx3DViewManager* views_;
    QPoint rightTop_;
    QLineEdit* radius_ = nullptr;
    QRadioButton* backgrounds_[3] = {};
};
