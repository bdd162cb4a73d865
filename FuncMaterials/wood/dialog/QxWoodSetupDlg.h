#pragma once
// The wood's settings dialog ("木目の設定"): direction, ring profile, colour,
// mix, relief, size, turbulence and the two offsets, each completed change
// shown at once in the host's preview.

#include "FuncMaterials/wood/core/QxWoodForm.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QxColorFrameCtrl;
class QxInputEdit;

namespace wood {

class QxSetupDlg : public QDialog {
    Q_OBJECT

public:
    QxSetupDlg(const QxWoodParams& params, std::int32_t entryIndex, int left, int top, int width,
               int height);

    const QxWoodForm& form() const { return form_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BarControls {
        QxWoodBar bar;
        QxInputEdit* edit;
        QScrollBar* scrollBar;
    };

    void buildControls();
    void exchangeIntoControls();
    // Moves the controls' values into the form; false (after the message)
    // when a number cannot be read.
    bool transferFromControls();
    void relabelOffsets();
    void enableReliefControls();
    void preview();
    void onScroll(const BarControls& bar, int action);
    void onEditLeft(QxInputEdit* edit);
    void onConfirm();

    QxWoodForm form_;
    std::int32_t entryIndex_ = 0;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool placed_ = false;

    QComboBox* direction_ = nullptr;
    QComboBox* profile_ = nullptr;
    QxColorFrameCtrl* color_ = nullptr;
    QCheckBox* reliefOn_ = nullptr;
    QLabel* depthLabel_ = nullptr;
    QRadioButton* normalKind_ = nullptr;
    QRadioButton* displaceKind_ = nullptr;
    QLabel* offset1Label_ = nullptr;
    QLabel* offset2Label_ = nullptr;
    QxInputEdit* offset1_ = nullptr;
    QxInputEdit* offset2_ = nullptr;
    BarControls bars_[5] = {};
};

} // namespace wood
