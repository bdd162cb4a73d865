// The sheet's "視点", "光源", "影" and "反射/透過" pages, and the common page
// base.

#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/render/QxRenderWndSetupControls.h"
#include "app/render/QxRenderWndSetupPages.h"
#include "app/render/QxRenderWndSetupSheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>


// ---- base

QxRenderWndSetupPage::QxRenderWndSetupPage(QxRenderWndSetupSheet& owner, int resourceId)
    : sheet(owner), values(owner.values()) {
    // The page is named by its resource id, the same convention the controls follow with their
    // control ids.
    setObjectName(QString::number(resourceId));
}

// ---- FlagButton

FlagButton::FlagButton(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

// Sets the flag and the check mark together; the toon page reads `flag` back, not the check mark,
// so they have to agree.
void FlagButton::setFlag(bool on) {
    flag = on;
    setChecked(on);
}

// Qt calls this when the user clicks the box. The flag is flipped first and the check mark follows
// it; with Qt's own toggling the mark would change while `flag` kept the old choice, and the toon
// page would store that.
void FlagButton::nextCheckState() {
    flag = !flag;
    setChecked(flag);
}

// ---- 視点

QxRenderWndSetupEPosPage::QxRenderWndSetupEPosPage(QxRenderWndSetupSheet& owner)
    : QxRenderWndSetupPage(owner, 453) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("レンダリングを行う視点："), this), 0, 0, 1, 2);
    modes = new QButtonGroup(this);
    const char* texts[] = {"編集画面", "ミニ３Ｄ画面", "視点位置"};
    const int ids[] = {1748, 1809, 1811};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(texts[i]), this);
        button->setObjectName(QString::number(ids[i]));
        // The group id is the number kept as form.mode (0, 1 or 2), so the order of the texts and
        // ids above decides which button a given mode selects.
        modes->addButton(button, i);
        layout->addWidget(button, i + 1, 0);
    }
    frames = new QComboBox(this);
    frames->setObjectName(QStringLiteral("1810"));
    eyePositions = new QComboBox(this);
    eyePositions->setObjectName(QStringLiteral("1812"));
    // Button i sits in row i + 1, so these rows put each list beside the button it belongs to:
    // frames beside button 1, eye positions beside button 2.
    layout->addWidget(frames, 2, 1);
    layout->addWidget(eyePositions, 3, 1);
    layout->setRowStretch(4, 1);
    const QxRenderSetupEyePositionForm& form = values.eyePosition;
    // The lists are filled once, in the form's order, and showValues only moves the selection. A
    // list index is therefore directly the form's index.
    for (const std::u16string& number : form.cameraFrameNumbers)
        frames->addItem(QString::fromStdU16String(number));
    for (const std::u16string& name : form.eyePositionNames)
        eyePositions->addItem(QString::fromStdU16String(name));
}

void QxRenderWndSetupEPosPage::showValues() {
    const QxRenderSetupEyePositionForm& form = values.eyePosition;
    // An unknown mode finds no button, and the checked one stays as it was.
    if (QAbstractButton* button = modes->button(form.mode))
        button->setChecked(true);
    const auto select = [](QComboBox* box, int index) {
        // An index outside the list selects nothing: with three entries, 3 gives -1, and so does
        // any index when the list is empty. readValues would then store that -1 in the form.
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    };
    select(frames, form.cameraFrameIndex);
    select(eyePositions, form.eyePositionIndex);
}

bool QxRenderWndSetupEPosPage::readValues() {
    QxRenderSetupEyePositionForm& form = values.eyePosition;
    // checkedId is -1 while no button is checked; the form then keeps its mode instead of taking
    // an invalid one.
    if (modes->checkedId() >= 0)
        form.mode = modes->checkedId();
    form.cameraFrameIndex = frames->currentIndex();
    form.eyePositionIndex = eyePositions->currentIndex();
    // Nothing here is typed, so there is no input to refuse.
    return true;
}

// ---- 光源

