/*
 * Carries the nine metaball figure kinds to and from their file records by way of one flat
 * QxMetaRecordValues. When a figure is saved, the extract function of its kind fills the values
 * and the write function of each row puts out the content of one sub-chunk. When a record is
 * loaded, the read functions fill the values and the build function then makes element and figure
 * from them, so the rows have to be read before build runs. The functions share no state beyond
 * the values handed to them, and kindTables binds them together per kind.
 */
#include "document/QxMetaballRecordTables.h"

#include "document/QxMetaballFigureRecords.h"
#include "metaball/QxMetaAxialElement.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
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
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace {

using Values = QxMetaRecordValues;
using Triple = QxMetaRecordValues::Triple;
using Row = QxRecordField<Values>;

// ---- Value layouts: write and read one field ----

// Every number of a metaball record must be finite: the element constructors
// refuse NaN and infinity with an exception of their own, and the field would
// be poisoned by them.
float readFiniteFloat(QxWqzFileIO& io) {
    // Only finiteness is tested here, not the range: a radius of -1 passes on to the element's
    // constructor, while NaN or infinity stops the read with the damaged-file error.
    const float v = readRecordFloat(io);
    if (!std::isfinite(v))
        QxWqzFileIO::throwDamaged();
    return v;
}

// The member is a template argument, so each instance is a plain function whose address can stand
// in a constexpr Row. A new float field needs a row, not another function.
template <float Values::*F> void writeFloat(QxWqzFileIO& io, const Values& v) {
    io.writeFloat(v.*F);
}
template <float Values::*F> void readFloat(QxWqzFileIO& io, Values& v) {
    v.*F = readFiniteFloat(io);
}

// Both numbers share one chunk without anything to tell them apart, so F always goes first.
template <float Values::*F, float Values::*G> void writeFloats2(QxWqzFileIO& io, const Values& v) {
    io.writeFloat(v.*F);
    io.writeFloat(v.*G);
}
// Must keep the order of writeFloats2. A stored pair 1.0, 0.5 read as <radius, secondRadius> gives
// radius 1.0 and secondRadius 0.5; exchanged arguments would swap the two radii without any error.
template <float Values::*F, float Values::*G> void readFloats2(QxWqzFileIO& io, Values& v) {
    v.*F = readFiniteFloat(io);
    v.*G = readFiniteFloat(io);
}

// A typed point (0x0020).
template <Triple Values::*F> void writePoint(QxWqzFileIO& io, const Values& v) {
    const Triple& p = v.*F;
    io.writePoint3(p[0], p[1], p[2]);
}
// Not interchangeable with readTriple, because a point is stored with its type code. The
// coordinates are checked one by one while they are copied, so after damage the values may be half
// filled and must be dropped.
template <Triple Values::*F> void readPoint(QxWqzFileIO& io, Values& v) {
    float xyz[3];
    if (!io.readPoint3(xyz))
        QxWqzFileIO::throwDamaged();
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(xyz[i]))
            QxWqzFileIO::throwDamaged();
        (v.*F)[i] = xyz[i];
    }
}

// Three floats without type code.
template <Triple Values::*F> void writeTriple(QxWqzFileIO& io, const Values& v) {
    writeRecordFloats3(io, (v.*F).data());
}
// The array is walked from index 0, the order in which writeTriple passes it on, and each number
// gets the finiteness check of its own.
template <Triple Values::*F> void readTriple(QxWqzFileIO& io, Values& v) {
    for (float& x : v.*F)
        x = readFiniteFloat(io);
}

template <std::array<std::int32_t, 3> Values::*F>
void writeInts3(QxWqzFileIO& io, const Values& v) {
    for (std::int32_t x : v.*F)
        io.writeInt32(x);
}
// Any 32-bit value is accepted here; limits are left to whoever uses the numbers, as with the
// exponents in buildEllipsoid.
template <std::array<std::int32_t, 3> Values::*F> void readInts3(QxWqzFileIO& io, Values& v) {
    for (std::int32_t& x : v.*F)
        x = readRecordInt32(io);
}

template <std::int32_t Values::*F> void writeInt(QxWqzFileIO& io, const Values& v) {
    io.writeInt32(v.*F);
}
// Takes the number as stored, so unknown bits in the display flags do not make a record damaged.
template <std::int32_t Values::*F> void readInt(QxWqzFileIO& io, Values& v) {
    v.*F = readRecordInt32(io);
}

