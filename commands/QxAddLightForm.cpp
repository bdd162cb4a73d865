/*
 * Holds the values of a new light as form fields, keeps the controls' states in step with the
 * chosen kind and turns the fields into a light figure. The constructor declares the fields, opens
 * the form and derives the layout from what it then holds; later edits go through fieldChanged(),
 * scrollSoftness() or softnessTyped(), which refresh that layout. The detail dialogs work on a
 * copy from detailValues() and write back just the values they edit. A line light's direction
 * fields hold position + direction while shown, so calls of shiftDirection() must stay paired:
 * validate() removes the offset before build(), which restores it on failure.
 */
#include "commands/QxAddLightForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightDetailDialogs.h"
#include "figures/basic/QxLightFigure.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double degreesToRadians = 0.0174532925199433;
constexpr std::uint32_t white = 0x00FFFFFFu;
// The light keeps 4.5 times the dialog's softness, at most 89 degrees.
constexpr double softnessScale = 4.5;
constexpr double maximumSoftness = 89.0;

// The three id tables are ordered so that one index serves field and array alike: 0, 1, 2 are x,
// y, z here and the constant, linear and quadratic terms of the attenuation array below.
constexpr int directionIds[3] = {QxAddLightForm::directionX, QxAddLightForm::directionY,
                                 QxAddLightForm::directionZ};
constexpr int positionIds[3] = {QxAddLightForm::positionX, QxAddLightForm::positionY,
                                QxAddLightForm::positionZ};
constexpr int coefficientIds[3] = {QxAddLightForm::constantAttenuation, QxAddLightForm::linearAttenuation,
                                   QxAddLightForm::quadraticAttenuation};

// The bar's position for a softness: the integer part of softness × 10,
// the float widened first, held within the bar's range.
int barPositionOf(double softnessValue) {
    // A 32-bit 0.7 widens to about 0.69999999, so its tenths are 6.9999999 and the bar stands at
    // 6, not 7.
    const double tenths = std::trunc(softnessValue * 10.0);
    // The negated test also sends a NaN to 0; the upper bound is tested before the cast because
    // converting an out-of-range double to int is undefined.
    if (!(tenths > 0.0))
        return 0;
    return tenths >= 100.0 ? 100 : static_cast<int>(tenths);
}

} // namespace

const int QxAddLightForm::listedKinds[6] = {kLightPoint, kLightSpot, kLightParallel,
                                            kLightBeam,  kLightLine, kLightArea};

QxAddLightForm::QxAddLightForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 239, u"光源の追加", u"光源の追加", false)
{
    // The minimum of 1 for the precision and of 0 for the softness are set here; fields with
    // negative ids are declared the same way although no control shows them.
    addField(kind, QxAddFieldKind::choice, kLightPoint);
    addField(intensity, QxAddFieldKind::real, 0.7);
    for (const int id : positionIds)
        addField(id, QxAddFieldKind::real, 0.0);
    for (const int id : directionIds)
        addField(id, QxAddFieldKind::real, 0.0);
    addField(attenuate, QxAddFieldKind::check, 0.0);
    addField(shadows, QxAddFieldKind::check, 1.0);
    addField(softness, QxAddFieldKind::nonNegativeReal, 0.0, 0.0);
    addField(precision, QxAddFieldKind::nonNegativeInteger, 3.0, 1.0);
    addField(spread, QxAddFieldKind::real, 30.0);
    addField(size, QxAddFieldKind::real, 5.0);
    addField(square, QxAddFieldKind::check, 0.0);
    addField(spotAttenuation, QxAddFieldKind::check, 0.0);
    addField(constantAttenuation, QxAddFieldKind::real, 1.0);
    addField(linearAttenuation, QxAddFieldKind::real, 0.0);
    addField(quadraticAttenuation, QxAddFieldKind::real, 0.0);
    addField(startPercent, QxAddFieldKind::nonNegativeInteger, 0.0);
    open();
    // The light's colour starts white at every opening.
    colour = white;
    // The kind must be read after open(), when the fields have their opening values. The direction
    // is still the vector at this point, so a line light needs the position added once.
    if (isLineLight())
        shiftDirection(1.0f);
    shownKind_ = kindCode();
    barPosition_ = barPositionOf(value(softness));
    updateLayout();
}

std::u16string QxAddLightForm::kindName() const
{
    return getLightKindName(kindCode());
}

bool QxAddLightForm::isLineLight() const
{
    return kindCode() == kLightLine;
}

