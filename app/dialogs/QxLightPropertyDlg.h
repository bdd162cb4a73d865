#pragma once
// "光源の属性" (dialog 238) over a QxLightPropertyForm: the kind list 1273,
// colour 1034 with "変更..." 1031, intensity 1214, the groups 1342 and 1278
// with their coordinates, "光を減衰させる" 1286 with "減衰の詳細..." 1282,
// "影を生成" 1714 with the softness 2262 and its bar 2265, the precision
// 2269 and "その他..." 1808. A text that is not a number keeps the dialog
// open with the standard message. QxLightPropertyDialogs runs it for the
// light figure's property command.

#include "app/dialogs/QxLightDetailDlgs.h"
#include "figures/basic/QxLightFigure.h"
#include "materials/lights/QxLightPropertyForm.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class Qx3DViewInputEdit;

class QxLightPropertyDlg : public QDialog {
    Q_OBJECT

public:
    QxLightPropertyDlg(const QxLightPropertyValues& values, QWidget* parent = nullptr);

    // The values the light takes after OK (the direction as the vector).
    const QxLightPropertyValues& result() const { return result_; }
    QxLightPropertyForm& form() { return form_; }

    void accept() override;

private:
    // Controls → form; false (the message shown) when a number is refused.
    bool readControls();
    // Form → controls and their enabled states.
    void showValues();
    void showStates();
    void kindChosen(int index);
    void changeColour();
    void attenuateClicked();
    void shadowClicked();
    void scrollSoftness(int sliderAction);
    void softnessTyped();
    void showAttenuationDetails();
    void showKindDetails();

    QxLightPropertyForm form_;
    QxLightPropertyValues result_;
    QxLightDetailDialogRunner details_;
    std::u16string shownKind_;
    bool closing_ = false;
    QComboBox* kind_ = nullptr;
    QLabel* swatch_ = nullptr;
    Qx3DViewInputEdit* intensity_ = nullptr;
    QGroupBox* positionGroup_ = nullptr;
    QGroupBox* directionGroup_ = nullptr;
    Qx3DViewInputEdit* position_[3] = {};
    Qx3DViewInputEdit* direction_[3] = {};
    QCheckBox* attenuate_ = nullptr;
    QPushButton* attenuationButton_ = nullptr;
    QCheckBox* shadow_ = nullptr;
    QLabel* softnessLabel_ = nullptr;
    Qx3DViewInputEdit* softness_ = nullptr;
    QScrollBar* softnessBar_ = nullptr;
    QLabel* precisionLabel_ = nullptr;
    Qx3DViewInputEdit* precision_ = nullptr;
    QPushButton* detailsButton_ = nullptr;
};

// The light routines' dialogs in the program: dialog 238 modal over
// `parent`, and the message list of several lights through the command
// dialogs.
class QxLightPropertyDialogs : public QxLightDialogs {
public:
    explicit QxLightPropertyDialogs(QWidget* parent) : parent_(parent) {}
    bool runLightProperties(QxLightPropertyValues& values) override;
    void showMessageList(const std::u16string& title, const std::u16string& text) override;

private:
    QPointer<QWidget> parent_;
};