template <bool Values::*F, bool Values::*G> void writeBools2(QxWqzFileIO& io, const Values& v) {
    io.writeBool(v.*F);
    io.writeBool(v.*G);
}
// The order of the template arguments is the order in the file and has to match the writeBools2
// instance in the same row.
template <bool Values::*F, bool Values::*G> void readBools2(QxWqzFileIO& io, Values& v) {
    v.*F = readRecordBool(io);
    v.*G = readRecordBool(io);
}

// One row per layout: a chunk that is always written and holds the field.
template <float Values::*F> constexpr Row floatRow(std::uint16_t tag) {
    return {tag, nullptr, &writeFloat<F>, &readFloat<F>};
}
// F and G go to the writer and the reader from this one place, so the two cannot disagree on the
// order.
template <float Values::*F, float Values::*G> constexpr Row floats2Row(std::uint16_t tag) {
    return {tag, nullptr, &writeFloats2<F, G>, &readFloats2<F, G>};
}
template <Triple Values::*F> constexpr Row pointRow(std::uint16_t tag) {
    return {tag, nullptr, &writePoint<F>, &readPoint<F>};
}
template <Triple Values::*F> constexpr Row tripleRow(std::uint16_t tag) {
    return {tag, nullptr, &writeTriple<F>, &readTriple<F>};
}

// ---- The sub-chunks of each kind, in file order ----

// clang-format off

constexpr Row ballRows[] = {
    pointRow<&Values::centre>(0x5500),
    floatRow<&Values::weight>(0x5508),
    floatRow<&Values::radius>(0x5510),
    floatRow<&Values::softness>(0x5518),
};

// The tags are file format: changing one would make records already saved lose that field on
// reading. The exponents have a layout no other row uses, so their Row is spelled out.
constexpr Row ellipsoidRows[] = {
    pointRow<&Values::centre>(0x5520),
    floatRow<&Values::weight>(0x5528),
    tripleRow<&Values::sizes>(0x5530),
    floatRow<&Values::softness>(0x5538),
    tripleRow<&Values::angles>(0x5540),
    Row{0x5548, nullptr, &writeInts3<&Values::exponents>, &readInts3<&Values::exponents>},
};

// Each end point has a chunk of its own, but both radii sit in 0x5560, the one at vertex 0 first.
// That matches centre and radius describing the start and vertex1 and secondRadius the end.
constexpr Row lineRows[] = {
    pointRow<&Values::centre>(0x5550),
    pointRow<&Values::vertex1>(0x5551),
    floatRow<&Values::weight>(0x5558),
    floats2Row<&Values::radius, &Values::secondRadius>(0x5560),
    floatRow<&Values::softness>(0x5568),
};

// Lists the same fields in the same order as pyramidRows under other tags, which lets extractBlock
// and buildBlock serve both kinds.
constexpr Row boxRows[] = {
    pointRow<&Values::centre>(0x5570),
    floatRow<&Values::weight>(0x5578),
    tripleRow<&Values::sizes>(0x5580),
    floatRow<&Values::softness>(0x5588),
    tripleRow<&Values::angles>(0x5590),
    floatRow<&Values::corner>(0x5598),
};

// Chunk 0x55B0 holds the outer radius before the inner one, as extractTorus fills radius and
// secondRadius.
constexpr Row torusRows[] = {
    pointRow<&Values::centre>(0x55A0),
    floatRow<&Values::weight>(0x55A8),
    floats2Row<&Values::radius, &Values::secondRadius>(0x55B0),
    floatRow<&Values::softness>(0x55B8),
    tripleRow<&Values::angles>(0x55C0),
};

// Chunk 0x5608 holds the bottom cap before the top cap. The same pair must be named in the same
// order for the writer and the reader, or a cylinder open at one end would come back open at the
// other.
constexpr Row cylinderRows[] = {
    pointRow<&Values::centre>(0x55D0),
    floatRow<&Values::weight>(0x55D8),
    floatRow<&Values::radius>(0x55E0),
    floatRow<&Values::softness>(0x55E8),
    tripleRow<&Values::angles>(0x55F0),
    floatRow<&Values::corner>(0x55F8),
    floatRow<&Values::height>(0x5600),
    Row{0x5608, nullptr, &writeBools2<&Values::capBottom, &Values::capTop>,
        &readBools2<&Values::capBottom, &Values::capTop>},
};