QxRenderWndSetupLightPage::QxRenderWndSetupLightPage(QxRenderWndSetupSheet& owner)
    : QxRenderWndSetupPage(owner, 184) {
    using Form = QxRenderSetupLightForm;
    // The constructor builds the controls, connects them, places the slider thumbs and works out
    // the enabling flags. The edits stay empty until showValues fills them, so that has to run
    // before the first readValues, which refuses an empty text.
    auto* layout = new QVBoxLayout(this);
    auto* lightGroup = new QGroupBox(QStringLiteral("編集用光源"), this);
    auto* lightGrid = new QGridLayout(lightGroup);
    editLightOn = makeSetupCheck(lightGroup, 1354, QStringLiteral("レンダリング時に編集用光源を点灯"));
    strengthLabel = makeSetupLabel(lightGroup, 1355, QStringLiteral("強さ："));
    strength = makeSetupEdit(lightGroup, 1135, QxInputEdit::NonNegativeReal);
    // Each of the three sliders passes its own form rule to onSlider, which does the reading and
    // redrawing for them all.
    strengthSlider = makeSetupSlider(lightGroup, 1133, Form::sliderMaximum, Form::lineStep,
                                     Form::pageStep,
                                     [this](int p) { onSlider(&Form::onStrengthSlider, p); });
    softnessLabel = makeSetupLabel(lightGroup, 2266, QStringLiteral("影の柔らかさ："));
    softness = makeSetupEdit(lightGroup, 2267, QxInputEdit::NonNegativeReal);
    setSetupEditBounds(softness, 0.0, std::nullopt);
    softnessSlider = makeSetupSlider(lightGroup, 2264, Form::sliderMaximum, Form::lineStep,
                                     Form::pageStep,
                                     [this](int p) { onSlider(&Form::onSoftnessSlider, p); });
    initialPrecisionLabel = makeSetupLabel(lightGroup, 2272, QStringLiteral("初期精度："));
    initialPrecision = makeSetupEdit(lightGroup, 2269, QxInputEdit::NonNegativeInteger);
    setSetupEditBounds(initialPrecision, 1.0, std::nullopt);
    lightGrid->addWidget(editLightOn, 0, 0, 1, 3);
    lightGrid->addWidget(strengthLabel, 1, 0);
    lightGrid->addWidget(strength, 1, 1);
    lightGrid->addWidget(strengthSlider, 1, 2);
    lightGrid->addWidget(softnessLabel, 2, 0);
    lightGrid->addWidget(softness, 2, 1);
    lightGrid->addWidget(softnessSlider, 2, 2);
    lightGrid->addWidget(initialPrecisionLabel, 3, 0);
    lightGrid->addWidget(initialPrecision, 3, 1);
    layout->addWidget(lightGroup);

    auto* ambientGroup = new QGroupBox(QStringLiteral("環境光"), this);
    auto* ambientGrid = new QGridLayout(ambientGroup);
    ambientColour = new QxColorFrameCtrl(ambientGroup);
    ambientColour->setObjectName(QStringLiteral("1357"));
    auto* colourButton = new QPushButton(QStringLiteral("設定..."), ambientGroup);
    colourButton->setObjectName(QStringLiteral("1356"));
    ambientStrength = makeSetupEdit(ambientGroup, 1136, QxInputEdit::NonNegativeReal);
    ambientSlider = makeSetupSlider(ambientGroup, 1134, Form::sliderMaximum, Form::lineStep,
                                    Form::pageStep,
                                    [this](int p) { onSlider(&Form::onAmbientSlider, p); });
    ambientGrid->addWidget(new QLabel(QStringLiteral("色："), ambientGroup), 0, 0);
    ambientGrid->addWidget(ambientColour, 0, 1);
    ambientGrid->addWidget(colourButton, 0, 2);
    ambientGrid->addWidget(new QLabel(QStringLiteral("強さ："), ambientGroup), 1, 0);
    ambientGrid->addWidget(ambientStrength, 1, 1);
    ambientGrid->addWidget(ambientSlider, 1, 2);
    layout->addWidget(ambientGroup);

    auto* areaRow = new QHBoxLayout;
    areaPrecision = makeSetupEdit(this, 1606, QxInputEdit::NonNegativeInteger);
    // The number is changed through the arrows beside it, but readValues still parses this text,
    // so showValues must keep it a valid number.
    areaPrecision->setReadOnly(true);
    QWidget* areaSpin = makeSetupSpin(this, 1597, [this](int delta) {
        values.light.onAreaPrecisionSpin(delta);
        showValues();
    });
    areaRow->addWidget(new QLabel(QStringLiteral("柔らかな影、線/面光源の計算精度："), this));
    areaRow->addWidget(areaPrecision);
    areaRow->addWidget(areaSpin);
    layout->addLayout(areaRow);
    layout->addStretch(1);

    // `clicked` comes from the user and not from setChecked, so the redraw at the end cannot start
    // this handler again. The edits are read first because showValues rewrites them all, which
    // would lose numbers typed but not yet stored. On a refusal the new check state is already in
    // the form, but the enabling stays as it was.
    connect(editLightOn, &QCheckBox::clicked, this, [this] {
        if (!readValues())
            return;
        values.light.applyEnabling();
        showValues();
    });
    connect(colourButton, &QPushButton::clicked, this, &QxRenderWndSetupLightPage::onAmbientColour);
    // Lets eventFilter see the softness edit lose the focus.
    softness->installEventFilter(this);

    const Form& form = values.light;
    // showValues does not touch the thumbs, so they get their starting positions here. Later a
    // thumb moves with the user's drag, or, for softness, when its edit is left.
    placeSetupSlider(strengthSlider, form.strengthSliderPosition());
    placeSetupSlider(ambientSlider, form.ambientSliderPosition());
    placeSetupSlider(softnessSlider, form.softnessSliderPosition());
    // Only sets flags in the form; showValues carries them over to the widgets.
    values.light.applyEnabling();
}

