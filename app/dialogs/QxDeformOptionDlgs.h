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

#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class Qx3DViewInputEdit;

// What the two windows share: the range and profile fields, the button
// column and its actions, and the ways the window ends.
class QxDeformDlgBase : public QxOptionDialogBase {
    Q_OBJECT

public:
    // The form's commands the buttons and the profile list run.
    struct Actions {
        std::function<void()> apply;
        std::function<void()> zero;
        std::function<void()> profileChanged;
        std::function<void()> close;
        std::function<void()> closeBox;
    };

    void showFormValues() override {
        if (!detached_)
            writeControls();
    }
    void accept() override;
    void reject() override;
    // The operation ended: the form is no longer used.
    void detach() override { detached_ = true; }

protected:
    QxDeformDlgBase(const QString& title, const QString& id, Actions actions, QWidget* parent);
    // The range field (1407) and the profile list (1335).
    void makeRangeAndProfile(const QStringList& profiles);
    // Lays the fields beside the buttons, wires them, lets the form read the
    // fields through readFields and shows its values.
    void finishLayout(QGridLayout* grid, std::function<void()>& readFields);
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    virtual void readControls() = 0;
    virtual void writeControls() = 0;

    Qx3DViewInputEdit* range_ = nullptr;
    QComboBox* profile_ = nullptr;

private:
    // Runs a form command on the fields' values, unless the form is gone.
    void run(const std::function<void()>& command, bool showAfter);

    Actions actions_;
    bool detached_ = false;
};

class QxDirectionDeformDlg : public QxDeformDlgBase {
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

private:
    void readControls() override;
    void writeControls() override;

    QxDirectionDeformForm& form_;
    Qx3DViewInputEdit* amount_ = nullptr;
};

class QxHandleDeformDlg : public QxDeformDlgBase {
    Q_OBJECT

public:
    struct Texts {
        QString title;
        QString id;
        QString group;
        QStringList profiles;
    };
    QxHandleDeformDlg(QxHandleDeformForm& form, const Texts& texts, QWidget* parent);

private:
    void readControls() override;
    void writeControls() override;

    QxHandleDeformForm& form_;
    Qx3DViewInputEdit* horizontal_ = nullptr;
    Qx3DViewInputEdit* vertical_ = nullptr;
};

// Each shows its window at the form's place; the handle the operation keeps.
std::unique_ptr<QxOptionWindow> openShrinkDlg(QxShrinkForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openTwistDlg(QxTwistForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openShearDlg(QxShearForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openTaperDlg(QxTaperForm& form, QWidget* parent);
std::unique_ptr<QxOptionWindow> openSqueezeDlg(QxSqueezeForm& form, QWidget* parent);
