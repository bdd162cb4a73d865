// The sheet's "グローバルイルミネーション", "トゥーンレンダリング" and "その他"
// pages, which switch each other's check boxes off.

#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxCtrlItemListBox.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "app/render/QxRenderWndSetupControls.h"
#include "app/render/QxRenderWndSetupPages.h"
#include "app/render/QxRenderWndSetupSheet.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

// ---- グローバルイルミネーション

QxRenderWndSetupGIllumPage::QxRenderWndSetupGIllumPage(QxRenderWndSetupSheet& owner)
    : QxRenderWndSetupPage(owner, 425) {
    using Form = QxRenderSetupGIllumForm;
    // Builds the controls, sorts them into the lists that are enabled together, connects the
    // handlers and places the thumbs. The form's values reach the edits and check boxes only with
    // showValues, which must run before the first readValues because an empty edit is refused as
    // not being a number.
    auto* layout = new QGridLayout(this);
    giOn = makeSetupCheck(this, 1752, QStringLiteral("グローバルイルミネーションを計算"));
    singleBounce = makeSetupCheck(this, 2140, QStringLiteral("一段階の分散のみ"));

    auto* photons = new QGroupBox(QStringLiteral("フォトン（光子：光の粒子）"), this);
    photons->setObjectName(QStringLiteral("2146"));
    auto* photonGrid = new QGridLayout(photons);
    QLabel* totalLabel = makeSetupLabel(photons, 1833, QStringLiteral("放出する総数(10000～）："));
    photonTotal = makeSetupEdit(photons, 1753, QxInputEdit::NonNegativeInteger);
    // The same limit as the label names; there is no upper one.
    setSetupEditBounds(photonTotal, 10000.0, std::nullopt);
    QLabel* bundleLabel = makeSetupLabel(photons, 1834, QStringLiteral("まとめて扱う数(10～）："));
    photonBundle = makeSetupEdit(photons, 1755, QxInputEdit::NonNegativeInteger);
    setSetupEditBounds(photonBundle, 10.0, std::nullopt);
    photonGrid->addWidget(totalLabel, 0, 0);
    photonGrid->addWidget(photonTotal, 0, 1);
    photonGrid->addWidget(bundleLabel, 1, 0);
    photonGrid->addWidget(photonBundle, 1, 1);

    auto* indirect = new QGroupBox(QStringLiteral("間接光"), this);
    indirect->setObjectName(QStringLiteral("2148"));
    auto* indirectGrid = new QGridLayout(indirect);
    // Makes a slider tied to one rule of the form, with line and page steps of 1. The edits are
    // read before the rule so that their old text cannot undo the move. The result is not tested:
    // after a refusal the rule still runs, and showValues writes the form's numbers over the
    // refused text.
    const auto slider = [this](QWidget* parent, int id, void (Form::*apply)(int)) {
        return makeSetupSlider(parent, id, Form::sliderMaximum, 1, 1, [this, apply](int p) {
            readValues();
            (values.globalIllumination.*apply)(p);
            showValues();
        });
    };
    QLabel* precisionLabel = makeSetupLabel(indirect, 1758, QStringLiteral("計算精度："));
    indirectPrecision = makeSetupEdit(indirect, 1756, QxInputEdit::NonNegativeInteger);
    indirectSlider = slider(indirect, 2129, &Form::onIndirectSlider);
    QLabel* influenceLabel = makeSetupLabel(indirect, 2147, QStringLiteral("影響の強さ："));
    influence = makeSetupEdit(indirect, 2145, QxInputEdit::NonNegativeReal);
    influenceSlider = slider(indirect, 2144, &Form::onInfluenceSlider);
    skyLightOn = makeSetupCheck(indirect, 2203, QStringLiteral("天球光を計算"));
    skyLightSource = new QComboBox(indirect);
    skyLightSource->setObjectName(QStringLiteral("2204"));
    // The position in this list is the number kept as form.skyLightSource: 0 for the ambient
    // light, 1 for the sky. Reordering the entries would change the meaning of stored values.
    skyLightSource->addItems({QStringLiteral("環境光"), QStringLiteral("天球")});
    QLabel* skyLabel = makeSetupLabel(indirect, 2208, QStringLiteral("強さ："));
    skyLightStrength = makeSetupEdit(indirect, 2206, QxInputEdit::NonNegativeReal);
    skyStrengthSlider = slider(indirect, 2207, &Form::onSkyStrengthSlider);
    indirectGrid->addWidget(precisionLabel, 0, 0);
    indirectGrid->addWidget(indirectPrecision, 0, 1);
    indirectGrid->addWidget(indirectSlider, 0, 2);
    indirectGrid->addWidget(influenceLabel, 1, 0);
    indirectGrid->addWidget(influence, 1, 1);
    indirectGrid->addWidget(influenceSlider, 1, 2);
    indirectGrid->addWidget(skyLightOn, 2, 0);
    indirectGrid->addWidget(skyLightSource, 2, 1);
    indirectGrid->addWidget(skyLabel, 3, 0);
    indirectGrid->addWidget(skyLightStrength, 3, 1);
    indirectGrid->addWidget(skyStrengthSlider, 3, 2);

    addAmbient = makeSetupCheck(this, 1761, QStringLiteral("環境光を追加"));
    causticsOn = makeSetupCheck(this, 1760, QStringLiteral("コースティクス（レンズの集光等）を計算"));
    QLabel* causticsLabel = makeSetupLabel(this, 1823, QStringLiteral("計算精度："));
    causticsPrecision = makeSetupEdit(this, 1824, QxInputEdit::NonNegativeInteger);
    causticsSlider = slider(this, 2130, &Form::onCausticsSlider);

    // Hidden: never shown, never transferred.
    cacheSize = makeSetupEdit(this, 1754, QxInputEdit::NonNegativeInteger);
    QLabel* cacheLabel =
        makeSetupLabel(this, 1759, QStringLiteral("間接光のキャッシュの大きさ(1000～)："));
    // showValues sets this box and the two after it from the form, but readValues does not read
    // them, so the form keeps what it had.
    hiddenSimpleIndirect = makeSetupCheck(this, 2332, QStringLiteral("関節光の簡易計算"));
    hiddenSimpleShadow = makeSetupCheck(this, 1757, QStringLiteral("影を簡易計算する。"));
    hiddenDirectLight = makeSetupCheck(this, 1766, QStringLiteral("直接光を通常計算"));
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which no common type would be deduced.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             cacheSize, cacheLabel, hiddenSimpleIndirect, hiddenSimpleShadow, hiddenDirectLight})
        hidden->hide();
    // It is in none of the lists that showValues enables, so it stays disabled.
    hiddenSimpleShadow->setEnabled(false);

    layout->addWidget(giOn, 0, 0, 1, 3);
    layout->addWidget(singleBounce, 1, 0, 1, 3);
    layout->addWidget(photons, 2, 0, 1, 3);
    layout->addWidget(indirect, 3, 0, 1, 3);
    layout->addWidget(addAmbient, 4, 0, 1, 3);
    layout->addWidget(causticsOn, 5, 0, 1, 3);
    layout->addWidget(causticsLabel, 6, 0);
    layout->addWidget(causticsPrecision, 6, 1);
    layout->addWidget(causticsSlider, 6, 2);
    layout->setRowStretch(7, 1);

    // Each list follows one flag of the form. A new control that depends on one of these switches
    // has to join its list, or it stays enabled when the others are greyed.
    photonGroup = {photons, totalLabel, photonTotal};
    // These two sit inside the photon group box, and Qt keeps children disabled while their parent
    // is. Their own flag therefore shows only while the group is enabled.
    bundleControls = {bundleLabel, photonBundle};
    // Holds the caustics check box but not its precision controls, which follow a separate flag.
    // giOn is left out, so it can always be clicked again.
    giDependents = {singleBounce,     causticsOn,        addAmbient,     indirect,
                    precisionLabel,   indirectPrecision, indirectSlider, skyLightOn,
                    skyLightSource,   skyLabel,          skyLightStrength,
                    skyStrengthSlider, influenceLabel,   influence,      influenceSlider};
    causticsPrecisionControls = {causticsLabel, causticsPrecision, causticsSlider};

    // These two affect nothing outside this form, so applying its own enabling and redrawing this
    // page is enough.
    for (QCheckBox* box : {singleBounce, causticsOn}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            if (!readValues())
                return;
            values.globalIllumination.applyEnabling();
            showValues();
        });
    }
    // The rule is called on the whole set of values rather than on this form, as it can change the
    // toon settings too. Reading comes first so that the rule sees the new check state; if a
    // number is refused, the rule does not run and the other page is not redrawn.
    connect(giOn, &QCheckBox::clicked, this, [this] {
        if (!readValues())
            return;
        values.onGlobalIlluminationClicked();
        showValues();
        // Without this the toon page would go on showing its state from before the click.
        sheet.toonPage()->showValues();
    });

    const Form& form = values.globalIllumination;
    // showValues leaves the thumbs alone, so their starting positions are set here, without
    // running the slider rules. Running them would rewrite the form's numbers from rounded
    // positions.
    placeSetupSlider(indirectSlider, form.indirectSliderPosition());
    placeSetupSlider(causticsSlider, form.causticsSliderPosition());
    placeSetupSlider(influenceSlider, form.influenceSliderPosition());
    placeSetupSlider(skyStrengthSlider, form.skyStrengthSliderPosition());
    // Computes the flags showValues will apply to the four lists.
    values.globalIllumination.applyEnabling();
}