void QxRenderWndSetupLightPage::showValues() {
    const QxRenderSetupLightForm& form = values.light;
    showSetupCheck(editLightOn, form.editLightOn);
    showSetupNumber(strength, form.editLightStrength);
    showSetupNumber(softness, form.softness);
    // The form holds this precision as a float; the cast drops any fraction so that the edit shows
    // a whole number.
    showSetupInteger(initialPrecision, static_cast<long long>(form.initialPrecision));
    ambientColour->setColor(setupColourOf(form.ambientColour));
    showSetupNumber(ambientStrength, form.ambientStrength);
    showSetupInteger(areaPrecision, form.areaPrecision);
    setSetupEnabled({strengthSlider, strength, strengthLabel, softnessSlider, softness,
                     softnessLabel},
                    form.editLightControlsEnabled);
    // Has a flag of its own, so it can be disabled while the other light controls are enabled.
    setSetupEnabled({initialPrecision, initialPrecisionLabel}, form.initialPrecisionEnabled);
}

// The check state and colour are stored first, then the edits from left to right until one is
// refused. If the softness is not a number, the strength is already stored while the softness and
// everything after it keep their old values. Stopping there also means at most one message for
// each call.
bool QxRenderWndSetupLightPage::readValues() {
    QxRenderSetupLightForm& form = values.light;
    form.editLightOn = setupCheckState(editLightOn);
    form.ambientColour = setupPackedColour(ambientColour->color());
    return readSetupFloat(strength, form.editLightStrength) &&
           readSetupFloat(softness, form.softness) &&
           readSetupFloat(initialPrecision, form.initialPrecision) &&
           readSetupFloat(ambientStrength, form.ambientStrength) &&
           readSetupInt(areaPrecision, form.areaPrecision);
}

void QxRenderWndSetupLightPage::onSlider(void (QxRenderSetupLightForm::*apply)(int),
                                         int position) {
    // The edits must be read before the rule runs: reading afterwards would overwrite the number
    // the slider has just set with the old text. The result is not tested, so after a refusal the
    // move still applies, and showValues replaces the refused text with the form's number.
    readValues();
    (values.light.*apply)(position);
    showValues();
}

bool QxRenderWndSetupLightPage::eventFilter(QObject* watched, QEvent* event) {
    // A filter runs before the edit handles the event itself, so the work is queued until the
    // event loop comes round again. The event is not consumed here, which lets the edit finish its
    // own focus handling. With the page as context, Qt drops the call if the page is destroyed
    // first.
    if (watched == softness && event->type() == QEvent::FocusOut) {
        // After the edit rewrote its text.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // All the page's edits are read, so the message may concern another edit than the
                // softness. The slider then stays where it was.
                if (!readValues())
                    return;
                values.light.onSoftnessEdited();
                // The form has taken the typed softness by now, and the thumb follows it. The move
                // is silent, so onSlider does not run and cannot change the typed number.
                placeSetupSlider(softnessSlider, values.light.softnessSliderPosition());
                showValues();
            },
            Qt::QueuedConnection);
    }
    return QxRenderWndSetupPage::eventFilter(watched, event);
}

