/*
 * Builds the closed NURBS solids as a product of two outlines: row() runs around the solid and
 * profile() runs along it. The common class combines them into one placed net and wraps the
 * surface in a figure, while each derived form supplies its profile, and the box and pyramid their
 * own rectangular row. Each constructor registers its fields and then calls open(); each cursor
 * override lets the base set the placement before it fills in its dimensions.
 */
#include "commands/nurbs/QxAddNurbsSolidForms.h"

#include "commands/solids/QxTorusGeometry.h" // rememberedTorusRatio
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The kernel stretches knot spans below this; the vectors here have none.
constexpr double minimumKnotSpan = 0.1;

} // namespace

// ---- The common solid ----

QxAddNurbsSolidForm::QxAddNurbsSolidForm(CMy3DViewDoc& document, QxViewManagerServices& views, Kind kind,
                                         int dialogId, std::u16string caption, std::u16string undoName)
    : QxAddNurbsPlacedForm(document, views, dialogId, std::move(caption), std::move(undoName)), kind_(kind) {}

// The centre and angle fields shared by the solids; derived constructors call this before adding
// their dimensions.
void QxAddNurbsSolidForm::addPlacementFields() {
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
}

std::unique_ptr<QxNurbsSurface> QxAddNurbsSolidForm::makeSurface() const {
    // The u direction is closed with a fixed cubic knot vector, so an override of row() must
    // return as many points as that vector is made for. In the same way profile(), knotsV() and
    // closedV() have to agree with one another. The point counts are taken from the very lists
    // that form the net, so they cannot drift apart from it.
    const std::vector<QxNurbsRowEntry> u = row();
    const std::vector<QxNurbsProfileEntry> v = profile();
    return std::make_unique<QxNurbsSurface>(nurbsClosedCubicKnots(), knotsV(), static_cast<int>(u.size()),
                                            static_cast<int>(v.size()), placedNurbsNet(u, v, placementMatrix()), 3,
                                            3, true, closedV(), true, minimumKnotSpan);
}

// The surface is complete before the figure exists; release() then hands it over, and the figure
// has to own it from there on.
std::unique_ptr<QxModelFigure> QxAddNurbsSolidForm::build() {
    std::unique_ptr<QxNurbsSurface> surface = makeSurface();
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    figure->setMaterial(material);
    figure->setShape(surface.release());
    return figure;
}

// ---- Sphere ----

QxAddNurbsSphereForm::QxAddNurbsSphereForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddNurbsSolidForm(document, views, Kind::sphere, 306, u"球（曲面）の追加...", u"球（曲面）の追加") {
    addPlacementFields();
    addField(radius, QxAddFieldKind::real, 10.0, 0.000001);
    open();
}

void QxAddNurbsSphereForm::applyCursorValues(const double centre[3], const double angles[3],
                                             const double size[3]) {
    QxAddNurbsSolidForm::applyCursorValues(centre, angles, size);
    // Half the smallest side, so that the sphere stays inside the cursor box: 10 × 8 × 6 gives
    // radius 3.
    setValue(radius, std::min({size[0] / 2, size[1] / 2, size[2] / 2}));
}

std::vector<QxNurbsProfileEntry> QxAddNurbsSphereForm::profile() const {
    // Dimensions are narrowed to float before the profile is computed, here and in the other
    // solids, so the geometry carries float precision although the fields hold doubles.
    return nurbsSphereProfile(static_cast<float>(value(radius)));
}

// ---- Torus ----

QxAddNurbsTorusForm::QxAddNurbsTorusForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddNurbsSolidForm(document, views, Kind::torus, 307, u"トーラス（曲面）の追加",
                          u"トーラス（曲面）の追加") {
    addPlacementFields();
    // The three defaults agree with each other: 15.0 × 0.5 = 7.5.
    addField(inner, QxAddFieldKind::nonNegativeReal, 7.5, 0.000001);
    addField(outer, QxAddFieldKind::nonNegativeReal, 15.0, 0.000001);
    addField(ratio, QxAddFieldKind::real, 0.5);
    // The inner value is worked out only after open(), so that it uses the outer value and ratio
    // the fields hold by then, not the defaults registered above.
    open();
    // The inner value always follows from the outer one and the ratio.
    setValue(inner, static_cast<float>(static_cast<float>(value(outer)) * static_cast<float>(value(ratio))));
}