// Writes the form into every control and then applies the enabling. It is called after each
// handled change here and also by the toon page, so it has to work from the form alone and must
// not start a handler.
void QxRenderWndSetupGIllumPage::showValues() {
    const QxRenderSetupGIllumForm& form = values.globalIllumination;
    showSetupCheck(giOn, form.giOn);
    showSetupCheck(singleBounce, form.singleBounce);
    showSetupInteger(photonTotal, form.photonTotal);
    showSetupInteger(photonBundle, form.photonBundle);
    showSetupInteger(indirectPrecision, form.indirectPrecision);
    showSetupNumber(influence, form.influence);
    showSetupCheck(skyLightOn, form.skyLightOn);
    {
        const QSignalBlocker blocker(skyLightSource);
        // A source outside the list selects nothing: with two entries, 2 gives -1. readValues
        // would then store -1.
        skyLightSource->setCurrentIndex(
            form.skyLightSource >= 0 && form.skyLightSource < skyLightSource->count()
                ? form.skyLightSource
                : -1);
    }
    showSetupNumber(skyLightStrength, form.skyLightStrength);
    showSetupCheck(addAmbient, form.addAmbient);
    showSetupCheck(causticsOn, form.causticsOn);
    showSetupInteger(causticsPrecision, form.causticsPrecision);
    // The hidden edit is filled as well, because readValues parses it and would refuse an empty
    // text.
    showSetupInteger(cacheSize, form.cacheSize);
    showSetupCheck(hiddenSimpleIndirect, form.hiddenSimpleIndirect);
    showSetupCheck(hiddenSimpleShadow, form.hiddenSimpleShadow);
    showSetupCheck(hiddenDirectLight, form.hiddenDirectLight);
    // The indirect light group box is in the first list and the photon group box in the second, so
    // disabling either also greys the children that are not listed themselves.
    setSetupEnabled(giDependents, form.giDependentsEnabled);
    setSetupEnabled(photonGroup, form.photonGroupEnabled);
    setSetupEnabled(bundleControls, form.bundleEnabled);
    setSetupEnabled(causticsPrecisionControls, form.causticsPrecisionEnabled);
}