// The dialog starts from the colour in the frame, and cancelling leaves it alone. The new colour
// stays in the frame until readValues packs it into the form.
void QxRenderWndSetupLightPage::onAmbientColour() {
    QxMFCColorDialog dialog(ambientColour->color(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ambientColour->setColor(dialog.newColor());
    // Paints at once instead of waiting for the next paint event.
    ambientColour->repaint();
}

// ---- 影

QxRenderWndSetupShadowPage::QxRenderWndSetupShadowPage(QxRenderWndSetupSheet& owner)
    : QxRenderWndSetupPage(owner, 375) {
    using Form = QxRenderSetupShadowForm;
    // As on the light page, the thumb is placed and the flags are computed here, while the texts
    // and the enabled states appear with the first showValues.
    auto* layout = new QGridLayout(this);
    shadowOn = makeSetupCheck(this, 1188, QStringLiteral("影を計算する"));
    translucent = makeSetupCheck(this, 1406, QStringLiteral("半透明な図形の影を半透明にする"));
    change = makeSetupCheck(this, 1245, QStringLiteral("屈折率と角度によって光の透過率を変える"));
    degree = makeSetupEdit(this, 1607, QxInputEdit::NonNegativeReal);
    degreeSlider = makeSetupSlider(this, 1608, 100, Form::lineStep, Form::pageStep, [this](int p) {
        // Read first, so that the rule's new degree is not replaced by the old text; showValues
        // then writes the new degree into the edit.
        readValues();
        values.shadow.onDegreeSlider(p);
        showValues();
    });
    layout->addWidget(shadowOn, 0, 0, 1, 3);
    layout->addWidget(translucent, 1, 0, 1, 3);
    layout->addWidget(change, 2, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("変化の度合い："), this), 3, 0);
    layout->addWidget(degree, 3, 1);
    layout->addWidget(degreeSlider, 3, 2);
    layout->setRowStretch(4, 1);
    // Makes a click handler from one form rule: read the page, apply the rule, redraw. The rule is
    // captured by value because the parameter is gone by the time a click arrives.
    const auto handle = [this](void (Form::*rule)()) {
        return [this, rule] {
            if (!readValues())
                return;
            (values.shadow.*rule)();
            showValues();
        };
    };
    connect(shadowOn, &QCheckBox::clicked, this, handle(&Form::onShadowClicked));
    connect(translucent, &QCheckBox::clicked, this, handle(&Form::onTranslucentClicked));
    connect(change, &QCheckBox::clicked, this, handle(&Form::onChangeClicked));
    placeSetupSlider(degreeSlider, values.shadow.degreeSliderPosition());
    // Sets the form's flags from the values the sheet opened with; showValues reads them.
    values.shadow.applyEnabling();
}

void QxRenderWndSetupShadowPage::showValues() {
    const QxRenderSetupShadowForm& form = values.shadow;
    showSetupCheck(shadowOn, form.shadowOn);
    showSetupCheck(translucent, form.translucentShadow);
    showSetupCheck(change, form.changeTransmission);
    showSetupNumber(degree, form.changeDegree);
    // The flags are taken as the form's rules left them; this page makes no decision of its own
    // about what depends on the shadow box.
    translucent->setEnabled(form.translucentEnabled);
    change->setEnabled(form.changeEnabled);
    setSetupEnabled({degree, degreeSlider}, form.degreeEnabled);
}

// The degree is parsed even while its controls are disabled, so its text must hold a number at all
// times. The three check states are stored before that and survive a refusal.
bool QxRenderWndSetupShadowPage::readValues() {
    QxRenderSetupShadowForm& form = values.shadow;
    form.shadowOn = setupCheckState(shadowOn);
    form.translucentShadow = setupCheckState(translucent);
    form.changeTransmission = setupCheckState(change);
    return readSetupFloat(degree, form.changeDegree);
}

// ---- 反射/透過

QxRenderWndSetupRefPage::QxRenderWndSetupRefPage(QxRenderWndSetupSheet& owner)
    : QxRenderWndSetupPage(owner, 376) {
    auto* layout = new QGridLayout(this);
    maxDepth = makeSetupEdit(this, 1137, QxInputEdit::NonNegativeInteger);
    sideDependent = makeSetupCheck(this, 1625, QStringLiteral("面の裏表によって屈折計算を変える"));
    auto* group = new QGroupBox(QStringLiteral("材質の荒さ"), this);
    auto* grid = new QGridLayout(group);
    reflectionBlur = makeSetupCheck(group, 1629, QStringLiteral("反射をぼやけさせる"));
    reflectionLabel = makeSetupLabel(group, 1631, QStringLiteral("計算精度："));
    reflectionPrecision = makeSetupEdit(group, 1632, QxInputEdit::NonNegativeInteger);
    // The precisions cannot be typed; each arrow pair goes through the form's own rule and
    // showValues writes the result here.
    reflectionPrecision->setReadOnly(true);
    reflectionSpin = makeSetupSpin(group, 1630, [this](int delta) {
        values.reflection.onReflectionPrecisionSpin(delta);
        showValues();
    });
    transparencyBlur = makeSetupCheck(group, 1634, QStringLiteral("透過をぼやけさせる"));
    transparencyLabel = makeSetupLabel(group, 1639, QStringLiteral("計算精度："));
    transparencyPrecision = makeSetupEdit(group, 1635, QxInputEdit::NonNegativeInteger);
    transparencyPrecision->setReadOnly(true);
    transparencySpin = makeSetupSpin(group, 1637, [this](int delta) {
        values.reflection.onTransparencyPrecisionSpin(delta);
        showValues();
    });
    grid->addWidget(reflectionBlur, 0, 0);
    grid->addWidget(reflectionLabel, 0, 1);
    grid->addWidget(reflectionPrecision, 0, 2);
    grid->addWidget(reflectionSpin, 0, 3);
    grid->addWidget(transparencyBlur, 1, 0);
    grid->addWidget(transparencyLabel, 1, 1);
    grid->addWidget(transparencyPrecision, 1, 2);
    grid->addWidget(transparencySpin, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("反射/透過計算の最大深さ："), this), 0, 0);
    layout->addWidget(maxDepth, 0, 1);
    layout->addWidget(sideDependent, 1, 0, 1, 2);
    layout->addWidget(group, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    // Both boxes share a handler because applyEnabling works out both precision flags from the
    // form. The read must come first, or the rule would see the state before the click.
    for (QCheckBox* box : {reflectionBlur, transparencyBlur}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            if (!readValues())
                return;
            values.reflection.applyEnabling();
            showValues();
        });
    }
    values.reflection.applyEnabling();
}

