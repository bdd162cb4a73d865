/*
 * Tab pages that edit one shared QxRenderSetupValues through a common pair of calls. The sheet
 * builds the pages, calls showValues on them before the dialog appears, then calls readValues when
 * a tab is left and again when OK is pressed. Because the pages hold the values by reference, what
 * readValues takes from the controls is at once visible to the sheet and to the other pages. Each
 * derived page keeps pointers to its controls so that both calls can reach them, and some add
 * members that update controls while the user edits.
 */
#pragma once
// The pages of the render setup sheet ("レンダリングの設定"). Each page is a
// widget over its form in the sheet's QxRenderSetupValues: showValues writes
// the form into the controls (values and enabled states), readValues reads
// the controls back (false, with the framework's message, when a value is
// refused). Controls carry their ids as object names.

#include "render/window/QxRenderSetupTransfer.h"

#include <QCheckBox>
#include <QWidget>

#include <vector>

// Forward declarations are enough for types used here only through pointers or references.
// QCheckBox and QWidget are included in full because classes below derive from them.
class QButtonGroup;
class QComboBox;
class QLabel;
class QSlider;
class Qx3DViewInputEdit;
class QxColorFrameCtrl;
class QxCtrlItemListBox;
class QxRenderWndSetupSheet;

// The toon page's check box per material: a plain (not automatic) check box
// whose own click flips its flag and shows it.
class FlagButton : public QCheckBox {
    Q_OBJECT
public:
    // The flag starts false, the same as a new check box's unchecked state, so the two agree
    // before the first setFlag.
    explicit FlagButton(const QString& text, QWidget* parent = nullptr);
    // Writing this directly leaves the displayed state behind; setFlag keeps both in step.
    // Likewise a plain setChecked does not go through nextCheckState and would leave the flag
    // stale.
    bool flag = false;
    // The flag and the check state together.
    void setFlag(bool on);

protected:
    // Qt calls this on a click, by mouse or keyboard, to choose the next state. The override
    // replaces the default toggling, so the flag decides what is shown.
    void nextCheckState() override;
};

// Common base that lets the sheet keep its pages in one list and drive them without knowing their
// kinds.
class QxRenderWndSetupPage : public QWidget {
    Q_OBJECT
public:
    // There is no default constructor, so each derived page has to hand over its own resource id
    // along with the sheet.
    QxRenderWndSetupPage(QxRenderWndSetupSheet& sheet, int resourceId);
    // Pure virtual, so it cannot be called from this base constructor; the sheet calls it once all
    // pages are built.
    virtual void showValues() = 0;
    // False means the page must stay in front: the sheet then blocks the tab change or the OK.
    virtual bool readValues() = 0;

protected:
    // Both members are references, so the sheet and the values must outlive the page and cannot be
    // exchanged later.
    QxRenderWndSetupSheet& sheet;
    QxRenderSetupValues& values;
};

// "視点" (453).
class QxRenderWndSetupEPosPage : public QxRenderWndSetupPage {
    Q_OBJECT
public:
    explicit QxRenderWndSetupEPosPage(QxRenderWndSetupSheet& sheet);
    void showValues() override;
    bool readValues() override;

private:
    // A QButtonGroup is not a widget: it draws nothing and tracks which of its buttons is checked.
    QButtonGroup* modes;
    QComboBox* frames;
    QComboBox* eyePositions;
};

// "光源" (184).
class QxRenderWndSetupLightPage : public QxRenderWndSetupPage {
    Q_OBJECT
public:
    explicit QxRenderWndSetupLightPage(QxRenderWndSetupSheet& sheet);
    void showValues() override;
    bool readValues() override;

protected:
    // Sees events of other objects on which this page was installed as filter, before they do.
    // Returning true stops the event there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The form member to call with the new position is passed in, so one handler can serve several
    // sliders that differ only in the value they set.
    void onSlider(void (QxRenderSetupLightForm::*apply)(int), int position);
    void onAmbientColour();
    QCheckBox* editLightOn;
    Qx3DViewInputEdit* strength;
    QSlider* strengthSlider;
    QLabel* strengthLabel;
    Qx3DViewInputEdit* softness;
    QSlider* softnessSlider;
    QLabel* softnessLabel;
    Qx3DViewInputEdit* initialPrecision;
    QLabel* initialPrecisionLabel;
    QxColorFrameCtrl* ambientColour;
    Qx3DViewInputEdit* ambientStrength;
    QSlider* ambientSlider;
    Qx3DViewInputEdit* areaPrecision;
};

// "影" (375).
class QxRenderWndSetupShadowPage : public QxRenderWndSetupPage {
    Q_OBJECT
public:
    explicit QxRenderWndSetupShadowPage(QxRenderWndSetupSheet& sheet);
    void showValues() override;
    bool readValues() override;

private:
    QCheckBox* shadowOn;
    QCheckBox* translucent;
    QCheckBox* change;
    Qx3DViewInputEdit* degree;
    QSlider* degreeSlider;
};

