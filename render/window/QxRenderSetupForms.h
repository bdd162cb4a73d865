#pragma once
// The values behind the pages of the render setup sheet, one form per page,
// without Qt: the page's own copies of the settings, which controls are
// enabled, and what each check box, slider and spin button does to them.
// The Qt pages read their controls into a form, call its handler and write
// the form back into the controls. The pages that exclude each other
// (toon rendering against global illumination and depth of field) meet in
// QxRenderSetupValues (QxRenderSetupTransfer.h).

#include "figures/materials/QxFunctionalBackground.h"

#include <cstdint>
#include <string>
#include <vector>

// How a slider was moved (Qt's QAbstractSlider actions map onto these).
enum class QxSliderCode { LineLeft, LineRight, PageLeft, PageRight, ThumbTrack, Other };

// The slider's new position: a line or page step from current, the thumb's
// position while it is dragged, current for any other code; clamped to
// [0, maximum].
int moveRenderSetupSlider(int current, QxSliderCode code, int thumb, int lineStep, int pageStep,
                          int maximum);

// A spin button's step: current − delta (the upper arrow gives delta −1),
// clamped to [low, high].
int spinRenderSetupValue(int current, int delta, int low, int high);

// "光源".
struct QxRenderSetupLightForm {
    int editLightOn = 0;
    float editLightStrength = 0.0f;
    float softness = 0.0f;
    float initialPrecision = 0.0f;
    std::uint32_t ambientColour = 0;
    float ambientStrength = 0.0f;
    int areaPrecision = 0;

    // Sliders 1133, 1135 and 2264 with edits 1135, 2267 and labels 1355, 2266.
    bool editLightControlsEnabled = true;
    // Edit 2269 with label 2272.
    bool initialPrecisionEnabled = true;

    static constexpr int sliderMaximum = 100;
    static constexpr int lineStep = 1;
    static constexpr int pageStep = 5;

    int strengthSliderPosition() const;
    int ambientSliderPosition() const;
    int softnessSliderPosition() const;

    // Opening, and "レンダリング時に編集用光源を点灯".
    void applyEnabling();
    void onStrengthSlider(int position);
    void onAmbientSlider(int position);
    void onSoftnessSlider(int position);
    // Edit 2267 lost the focus (its value already read).
    void onSoftnessEdited();
    void onAreaPrecisionSpin(int delta);
};

// "影".
struct QxRenderSetupShadowForm {
    int shadowOn = 0;
    int translucentShadow = 0;
    int changeTransmission = 0;
    float changeDegree = 0.0f;

    bool translucentEnabled = true; // 1406
    bool changeEnabled = true;      // 1245
    bool degreeEnabled = true;      // edit 1607, slider 1608

    static constexpr int lineStep = 1;
    static constexpr int pageStep = 10;

    int degreeSliderPosition() const;
    // The whole rule: only when the page opens.
    void applyEnabling();
    // Each check box applies its own part of the rule only.
    void onShadowClicked();
    void onTranslucentClicked();
    void onChangeClicked();
    void onDegreeSlider(int position);
};

// "反射/透過".
struct QxRenderSetupReflectionForm {
    int maxDepth = 0;
    int sideDependentRefraction = 0;
    int reflectionBlur = 0;
    int reflectionPrecision = 0;
    int transparencyBlur = 0;
    int transparencyPrecision = 0;

    bool reflectionPrecisionEnabled = true;   // edit 1632, spin 1630, label 1631
    bool transparencyPrecisionEnabled = true; // edit 1635, spin 1637, label 1639

    void applyEnabling();
    void onReflectionPrecisionSpin(int delta);
    void onTransparencyPrecisionSpin(int delta);
};

// "グローバルイルミネーション".
struct QxRenderSetupGIllumForm {
    int giOn = 0;
    int singleBounce = 0;
    unsigned photonTotal = 0;
    unsigned photonBundle = 0;
    int indirectPrecision = 0;
    float influence = 1.0f;
    int skyLightOn = 0;
    int skyLightSource = 0;
    float skyLightStrength = 0.0f;
    int addAmbient = 0;
    int causticsOn = 0;
    int causticsPrecision = 0;
    unsigned cacheSize = 0;
    // Never shown, never transferred.
    int hiddenSimpleIndirect = 0;
    int hiddenSimpleShadow = 0;
    int hiddenDirectLight = 0;

    bool giDependentsEnabled = true; // 2140, 1760, 1761 and the indirect-light group
    bool photonGroupEnabled = true;  // 2146, 1833, 1753
    bool bundleEnabled = true;       // 1834, 1755
    bool causticsPrecisionEnabled = true; // 1823, 1824, 2130

