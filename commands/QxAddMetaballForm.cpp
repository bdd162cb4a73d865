/*
 * Collects the dimensions of one metaball primitive, whose kind is fixed at construction, and
 * builds the matching figure with its element. The constructor declares the fields for that kind
 * before opening the form, and the switches over the kind in applyCursorPlacement(), validate()
 * and makeFigure() read and write the same set, so a change to one has to be followed through the
 * others. The fields keep sizes as typed, in user coordinates and degrees. validate() limits the
 * rounding in the fields themselves, and makeFigure() then converts to world coordinates and
 * enlarges radii and roundings by the surface ratio.
 */
#include "commands/QxAddMetaballForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr double addMetaballFormDegreesToRadians = 0.0174532925199433;
constexpr double radiansToDegrees = 57.2957795130823;
// Divides radii and roundings on their way into an element. It is applied in makeFigure() and
// roundedSize() alone; the fields and the cursor placement work with undivided sizes.
constexpr double K = QxAddMetaballForm::surfaceRatio;

struct MetaballMember {
    int dialogId;
    const char16_t* caption; // also the undo name
};

// Gives the dialog id and the caption that the constructor passes to the base form. The cone
// leaves the switch and is returned at the end, so each path returns a member.
MetaballMember metaballMember(QxMetaballAddKind kind)
{
    switch (kind) {
    case QxMetaballAddKind::ball:
        return {275, u"メタボールの追加"};
    case QxMetaballAddKind::ellipsoid:
        return {280, u"楕球メタボールの追加"};
    case QxMetaballAddKind::line:
        return {281, u"線分メタボールの追加"};
    case QxMetaballAddKind::box:
        return {297, u"直方体メタボールの追加"};
    case QxMetaballAddKind::torus:
        return {299, u"トーラスメタボールの追加"};
    case QxMetaballAddKind::cylinder:
        return {354, u"円柱メタボールの追加"};
    case QxMetaballAddKind::pyramid:
        return {467, u"四角錐メタボールの追加"};
    case QxMetaballAddKind::cone:
        break;
    }
    return {469, u"円錐メタボールの追加"};
}

// Sizes, radii, heights and roundings: at least 0.001 when typed.
constexpr double smallestSize = 0.001;

double min3(double a, double b, double c)
{
    return std::min(a, std::min(b, c));
}

// The rounded kinds' flat part keeps the typed size less the typed rounding;
// the rounding reaches q ⁄ K beyond it.
double roundedSize(double size, double q)
{
    return size - 2.0 * q + 2.0 * q / K;
}

// The figure with a new element of its kind made from the arguments and the
// figure (every element constructor takes its owner last); the figure owns
// the element from setShape on.
template <class Figure, class Element, class... Args>
std::unique_ptr<QxModelFigure> metaFigureWith(const Args&... args)
{
    // The figure has to exist first because the element's constructor receives its address. Until
    // release() both are held by smart pointers, so an exception from the element's constructor
    // frees the figure.
    auto figure = std::make_unique<Figure>();
    auto element = std::make_unique<Element>(args..., figure.get());
    figure->setShape(element.release());
    return figure;
}

} // namespace

QxAddMetaballForm::QxAddMetaballForm(CMy3DViewDoc& document, QxViewManagerServices& views,
                                     QxMetaballAddKind kind)
    : QxAddFigureForm(document, views, metaballMember(kind).dialogId, metaballMember(kind).caption,
                      metaballMember(kind).caption, false),
      kind_(kind)
{
    // The fields must all be declared before open(), and the softness bar is set after it, from
    // the value the form opened with.
    addCommonFields();
    addKindFields();
    open();
    // The value is narrowed to 32 bits and the product truncated: 1.0 gives 100, while 0.29
    // becomes about 28.999999 and gives 28. Zero and negative values put the bar at 0.
    const double position = static_cast<double>(static_cast<float>(value(softness))) * 100.0;
    softnessPosition_ = position > 0.0 ? std::min(static_cast<int>(position), 100) : 0;
}

// Shared by all kinds. For the line the centre fields hold the start point, and the end point has
// fields of its own.
void QxAddMetaballForm::addCommonFields()
{
    addZeroRealFields({centreX, centreY, centreZ});
    addField(intensity, QxAddFieldKind::real, 1.0);
    addField(softness, QxAddFieldKind::real, 1.0);
}

void QxAddMetaballForm::addAngleFields()
{
    addZeroRealFields({angleX, angleY, angleZ});
}

