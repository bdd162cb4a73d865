#pragma once

#include "figures/curves/QxOffsetDistanceForm.h"

#include "app/dialogs/QxFormRowsLayout.h"

#include <QDialog>

// The offset dialog (IDD 251) with the command's caption: "オフセット量："
// (1334), a signed distance.
class QxOffsetDistanceDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxOffsetDistanceDlg(QxOffsetDistanceForm& form, QWidget* parent = nullptr);
    void accept() override;

private:
    QxOffsetDistanceForm& form_;
    QxFormRowsLayout rows_;
};

class QxOffsetDistanceDialogRunner : public QxOffsetDistanceDialog {
public:
    explicit QxOffsetDistanceDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool run(QxOffsetDistanceForm& form) override;

private:
    QWidget* parent_;
};