void QxRenderWndSetupRefPage::showValues() {
    const QxRenderSetupReflectionForm& form = values.reflection;
    showSetupInteger(maxDepth, form.maxDepth);
    showSetupCheck(sideDependent, form.sideDependentRefraction);
    showSetupCheck(reflectionBlur, form.reflectionBlur);
    showSetupInteger(reflectionPrecision, form.reflectionPrecision);
    showSetupCheck(transparencyBlur, form.transparencyBlur);
    showSetupInteger(transparencyPrecision, form.transparencyPrecision);
    // The edit, its arrows and its label share one flag, so the arrows cannot change a precision
    // that is shown as disabled.
    setSetupEnabled({reflectionPrecision, reflectionSpin, reflectionLabel},
                    form.reflectionPrecisionEnabled);
    setSetupEnabled({transparencyPrecision, transparencySpin, transparencyLabel},
                    form.transparencyPrecisionEnabled);
}

// The check states are stored before any number is parsed. The numbers stop at the first refusal,
// and a fraction typed as the depth is cut, 2.9 to 2.
bool QxRenderWndSetupRefPage::readValues() {
    QxRenderSetupReflectionForm& form = values.reflection;
    form.sideDependentRefraction = setupCheckState(sideDependent);
    form.reflectionBlur = setupCheckState(reflectionBlur);
    form.transparencyBlur = setupCheckState(transparencyBlur);
    return readSetupInt(maxDepth, form.maxDepth) &&
           readSetupInt(reflectionPrecision, form.reflectionPrecision) &&
           readSetupInt(transparencyPrecision, form.transparencyPrecision);
}