// Check states and the list choice are stored first, then the numbers in order up to the first
// refusal. For example, if the influence is not a number, the photon counts and the precision
// before it are stored, while the sky strength, caustics precision and cache size keep their old
// values. Disabled and hidden edits are parsed too.
bool QxRenderWndSetupGIllumPage::readValues() {
    QxRenderSetupGIllumForm& form = values.globalIllumination;
    form.giOn = setupCheckState(giOn);
    form.singleBounce = setupCheckState(singleBounce);
    form.skyLightOn = setupCheckState(skyLightOn);
    form.skyLightSource = skyLightSource->currentIndex();
    form.addAmbient = setupCheckState(addAmbient);
    form.causticsOn = setupCheckState(causticsOn);
    return readSetupUnsigned(photonTotal, form.photonTotal) &&
           readSetupUnsigned(photonBundle, form.photonBundle) &&
           readSetupInt(indirectPrecision, form.indirectPrecision) &&
           readSetupFloat(influence, form.influence) &&
           readSetupFloat(skyLightStrength, form.skyLightStrength) &&
           readSetupInt(causticsPrecision, form.causticsPrecision) &&
           readSetupUnsigned(cacheSize, form.cacheSize);
}

// ---- トゥーンレンダリング

QxRenderWndSetupToonRenderingPage::QxRenderWndSetupToonRenderingPage(QxRenderWndSetupSheet& owner)
    : QxRenderWndSetupPage(owner, 738) {
    // Makes a real-number edit with its limits; nullopt leaves that side open.
    const auto real = [this](int id, std::optional<double> low, std::optional<double> high) {
        Qx3DViewInputEdit* edit = makeSetupEdit(this, id, QxInputEdit::NonNegativeReal);
        setSetupEditBounds(edit, low, high);
        return edit;
    };
    const auto colour = [this](int id) {
        auto* frame = new QxColorFrameCtrl(this);
        frame->setObjectName(QString::number(id));
        // Gives the swatch a size in the layout, as it has no text to claim one.
        frame->setMinimumSize(32, 16);
        return frame;
    };
    toonOn = makeSetupCheck(this, 2299, QStringLiteral("トゥーンレンダリングを計算"));
    // The limits match the range in the label.
    blur = real(2327, 0.0, 1.0);
    outlineColour = colour(2312);
    outlineWidth = real(2313, 1.0, std::nullopt);
    depthOn = makeSetupCheck(this, 2301, QStringLiteral("画面からの距離が急激に変わるところに線を描画"));
    // The start and maximum rates stay above zero; 0.001 is the lowest limit given to either.
    depthStart = real(2315, 0.001, std::nullopt);
    depthMax = real(2303, 0.001, std::nullopt);
    depthOwnLine = makeSetupCheck(this, 2318, QStringLiteral("線を指定"));
    depthColour = colour(2314);
    depthWidth = real(2317, 1.0, std::nullopt);
    normalOn = makeSetupCheck(this, 2302, QStringLiteral("図形の法線が急激に変わるところに線を描画"));
    // The angles are kept at 1 degree or more (as the group's label says):
    // a smaller one is refused where it is typed, not raised when stored.
    normalStart = real(2316, 1.0, 180.0);
    normalMax = real(2304, 1.0, 180.0);
    normalOwnLine = makeSetupCheck(this, 2321, QStringLiteral("線を指定"));
    normalColour = colour(2319);
    normalWidth = real(2320, 1.0, std::nullopt);
    materials = new QxCtrlItemListBox(this);
    materials->setObjectName(QStringLiteral("2330"));

    auto* layout = new QGridLayout(this);
    // `row` goes up with the last widget placed in each row, so the widgets before it share the
    // row number. A control added at the end of a row has to take over the increment.
    int row = 0;
    layout->addWidget(toonOn, row++, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("明暗の境界のぼやけ度合い（0～1）："), this), row, 0, 1, 2);
    layout->addWidget(blur, row++, 2);
    layout->addWidget(new QLabel(QStringLiteral("線色："), this), row, 0);
    layout->addWidget(outlineColour, row, 1);
    layout->addWidget(new QLabel(QStringLiteral("幅（ピクセル）："), this), row, 2);
    layout->addWidget(outlineWidth, row++, 3);
    layout->addWidget(depthOn, row++, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("距離の変化率："), this), row++, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("開始："), this), row, 0);
    layout->addWidget(depthStart, row, 1);
    layout->addWidget(new QLabel(QStringLiteral("最大："), this), row, 2);
    layout->addWidget(depthMax, row++, 3);
    layout->addWidget(depthOwnLine, row, 0);
    layout->addWidget(depthColour, row, 1);
    layout->addWidget(depthWidth, row++, 2);
    layout->addWidget(normalOn, row++, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("法線間の角度（1～180度）："), this), row++, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("開始："), this), row, 0);
    layout->addWidget(normalStart, row, 1);
    layout->addWidget(new QLabel(QStringLiteral("最大："), this), row, 2);
    layout->addWidget(normalMax, row++, 3);
    layout->addWidget(normalOwnLine, row, 0);
    layout->addWidget(normalColour, row, 1);
    layout->addWidget(normalWidth, row++, 2);
    layout->addWidget(new QLabel(QStringLiteral("境界に線を描かない材質："), this), row++, 0, 1, 4);
    layout->addWidget(materials, row++, 0, 1, 4);

    const QxRenderSetupToonForm& form = values.toon;
    // Index i is the same material in the names, the flags, the list and materialButtons.
    // readValues relies on this order when it writes the flags back.
    for (std::size_t i = 0; i < form.materialNames.size(); ++i) {
        auto* button = new FlagButton(QString::fromStdU16String(form.materialNames[i]), materials);
        // Names follow the position: the first button is 1000, the third 1002.
        button->setObjectName(QString::number(1000 + static_cast<int>(i)));
        // The flags may be fewer than the names; a material without one starts unflagged.
        button->setFlag(i < form.noOutlineFlags.size() && form.noOutlineFlags[i]);
        materials->addItem(button);
        if (i == 0) {
            // The first row sets the height: the greater of the font height plus 2 and the
            // button's own hint. With a font height of 16 and a hint of 21, the row is 21 high.
            const int height = QFontMetrics(button->font()).height() + 2;
            materials->item(0)->setSizeHint(QSize(0, std::max(height, button->sizeHint().height())));
        } else {
            // Later rows copy the first one's hint, so all rows are equally high whatever their
            // text.
            materials->item(static_cast<int>(i))->setSizeHint(materials->item(0)->sizeHint());
        }
        // Kept in creation order for showValues and readValues, which walk the buttons directly
        // instead of asking the list.
        materialButtons.push_back(button);
    }
    // Comes after the loop, when every row has its button and size hint.
    materials->repositionItems(true);

    // These boxes only decide which controls of this page are enabled, so no other page is
    // redrawn.
    for (QCheckBox* box : {depthOn, normalOn, depthOwnLine, normalOwnLine})
        connect(box, &QCheckBox::clicked, this, [this] { refreshEnabling(); });
    // The rule works on the whole set of values, since the toon switch can turn off settings on
    // the two other pages. A refused number ends the handler before the rule, and none of the
    // pages is redrawn.
    connect(toonOn, &QCheckBox::clicked, this, [this] {
        if (!readValues())
            return;
        values.onToonClicked();
        showValues();
        // Both pages are redrawn after the rule, so that they show the check boxes and enabling it
        // may have changed.
        sheet.globalIlluminationPage()->showValues();
        sheet.otherPage()->showValues();
    });
    // Sets the flags from the starting values; the widgets follow at the first showValues.
    values.toon.applyEnabling();
}