void QxAddMetaballForm::addKindFields()
{
    // The shortcut gives each dimension the same smallest value, so a typed 0 cannot reach the
    // element as a size.
    const auto size = [this](int id, double defaultValue) {
        addField(id, QxAddFieldKind::nonNegativeReal, defaultValue, smallestSize);
    };
    switch (kind_) {
    case QxMetaballAddKind::ball:
        size(radius, 10.0);
        break;
    case QxMetaballAddKind::ellipsoid:
        for (const int id : {radiusX, radiusY, radiusZ})
            size(id, 10.0);
        addAngleFields();
        for (const int id : {roundnessX, roundnessY, roundnessZ}) {
            // A lower bound has to be passed to reach the upper one of 10; it is then switched off
            // through the returned field.
            QxAddField& index = addField(id, QxAddFieldKind::nonNegativeInteger, 0.0, 0.0, 10.0);
            index.hasMinimum = false;
        }
        break;
    case QxMetaballAddKind::line:
        addField(endX, QxAddFieldKind::real, 10.0);
        addField(endY, QxAddFieldKind::real, 0.0);
        addField(endZ, QxAddFieldKind::real, 0.0);
        size(radius, 10.0);
        size(endRadius, 10.0);
        break;
    case QxMetaballAddKind::box:
    case QxMetaballAddKind::pyramid:
        for (const int id : {sizeX, sizeY, sizeZ})
            size(id, 20.0);
        addAngleFields();
        size(rounding, 5.0);
        break;
    case QxMetaballAddKind::torus:
        size(outerRadius, 10.0);
        size(innerRadius, 3.0);
        addAngleFields();
        break;
    case QxMetaballAddKind::cylinder:
    case QxMetaballAddKind::cone:
        size(radius, 20.0);
        size(height, 10.0);
        // Cylinder and cone share their dimensions, but the cap check boxes exist for the cylinder
        // alone, and makeFigure() reads them just there.
        if (kind_ == QxMetaballAddKind::cylinder) {
            addField(topCap, QxAddFieldKind::check, 1.0);
            addField(bottomCap, QxAddFieldKind::check, 1.0);
        }
        addAngleFields();
        size(rounding, 5.0);
        break;
    }
}

void QxAddMetaballForm::scrollSoftness(QxScrollAction action, int trackPosition)
{
    softnessPosition_ = scrolledSoftnessPosition(softnessPosition_, action, trackPosition);
    // The bar covers softness 0 to 1 in hundredths, so position 37 sets 0.37 as a 32-bit value.
    setValue(softness, static_cast<float>(softnessPosition_ * 0.01));
}