    static constexpr int sliderMaximum = 10;

    int indirectSliderPosition() const;
    int causticsSliderPosition() const;
    int influenceSliderPosition() const;
    int skyStrengthSliderPosition() const;

    void applyEnabling();
    void onIndirectSlider(int position);
    void onCausticsSlider(int position);
    void onInfluenceSlider(int position);
    void onSkyStrengthSlider(int position);
};

// "視点".
struct QxRenderSetupEyePositionForm {
    int mode = 0;
    int eyePositionIndex = -1;
    int cameraFrameIndex = -1;
    std::vector<std::u16string> cameraFrameNumbers;
    std::vector<std::u16string> eyePositionNames;

    // The name of the chosen eye position; empty for none or an index past
    // the list.
    std::u16string chosenEyePositionName() const;
};

// "環境".
struct QxRenderSetupEnvironmentForm {
    std::uint32_t backgroundColour = 0;
    int fog = 0;
    float fogStrength = 0.0f;
    int skyImageReflection = 1;
    // The main editing view's background, for "編集画面に合わせる".
    std::uint32_t editViewColour = 0;
    // The page's own copies; the render window's list changes only on OK.
    std::vector<QxFunctionalBackground> effects;

    bool matchEnabled() const { return backgroundColour != editViewColour; }
    bool fogStrengthEnabled() const { return fog != 0; }
    // "編集画面に合わせる".
    void matchEditView() { backgroundColour = editViewColour; }
    // Appends a binding bound by identifier (a failed bind is kept as it is).
    void addEffect(const std::u16string& identifier);
    // False (nothing removed) for an index outside the list.
    bool removeEffect(int index);
    std::vector<const QxFunctionalBackground*> effectPointers() const;
};

// "トゥーンレンダリング".
struct QxRenderSetupToonForm {
    int toonOn = 0;
    float blur = 0.0f;
    std::uint32_t outlineColour = 0;
    float outlineWidth = 0.0f;
    int depthOn = 0;
    float depthStart = 0.0f;
    float depthMax = 0.0f;
    int depthOwnLine = 0;
    std::uint32_t depthColour = 0;
    float depthWidth = 0.0f;
    int normalOn = 0;
    float normalStart = 0.0f;
    float normalMax = 0.0f;
    int normalOwnLine = 0;
    std::uint32_t normalColour = 0;
    float normalWidth = 0.0f;
    // One per material of the document, in material order.
    std::vector<std::u16string> materialNames;
    std::vector<bool> noOutlineFlags;

    // 2327, 2312, 2313, 2301, 2302, the list 2330 and its buttons.
    bool toonControlsEnabled = true;
    bool depthControlsEnabled = true;      // 2315, 2303, 2318
    bool depthLineControlsEnabled = true;  // 2314, 2317
    bool normalControlsEnabled = true;     // 2316, 2304, 2321
    bool normalLineControlsEnabled = true; // 2319, 2320

    void applyEnabling();
};

// "その他".
struct QxRenderSetupOtherForm {
    int aaOn = 0;
    int aaPrecision = 0;
    float aaThreshold = 0.0f;
    int hiddenFlag = 0;
    int dofOn = 0;
    float dofBlur = 0.2f;
    int dofPrecision = 0;
    float dofThreshold = 0.0f;
    int maskImage = 0;
    unsigned threads = 0;
    int surfacesDirect = 0;
    int sDivAuto = 0;
    unsigned sDivMax = 5;
    unsigned meshMax = 5;

    bool aaControlsEnabled = true;     // 1297, 1721, 1298, 1719 (and spin 1622)
    bool dofControlsEnabled = true;    // 1565, 1566, 1722, 1568, 1567, 1720, 1564 (and spin 1624)
    bool sDivMaxEnabled = true;        // 2161, 2162

    static constexpr int dofPrecisionLow = 1;
    static constexpr int dofPrecisionHigh = 5;
    static constexpr int lineStep = 1;
    static constexpr int pageStep = 10;

    int dofBlurSliderPosition() const;
    // The depth-of-field precision lies in 1..5 (checked whenever the page
    // reads its controls).
    bool isDofPrecisionValid() const;

    void applyEnabling();
    void applyDepthOfFieldEnabling() { dofControlsEnabled = dofOn != 0; }
    // "アンチエイリアシングを行う": unchecked with depth of field on leaves the
    // anti-aliasing controls as they are.
    void onAntialiasingClicked();
    void onSubdivisionClicked() { sDivMaxEnabled = sDivAuto != 0; }
    void onAaPrecisionSpin(int delta);
    void onDofPrecisionSpin(int delta);
    void onDofBlurSlider(int position);
};