// The three sizes in 0x5620 are bottom width, bottom height and height, so the height of a pyramid
// travels in sizes[2] and not in the height member.
constexpr Row pyramidRows[] = {
    pointRow<&Values::centre>(0x5610),
    floatRow<&Values::weight>(0x5618),
    tripleRow<&Values::sizes>(0x5620),
    floatRow<&Values::softness>(0x5628),
    tripleRow<&Values::angles>(0x5630),
    floatRow<&Values::corner>(0x5638),
};

// The cone reuses 0x5560, 0x5568 and 0x5570 (the segment's radii and softness,
// the box's centre): tags mean something only within their record.
constexpr Row coneRows[] = {
    pointRow<&Values::centre>(0x5640),
    floatRow<&Values::weight>(0x5648),
    floatRow<&Values::radius>(0x5650),
    floatRow<&Values::softness>(0x5658),
    tripleRow<&Values::angles>(0x5560),
    floatRow<&Values::corner>(0x5568),
    floatRow<&Values::height>(0x5570),
};

// The curve block of the curve metaball follows these rows.
constexpr Row curveRows[] = {
    floatRow<&Values::weight>(0x5680),
    floatRow<&Values::radius>(0x5681),
    floatRow<&Values::softness>(0x5682),
    Row{0x5421, nullptr, &writeInt<&Values::drawFlags>, &readInt<&Values::drawFlags>},
};
// clang-format on

// ---- Conversions between figures and values ----

float narrow(double v) {
    // Doubles that a float cannot hold exactly are rounded here, so a figure read back may differ
    // from the saved one in the last digits.
    return static_cast<float>(v);
}

Triple narrowPoint(const Qx3DPoint& p) {
    return {narrow(p.x), narrow(p.y), narrow(p.z)};
}

Qx3DPoint widen(const Triple& t) {
    return {t[0], t[1], t[2]};
}

// A template because it needs nothing but the three angle getters, and so works for element
// classes whether or not they have a base in common.
template <class E> void takeAngles(const E& e, Values& v) {
    v.angles = {narrow(e.getAngleX()), narrow(e.getAngleY()), narrow(e.getAngleZ())};
}

// The placement, weight and softness of the kinds placed by a centre and
// three angles.
QxMetaTurnedValues placedOf(const Values& v) {
    // The initialiser goes by position: centre, angles, weight, softness. Weight and softness are
    // both floats, so exchanging them would compile and go unnoticed.
    return {widen(v.centre), {v.angles[0], v.angles[1], v.angles[2]}, v.weight, v.softness};
}

// An unchecked cast: the figure must really be of the kind whose table entry is used. The type
// code in kindTables is what a caller has to match before it calls extract.
template <class Figure> const Figure& as(const QxModelFigure& f) {
    return static_cast<const Figure&>(f);
}

// Builds the figure of a kind: the element is made by `make` with the figure
// as owner and handed over as the figure's shape.
template <class Figure, class Make> std::unique_ptr<QxMetaFigure> buildWith(Make&& make) {
    // The figure has to exist first because the element is given its owner on construction. Being
    // held by a unique_ptr, it is freed if make throws, for example when an element's constructor
    // refuses its values.
    auto figure = std::make_unique<Figure>();
    figure->setShape(make(figure.get()));
    return figure;
}

// Ball.
void extractBall(const QxModelFigure& f, Values& v) {
    // A figure without an element leaves the values as they came in. With fresh values the record
    // then holds the defaults, a ball of radius 1, weight 1 and softness 1 at the origin; the
    // other extract functions behave alike.
    if (const QxMetaBallElement* e = as<QxMetaBallFigure>(f).getElement()) {
        v.centre = narrowPoint(e->getCentrePoint());
        v.weight = narrow(e->getWeight());
        v.radius = narrow(e->getRadius());
        v.softness = narrow(e->getSoftness());
    }
}
std::unique_ptr<QxMetaFigure> buildBall(const Values& v, const QxMetaRecordColour& c) {
    return buildWith<QxMetaBallFigure>([&](QxModelFigure* owner) {
        // Radius comes before weight in the shape, whereas the record stores the weight first.
        // Members are therefore matched by name here and not by their place in ballRows.
        return new QxMetaBallElement({widen(v.centre), v.radius, v.weight, v.softness}, c, owner);
    });
}

