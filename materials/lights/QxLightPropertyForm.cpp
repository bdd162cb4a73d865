/*
 * Holds a light's dialog values and derives from them the enabled controls, the captions and the
 * softness bar. Edits go into values first; the method for that control then refreshes the flags
 * that isEnabled answers from. While the form is in use, a line light's values.direction holds its
 * second end point instead of a vector, so the constructor, kindChanged and accept convert between
 * the two. Detail dialogs work on a copy, and the fields they own are written back on success.
 */
#include "materials/lights/QxLightPropertyForm.h"

#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightDetailDialogs.h"

#include <cmath>

namespace {

enum class QxLightKindRow { parallel, spot, point, beam, line, area, unknown };

QxLightKindRow lightPropertyKindRow(const std::u16string& name) {
    switch (findLightKind(name)) {
    case kLightParallel:
        return QxLightKindRow::parallel;
    case kLightSpot:
        return QxLightKindRow::spot;
    case kLightPoint:
        return QxLightKindRow::point;
    case kLightBeam:
        return QxLightKindRow::beam;
    case kLightLine:
        return QxLightKindRow::line;
    case kLightArea:
        return QxLightKindRow::area;
    default:
        return QxLightKindRow::unknown;
    }
}

// The bar stands at the integer part of softness × 10 within 0 … 100.
int lightPropertyBarPosition(float softness) {
    // The negated test below also sends NaN to 0, and comparing with 100 before the cast keeps
    // huge values out of int. A softness of 0.25 gives 2, and 12.5 gives 100.
    const double tenths = std::trunc(static_cast<double>(softness) * 10.0);
    if (!(tenths > 0.0))
        return 0;
    return tenths >= 100.0 ? 100 : static_cast<int>(tenths);
}

const std::u16string lightPropertyLineKind = u"線光源";

} // namespace

const char16_t* const QxLightPropertyForm::listedKinds[6] = {
    u"平行光源", u"点光源", u"スポットライト", u"ビーム光源", u"線光源", u"面光源"};

QxLightPropertyForm::QxLightPropertyForm(const QxLightPropertyValues& light)
    : values(light), positionCaption_(u"位置"), directionCaption_(u"方向（ベクトル）") {
    applyKindRules();
    // The incoming light stores a vector, which becomes the second end point here.
    if (isLineLight())
        shiftDirection(1.0f);
    barPosition_ = lightPropertyBarPosition(values.softness);
}

bool QxLightPropertyForm::isLineLight() const {
    return values.kindName == lightPropertyLineKind;
}

// Position (1, 2, 3) and direction (0, 0, −5) become end point (1, 2, −2) with sign 1, and sign −1
// turns it back. Calls must alternate, or the position is counted twice.
void QxLightPropertyForm::shiftDirection(float sign) {
    for (int axis = 0; axis < 3; ++axis)
        values.direction[axis] += sign * values.position[axis];
}

void QxLightPropertyForm::applyKindRules() {
    const QxLightKindRow row = lightPropertyKindRow(values.kindName);
    const bool attenuate = values.attenuationEnabled != 0;
    if (row == QxLightKindRow::unknown) {
        // Only the attenuation details follow an unknown kind.
        if (!attenuate)
            attenuationButtonEnabled_ = false;
        return;
    }
    const bool lineOrArea = row == QxLightKindRow::line || row == QxLightKindRow::area;
    const bool shadow = values.shadowing != 0;
    positionCaption_ = row == QxLightKindRow::line ? u"位置1" : u"位置";
    directionCaption_ = row == QxLightKindRow::line ? u"位置2" : u"方向（ベクトル）";
    directionEnabled_ = row != QxLightKindRow::point;
    attenuateEnabled_ = row != QxLightKindRow::parallel;
    attenuationButtonEnabled_ = attenuateEnabled_ && attenuate;
    // A spot light with shadow on and softness 0 gets the softness controls but not precision,
    // which needs softness above 0.
    softnessEnabled_ = !lineOrArea && shadow;
    precisionEnabled_ = softnessEnabled_ && values.softness > 0.0f;
    detailsEnabled_ = row != QxLightKindRow::parallel && row != QxLightKindRow::point;
}

bool QxLightPropertyForm::isEnabled(int id) const {
    switch (id) {
    case directionGroup:
    case directionX:
    case directionY:
    case directionZ:
        // A point light has no direction to edit, and placementEnabled locks position and
        // direction together.
        return directionEnabled_ && values.placementEnabled;
    case positionX:
    case positionY:
    case positionZ:
        return values.placementEnabled;
    case attenuateCheck:
        return attenuateEnabled_;
    case attenuationButton:
        return attenuationButtonEnabled_;
    case softnessEdit:
    case softnessBar:
    case softnessLabel:
        return softnessEnabled_;
    case precisionLabel:
    case precisionEdit:
        return precisionEnabled_;
    case detailsButton:
        return detailsEnabled_;
    default:
        // The kind list, colour, intensity, the position group and the
        // shadow check box stay enabled.
        return true;
    }
}