void QxAddNurbsTorusForm::applyCursorValues(const double centre[3], const double angles[3],
                                            const double size[3]) {
    QxAddNurbsSolidForm::applyCursorValues(centre, angles, size);
    // Only the outer value is set here, and the constructor derives the inner one: a cursor box 16
    // × 20 wide gives outer 8 and, at ratio 0.5, inner 4.
    setValue(outer, std::min(size[0] / 2, size[1] / 2));
}

// Runs the constructor's relation backwards: the ratio is brought into line with the typed inner
// and outer values, so inner 6 with outer 12 stands for 0.5. Without this the typed inner value
// would not be reflected in the ratio from which the constructor computes it.
std::u16string QxAddNurbsTorusForm::validate() {
    // An outer value of 0 leaves no ratio: the previous one is kept.
    setValue(ratio, rememberedTorusRatio(static_cast<float>(value(inner)), static_cast<float>(value(outer)),
                                         static_cast<float>(value(ratio))));
    return {};
}

// The ratio plays no part in the shape; only the inner and outer values do.
std::vector<QxNurbsProfileEntry> QxAddNurbsTorusForm::profile() const {
    return nurbsTorusProfile(static_cast<float>(value(inner)), static_cast<float>(value(outer)));
}

// ---- Cone ----

QxAddNurbsConeForm::QxAddNurbsConeForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddNurbsSolidForm(document, views, Kind::cone, 344, u"円錐（曲面）の追加", u"円錐（曲面）の追加") {
    addPlacementFields();
    addField(radius, QxAddFieldKind::nonNegativeReal, 10.0, 0.000001);
    addField(height, QxAddFieldKind::real, 20.0);
    open();
}

void QxAddNurbsConeForm::applyCursorValues(const double centre[3], const double angles[3], const double size[3]) {
    // The order matters: the base call sets the centre and angles and the height is stored next,
    // because the final shift moves that centre by the height field. Shifting earlier would use an
    // old height or be overwritten. A cursor height of 20 moves the centre by -10 along the placed
    // z axis, not the world's.
    QxAddNurbsSolidForm::applyCursorValues(centre, angles, size);
    setValue(radius, std::min(size[0] / 2, size[1] / 2));
    setValue(height, size[2]);
    // Standing on the cursor box: the base's middle half the height down.
    moveCentreAlongPlacedZ(-value(height) / 2.0);
}

std::vector<QxNurbsProfileEntry> QxAddNurbsConeForm::profile() const {
    return nurbsConeProfile(static_cast<float>(value(radius)), static_cast<float>(value(height)));
}

// ---- Cylinder ----

QxAddNurbsCylinderForm::QxAddNurbsCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddNurbsSolidForm(document, views, Kind::cylinder, 346, u"円柱（曲面）の追加", u"円柱（曲面）の追加") {
    addPlacementFields();
    addField(radius, QxAddFieldKind::nonNegativeReal, 10.0, 0.000001);
    addField(height, QxAddFieldKind::real, 10.0);
    open();
}

// Unlike the cone and the pyramid, the cylinder is not shifted: its centre field stays at the
// cursor's centre.
void QxAddNurbsCylinderForm::applyCursorValues(const double centre[3], const double angles[3],
                                               const double size[3]) {
    QxAddNurbsSolidForm::applyCursorValues(centre, angles, size);
    setValue(radius, std::min(size[0] / 2, size[1] / 2));
    setValue(height, size[2]);
}

