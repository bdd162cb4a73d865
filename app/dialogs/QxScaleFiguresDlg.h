#pragma once
// "図形の拡大/縮小" (164), the modeless window of the scale operation:
// "方向と大きさで拡大" (2286), the factors or the vector (1020, 1022, 1024),
// "適用" (1078), "閉じる" (2), "同じ拡大率" (1538), "1"/"0" (1621), the ">>"
// toggle (1061) and, below it, the centre (1234–1236) with "指定" (1110) and
// "図形中心" (1486). Every typed value goes to the form at once, so ending the
// operation applies what was typed; Enter ends it like "閉じる".

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxFormOptionDialog.h"
#include "operations/QxScaleFiguresForm.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QxIconToggleButton;
class Qx3DViewInputEdit;

class QxScaleFiguresDlg : public QxFormOptionDialog<QxScaleFiguresForm> {
    Q_OBJECT

public:
    QxScaleFiguresDlg(QxScaleFiguresForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readFields();
    void updateUi();
    void showCollapsed();

    bool showing_ = false;
    QCheckBox* directional_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> factors_{};
    std::array<QLabel*, 3> timesLabels_{};
    QPushButton* apply_ = nullptr;
    QPushButton* neutral_ = nullptr;
    QCheckBox* sameRatio_ = nullptr;
    QxIconToggleButton* toggle_ = nullptr;
    QxCoordinateFields centre_;
    QCheckBox* specifyCentre_ = nullptr;
    QPushButton* figuresCentre_ = nullptr;
    QWidget* lowerPart_ = nullptr;
};

std::unique_ptr<QxOptionWindow> openScaleFiguresDlg(QxScaleFiguresForm& form, QWidget* parent);