// Super-ellipsoid.
void extractEllipsoid(const QxModelFigure& f, Values& v) {
    if (const QxMetaEllipsoidElement* e = as<QxMetaEllipsoidFigure>(f).getElement()) {
        v.centre = narrowPoint(e->getCentrePoint());
        v.weight = narrow(e->getWeight());
        for (int i = 0; i < 3; ++i) {
            v.sizes[i] = narrow(e->getRadius(i));
            v.exponents[i] = static_cast<std::int32_t>(e->getExponent(i));
        }
        v.softness = narrow(e->getSoftness());
        takeAngles(*e, v);
    }
}
// A negative exponent turns into a huge unsigned number before it is clamped: a stored -1 becomes
// 4294967295 and ends at 12, not at 2. A stored 0 ends at 2.
std::unique_ptr<QxMetaFigure> buildEllipsoid(const Values& v, const QxMetaRecordColour& c) {
    return buildWith<QxMetaEllipsoidFigure>([&](QxModelFigure* owner) {
        // The exponents are clamped to 2 … 12 as unsigned values by the element.
        return new QxMetaEllipsoidElement(
            QxMetaEllipsoidShape{placedOf(v),
                                 {v.sizes[0], v.sizes[1], v.sizes[2]},
                                 {static_cast<std::uint32_t>(v.exponents[0]),
                                  static_cast<std::uint32_t>(v.exponents[1]),
                                  static_cast<std::uint32_t>(v.exponents[2])}},
            c, owner);
    });
}

// Segment.
void extractLine(const QxModelFigure& f, Values& v) {
    // The start of the segment goes into centre and its end into vertex1; buildLine and
    // lineWarpSize rely on the same assignment, and on radius belonging to the start.
    if (const QxMetaLineElement* e = as<QxMetaLineFigure>(f).getElement()) {
        v.centre = narrowPoint(e->getStart());
        v.vertex1 = narrowPoint(e->getEnd());
        v.weight = narrow(e->getWeight());
        v.radius = narrow(e->getRadiusStart());
        v.secondRadius = narrow(e->getRadiusEnd());
        v.softness = narrow(e->getSoftness());
    }
}
std::unique_ptr<QxMetaFigure> buildLine(const Values& v, const QxMetaRecordColour& c) {
    return buildWith<QxMetaLineFigure>([&](QxModelFigure* owner) {
        return new QxMetaLineElement(
            {widen(v.centre), widen(v.vertex1), v.radius, v.secondRadius, v.weight, v.softness}, c,
            owner);
    });
}

// Box and pyramid: the sizes are the box's widths, the pyramid's bottom
// width, bottom height and height.
template <class Figure> void extractBlock(const QxModelFigure& f, Values& v) {
    // The element type is deduced from the figure, so box and pyramid need no common base here,
    // only getters of the same names.
    if (const auto* e = as<Figure>(f).getElement()) {
        v.centre = narrowPoint(e->getCentrePoint());
        v.weight = narrow(e->getWeight());
        v.sizes = {narrow(e->getSize(0)), narrow(e->getSize(1)), narrow(e->getSize(2))};
        v.softness = narrow(e->getSoftness());
        takeAngles(*e, v);
        v.corner = narrow(e->getCorner());
    }
}
template <class Figure, class Element>
std::unique_ptr<QxMetaFigure> buildBlock(const Values& v, const QxMetaRecordColour& c) {
    // Element must be the class that Figure::setShape takes; the pairs are fixed in kindTables.
    return buildWith<Figure>([&](QxModelFigure* owner) {
        return new Element(
            QxMetaBlockShape{placedOf(v), {v.sizes[0], v.sizes[1], v.sizes[2]}, v.corner}, c,
            owner);
    });
}

// Torus: the first radius is the outer one, the second the inner one.
void extractTorus(const QxModelFigure& f, Values& v) {
    if (const QxMetaTorusElement* e = as<QxMetaTorusFigure>(f).getElement()) {
        v.centre = narrowPoint(e->getCentrePoint());
        v.weight = narrow(e->getWeight());
        v.radius = narrow(e->getOuterRadius());
        v.secondRadius = narrow(e->getInnerRadius());
        v.softness = narrow(e->getSoftness());
        takeAngles(*e, v);
    }
}
std::unique_ptr<QxMetaFigure> buildTorus(const Values& v, const QxMetaRecordColour& c) {
    return buildWith<QxMetaTorusFigure>([&](QxModelFigure* owner) {
        return new QxMetaTorusElement(QxMetaTorusShape{placedOf(v), v.radius, v.secondRadius}, c,
                                      owner);
    });
}

