#pragma once
// The option dialogs of the move-axis (218), move-centre (217) and
// move-direction (189) pickers, and of placing the 3D cursor by two points
// (226), which is the move-axis dialog with its own captions. Every edit
// writes through to the form; OK and Cancel (also Escape and the close box)
// do what the form says.

#include "app/dialogs/QxCoordinateFields.h"
#include "interaction/Qx3DCursorTwoPointForm.h"
#include "interaction/QxMoveAxisForm.h"
#include "interaction/QxMoveCentreForm.h"
#include "interaction/QxMoveDirectionForm.h"

#include "app/dialogs/QxOptionDialogBase.h"

#include <memory>

class QxMoveAxisDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    struct Captions {
        QString title;
        QString firstGroup;
        QString secondGroup;
    };
    static Captions axisCaptions();
    static Captions cursorCaptions();

    QxMoveAxisDlg(QxMoveAxisForm& form, const Captions& captions, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    void readFields();

    QxMoveAxisForm& form_;
    QxCoordinateFields first_;
    QxCoordinateFields second_;
};

class QxMoveCentreDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxMoveCentreDlg(QxMoveCentreForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    QxMoveCentreForm& form_;
    QxCoordinateFields point_;
};

class QxMoveDirectionDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    QxMoveDirectionDlg(QxMoveDirectionForm& form, QWidget* parent = nullptr);

    void accept() override;
    void reject() override;
    void showFormValues() override;

private:
    QxMoveDirectionForm& form_;
    QxCoordinateFields vector_;
};

// The makers the program installs (over the main window as parent).
std::unique_ptr<QxOptionWindow> openMoveAxisDlg(QxMoveAxisForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openMoveCentreDlg(QxMoveCentreForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openMoveDirectionDlg(QxMoveDirectionForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> open3DCursorTwoPointDlg(Qx3DCursorTwoPointForm& form,
                                                        QWidget* parent);