std::vector<QxNurbsProfileEntry> QxAddNurbsCylinderForm::profile() const {
    return nurbsCylinderProfile(static_cast<float>(value(radius)), static_cast<float>(value(height)));
}

// ---- Box ----

QxAddNurbsBoxForm::QxAddNurbsBoxForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddNurbsSolidForm(document, views, Kind::box, 345, u"直方体（曲面）の追加", u"直方体（曲面）の追加") {
    addPlacementFields();
    // The three sizes are full edge lengths; row() halves the x and y ones.
    for (const int id : {sizeX, sizeY, sizeZ})
        addField(id, QxAddFieldKind::real, 20.0);
    open();
}

void QxAddNurbsBoxForm::applyCursorValues(const double centre[3], const double angles[3], const double size[3]) {
    // The box alone drops angles below 1e-9 degrees.
    double cleaned[3];
    // The incoming angles are const, so the cleaned values go into a copy: 1e-10 becomes 0, while
    // 5e-9 is kept. The sign does not matter to the test.
    for (int axis = 0; axis < 3; ++axis)
        cleaned[axis] = std::fabs(angles[axis]) < 1e-9 ? 0.0 : angles[axis];
    QxAddNurbsSolidForm::applyCursorValues(centre, cleaned, size);
    setValue(sizeX, size[0]);
    setValue(sizeY, size[1]);
    setValue(sizeZ, size[2]);
}

// The rectangle is given by half extents about the axis, so sizes 20 and 10 reach ±10 in x and ±5
// in y. Replacing the row is what makes the solid angular while the common code for the net stays
// the same.
std::vector<QxNurbsRowEntry> QxAddNurbsBoxForm::row() const {
    return nurbsRectangleRow(static_cast<float>(value(sizeX)) / 2.0, static_cast<float>(value(sizeY)) / 2.0);
}

// The height is passed whole, unlike the two halved sizes in row().
std::vector<QxNurbsProfileEntry> QxAddNurbsBoxForm::profile() const {
    return nurbsBoxProfile(static_cast<float>(value(sizeZ)));
}

// ---- Pyramid ----

QxAddNurbsPyramidForm::QxAddNurbsPyramidForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddNurbsSolidForm(document, views, Kind::pyramid, 347, u"四角錐（曲面）の追加",
                          u"四角錐（曲面）の追加") {
    addPlacementFields();
    addField(side, QxAddFieldKind::real, 10.0);
    addField(height, QxAddFieldKind::real, 10.0);
    // Has to come before the reset below, since opening fills the fields and could put other
    // angles over the zeros. With a visible cursor the reset is skipped, so the cursor's angles
    // survive.
    open();
    // The angles are not remembered: 0 at every opening, unless the cursor
    // gives them.
    if (!views.is3DCursorVisible())
        for (const int id : {angleX, angleY, angleZ})
            setValue(id, 0.0);
}

void QxAddNurbsPyramidForm::applyCursorValues(const double centre[3], const double angles[3],
                                              const double size[3]) {
    QxAddNurbsSolidForm::applyCursorValues(centre, angles, size);
    // The side is a full edge length, so the smaller cursor size is not halved as a radius would
    // be: 12 × 8 gives side 8, which row() turns into ±4.
    setValue(side, std::min(size[0], size[1]));
    // Must be stored before the shift below, which reads the height back from its field.
    setValue(height, size[2]);
    // Standing on the cursor box: the base's middle half the height down.
    moveCentreAlongPlacedZ(-value(height) / 2.0);
}

// Equal half extents make the base square.
std::vector<QxNurbsRowEntry> QxAddNurbsPyramidForm::row() const {
    const double half = static_cast<float>(value(side)) / 2.0;
    return nurbsRectangleRow(half, half);
}

// Only the height is needed here, because the size of the base is already in the row.
std::vector<QxNurbsProfileEntry> QxAddNurbsPyramidForm::profile() const {
    return nurbsPyramidProfile(static_cast<float>(value(height)));
}
