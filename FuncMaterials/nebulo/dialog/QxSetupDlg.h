#pragma once
// The vapor's settings dialog "蒸気の設定": edits one working copy
// (QxVaporForm) and previews every completed change through the host.
// Controls carry their ids as object names.

#include "FuncMaterials/nebulo/core/QxVaporForm.h"

#include <QDialog>

#include <cstdint>
#include <map>

class QCheckBox;
class QLineEdit;
class QScrollBar;
class QxColorFrameCtrl;

class QxSetupDlg : public QDialog {
    using QxVaporForm = vapor::QxVaporForm;

public:
    QxSetupDlg(const QxVaporForm& form, std::int32_t index, int left, int top, int width,
               int height);

    const QxVaporForm& form() const { return form_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addEdit(int id, int kind);
    QScrollBar* addBar(int id);
    void buildLayout();
    void connectControls();

    // Controls → working copy. Fields that do not parse keep their values;
    // with `report`, the first of them is named in a message and focused.
    bool transferToForm(bool report);
    void transferToControls();
    void setBar(int id, int position);
    void onBarAction(int id, int action);
    void onEditLeft(int id);
    void onSpin(int delta);
    void preview();

    QxVaporForm form_;
    std::int32_t index_;
    int width_; // of the host's window: kept, not used
    int height_;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QScrollBar*> bars_;
    QCheckBox* shadow_ = nullptr;
    QxColorFrameCtrl* swatch_ = nullptr;
};