// values.kindName must already hold the new kind when this runs. Going from line to line shifts
// nothing, so the position is not added twice.
void QxLightPropertyForm::kindChanged(const std::u16string& oldKind) {
    const bool wasLine = oldKind == lightPropertyLineKind;
    applyKindRules();
    const QxLightKindRow row = lightPropertyKindRow(values.kindName);
    if (row == QxLightKindRow::line && !wasLine)
        shiftDirection(1.0f);
    else if (row != QxLightKindRow::line && row != QxLightKindRow::unknown && wasLine)
        shiftDirection(-1.0f);
}

void QxLightPropertyForm::attenuateClicked() {
    if (values.attenuationEnabled != 0) {
        attenuationButtonEnabled_ = true;
        return;
    }
    // Switching attenuation off also drops the spot attenuation, so ticking the box again does not
    // bring it back.
    values.spotAttenuationEnabled = 0;
    attenuationButtonEnabled_ = false;
}

void QxLightPropertyForm::shadowClicked() {
    const QxLightKindRow row = lightPropertyKindRow(values.kindName);
    const bool on = values.shadowing != 0 && row != QxLightKindRow::line &&
                    row != QxLightKindRow::area;
    softnessEnabled_ = on;
    precisionEnabled_ = on && values.softness > 0.0f;
}

void QxLightPropertyForm::scrollSoftness(QxScrollAction action, int trackPosition) {
    // Leaving early keeps a typed 0.25; the other actions rewrite softness from the bar in tenths,
    // so position 2 would make it 0.2.
    if (action == QxScrollAction::Other)
        return;
    barPosition_ = scrolledSoftnessPosition(barPosition_, action, trackPosition);
    values.softness = static_cast<float>(barPosition_ * 0.1);
    precisionEnabled_ = values.softness > 0.0f;
}

// The typed number itself is kept and just the bar is limited: 12.5 stays in values while the bar
// stands at 100.
void QxLightPropertyForm::softnessTyped() {
    updatePrecision();
    barPosition_ = lightPropertyBarPosition(values.softness);
}

void QxLightPropertyForm::updatePrecision() {
    const QxLightKindRow row = lightPropertyKindRow(values.kindName);
    precisionEnabled_ = values.shadowing != 0 && values.softness > 0.0f &&
                        row != QxLightKindRow::line && row != QxLightKindRow::area;
}

bool QxLightPropertyForm::runAttenuationDetails(QxLightDetailDialogs& dialogs) {
    // The copy keeps values unchanged on cancel and shuts out changes to fields this dialog does
    // not own.
    QxLightPropertyValues copy = values;
    if (!dialogs.runAttenuation(copy))
        return false;
    values.spotAttenuationEnabled = copy.spotAttenuationEnabled;
    for (int i = 0; i < 3; ++i)
        values.attenuation[i] = copy.attenuation[i];
    values.spotAttenuationStartRatio = copy.spotAttenuationStartRatio;
    return true;
}

// For a line light the copy passes the second end point in direction. Parallel, point and unknown
// kinds open no dialog and return false, just as a cancelled one does.
bool QxLightPropertyForm::runKindDetails(QxLightDetailDialogs& dialogs) {
    QxLightPropertyValues copy = values;
    switch (lightPropertyKindRow(values.kindName)) {
    case QxLightKindRow::spot:
        if (!dialogs.runSpotDetails(copy))
            return false;
        values.spotExtentDegrees = copy.spotExtentDegrees;
        // A value other than 1 is stored as 0.
        values.squareLight = copy.squareLight == 1 ? 1 : 0;
        return true;
    case QxLightKindRow::beam:
        if (!dialogs.runBeamDetails(copy))
            return false;
        values.size = copy.size;
        values.squareLight = copy.squareLight == 1 ? 1 : 0;
        return true;
    case QxLightKindRow::line:
        if (!dialogs.runLineDetails(copy))
            return false;
        values.areaLightPrecision = copy.areaLightPrecision;
        return true;
    case QxLightKindRow::area:
        if (!dialogs.runAreaDetails(copy))
            return false;
        values.size = copy.size;
        values.areaLightPrecision = copy.areaLightPrecision;
        return true;
    default:
        return false;
    }
}

// The result is copied between the two shifts: it carries the vector, while values goes back to
// the end point. With position (1, 2, 3) and end point (1, 2, −2) the caller gets direction (0, 0,
// −5).
QxLightPropertyValues QxLightPropertyForm::accept() {
    if (isLineLight())
        shiftDirection(-1.0f);
    QxLightPropertyValues result = values;
    // The dialog shows the values once more before it closes.
    if (isLineLight())
        shiftDirection(1.0f);
    return result;
}
