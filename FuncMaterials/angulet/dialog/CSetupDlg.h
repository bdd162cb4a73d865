#pragma once
// The angulet's settings dialog "angulet": edits one working copy
// (QxAnguletForm) and previews every change through the host. Controls carry
// their ids as object names.

#include "FuncMaterials/angulet/core/QxAnguletForm.h"

#include <QDialog>

#include <cstdint>
#include <map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QxColorFrameCtrl;

class CSetupDlg : public QDialog {
    using QxAnguletForm = angulet::QxAnguletForm;

public:
    CSetupDlg(const QxAnguletForm& form, std::int32_t index, int left, int top, int width,
              int height);

    const QxAnguletForm& form() const { return form_; }

    void accept() override;

private:
    QLineEdit* addEdit(int id);
    QScrollBar* addBar(int id);
    void buildLayout();
    void connectControls();

    // Controls → working copy; false (with a message naming the failure
    // when `report`) when an edit does not hold a number.
    bool transferToForm(bool report);
    void transferToControls();
    void applyEnabling();
    void preview();
    void onBarAction(int id, int action);
    void onEditLeft(int editId, int barId, const float& field);

    QxAnguletForm form_;
    std::int32_t index_;
    int width_; // of the host's window: kept, not used
    int height_;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QScrollBar*> bars_;
    std::map<int, QCheckBox*> checks_;
    std::map<int, QRadioButton*> radios_;
    QxColorFrameCtrl* colorSwatch_ = nullptr;
    QxColorFrameCtrl* emissionSwatch_ = nullptr;
    QLabel* rateLabel_ = nullptr;
};