// Reading stores the clicked state, applyEnabling derives the flags from it, and showValues
// applies them. The order matters: deriving first would use the state before the click. If a
// number is refused, the controls keep their enabling until a later click succeeds.
void QxRenderWndSetupToonRenderingPage::refreshEnabling() {
    if (!readValues())
        return;
    values.toon.applyEnabling();
    showValues();
}

// Also called from the global illumination page and the "その他" page after their rules have run, so
// it takes everything from the form and emits no clicks. The materials' flags are not rewritten
// here: the buttons hold them from the constructor on.
void QxRenderWndSetupToonRenderingPage::showValues() {
    const QxRenderSetupToonForm& form = values.toon;
    showSetupCheck(toonOn, form.toonOn);
    showSetupNumber(blur, form.blur);
    outlineColour->setColor(setupColourOf(form.outlineColour));
    showSetupNumber(outlineWidth, form.outlineWidth);
    showSetupCheck(depthOn, form.depthOn);
    showSetupNumber(depthStart, form.depthStart);
    showSetupNumber(depthMax, form.depthMax);
    showSetupCheck(depthOwnLine, form.depthOwnLine);
    depthColour->setColor(setupColourOf(form.depthColour));
    showSetupNumber(depthWidth, form.depthWidth);
    showSetupCheck(normalOn, form.normalOn);
    showSetupNumber(normalStart, form.normalStart);
    showSetupNumber(normalMax, form.normalMax);
    showSetupCheck(normalOwnLine, form.normalOwnLine);
    normalColour->setColor(setupColourOf(form.normalColour));
    showSetupNumber(normalWidth, form.normalWidth);
    // The depth and normal check boxes depend on the toon switch themselves, and toonOn is left
    // out so that it can be switched back on.
    setSetupEnabled({blur, outlineColour, outlineWidth, depthOn, normalOn, materials},
                    form.toonControlsEnabled);
    for (FlagButton* button : materialButtons)
        button->setEnabled(form.toonControlsEnabled);
    // Depth lines have two flags: this one for the thresholds and the box for a separate line, the
    // next one for that line's colour and width. Normal lines are arranged the same way.
    setSetupEnabled({depthStart, depthMax, depthOwnLine}, form.depthControlsEnabled);
    setSetupEnabled({depthColour, depthWidth}, form.depthLineControlsEnabled);
    setSetupEnabled({normalStart, normalMax, normalOwnLine}, form.normalControlsEnabled);
    setSetupEnabled({normalColour, normalWidth}, form.normalLineControlsEnabled);
}

