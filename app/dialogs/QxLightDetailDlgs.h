#pragma once
// The five detail dialogs of a light on QxLightPropertyValues: each shows a
// copy of the values it edits and writes them back only on OK, so Cancel
// changes nothing. A text that is not a number keeps the dialog open with the
// standard message. QxLightDetailDialogRunner runs them modally over a parent
// (the add-light dialog) for the forms.

#include "app/dialogs/QxFormRowsLayout.h"
#include "figures/basic/QxLightDetailDialogs.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QScrollBar;
class Qx3DViewInputEdit;

// "光源の減衰の詳細" (240): 1281 "中心からずれるに従って減衰" with 1287, the
// start 1518 with label 1516, "％" 1517 and scroll bar 1514 (0 … 100), and the
// coefficients 1283, 1284, 1285. The fall-off part is enabled for spot and
// beam lights only, its start only while 1281 is checked.
class QxLightAttenuationDlg : public QDialog {
    Q_OBJECT

public:
    QxLightAttenuationDlg(QxLightPropertyValues& values, QWidget* parent = nullptr);
    void accept() override;

private:
    void enableStart();
    void scrollStart(int sliderAction);

    QxLightPropertyValues& values_;
    bool spotKind_ = false;
    int barPosition_ = 0;
    QCheckBox* fallOff_ = nullptr;
    QLabel* fallOffNote_ = nullptr;
    QLabel* startLabel_ = nullptr;
    QLabel* percentSign_ = nullptr;
    Qx3DViewInputEdit* start_ = nullptr;
    QScrollBar* startBar_ = nullptr;
    Qx3DViewInputEdit* coefficients_[3] = {};
};

// "スポットライトの詳細" (449): the spread 1274 in degrees (0 … 180) and
// 1596 "四角".
class QxSpotLightDetailDlg : public QDialog {
    Q_OBJECT

public:
    QxSpotLightDetailDlg(QxLightPropertyValues& values, QWidget* parent = nullptr);
    void accept() override;

private:
    QxLightPropertyValues& values_;
    Qx3DViewInputEdit* spread_ = nullptr;
    QCheckBox* square_ = nullptr;
};

// "ビーム光源の詳細" (450): the size 1143, labelled 1694 "半径：" or, while
// 1596 "四角" is checked, "長さ："; OK refuses a size not greater than 0.
class QxBeamLightDetailDlg : public QDialog {
    Q_OBJECT

public:
    QxBeamLightDetailDlg(QxLightPropertyValues& values, QWidget* parent = nullptr);
    void accept() override;

private:
    void relabel();

    QxLightPropertyValues& values_;
    QLabel* sizeLabel_ = nullptr;
    Qx3DViewInputEdit* size_ = nullptr;
    QCheckBox* square_ = nullptr;
};

// "線光源の詳細" (451): the precision 1344 (at least 1).
class QxLineLightDetailDlg : public QDialog {
    Q_OBJECT

public:
    QxLineLightDetailDlg(QxLightPropertyValues& values, QWidget* parent = nullptr);
    void accept() override;

private:
    QxLightPropertyValues& values_;
    QxFormRowsLayout rows_;
};

// "面光源の詳細" (452): the side length 1143 and the precision 1344.
class QxAreaLightDetailDlg : public QDialog {
    Q_OBJECT

public:
    QxAreaLightDetailDlg(QxLightPropertyValues& values, QWidget* parent = nullptr);
    void accept() override;

private:
    QxLightPropertyValues& values_;
    QxFormRowsLayout rows_;
};

// The program's detail dialogs, each modal over `parent` for one run.
class QxLightDetailDialogRunner : public QxLightDetailDialogs {
public:
    explicit QxLightDetailDialogRunner(QWidget* parent) : parent_(parent) {}
    bool runAttenuation(QxLightPropertyValues& values) override;
    bool runSpotDetails(QxLightPropertyValues& values) override;
    bool runBeamDetails(QxLightPropertyValues& values) override;
    bool runLineDetails(QxLightPropertyValues& values) override;
    bool runAreaDetails(QxLightPropertyValues& values) override;

private:
    QWidget* parent_;
};
