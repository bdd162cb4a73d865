#pragma once

#include "interaction/QxMakeCurveForm.h"

#include <QDialog>

#include <array>

class QRadioButton;
class Qx3DViewInputEdit;

// "曲線を作成" (IDD 333) over a QxMakeCurveForm: the four kinds of curve
// (1503, 1505, 1507, 1738) and the tolerance (1739), enabled only for the
// last kind. OK stays open while the form refuses the values.
class QxMakeCurveDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxMakeCurveDlg(QxMakeCurveForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void readFields();
    void refreshEnabled();

    QxMakeCurveForm& form_;
    std::array<QRadioButton*, 4> kinds_{};
    Qx3DViewInputEdit* tolerance_ = nullptr;
};

// Shows QxMakeCurveDlg modally for the command.
class QxMakeCurveDialogRunner : public QxMakeCurveDialog {
public:
    explicit QxMakeCurveDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool run(QxMakeCurveForm& form) override;

private:
    QWidget* parent_;
};