// Cylinder and cone: what their elements share.
void takeAxial(const QxMetaAxialElement& e, Values& v) {
    // Fills everything the cone stores. The cylinder adds its two caps afterwards, and for a cone
    // these keep their defaults because coneRows has no chunk for them.
    v.centre = narrowPoint(e.getCentrePoint());
    v.weight = narrow(e.getWeight());
    v.radius = narrow(e.getRadius());
    v.softness = narrow(e.getSoftness());
    takeAngles(e, v);
    v.corner = narrow(e.getCorner());
    v.height = narrow(e.getHeight());
}

// Cylinder.
void extractCylinder(const QxModelFigure& f, Values& v) {
    if (const QxMetaCylinderElement* e = as<QxMetaCylinderFigure>(f).getElement()) {
        takeAxial(*e, v);
        v.capBottom = e->hasCapBottom();
        v.capTop = e->hasCapTop();
    }
}
std::unique_ptr<QxMetaFigure> buildCylinder(const Values& v, const QxMetaRecordColour& c) {
    return buildWith<QxMetaCylinderFigure>([&](QxModelFigure* owner) {
        // The top cap is passed before the bottom cap here, the reverse of their order in chunk
        // 0x5608.
        return new QxMetaCylinderElement(
            QxMetaAxialShape{placedOf(v), v.radius, v.height, v.corner}, v.capTop, v.capBottom, c,
            owner);
    });
}

// Cone.
void extractCone(const QxModelFigure& f, Values& v) {
    if (const QxMetaConeElement* e = as<QxMetaConeFigure>(f).getElement())
        takeAxial(*e, v);
}
std::unique_ptr<QxMetaFigure> buildCone(const Values& v, const QxMetaRecordColour& c) {
    return buildWith<QxMetaConeFigure>([&](QxModelFigure* owner) {
        return new QxMetaConeElement(QxMetaAxialShape{placedOf(v), v.radius, v.height, v.corner}, c,
                                     owner);
    });
}

// Curve metaball. Bit 0 of the display flags is the drawn curve, bit 1 the
// drawn control polygon.
void extractCurve(const QxModelFigure& f, Values& v) {
    // The flags belong to the figure and not to the element, so they are taken even when there is
    // no element. The curve itself is not copied here: v.curve stays as the caller left it.
    const auto& figure = as<QxMetaCurveFigure>(f);
    // A figure showing both its curve and its control polygon gives 1 | 2 = 3; one showing neither
    // gives 0.
    v.drawFlags = (figure.isDrawCurve() ? 1 : 0) | (figure.isDrawControlPolygon() ? 2 : 0);
    if (const QxMetaCurveElement* e = figure.getElement()) {
        v.weight = narrow(e->getWeight());
        v.radius = narrow(e->getRadius());
        v.softness = narrow(e->getSoftness());
    }
}
std::unique_ptr<QxMetaFigure> buildCurve(const Values& v, const QxMetaRecordColour& c) {
    const QxCurveBlockValues& block = v.curve;
    // The curve block does not pass through the row readers above, so its points are checked here,
    // weights included, before a curve is made from them.
    for (const Qx4DPoint& p : block.controlPoints)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
            !std::isfinite(p.w))
            QxWqzFileIO::throwDamaged();
    if (!std::all_of(block.knots.begin(), block.knots.end(),
                     [](double k) { return std::isfinite(k); }))
        QxWqzFileIO::throwDamaged();
    std::unique_ptr<QxNurbsCurve> curve = block.makeCurve(true);
    // A knot count that does not fit damages the file. Only the empty curve
    // an element may have (nothing stored) reads back as such.
    const bool storedEmpty = block.controlPoints.empty() && block.knots.empty();
    // Degree 0 is accepted only if the block held neither points nor knots. Four points without
    // knots that give a curve of degree 0 are damage, not an empty curve.
    if (curve == nullptr || (curve->getDegree() == 0 && !storedEmpty))
        QxWqzFileIO::throwDamaged();
    auto figure = std::make_unique<QxMetaCurveFigure>();
    // Unlike the other elements this one is built without an owner argument, which is why
    // buildWith is not used.
    figure->setShape(new QxMetaCurveElement({v.radius, v.weight, v.softness}, *curve, c));
    return figure;
}

// ---- Warp sizes: the extent of each element's core, in float arithmetic ----

constexpr float k = metaWarpCoreRatio;
// The two ratios add up to 1: the core and the band together make up the whole falloff width.
constexpr float kBand = metaWarpBandRatio;

