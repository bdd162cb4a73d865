#pragma once

#include "mesh/QxReduceMeshUnevennessForm.h"

#include <QDialog>

class Qx3DViewInputEdit;
class QCheckBox;
class QLabel;

// "三角形メッシュの凹凸を減らす" (IDD 361): the number of passes (1177 with
// the spin 1578, 0 ... 30), the pairing of adjacent triangles (1577) and its
// tolerance angle (1579, 1581, 1580), usable only while 1577 is ticked.
class QxReduceMeshUnevennessDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxReduceMeshUnevennessDlg(QxReduceMeshUnevennessForm& form,
                                       QWidget* parent = nullptr);
    void accept() override;

private:
    void readControls();
    void writeControls();
    void updateEnabling();

    QxReduceMeshUnevennessForm& form_;
    Qx3DViewInputEdit* count_ = nullptr;
    QCheckBox* pairing_ = nullptr;
    QLabel* angleLabel_ = nullptr;
    Qx3DViewInputEdit* angle_ = nullptr;
    QLabel* angleUnit_ = nullptr;
};

// Runs the dialog modally over the form; Cancel leaves the form's remembered
// values as they were.
class QxReduceMeshUnevennessDialogRunner : public QxReduceMeshUnevennessDialog {
public:
    explicit QxReduceMeshUnevennessDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool run(QxReduceMeshUnevennessForm& form) override;

private:
    QWidget* parent_;
};