// Check states, colours and material flags are stored before any number is parsed, so they are
// kept even when the call returns false. The numbers are then read in order, and those after a
// refused one keep their old values.
bool QxRenderWndSetupToonRenderingPage::readValues() {
    QxRenderSetupToonForm& form = values.toon;
    form.toonOn = setupCheckState(toonOn);
    form.outlineColour = setupPackedColour(outlineColour->color());
    form.depthOn = setupCheckState(depthOn);
    form.depthOwnLine = setupCheckState(depthOwnLine);
    form.depthColour = setupPackedColour(depthColour->color());
    form.normalOn = setupCheckState(normalOn);
    form.normalOwnLine = setupCheckState(normalOwnLine);
    form.normalColour = setupPackedColour(normalColour->color());
    // Rebuilt from the buttons each time, so the list ends up with one flag for each material even
    // if it was shorter before.
    form.noOutlineFlags.clear();
    for (const FlagButton* button : materialButtons)
        form.noOutlineFlags.push_back(button->flag);
    return readSetupFloat(blur, form.blur) && readSetupFloat(outlineWidth, form.outlineWidth) &&
           readSetupFloat(depthStart, form.depthStart) &&
           readSetupFloat(depthMax, form.depthMax) &&
           readSetupFloat(depthWidth, form.depthWidth) &&
           readSetupFloat(normalStart, form.normalStart) &&
           readSetupFloat(normalMax, form.normalMax) &&
           readSetupFloat(normalWidth, form.normalWidth);
}