// Converts the direction fields in place, in 32-bit arithmetic. With position (1, 2, 3) and vector
// (0, 0, -5), sign 1 gives the end point (1, 2, -2) and sign -1 returns (0, 0, -5). Nothing
// records which form the fields are in, so a second call with the same sign would offset them
// twice.
void QxAddLightForm::shiftDirection(float sign)
{
    for (int axis = 0; axis < 3; ++axis) {
        const float position = static_cast<float>(value(positionIds[axis]));
        const float direction = static_cast<float>(value(directionIds[axis]));
        setValue(directionIds[axis], direction + sign * position);
    }
}

// Derives all enabled states afresh from the kind, the two check boxes and the softness, so it can
// be called after any change and in any number. It changes no values: a disabled field keeps its
// content.
void QxAddLightForm::updateLayout()
{
    const int code = kindCode();
    const bool lineOrArea = code == kLightLine || code == kLightArea;
    const bool attenuationAllowed = code != kLightParallel;
    directionGroupEnabled_ = code != kLightPoint;
    attenuationButtonEnabled_ = attenuationAllowed && checked(attenuate);
    detailsButtonEnabled_ = code == kLightSpot || code == kLightBeam || lineOrArea;
    // Line and area lights have no softness here; their precision is edited in the detail dialog
    // instead.
    softnessControlsEnabled_ = checked(shadows) && !lineOrArea;
    // Depends on the flag set just above, so the order matters. A softness of 0 leaves the
    // precision disabled even when shadows are on.
    precisionControlsEnabled_ = softnessControlsEnabled_ && value(softness) > 0.0;
    for (const int id : directionIds)
        setEnabled(id, directionGroupEnabled_);
    setEnabled(attenuate, attenuationAllowed);
    setEnabled(softness, softnessControlsEnabled_);
    setEnabled(precision, precisionControlsEnabled_);
}

// The controls without a value take their state from the flags that updateLayout() stored, so the
// answer is as recent as its last call; real fields are answered by the base form.
bool QxAddLightForm::isControlEnabled(int id) const
{
    switch (id) {
    case positionGroup:
        return true;
    case directionGroup:
        return directionGroupEnabled_;
    case attenuationButton:
        return attenuationButtonEnabled_;
    case detailsButton:
        return detailsButtonEnabled_;
    case softnessBar:
    case softnessLabel:
        return softnessControlsEnabled_;
    case precisionLabel:
        return precisionControlsEnabled_;
    default:
        return isEnabled(id);
    }
}

std::u16string QxAddLightForm::fieldLabel(int id) const
{
    if (id == positionGroup)
        return isLineLight() ? u"位置1" : u"位置";
    if (id == directionGroup)
        return isLineLight() ? u"位置2" : u"方向（ベクトル）";
    return {};
}

void QxAddLightForm::fieldChanged(int id)
{
    if (id == kind) {
        // The kind field already holds the new choice, so shownKind_ is what tells the previous
        // one. Shifting just on a change into or out of the line kind leaves the direction alone
        // when the same kind is chosen again or when neither kind is a line.
        const bool wasLine = shownKind_ == kLightLine;
        if (isLineLight() && !wasLine)
            shiftDirection(1.0f);
        else if (wasLine && !isLineLight())
            shiftDirection(-1.0f);
        shownKind_ = kindCode();
    }
    updateLayout();
}

void QxAddLightForm::scrollSoftness(QxScrollAction action, int trackPosition)
{
    if (action == QxScrollAction::Other)
        return;
    // The bar's integer position leads and the softness follows: position 37 sets 3.7. Recomputing
    // the position from the stored softness could lose a step through truncation.
    barPosition_ = scrolledSoftnessPosition(barPosition_, action, trackPosition);
    setValue(softness, barPosition_ * 0.1);
    updateLayout();
}

void QxAddLightForm::softnessTyped()
{
    barPosition_ = barPositionOf(value(softness));
    updateLayout();
}

// Takes a snapshot in the dialogs' units: degrees for the spread, a ratio for the attenuation
// start and the unscaled softness. For a line light the direction is the second end point, as the
// fields show it.
QxLightPropertyValues QxAddLightForm::detailValues() const
{
    QxLightPropertyValues v;
    v.kindName = kindName();
    v.power = static_cast<float>(value(intensity));
    for (int axis = 0; axis < 3; ++axis) {
        v.position[axis] = static_cast<float>(value(positionIds[axis]));
        v.direction[axis] = static_cast<float>(value(directionIds[axis]));
        v.attenuation[axis] = value(coefficientIds[axis]);
    }
    v.colour = colour;
    v.spotExtentDegrees = static_cast<float>(value(spread));
    v.attenuationEnabled = intValue(attenuate);
    v.spotAttenuationEnabled = intValue(spotAttenuation);
    v.spotAttenuationStartRatio = lightStartRatio(static_cast<unsigned>(intValue(startPercent)));
    v.size = static_cast<float>(value(size));
    v.squareLight = intValue(square);
    v.areaLightPrecision = intValue(precision);
    v.shadowing = intValue(shadows);
    v.softness = static_cast<float>(value(softness));
    return v;
}

