#pragma once
// "光源の追加" (239) over QxAddLightForm: the kind list 1273 (the kinds by
// name), the colour row without "材質...", intensity, the groups 1342 and
// 1278, attenuation, shadows with the softness bar 2265, and the buttons of
// the attenuation details (1282) and the kind's details (1808), whose dialogs
// run modally over this one.

#include "app/dialogs/QxAddFigureDlg.h"
#include "app/dialogs/QxLightDetailDlgs.h"

class QxAddLightForm;
class QComboBox;
class QPushButton;
class QScrollBar;

class QxAddLightDlg : public QxAddFigureDlg {
    Q_OBJECT

public:
    QxAddLightDlg(QxAddLightForm& form, QxMaterialChooser* chooser, QWidget* parent = nullptr);

private:
    // A check box or the kind list set a field.
    void change(int id, double value);
    // What writeFields leaves to the dialog: the kind by name, the groups'
    // captions, the enabled states of the controls without a field, the bar
    // and the swatch.
    void showState();
    void changeLightColour();
    void scrollSoftness(int sliderAction);
    void softnessTyped();
    void showAttenuationDetails();
    void showKindDetails();

    QxAddLightForm& light_;
    QxLightDetailDialogRunner details_;
    QComboBox* kind_ = nullptr;
    QGroupBox* positionGroup_ = nullptr;
    QGroupBox* directionGroup_ = nullptr;
    QPushButton* attenuationButton_ = nullptr;
    QPushButton* detailsButton_ = nullptr;
    QLabel* softnessLabel_ = nullptr;
    QScrollBar* softnessBar_ = nullptr;
    QLabel* precisionLabel_ = nullptr;
    QLabel* swatch_ = nullptr;
};
