/*
 * Runs the form that adds a part figure: the user picks a part, its placement and either its
 * original size or a size per axis. Field changes keep the size fields in step with the chosen
 * part, and on acceptance the sizes become scale factors against the part's box. The check box and
 * part index outlive the form in one static shared by all its instances, written on cancel and on
 * build, and read by the next constructor. Angles are shown in degrees but handed over in radians.
 */
#include "commands/QxAddBlockRefForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double radiansToDegrees = 57.2957795130823;
constexpr double degreesToRadians = 0.0174532925199433;

struct RememberedChoice {
    bool originalSize = true;
    int partIndex = 0;
};

RememberedChoice& rememberedChoice() {
    static RememberedChoice choice;
    return choice;
}

// Maximum minus minimum of the part's box per axis.
void partExtents(const QxPart& part, double extents[3]) {
    // Entries 0 to 2 hold the maxima and 3 to 5 the minima: x from 2 to 5 gives box[0] - box[3] =
    // 3.
    for (int axis = 0; axis < 3; ++axis)
        extents[axis] = part.box[axis] - part.box[axis + 3];
}

} // namespace

void QxAddBlockRefForm::forgetRemembered() {
    rememberedChoice() = {};
}

QxAddBlockRefForm::QxAddBlockRefForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 510, u"パーツ図形の追加", u"パーツ図形の追加", false) {
    addZeroRealFields({originX, originY, originZ, angleX, angleY, angleZ});
    for (const int id : {sizeX, sizeY, sizeZ})
        addField(id, QxAddFieldKind::nonNegativeReal, 1.0);
    const RememberedChoice& remembered = rememberedChoice();
    addField(originalSize, QxAddFieldKind::check, remembered.originalSize ? 1.0 : 0.0);
    const int parts = static_cast<int>(document.getPartList().size());
    // The remembered index may come from a longer part list, so one past the end falls back to the
    // first part.
    addField(partIndex, QxAddFieldKind::choice, remembered.partIndex < parts ? remembered.partIndex : 0);
    open();
    // With the 3D cursor visible the part's extents are not loaded, as they would overwrite sizes
    // taken from the cursor.
    if (!views.is3DCursorVisible())
        showPartExtents();
    enableSizes();
}

// Null when the list is empty or the index lies outside it. The const_cast is there only to reach
// the list through the non-const document().
QxPart* QxAddBlockRefForm::selectedPart() const {
    std::vector<QxPart*>& parts = const_cast<QxAddBlockRefForm*>(this)->document().getPartList();
    const int index = intValue(partIndex);
    return index >= 0 && index < static_cast<int>(parts.size()) ? parts[static_cast<std::size_t>(index)] : nullptr;
}

void QxAddBlockRefForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                             const double size[3]) {
    (void)centre;
    (void)angles;
    (void)size;
    // The cursor as stored, in world coordinates.
    double worldCentre[3];
    double worldAngles[3];
    double sizes[3];
    // The arguments are ignored and the cursor is read afresh from the views. Its angles arrive in
    // radians and are converted for the fields.
    views().get3DCursor(worldCentre, worldAngles, sizes);
    const int origin[3] = {originX, originY, originZ};
    const int angle[3] = {angleX, angleY, angleZ};
    const int extent[3] = {sizeX, sizeY, sizeZ};
    for (int axis = 0; axis < 3; ++axis) {
        setValue(origin[axis], worldCentre[axis]);
        setValue(angle[axis], worldAngles[axis] * radiansToDegrees);
        setValue(extent[axis], sizes[axis]);
    }
}

void QxAddBlockRefForm::showPartExtents() {
    const QxPart* part = selectedPart();
    if (part == nullptr)
        return;
    double extents[3];
    partExtents(*part, extents);
    setValue(sizeX, extents[0]);
    setValue(sizeY, extents[1]);
    setValue(sizeZ, extents[2]);
}

void QxAddBlockRefForm::enableSizes() {
    for (const int id : {sizeX, sizeY, sizeZ})
        setEnabled(id, !checked(originalSize));
}

// Ticking the original size restores the part's extents before the fields are locked, while
// unticking keeps the values and unlocks them. Choosing another part replaces the sizes in either
// state.
void QxAddBlockRefForm::fieldChanged(int id) {
    if (id == originalSize) {
        if (checked(originalSize))
            showPartExtents();
        enableSizes();
    } else if (id == partIndex) {
        showPartExtents();
    }
}

void QxAddBlockRefForm::rememberChoice() const {
    rememberedChoice() = {checked(originalSize), intValue(partIndex)};
}

void QxAddBlockRefForm::cancel() {
    rememberChoice();
}

bool QxAddBlockRefForm::readyToAccept() const {
    return selectedPart() != nullptr;
}

// Needs a selected part, the condition readyToAccept() tests. An axis on which the part is flat
// may have size 0, since it is never scaled: for a part of 2 x 3 x 0, only x and y are checked.
std::u16string QxAddBlockRefForm::validate() {
    double extents[3];
    partExtents(*selectedPart(), extents);
    const int sizes[3] = {sizeX, sizeY, sizeZ};
    for (int axis = 0; axis < 3; ++axis)
        if (extents[axis] > 1e-6 && std::fabs(static_cast<float>(value(sizes[axis]))) < 1e-05f)
            return u"大きさは、0より大きな値を指定して下さい。";
    return {};
}

void QxAddBlockRefForm::expansionFactors(double factors[3]) const {
    const int sizes[3] = {sizeX, sizeY, sizeZ};
    double extents[3] = {0, 0, 0};
    if (const QxPart* part = selectedPart())
        partExtents(*part, extents);
    for (int axis = 0; axis < 3; ++axis) {
        factors[axis] = 1.0;
        // An extent of 2 with a size of 5 gives 2.5. Flat axes keep 1, which avoids a division by
        // zero, and the lower bound of 1e-6 keeps a factor from reaching zero.
        if (!checked(originalSize) && extents[axis] > 1e-6)
            factors[axis] = std::max(value(sizes[axis]) / extents[axis], 1e-6);
    }
}

std::unique_ptr<QxModelFigure> QxAddBlockRefForm::build() {
    rememberChoice();
    double factors[3];
    expansionFactors(factors);
    auto* reference = new QxPartReference(selectedPart());
    auto figure = std::make_unique<QxPartFigure>(reference);
    reference->setPlacement(value(originX), value(originY), value(originZ), value(angleX) * degreesToRadians,
                            value(angleY) * degreesToRadians, value(angleZ) * degreesToRadians, factors[0],
                            factors[1], factors[2]);
    return figure;
}