// ---- その他

QxRenderWndSetupOtherPage::QxRenderWndSetupOtherPage(QxRenderWndSetupSheet& owner)
    : QxRenderWndSetupPage(owner, 185) {
    using Form = QxRenderSetupOtherForm;
    // Builds the controls in reading order, lays them out with a running row number, and ends with
    // the lists, the handlers and the starting state. As on the other pages, the edits are filled
    // only by showValues.
    auto* layout = new QGridLayout(this);
    aaOn = makeSetupCheck(this, 1296, QStringLiteral("アンチエイリアシングを行う"));
    QLabel* aaPrecisionLabel = makeSetupLabel(this, 1297, QStringLiteral("精度："));
    aaPrecision = makeSetupEdit(this, 1298, QxInputEdit::NonNegativeInteger);
    // Changed through the arrows; readValues still parses the text.
    aaPrecision->setReadOnly(true);
    QWidget* aaSpin = makeSetupSpin(this, 1622, [this](int delta) {
        // The redraw after the step rewrites every edit on the page, so numbers typed elsewhere
        // are stored first. If one is refused, the step is dropped and the typed text stays for
        // correction.
        if (!readValues())
            return;
        values.other.onAaPrecisionSpin(delta);
        showValues();
    });
    QLabel* aaThresholdLabel = makeSetupLabel(this, 1721, QStringLiteral("境界："));
    aaThreshold = makeSetupEdit(this, 1719, QxInputEdit::NonNegativeReal);
    // Never visible, but showValues and readValues both transfer it, so the form's flag comes
    // through a read unchanged.
    hiddenFlag = makeSetupCheck(this, 1269, QString());
    hiddenFlag->hide();

    dofOn = makeSetupCheck(this, 1563, QStringLiteral("被写界深度を計算"));
    QLabel* dofBlurLabel = makeSetupLabel(this, 1565, QStringLiteral("ぶれの度合い："));
    dofBlur = makeSetupEdit(this, 1567, QxInputEdit::NonNegativeReal);
    dofSlider = makeSetupSlider(this, 1564, 100, Form::lineStep, Form::pageStep, [this](int p) {
        // Read before the rule, so the old blur text cannot replace the slider's number. The
        // result is not tested: the move applies even after a refusal, and showValues then
        // restores the form's numbers in the edits.
        readValues();
        values.other.onDofBlurSlider(p);
        showValues();
    });
    QLabel* dofPrecisionLabel = makeSetupLabel(this, 1566, QStringLiteral("精度："));
    dofPrecision = makeSetupEdit(this, 1568, QxInputEdit::NonNegativeInteger);
    dofPrecision->setReadOnly(true);
    QWidget* dofSpin = makeSetupSpin(this, 1624, [this](int delta) {
        if (!readValues())
            return;
        values.other.onDofPrecisionSpin(delta);
        showValues();
    });
    QLabel* dofThresholdLabel = makeSetupLabel(this, 1722, QStringLiteral("境界："));
    dofThreshold = makeSetupEdit(this, 1720, QxInputEdit::NonNegativeReal);

    maskImage = makeSetupCheck(this, 1724, QStringLiteral("マスク情報の保存"));
    threads = makeSetupEdit(this, 2139, QxInputEdit::NonNegativeInteger);
    setSetupEditBounds(threads, 1.0, std::nullopt);
    surfacesDirect = makeSetupCheck(this, 2159, QStringLiteral("曲面を平面で近似せずに直接レンダリング"));
    sDivAuto = makeSetupCheck(this, 2160, QStringLiteral("細分割曲面を視点にあわせて自動分割"));
    sDivMaxLabel = makeSetupLabel(this, 2162, QStringLiteral("最大分割数："));
    sDivMax = makeSetupEdit(this, 2161, QxInputEdit::NonNegativeInteger);
    // Both subdivision limits step between 1 and 6.
    setSetupEditBounds(sDivMax, 1.0, 6.0);
    meshMax = makeSetupEdit(this, 2164, QxInputEdit::NonNegativeInteger);
    setSetupEditBounds(meshMax, 1.0, 6.0);

    int row = 0;
    layout->addWidget(aaOn, row++, 0, 1, 4);
    layout->addWidget(aaPrecisionLabel, row, 0);
    layout->addWidget(aaPrecision, row, 1);
    layout->addWidget(aaSpin, row, 2);
    layout->addWidget(aaThresholdLabel, row, 3);
    layout->addWidget(aaThreshold, row++, 4);
    layout->addWidget(dofOn, row++, 0, 1, 4);
    layout->addWidget(dofBlurLabel, row, 0);
    layout->addWidget(dofBlur, row, 1);
    layout->addWidget(dofSlider, row++, 2, 1, 3);
    layout->addWidget(dofPrecisionLabel, row, 0);
    layout->addWidget(dofPrecision, row, 1);
    layout->addWidget(dofSpin, row, 2);
    layout->addWidget(dofThresholdLabel, row, 3);
    layout->addWidget(dofThreshold, row++, 4);
    layout->addWidget(maskImage, row++, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("レンダリングに用いるスレッド数："), this), row, 0, 1, 3);
    layout->addWidget(threads, row++, 3);
    layout->addWidget(surfacesDirect, row++, 0, 1, 4);
    layout->addWidget(sDivAuto, row++, 0, 1, 4);
    layout->addWidget(sDivMaxLabel, row, 0);
    layout->addWidget(sDivMax, row++, 1);
    layout->addWidget(new QLabel(QStringLiteral("三角形メッシュを視点に合わせて自動分割："), this), row++, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("最大分割数："), this), row, 0);
    layout->addWidget(meshMax, row++, 1);
    // `row` is now one past the last used row; giving that empty row the stretch keeps the
    // controls together at the top.
    layout->setRowStretch(row, 1);

    // The labels are listed so that they grey out with their controls. The check boxes aaOn and
    // dofOn are left out, since they must stay clickable to switch their group on again.
    aaControls = {aaPrecisionLabel, aaThresholdLabel, aaPrecision, aaThreshold, aaSpin};
    dofControls = {dofBlurLabel, dofPrecisionLabel, dofThresholdLabel, dofPrecision,
                   dofBlur,      dofThreshold,      dofSlider,         dofSpin};

    // The result of the read is not tested here: the check state is stored before any number is
    // parsed, so the rule sees the click even when an edit is refused. The redraw then puts the
    // form's numbers back into the edits.
    connect(aaOn, &QCheckBox::clicked, this, [this] {
        readValues();
        values.other.onAntialiasingClicked();
        showValues();
    });
    connect(dofOn, &QCheckBox::clicked, this, [this] {
        readValues();
        // Called on the whole set of values, unlike the antialiasing rule, because depth of field
        // and toon rendering affect each other.
        values.onDepthOfFieldClicked();
        showValues();
        // Shows the toon page's check box and enabling as the rule left them.
        sheet.toonPage()->showValues();
    });
    // Here a refused number does end the handler: the clicked state is stored, but the rule and
    // the redraw wait for a later click.
    connect(sDivAuto, &QCheckBox::clicked, this, [this] {
        if (!readValues())
            return;
        values.other.onSubdivisionClicked();
        showValues();
    });
    // The thumb is placed from the stored blur without running the slider's rule, which would
    // write a number back into the form.
    placeSetupSlider(dofSlider, values.other.dofBlurSliderPosition());
    values.other.applyEnabling();
}

