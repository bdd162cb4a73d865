#pragma once

#include "app/dialogs/QxFormRowsLayout.h"
#include "figures/basic/QxRoundCornersForm.h"

#include <QDialog>

// "丸み付け" (IDD 265): the corner radius (1143) and the number of divisions
// (1111) of rounded polyline corners.
class QxRoundCornersDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxRoundCornersDlg(QxRoundCornersForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxRoundCornersForm& form_;
    QxFormRowsLayout rows_;
};

class QxRoundCornersDialogRunner : public QxRoundCornersDialog {
public:
    explicit QxRoundCornersDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool run(QxRoundCornersForm& form) override;

private:
    QWidget* parent_;
};
