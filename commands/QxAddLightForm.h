#pragma once
// "光源の追加" (dialog 239): a light of one of the six kinds with its colour,
// intensity, position, direction, attenuation and shadows; the kind's detail
// dialog and the attenuation details edit the values without a control of
// their own here. The controls' enabled states and the captions of the two
// placement groups follow the kind. For a line light the direction fields
// show the second end point (position + direction); the remembered and the
// stored direction is always the vector.

#include "commands/QxAddFigureForm.h"
#include "metaball/QxMetaKindPropertyForm.h" // QxScrollAction

#include <string>

class QxLightDetailDialogs;
struct QxLightPropertyValues;

class QxAddLightForm : public QxAddFigureForm {
public:
    // The fields with controls of their own.
    enum : int {
        kind = 1273, // the light's kind code (getLightKindName), shown by name
        intensity = 1214,
        positionX = 1020, positionY = 1022, positionZ = 1024,
        directionX = 1275, directionY = 1276, directionZ = 1277,
        attenuate = 1286,
        shadows = 1714,
        softness = 2262,
        precision = 2269,
    };
    // The values the detail dialogs edit, without a control here.
    enum : int {
        spread = -1, // degrees
        size = -2,   // the beam's radius, the area light's side
        square = -3,
        spotAttenuation = -4,
        constantAttenuation = -5, linearAttenuation = -6, quadraticAttenuation = -7,
        startPercent = -8, // the attenuation start as a whole percentage
    };
    // The controls without a value whose state the form decides.
    enum : int {
        positionGroup = 1342,
        directionGroup = 1278,
        attenuationButton = 1282, // "減衰の詳細..."
        detailsButton = 1808,     // "その他..."
        softnessBar = 2265,
        softnessLabel = 2270,
        precisionLabel = 2271,
    };

    QxAddLightForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    bool hasMaterial() const override { return false; }

    // The kind's code and name; the names in the order the kind list shows them.
    int kindCode() const { return intValue(kind); }
    std::u16string kindName() const;
    static const int listedKinds[6];

    // Fields and the controls above; false for unknown ids.
    bool isControlEnabled(int id) const;
    // The two groups' captions: "位置" / "方向（ベクトル）", for a line light
    // "位置1" / "位置2".
    std::u16string fieldLabel(int id) const override;

    // A check box clicked or a kind chosen (the fields read before): the
    // layout follows; a kind change to or from a line light turns the
    // direction fields into the second end point or back.
    void fieldChanged(int id) override;

    // The softness bar: 0 … 100, tenths of the softness.
    int softnessBarPosition() const { return barPosition_; }
    // Line and page steps and thumb tracking move the bar (held within
    // 0 … 100) and set the softness to a tenth of its position.
    void scrollSoftness(QxScrollAction action, int trackPosition);
    // The softness was typed (the fields read before): the bar stands at the
    // integer part of softness × 10.
    void softnessTyped();

    // "その他...": the kind's detail dialog; false for the point and the
    // parallel light and on Cancel (nothing changes then).
    bool runKindDetails(QxLightDetailDialogs& dialogs);
    // "減衰の詳細...": the attenuation details; false on Cancel.
    bool runAttenuationDetails(QxLightDetailDialogs& dialogs);
    // The detail dialogs' values as they stand.
    QxLightPropertyValues detailValues() const;

protected:
    // The position at the cursor's centre and the direction (0, 0, -s/2)
    // turned by the cursor's angles, s its size along z.
    void applyCursorPlacement(const double centre[3], const double angles[3],
                              const double cursorSize[3]) override;
    // Turns a line light's second end point back into the vector before the
    // values are remembered and built.
    std::u16string validate() override;
    std::uint64_t faceCount() const override { return 0; }
    std::unique_ptr<QxModelFigure> build() override;

private:
    bool isLineLight() const;
    // Adds (sign 1) or subtracts (-1) the position to the direction fields.
    void shiftDirection(float sign);
    void updateLayout();

    int shownKind_ = 0; // the kind the direction fields are shown for
    int barPosition_ = 0;
    bool directionGroupEnabled_ = true;
    bool attenuationButtonEnabled_ = false;
    bool detailsButtonEnabled_ = false;
    bool softnessControlsEnabled_ = true;
    bool precisionControlsEnabled_ = false;
};
