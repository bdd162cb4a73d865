#pragma once
// What the border extension and the shell offset windows share: a mode
// check box over the group "移動距離" of "Ｘ：", "Ｙ：", "Ｚ：" (1670-1672 in
// the axis colours; in the mode only the first field shows, labelled
// "距離："), "適用", "0" and "縦の分割数：", with two buttons of the window's
// own at the right of the first two rows.

#include "app/dialogs/QxCoordinateFields.h"
#include "app/dialogs/QxOptionDialogBase.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class Qx3DViewInputEdit;

// The control ids of one such window.
struct QxOffsetModeIds {
    int dialog;
    int mode;
    const int (&offset)[3];
    int firstLabel;
    int distanceLabel;
    int apply;
    int zero;
    int divisions;
    int minimumDivisions;
    int maximumDivisions;
};

class QxOffsetModeDlg : public QxOptionDialogBase {
    Q_OBJECT

protected:
    QxOffsetModeDlg(const QString& title, const QString& modeText, const QxOffsetModeIds& ids,
                    QWidget* parent);

    // Lays the window out with `first` and `second` at the right of the
    // mode check box and of the group's first row.
    void layOut(QPushButton* first, QPushButton* second);
    // Shows the values; in the mode only the first field and the distance label.
    void showOffset(bool modeOn, const std::array<float, 3>& values, int divisions);
    // Wires "適用", "0" and the mode box to the window's form (none acts once
    // the form is let go): "適用" and the mode box take the fields first, the
    // mode box then shows the form's values again. Colours the axis labels
    // and shows the form's values.
    void connectOffsetButtons();

    // The divisions field's count as typed.
    int typedDivisions() const;

    virtual bool holdsForm() const = 0;
    virtual void readFields() = 0;
    virtual void applyOffset() = 0;
    virtual void zeroOffset() = 0;
    virtual void setMode(bool on) = 0;

    QxCoordinateFields offset_;
    QCheckBox* mode_ = nullptr;
    QLabel* distanceLabel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* zero_ = nullptr;
    Qx3DViewInputEdit* divisions_ = nullptr;

private:
    int firstLabelId_;
};

// The window bound to its operation's form until the operation lets it go;
// the mode box sets the form's mode with `setMode`. The fields are read into
// and shown from the form's members that `members` names.
template <class Form> class QxOffsetFormDlg : public QxOffsetModeDlg {
public:
    void detach() override { form_ = nullptr; }

    void showFormValues() override {
        if (form_ != nullptr)
            showOffset(form_->*members_.mode, form_->*members_.offset, form_->*members_.divisions);
    }

protected:
    using ModeSetter = void (Form::*)(bool);
    struct Members {
        bool Form::*mode;
        std::array<float, 3> Form::*offset;
        int Form::*divisions;
    };

    QxOffsetFormDlg(Form& form, ModeSetter setMode, const Members& members, const QString& title,
                    const QString& modeText, const QxOffsetModeIds& ids, QWidget* parent)
        : QxOffsetModeDlg(title, modeText, ids, parent), form_(&form), setMode_(setMode),
          members_(members) {}

    bool holdsForm() const override { return form_ != nullptr; }
    void applyOffset() override { form_->pressApply(); }
    void setMode(bool on) override { (form_->*setMode_)(on); }
    void readFields() override {
        if (form_ == nullptr)
            return;
        form_->*members_.offset = offset_.floatValues();
        form_->*members_.divisions = Form::clampedDivisions(typedDivisions());
    }
    // Reads the fields and presses `press` on the form (nothing once detached).
    void readAndPress(void (Form::*press)()) {
        if (form_ == nullptr)
            return;
        readFields();
        (form_->*press)();
    }

    // Null once detached.
    Form* form_;

private:
    ModeSetter setMode_;
    Members members_;
};