QxMetaWarp::Triple ballWarpSize(const Values& v) {
    // Twice the radius scaled by the core ratio: a radius of 1 gives about 0.908 on each axis.
    const float s = 2.0f * k * v.radius;
    return {s, s, s};
}
QxMetaWarp::Triple ellipsoidWarpSize(const Values& v) {
    return {2.0f * k * v.sizes[0], 2.0f * k * v.sizes[1], 2.0f * k * v.sizes[2]};
}
// Measures, axis by axis, the box around the two end spheres with their radii scaled to the core.
// From 0 with radius 1 to 10 with radius 0.5 the scaled radii are about 0.454 and 0.227, so the
// size is 10.227 + 0.454 = 10.681.
QxMetaWarp::Triple lineWarpSize(const Values& v) {
    QxMetaWarp::Triple size{};
    const float r0 = k * v.radius;
    const float r1 = k * v.secondRadius;
    for (int i = 0; i < 3; ++i) {
        const float a0 = v.centre[i];
        const float a1 = v.vertex1[i];
        // Both ends enter the maximum and the minimum because either may lie further out, and a
        // large sphere can enclose the small one completely.
        size[i] = std::max(a0 + r0, a1 + r1) - std::min(a0 - r0, a1 - r1);
    }
    return size;
}
// A block's size less the band its corner takes on both sides.
QxMetaWarp::Triple blockWarpSize(const Values& v) {
    // With a corner of 0.5 the band is about 0.546, so a width of 2 shrinks to 1.454. A corner of
    // 0 leaves the sizes unchanged.
    const float band = 2.0f * kBand * v.corner;
    return {v.sizes[0] - band, v.sizes[1] - band, v.sizes[2] - band};
}
QxMetaWarp::Triple torusWarpSize(const Values& v) {
    // Radii of 1 and 0.5 give about 1.5 + 0.227 = 1.727 for the first two axes and 0.454 for the
    // third, the axis of the ring.
    const float across = (v.radius + v.secondRadius) + k * (v.radius - v.secondRadius);
    return {across, across, 2.0f * k * (v.radius - v.secondRadius)};
}
// Serves cylinder and cone. When the corner equals the radius, the width becomes 2r - 2 * kBand *
// r = 2 * k * r, the same as for a ball of that radius.
QxMetaWarp::Triple roundWarpSize(const Values& v) {
    const float band = 2.0f * kBand * v.corner;
    const float across = 2.0f * v.radius - band;
    return {across, across, v.height - band};
}

// The entries are positional and the row arrays differ only in content, so a wrong array, extract
// or build function would compile. The curve metaball has a null warpSize, which callers must test
// before calling it.
constexpr QxMetaRecordKindTable kindTables[] = {
    {kFigureMetaBall, wqzRecordMetaBall, ballRows, false, &extractBall, &buildBall, &ballWarpSize},
    {kFigureMetaEllipsoid, wqzRecordMetaEllipsoid, ellipsoidRows, false, &extractEllipsoid,
     &buildEllipsoid, &ellipsoidWarpSize},
    {kFigureMetaLine, wqzRecordMetaLine, lineRows, false, &extractLine, &buildLine, &lineWarpSize},
    {kFigureMetaBox, wqzRecordMetaBox, boxRows, false, &extractBlock<QxMetaBoxFigure>,
     &buildBlock<QxMetaBoxFigure, QxMetaBoxElement>, &blockWarpSize},
    {kFigureMetaTorus, wqzRecordMetaTorus, torusRows, false, &extractTorus, &buildTorus,
     &torusWarpSize},
    {kFigureMetaCylinder, wqzRecordMetaCylinder, cylinderRows, false, &extractCylinder,
     &buildCylinder, &roundWarpSize},
    {kFigureMetaPyramid, wqzRecordMetaPyramid, pyramidRows, false,
     &extractBlock<QxMetaPyramidFigure>, &buildBlock<QxMetaPyramidFigure, QxMetaPyramidElement>,
     &blockWarpSize},
    {kFigureMetaCone, wqzRecordMetaCone, coneRows, false, &extractCone, &buildCone, &roundWarpSize},
    {kFigureMetaCurve, wqzRecordMetaCurve, curveRows, true, &extractCurve, &buildCurve, nullptr},
};

} // namespace

std::span<const QxMetaRecordKindTable> metaRecordKindTables() {
    // The span refers to a table with static storage, so it and the row spans inside stay valid
    // for the whole run.
    return kindTables;
}
