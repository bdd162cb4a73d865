#pragma once
// The modeless option windows of the drag deformations over their forms:
// "縮める/伸ばす" (IDD 271) and "ねじる" (IDD 266) with one amount, the
// profile and the range; "せん断" (IDD 270), "先細り" (IDD 268) and "絞る"
// (IDD 292) with the horizontal and vertical amounts, the profile and the
// range. "適用" (1078), "0" (1621) and "閉じる" (2); Enter, Esc and
// "閉じる" end the operation, the title bar's close box also remembers the
// profile. The main window's shortcuts work while they have the focus.

#include "app/dialogs/QxOptionDialogBase.h"
#include "operations/QxDirectionDeformForm.h"
#include "operations/QxHandleDeformForm.h"

#include <QStringList>

#include <memory>

class QComboBox;
class Qx3DViewInputEdit;

class QxDirectionDeformDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    struct Texts {
        QString title;
        QString id;
        int amountId;
        QString amountLabel;
        QString profileLabel;
    };
    QxDirectionDeformDlg(QxDirectionDeformForm& form, const Texts& texts, QWidget* parent);

    void showFormValues() override {
        if (!detached_)
            writeControls();
    }
    void accept() override;
    void reject() override;
    // The operation ended: the form is no longer used.
    void detach() override { detached_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readControls();
    void writeControls();

    QxDirectionDeformForm& form_;
    bool detached_ = false;
    Qx3DViewInputEdit* amount_ = nullptr;
    Qx3DViewInputEdit* range_ = nullptr;
    QComboBox* profile_ = nullptr;
};

class QxHandleDeformDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    struct Texts {
        QString title;
        QString id;
        QString group;
        QStringList profiles;
    };
    QxHandleDeformDlg(QxHandleDeformForm& form, const Texts& texts, QWidget* parent);

    void showFormValues() override {
        if (!detached_)
            writeControls();
    }
    void accept() override;
    void reject() override;
    // The operation ended: the form is no longer used.
    void detach() override { detached_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readControls();
    void writeControls();

    QxHandleDeformForm& form_;
    bool detached_ = false;
    Qx3DViewInputEdit* horizontal_ = nullptr;
    Qx3DViewInputEdit* vertical_ = nullptr;
    Qx3DViewInputEdit* range_ = nullptr;
    QComboBox* profile_ = nullptr;
};

// Each shows its window at the form's place; the handle the operation keeps.
std::unique_ptr<QxOptionWindow> openShrinkDlg(QxShrinkForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openTwistDlg(QxTwistForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openShearDlg(QxShearForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openTaperDlg(QxTaperForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openSqueezeDlg(QxSqueezeForm& form, QWidget* parent);
