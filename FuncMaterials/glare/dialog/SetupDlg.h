#pragma once
// "グレアの設定": the glare's settings dialog. Every completed change
// previews at once through the host; OK closes without further checks.
// Controls carry their ids as object names ("5000", "2004", ...).

#include "FuncMaterials/glare/core/QxGlareSetupForm.h"

#include <QDialog>

class QRadioButton;
class QScrollBar;
class QxColorFrameCtrl;
class QxInputEdit;

namespace glare {

class SetupDlg : public QDialog {
    Q_OBJECT

public:
    SetupDlg(const QxGlareParameters& parameters, int entryIndex, int left, int top, int width,
             int height);

    // The confirmed values (valid after OK).
    QxGlareParameters parameters() const { return form_.parameters(); }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The data transfer: controls into the form (a refusal is shown; false),
    // and the form into the controls.
    bool readControls();
    void showFields();
    void preview();
    void scrolled(QScrollBar* bar, int action);

    QxGlareSetupForm form_;
    int entryIndex_;
    int left_;
    int top_;
    int width_;
    int height_;
    QRadioButton* addRadio_ = nullptr;
    QRadioButton* mixRadio_ = nullptr;
    QxColorFrameCtrl* swatch_ = nullptr;
    QxInputEdit* sizeEdit_ = nullptr;
    QScrollBar* sizeBar_ = nullptr;
    QxInputEdit* strengthEdit_ = nullptr;
    QScrollBar* strengthBar_ = nullptr;
};

} // namespace glare