// The kinds handled here must match those that enable the details button in updateLayout(). No
// layout refresh is needed afterwards, since none of the values written back decides an enabled
// state.
bool QxAddLightForm::runKindDetails(QxLightDetailDialogs& dialogs)
{
    QxLightPropertyValues v = detailValues();
    switch (kindCode()) {
    case kLightSpot:
        if (!dialogs.runSpotDetails(v))
            return false;
        setValue(spread, v.spotExtentDegrees);
        setValue(square, v.squareLight == 1 ? 1.0 : 0.0);
        return true;
    case kLightBeam:
        if (!dialogs.runBeamDetails(v))
            return false;
        setValue(size, v.size);
        setValue(square, v.squareLight == 1 ? 1.0 : 0.0);
        return true;
    case kLightLine:
        if (!dialogs.runLineDetails(v))
            return false;
        setValue(precision, v.areaLightPrecision);
        return true;
    case kLightArea:
        if (!dialogs.runAreaDetails(v))
            return false;
        setValue(size, v.size);
        setValue(precision, v.areaLightPrecision);
        return true;
    default:
        return false;
    }
}

bool QxAddLightForm::runAttenuationDetails(QxLightDetailDialogs& dialogs)
{
    QxLightPropertyValues v = detailValues();
    if (!dialogs.runAttenuation(v))
        return false;
    setValue(spotAttenuation, v.spotAttenuationEnabled);
    for (int i = 0; i < 3; ++i)
        setValue(coefficientIds[i], v.attenuation[i]);
    // The dialog answers percent ⁄ 100; the form keeps that whole percentage.
    const double percent = std::round(v.spotAttenuationStartRatio * 100.0);
    // Rounding matters because 0.29 × 100 can come out just below 29, which truncation would turn
    // into 28. The comparison maps negative values and NaN to 0, and the result never exceeds 100.
    setValue(startPercent, percent > 0.0 ? std::min(percent, 100.0) : 0.0);
    return true;
}

void QxAddLightForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                          const double cursorSize[3])
{
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, angles[0] * degreesToRadians, angles[1] * degreesToRadians,
                       angles[2] * degreesToRadians);
    // Without rotation a cursor 10 units deep gives the direction (0, 0, -5). The fields receive
    // the vector for a line light too, so the shift to the end point has to come after this call.
    const Qx3DPoint direction = placePoint(rotation, Qx3DPoint(0.0, 0.0, -cursorSize[2] / 2.0));
    const double d[3] = {direction.x, direction.y, direction.z};
    for (int axis = 0; axis < 3; ++axis) {
        setValue(positionIds[axis], centre[axis]);
        setValue(directionIds[axis], d[axis]);
    }
}

std::u16string QxAddLightForm::validate()
{
    // From here on the direction fields hold the vector, as remembered and
    // built.
    if (isLineLight())
        shiftDirection(-1.0f);
    return {};
}

std::unique_ptr<QxModelFigure> QxAddLightForm::build()
{
    try {
        // Relies on validate() having run: the direction fields must hold the vector for every
        // kind by now.
        const Qx3DPoint position(value(positionX), value(positionY), value(positionZ));
        const Qx3DPoint direction(value(directionX), value(directionY), value(directionZ));
        auto light = std::make_unique<QxLight>();
        light->kind = kindCode();
        light->colour = colour;
        light->power = value(intensity);
        // A negative spread keeps the default extent.
        light->setSpotExtent(value(spread) * degreesToRadians);
        light->position = document().ucsToWorld(position);
        // Converted as a vector, unlike the position, so that the origin of the user coordinate
        // system does not enter the direction.
        light->direction = document().ucsToWorldVector(direction);
        light->attenuationEnabled = checked(attenuate);
        for (int i = 0; i < 3; ++i)
            light->attenuation[i] = value(coefficientIds[i]);
        light->spotAttenuationEnabled = checked(spotAttenuation);
        light->size = value(size);
        light->areaLightPrecision = intValue(precision);
        light->spotAttenuationStartRatio = lightStartRatio(static_cast<unsigned>(intValue(startPercent)));
        light->squareLight = intValue(square) == 1;
        light->shadowing = checked(shadows);
        // A softness of 10 is stored as 45 degrees; 20 would give 90 and is held at 89.
        light->shadowSoftness = std::min(std::fabs(value(softness) * softnessScale), maximumSoftness);
        auto figure = std::make_unique<QxLightFigure>();
        // release() hands the light over to the figure, so the local pointer no longer frees it.
        figure->setShape(light.release());
        return figure;
    } catch (...) {
        // The dialog stays open showing what it showed before.
        if (isLineLight())
            shiftDirection(1.0f);
        throw;
    }
}