// Ignores the box passed in and reads the cursor again in world coordinates, because the centre
// and the angles are converted to user coordinates here. The angles stay in radians until they are
// written to the fields; the sizes in w need no conversion.
void QxAddMetaballForm::applyCursorPlacement(const double[3], const double[3], const double[3])
{
    double worldCentre[3];
    double cursorAngles[3];
    double w[3];
    views().get3DCursor(worldCentre, cursorAngles, w);
    const Qx3DPoint c = document().worldToUcs(Qx3DPoint(worldCentre[0], worldCentre[1], worldCentre[2]));
    // The cursor keeps its angles about z, x and y.
    const Qx3DPoint turn =
        document().worldToUcsAngles(Qx3DPoint(cursorAngles[1], cursorAngles[2], cursorAngles[0]));

    if (kind_ == QxMetaballAddKind::line) {
        const double m = min3(w[0], w[1], w[2]);
        setValue(radius, m / 2.0);
        setValue(endRadius, m / 2.0);
        // The segment is shortened so that the end radii still fit the box. For a box of 4 × 4 ×
        // 10, m is 4, both radii are 2 and half is 3, so the line reaches 3 + 2 = 5 from the
        // centre, half the depth. When z is the shortest side, half is 0 and both ends fall on the
        // centre.
        const double half = (w[2] - m) / 2.0;
        Qx3DTMatrix rotation;
        makeRotationMatrix(rotation, turn.x, turn.y, turn.z);
        const Qx3DPoint ends[2] = {c + placePoint(rotation, Qx3DPoint(0.0, 0.0, -half)),
                                   c + placePoint(rotation, Qx3DPoint(0.0, 0.0, half))};
        const int ids[2][3] = {{centreX, centreY, centreZ}, {endX, endY, endZ}};
        for (int end = 0; end < 2; ++end) {
            const double xyz[3] = {ends[end].x, ends[end].y, ends[end].z};
            // Rotation leaves tiny residues where a coordinate should be zero; those below 1e-6
            // are written as 0 so the fields don't show them.
            for (int axis = 0; axis < 3; ++axis)
                setValue(ids[end][axis], std::fabs(xyz[axis]) < 1e-6 ? 0.0 : xyz[axis]);
        }
        // The line has no angle fields, as its direction lies in its two end points, so it must
        // not run on into the code below.
        return;
    }

    setValue(centreX, c.x);
    setValue(centreY, c.y);
    setValue(centreZ, c.z);
    if (kind_ != QxMetaballAddKind::ball) {
        setValue(angleX, turn.x * radiansToDegrees);
        setValue(angleY, turn.y * radiansToDegrees);
        setValue(angleZ, turn.z * radiansToDegrees);
    }
    switch (kind_) {
    case QxMetaballAddKind::ball:
        setValue(radius, min3(w[0], w[1], w[2]) / 2.0);
        break;
    case QxMetaballAddKind::ellipsoid:
        setValue(radiusX, w[0] / 2.0);
        setValue(radiusY, w[1] / 2.0);
        setValue(radiusZ, w[2] / 2.0);
        break;
    case QxMetaballAddKind::box:
    case QxMetaballAddKind::pyramid:
        setValue(sizeX, w[0]);
        setValue(sizeY, w[1]);
        setValue(sizeZ, w[2]);
        // A quarter of the shortest side, half of what validate() would still accept: a cube of 20
        // gets a rounding of 5.
        setValue(rounding, min3(w[0], w[1], w[2]) / 4.0);
        break;
    case QxMetaballAddKind::torus: {
        const double outer = std::min(w[0], w[1]) / 2.0;
        setValue(outerRadius, outer);
        // Keeps the proportion of the default radii, 10 and 3.
        setValue(innerRadius, outer * 3.0 / 10.0);
        break;
    }
    case QxMetaballAddKind::cylinder:
    case QxMetaballAddKind::cone: {
        const double r = std::min(w[0], w[1]) / 2.0;
        setValue(radius, r);
        setValue(height, w[2]);
        // The diameter is compared with the height, since both are full extents. With radius 20
        // and height 10 the rounding becomes 10 / 4 = 2.5.
        setValue(rounding, std::min(2.0 * r, w[2]) / 4.0);
        break;
    }
    case QxMetaballAddKind::line:
        break;
    }
}

std::u16string QxAddMetaballForm::validate()
{
    // A text such as "1e39" reads as an infinite 32-bit value: the element
    // would have no defined shape.
    for (const QxAddField& field : fields())
        if (!std::isfinite(field.value))
            return u"数値を入力してください。";
    // The finite check above comes first so that the minimums and comparisons here work on
    // ordinary numbers. An excessive rounding is corrected silently in its field, while torus
    // radii in the wrong order are refused with a message.
    switch (kind_) {
    case QxMetaballAddKind::cylinder:
    case QxMetaballAddKind::cone:
        // The rounding takes its width once from the radius but twice from the height. Radius 20,
        // height 10 and a typed rounding of 8 give min(8, 20, 5) = 5.
        setValue(rounding, std::min({value(rounding), value(radius), value(height) / 2.0}));
        break;
    case QxMetaballAddKind::box:
    case QxMetaballAddKind::pyramid:
        setValue(rounding, std::min(value(rounding), min3(value(sizeX), value(sizeY), value(sizeZ)) / 2.0));
        break;
    case QxMetaballAddKind::torus:
        // The inner radius is that of the hole, not of the tube. Equal radii pass and give a tube
        // of radius 0.
        if (value(innerRadius) > value(outerRadius))
            return metaTorusRadiiMessage;
        break;
    case QxMetaballAddKind::ball:
    case QxMetaballAddKind::ellipsoid:
    case QxMetaballAddKind::line:
        break;
    }
    return {};
}

std::unique_ptr<QxModelFigure> QxAddMetaballForm::build()
{
    std::unique_ptr<QxModelFigure> figure = makeFigure();
    figure->setMaterial(material);
    return figure;
}

