#pragma once
// The cloth's settings dialog ("布の設定"): the gloss sharpness with its bar
// and the ambient and diffuse switches.

#include "FuncMaterials/cloth/core/QxClothForm.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QScrollBar;
class QxInputEdit;

namespace cloth {

class QxSetupDlg : public QDialog {
    Q_OBJECT

public:
    QxSetupDlg(const QxClothParams& params, std::int32_t entryIndex, int left, int top, int width,
               int height);

    const QxClothForm& form() const { return form_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void exchangeIntoControls();
    bool transferFromControls();
    void preview();
    void onScroll(int action);
    void onConfirm();

    QxClothForm form_;
    std::int32_t entryIndex_ = 0;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool placed_ = false;

    QxInputEdit* sharpness_ = nullptr;
    QScrollBar* sharpnessBar_ = nullptr;
    QCheckBox* ambient_ = nullptr;
    QCheckBox* diffuse_ = nullptr;
};

} // namespace cloth