// "反射/透過" (376).
class QxRenderWndSetupRefPage : public QxRenderWndSetupPage {
    Q_OBJECT
public:
    explicit QxRenderWndSetupRefPage(QxRenderWndSetupSheet& sheet);
    void showValues() override;
    bool readValues() override;

private:
    Qx3DViewInputEdit* maxDepth;
    QCheckBox* sideDependent;
    QCheckBox* reflectionBlur;
    Qx3DViewInputEdit* reflectionPrecision;
    // Held as a plain QWidget, which is enough to enable or disable it along with its edit field
    // and label.
    QWidget* reflectionSpin;
    QLabel* reflectionLabel;
    QCheckBox* transparencyBlur;
    Qx3DViewInputEdit* transparencyPrecision;
    QWidget* transparencySpin;
    QLabel* transparencyLabel;
};

// "グローバルイルミネーション" (425).
class QxRenderWndSetupGIllumPage : public QxRenderWndSetupPage {
    Q_OBJECT
public:
    explicit QxRenderWndSetupGIllumPage(QxRenderWndSetupSheet& sheet);
    void showValues() override;
    bool readValues() override;

private:
    QCheckBox* giOn;
    QCheckBox* singleBounce;
    // These lists hold plain QWidget pointers so that controls of different kinds can be switched
    // together in one loop. The vectors do not delete the widgets they list.
    std::vector<QWidget*> photonGroup;
    std::vector<QWidget*> bundleControls;
    std::vector<QWidget*> giDependents;
    std::vector<QWidget*> causticsPrecisionControls;
    Qx3DViewInputEdit* photonTotal;
    Qx3DViewInputEdit* photonBundle;
    Qx3DViewInputEdit* indirectPrecision;
    QSlider* indirectSlider;
    Qx3DViewInputEdit* influence;
    QSlider* influenceSlider;
    QCheckBox* skyLightOn;
    QComboBox* skyLightSource;
    Qx3DViewInputEdit* skyLightStrength;
    QSlider* skyStrengthSlider;
    QCheckBox* addAmbient;
    QCheckBox* causticsOn;
    Qx3DViewInputEdit* causticsPrecision;
    QSlider* causticsSlider;
    Qx3DViewInputEdit* cacheSize;
    QCheckBox* hiddenSimpleIndirect;
    QCheckBox* hiddenSimpleShadow;
    QCheckBox* hiddenDirectLight;
};

// "トゥーンレンダリング" (738).
class QxRenderWndSetupToonRenderingPage : public QxRenderWndSetupPage {
    Q_OBJECT
public:
    explicit QxRenderWndSetupToonRenderingPage(QxRenderWndSetupSheet& sheet);
    void showValues() override;
    bool readValues() override;
    // Reads the controls, then applies the enabling rule.
    void refreshEnabling();

private:
    QCheckBox* toonOn;
    Qx3DViewInputEdit* blur;
    QxColorFrameCtrl* outlineColour;
    Qx3DViewInputEdit* outlineWidth;
    QCheckBox* depthOn;
    Qx3DViewInputEdit* depthStart;
    Qx3DViewInputEdit* depthMax;
    QCheckBox* depthOwnLine;
    QxColorFrameCtrl* depthColour;
    Qx3DViewInputEdit* depthWidth;
    QCheckBox* normalOn;
    Qx3DViewInputEdit* normalStart;
    Qx3DViewInputEdit* normalMax;
    QCheckBox* normalOwnLine;
    QxColorFrameCtrl* normalColour;
    Qx3DViewInputEdit* normalWidth;
    QxCtrlItemListBox* materials;
    // Kept as FlagButton and not QCheckBox, so that the page can reach flag and setFlag without a
    // cast.
    std::vector<FlagButton*> materialButtons;
};

// "その他" (185).
class QxRenderWndSetupOtherPage : public QxRenderWndSetupPage {
    Q_OBJECT
public:
    explicit QxRenderWndSetupOtherPage(QxRenderWndSetupSheet& sheet);
    void showValues() override;
    bool readValues() override;
    // The seven depth-of-field controls follow the form.
    void showDepthOfFieldEnabling();

private:
    void showAntialiasingEnabling();
    QCheckBox* aaOn;
    Qx3DViewInputEdit* aaPrecision;
    std::vector<QWidget*> aaControls;
    Qx3DViewInputEdit* aaThreshold;
    QCheckBox* hiddenFlag;
    QCheckBox* dofOn;
    Qx3DViewInputEdit* dofBlur;
    QSlider* dofSlider;
    Qx3DViewInputEdit* dofPrecision;
    std::vector<QWidget*> dofControls;
    Qx3DViewInputEdit* dofThreshold;
    QCheckBox* maskImage;
    Qx3DViewInputEdit* threads;
    QCheckBox* surfacesDirect;
    QCheckBox* sDivAuto;
    Qx3DViewInputEdit* sDivMax;
    QLabel* sDivMaxLabel;
    Qx3DViewInputEdit* meshMax;
};