// Expects fields that validate() has accepted, above all a limited rounding. The material is left
// to build(), which sets it on whichever figure comes back.
std::unique_ptr<QxModelFigure> QxAddMetaballForm::makeFigure()
{
    const Qx3DPoint centre = document().ucsToWorld(Qx3DPoint(value(centreX), value(centreY), value(centreZ)));
    // The coordinate conversion works in radians and the elements take degrees, hence the
    // conversion both ways. The ball and the line don't use the result.
    const Qx3DPoint turned = document().ucsToWorldAngles(Qx3DPoint(
        value(angleX) * addMetaballFormDegreesToRadians, value(angleY) * addMetaballFormDegreesToRadians, value(angleZ) * addMetaballFormDegreesToRadians));
    const double ax = turned.x * radiansToDegrees;
    const double ay = turned.y * radiansToDegrees;
    const double az = turned.z * radiansToDegrees;
    const double w = value(intensity);
    // Maps the softness range 0 to 1 onto 0.4 to 1, so a softness of 0.5 becomes 0.7 and 0 still
    // leaves 0.4.
    const double s = 0.4 + 0.6 * value(softness);
    // The colour is unpacked from its lowest byte upwards: 0x00332211 gives 0x11, 0x22, 0x33.
    const QxMetaColour8 rgb{static_cast<unsigned char>(colour & 0xffu),
                            static_cast<unsigned char>((colour >> 8) & 0xffu),
                            static_cast<unsigned char>((colour >> 16) & 0xffu)};
    const QxMetaTurnedValues placed{centre, {ax, ay, az}, w, s};
    const double q = value(rounding);

    // The rounded kinds' block and axial sizes.
    const auto block = [&] {
        return QxMetaBlockShape{placed,
                                {roundedSize(value(sizeX), q), roundedSize(value(sizeY), q), roundedSize(value(sizeZ), q)},
                                q / K};
    };
    // The radius has the rounding on one side and the height on both. Radius 20, height 10 and
    // rounding 5 become 15 + 5 / K and 0 + 10 / K.
    const auto axial = [&] {
        return QxMetaAxialShape{placed, value(radius) - q + q / K, roundedSize(value(height), q), q / K};
    };

    switch (kind_) {
    case QxMetaballAddKind::ball:
        return metaFigureWith<QxMetaBallFigure, QxMetaBallElement>(
            QxMetaBallShape{centre, value(radius) / K, w, s}, rgb);
    case QxMetaballAddKind::ellipsoid: {
        // The roundness index is an offset to the exponent: 0 gives 2, and 10 gives 12.
        const auto exponent = [this](int id) { return static_cast<std::uint32_t>(intValue(id) + 2); };
        const QxMetaEllipsoidShape shape{placed,
                                         {value(radiusX) / K, value(radiusY) / K, value(radiusZ) / K},
                                         {exponent(roundnessX), exponent(roundnessY), exponent(roundnessZ)}};
        return metaFigureWith<QxMetaEllipsoidFigure, QxMetaEllipsoidElement>(shape, rgb);
    }
    case QxMetaballAddKind::line: {
        const Qx3DPoint end = document().ucsToWorld(Qx3DPoint(value(endX), value(endY), value(endZ)));
        const double rs = value(radius);
        const double re = value(endRadius);
        // Only the smaller radius is divided by K; the ends keep their typed difference.
        const double startParameter = re < rs ? re / K + (rs - re) : rs / K;
        const double endParameter = re < rs ? re / K : rs / K + (re - rs);
        return metaFigureWith<QxMetaLineFigure, QxMetaLineElement>(
            QxMetaLineShape{centre, end, startParameter, endParameter, w, s}, rgb);
    }
    case QxMetaballAddKind::box:
        return metaFigureWith<QxMetaBoxFigure, QxMetaBoxElement>(block(), rgb);
    case QxMetaballAddKind::pyramid:
        return metaFigureWith<QxMetaPyramidFigure, QxMetaPyramidElement>(block(), rgb);
    case QxMetaballAddKind::torus: {
        // The ring radius stays; only the tube widens.
        const double ring = (value(outerRadius) + value(innerRadius)) / 2.0;
        // For radii 10 and 3 the ring is 6.5 and the tube 3.5, so the element receives 6.5 + 3.5 /
        // K and 6.5 - 3.5 / K.
        const double tube = (value(outerRadius) - value(innerRadius)) / 2.0;
        return metaFigureWith<QxMetaTorusFigure, QxMetaTorusElement>(
            QxMetaTorusShape{placed, ring + tube / K, ring - tube / K}, rgb);
    }
    case QxMetaballAddKind::cylinder:
        return metaFigureWith<QxMetaCylinderFigure, QxMetaCylinderElement>(axial(), checked(topCap),
                                                                           checked(bottomCap), rgb);
    case QxMetaballAddKind::cone:
        break;
    }
    // The cone is built after the switch, so the function returns a figure on each path.
    return metaFigureWith<QxMetaConeFigure, QxMetaConeElement>(axial(), rgb);
}