// Changes only the enabled states and leaves the edits' text alone, so it can be called without
// losing numbers that have been typed but not read.
void QxRenderWndSetupOtherPage::showDepthOfFieldEnabling() {
    setSetupEnabled(dofControls, values.other.dofControlsEnabled);
}

// The counterpart for antialiasing, equally without effect on the texts.
void QxRenderWndSetupOtherPage::showAntialiasingEnabling() {
    setSetupEnabled(aaControls, values.other.aaControlsEnabled);
}

void QxRenderWndSetupOtherPage::showValues() {
    const QxRenderSetupOtherForm& form = values.other;
    showSetupCheck(aaOn, form.aaOn);
    showSetupInteger(aaPrecision, form.aaPrecision);
    showSetupNumber(aaThreshold, form.aaThreshold);
    showSetupCheck(hiddenFlag, form.hiddenFlag);
    showSetupCheck(dofOn, form.dofOn);
    showSetupNumber(dofBlur, form.dofBlur);
    showSetupInteger(dofPrecision, form.dofPrecision);
    showSetupNumber(dofThreshold, form.dofThreshold);
    showSetupCheck(maskImage, form.maskImage);
    showSetupInteger(threads, form.threads);
    showSetupCheck(surfacesDirect, form.surfacesDirect);
    showSetupCheck(sDivAuto, form.sDivAuto);
    showSetupInteger(sDivMax, form.sDivMax);
    showSetupInteger(meshMax, form.meshMax);
    // The two groups' enabling comes from the form's flags, which the rules must have updated
    // before this is called.
    showAntialiasingEnabling();
    showDepthOfFieldEnabling();
    // The flag covers the subdivision surface limit; the mesh limit below it on the page has none
    // and stays enabled.
    setSetupEnabled({sDivMax, sDivMaxLabel}, form.sDivMaxEnabled);
}

// All check states are stored first, so they survive any refusal. The numbers follow in a fixed
// order, and the first one refused ends the call with those after it unchanged in the form.
bool QxRenderWndSetupOtherPage::readValues() {
    QxRenderSetupOtherForm& form = values.other;
    form.aaOn = setupCheckState(aaOn);
    form.hiddenFlag = setupCheckState(hiddenFlag);
    form.dofOn = setupCheckState(dofOn);
    form.maskImage = setupCheckState(maskImage);
    form.surfacesDirect = setupCheckState(surfacesDirect);
    form.sDivAuto = setupCheckState(sDivAuto);
    if (!readSetupInt(aaPrecision, form.aaPrecision) ||
        !readSetupFloat(aaThreshold, form.aaThreshold) || !readSetupFloat(dofBlur, form.dofBlur))
        return false;
    // The depth-of-field precision is checked where it is read: a refusal
    // ends the reading there.
    if (!readSetupInt(dofPrecision, form.dofPrecision))
        return false;
    // The test looks at the form, so the precision has already been stored when it is found out of
    // range. The threshold, thread count and subdivision limits are not read in that case.
    if (!form.isDofPrecisionValid()) {
        // The text is a number here, only outside the permitted range, so the message names both
        // limits. The focus is not moved, unlike after a refusal by readSetupNumber.
        showDialogMessage(this, rangeMessage(QxRenderSetupOtherForm::dofPrecisionLow,
                                             QxRenderSetupOtherForm::dofPrecisionHigh));
        return false;
    }
    // The three counts are read as unsigned: a negative text would be stored as 0, and a fraction
    // is cut.
    return readSetupFloat(dofThreshold, form.dofThreshold) &&
           readSetupUnsigned(threads, form.threads) &&
           readSetupUnsigned(sDivMax, form.sDivMax) && readSetupUnsigned(meshMax, form.meshMax);
}
