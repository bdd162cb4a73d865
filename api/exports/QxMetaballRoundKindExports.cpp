// The metaBall, metaEllipsoid, metaTorus and metaLine families: each reaches
// figures of its own type only and hands its shape operation the whole set
// of the element's parameters, inside the field bracket.

#include "api/exports/QxMetaballExportSupport.h"

using namespace kmApiExport;

// ---- metaBall ----

KM_API void km_metaBall_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    // The outputs are tested before the figure is looked at, so a refused call leaves x, y and z
    // as the caller had them. There is no result to tell this from a read that took place, so
    // callers who need to know should preset the three values.
    if (!metaExportsOutputs(x, y, z))
        return;
    // The type argument and the kind constant go together: the constant tells which figures are
    // accepted, and the type is the one whose element the callback receives. Change one and the
    // other has to follow.
    metaKindRead<QxMetaBallFigure>(figure, kFigureMetaBall, [&](const QxMetaBallElement& e) {
        metaExportsWrite(e.getCentrePoint(), x, y, z);
    });
}

// The new centre goes to setCentre alone. The ellipsoid and torus setters further down must carry
// all the other parameters along, but here there is nothing else to keep. A refused point leaves
// no trace for the caller, as nothing is returned.
KM_API void km_metaBall_setCenter(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    metaKindChange<QxMetaBallFigure>(figure, kFigureMetaBall,
                                     [&](QxMetaBallFigure& f, QxMetaBallElement&) {
                                         f.setCentre(Qx3DPoint(x, y, z));
                                     });
}

KM_API double km_metaBall_getRadius(km_handle figure) noexcept {
    // Remains 0.0 when the callback does not run, so 0 is the answer for a handle that cannot be
    // read as this kind. The setter below refuses 0, which keeps that answer apart from a radius
    // set through it.
    double radius = 0.0;
    // The callback writes to the local by reference, which works because it runs before
    // metaKindRead returns.
    metaKindRead<QxMetaBallFigure>(figure, kFigureMetaBall,
                                   [&](const QxMetaBallElement& e) { radius = e.getRadius(); });
    return radius;
}

KM_API km_bool km_metaBall_setRadius(km_handle figure, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    // The negated comparison also turns away NaN, since NaN > 0 is false; a test for radius <= 0
    // would let it pass. So 0 and -1 are refused and 0.5 goes on.
    if (!(radius > 0) || !std::isfinite(radius))
        return 0;
    return metaKindChange<QxMetaBallFigure>(figure, kFigureMetaBall,
                                            [&](QxMetaBallFigure& f, QxMetaBallElement&) {
                                                f.setRadius(radius);
                                            })
               ? 1
               : 0;
}

// ---- metaEllipsoid ----

namespace {

// Working copy of the parameters that setShapeParameters takes in one call. In each array the
// indexes 0, 1 and 2 stand for x, y and z, in the order of the exported arguments. The exponents
// are held as doubles because that call takes them so, although the exports pass them as int32_t.
struct QxEllipsoidExportShape {
    double radii[3];
    double exponents[3];
    double angles[3];
    Qx3DPoint centre;
};

// Snapshot of the element's present values, the starting point of each edit. A number not copied
// here would go back to the figure as the 0 from the initialisation below and so overwrite its
// real value, even in an edit that concerns something else.
QxEllipsoidExportShape ellipsoidExportShape(const QxMetaEllipsoidElement& e) {
    QxEllipsoidExportShape shape{};
    for (int i = 0; i < 3; ++i) {
        shape.radii[i] = e.getRadius(i);
        shape.exponents[i] = static_cast<double>(e.getExponent(i));
    }
    shape.angles[0] = e.getAngleX();
    shape.angles[1] = e.getAngleY();
    shape.angles[2] = e.getAngleZ();
    shape.centre = e.getCentrePoint();
    return shape;
}

// Reads all parameters, lets edit overwrite some, and writes the full set back. With radii 1, 1, 1
// and centre (5, 0, 0), setting the radii to 2, 3, 4 sends those radii together with the unchanged
// centre (5, 0, 0). An edit has no means of refusing, so arguments must be checked before this is
// called.
template <class Edit> bool ellipsoidExportChange(km_handle figure, Edit&& edit) noexcept {
    return metaKindChange<QxMetaEllipsoidFigure>(
        figure, kFigureMetaEllipsoid, [&](QxMetaEllipsoidFigure& f, QxMetaEllipsoidElement& e) {
            QxEllipsoidExportShape shape = ellipsoidExportShape(e);
            // Only the copy changes here; the figure sees nothing until the whole set is handed
            // over in the next statement.
            edit(shape);
            f.setShapeParameters(shape.radii, shape.exponents, shape.angles[0], shape.angles[1],
                                 shape.angles[2], shape.centre);
        });
}

} // namespace

KM_API void km_metaEllipsoid_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaEllipsoidFigure>(figure, kFigureMetaEllipsoid,
                                        [&](const QxMetaEllipsoidElement& e) {
                                            metaExportsWrite(e.getCentrePoint(), x, y, z);
                                        });
}

KM_API void km_metaEllipsoid_setCenter(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    ellipsoidExportChange(figure, [&](QxEllipsoidExportShape& s) { s.centre = Qx3DPoint(x, y, z); });
}

KM_API void km_metaEllipsoid_getRadius(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaEllipsoidFigure>(figure, kFigureMetaEllipsoid,
                                        [&](const QxMetaEllipsoidElement& e) {
                                            *x = e.getRadius(0);
                                            *y = e.getRadius(1);
                                            *z = e.getRadius(2);
                                        });
}

KM_API km_bool km_metaEllipsoid_setRadius(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    // One bad radius refuses all three, so the figure never ends up with a mix of old and new
    // radii. The form !(... > 0) also catches NaN.
    if (!(x > 0 && y > 0 && z > 0) || !nurbsMetaFinite(x, y, z))
        return 0;
    return ellipsoidExportChange(figure,
                                 [&](QxEllipsoidExportShape& s) {
                                     s.radii[0] = x;
                                     s.radii[1] = y;
                                     s.radii[2] = z;
                                 })
               ? 1
               : 0;
}

KM_API void km_metaEllipsoid_getRoundParam(km_handle figure, int32_t* x, int32_t* y,
                                           int32_t* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaEllipsoidFigure>(figure, kFigureMetaEllipsoid,
                                        [&](const QxMetaEllipsoidElement& e) {
                                            *x = static_cast<int32_t>(e.getExponent(0));
                                            *y = static_cast<int32_t>(e.getExponent(1));
                                            *z = static_cast<int32_t>(e.getExponent(2));
                                        });
}

KM_API km_bool km_metaEllipsoid_setRoundParam(km_handle figure, int32_t x, int32_t y,
                                              int32_t z) noexcept {
    // A zero in any position refuses the call; other values outside the element's range are passed
    // on and left to the element to limit.
    if (x == 0 || y == 0 || z == 0)
        return 0;
    // Taken unsigned: the element keeps each within 2 ... 12.
    return ellipsoidExportChange(figure,
                                 [&](QxEllipsoidExportShape& s) {
                                     // The way through uint32_t decides what a negative argument
                                     // becomes: -1 turns into 4294967295, far above the upper
                                     // limit, whereas a direct cast to double would give -1, below
                                     // the lower one. A double holds each 32-bit value exactly.
                                     s.exponents[0] = static_cast<double>(static_cast<std::uint32_t>(x));
                                     s.exponents[1] = static_cast<double>(static_cast<std::uint32_t>(y));
                                     s.exponents[2] = static_cast<double>(static_cast<std::uint32_t>(z));
                                 })
               ? 1
               : 0;
}

KM_API void km_metaEllipsoid_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaEllipsoidFigure>(
        figure, kFigureMetaEllipsoid,
        [&](const QxMetaEllipsoidElement& e) { metaExportsWriteAngles(e, x, y, z); });
}

KM_API void km_metaEllipsoid_setAngle(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    // Just the angles are replaced; radii, exponents and centre go back as they were read.
    ellipsoidExportChange(figure, [&](QxEllipsoidExportShape& s) {
        s.angles[0] = x;
        s.angles[1] = y;
        s.angles[2] = z;
    });
}

// ---- metaTorus ----

namespace {

// The torus counterpart of ellipsoidExportChange, without a struct: edit receives the outer
// radius, the inner radius, a pointer to three angles and the centre, in that order. Every edit
// has to accept all four, and leaves those it does not name untouched.
template <class Edit> bool torusExportChange(km_handle figure, Edit&& edit) noexcept {
    return metaKindChange<QxMetaTorusFigure>(
        figure, kFigureMetaTorus, [&](QxMetaTorusFigure& f, QxMetaTorusElement& e) {
            double outer = e.getOuterRadius(), inner = e.getInnerRadius();
            double angles[3] = {e.getAngleX(), e.getAngleY(), e.getAngleZ()};
            Qx3DPoint centre = e.getCentrePoint();
            // The edit must take the radii and the centre by reference. Taken by value, they would
            // still compile, but the old values would be written back.
            edit(outer, inner, angles, centre);
            f.setShapeParameters(outer, inner, angles[0], angles[1], angles[2], centre);
        });
}

} // namespace

KM_API void km_metaTorus_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaTorusFigure>(figure, kFigureMetaTorus, [&](const QxMetaTorusElement& e) {
        metaExportsWrite(e.getCentrePoint(), x, y, z);
    });
}

KM_API void km_metaTorus_setCenter(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    torusExportChange(figure, [&](double&, double&, double*, Qx3DPoint& centre) {
        centre = Qx3DPoint(x, y, z);
    });
}

// Callers give and get the inner radius first, while torusExportChange and setShapeParameters put
// the outer one first.
KM_API void km_metaTorus_getRadius(km_handle figure, double* inner, double* outer) noexcept {
    if (!metaExportsOutputs(inner, outer))
        return;
    metaKindRead<QxMetaTorusFigure>(figure, kFigureMetaTorus, [&](const QxMetaTorusElement& e) {
        *inner = e.getInnerRadius();
        *outer = e.getOuterRadius();
    });
}

KM_API km_bool km_metaTorus_setRadius(km_handle figure, double inner, double outer) noexcept {
    if (!allFinite(inner, outer))
        return 0;
    if (!(inner > 0 && outer > 0) || !std::isfinite(inner) || !std::isfinite(outer))
        return 0;
    return torusExportChange(figure,
                             [&](double& o, double& i, double*, Qx3DPoint&) {
                                 // Here the two orders meet: for a call with inner 1 and outer 5,
                                 // o becomes 5 and i becomes 1. Both are doubles, so the compiler
                                 // would not notice a swap.
                                 o = outer;
                                 i = inner;
                             })
               ? 1
               : 0;
}

KM_API void km_metaTorus_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaTorusFigure>(figure, kFigureMetaTorus, [&](const QxMetaTorusElement& e) {
        metaExportsWriteAngles(e, x, y, z);
    });
}

KM_API void km_metaTorus_setAngle(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    // The pointer leads to the three-element array local to torusExportChange, so these writes are
    // what setShapeParameters then receives.
    torusExportChange(figure, [&](double&, double&, double* angles, Qx3DPoint&) {
        angles[0] = x;
        angles[1] = y;
        angles[2] = z;
    });
}


// ---- metaLine ----

KM_API km_bool km_metaLine_getVertex(km_handle figure, int32_t index, double* x, double* y,
                                     double* z) noexcept {
    // Index 0 is the start and 1 the end; any other index, negative ones included, gives 0 before
    // the figure is looked at.
    if ((index != 0 && index != 1) || !metaExportsOutputs(x, y, z))
        return 0;
    return metaKindRead<QxMetaLineFigure>(figure, kFigureMetaLine,
                                          [&](const QxMetaLineElement& e) {
                                              // Choosing by index == 0 alone is enough, because
                                              // the test above has left only 0 and 1.
                                              metaExportsWrite(index == 0 ? e.getStart() : e.getEnd(),
                                                               x, y, z);
                                          })
               ? 1
               : 0;
}

KM_API km_bool km_metaLine_setVertex(km_handle figure, int32_t index, double x, double y,
                                     double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    if (index != 0 && index != 1)
        return 0;
    // One end moves and the other keeps its place, as the figure has a separate setter for each.
    // Unlike the centre setters, this call reports whether the change was made.
    return metaKindChange<QxMetaLineFigure>(figure, kFigureMetaLine,
                                            [&](QxMetaLineFigure& f, QxMetaLineElement&) {
                                                if (index == 0)
                                                    f.setStart(Qx3DPoint(x, y, z));
                                                else
                                                    f.setEnd(Qx3DPoint(x, y, z));
                                            })
               ? 1
               : 0;
}

KM_API void km_metaLine_getRadius(km_handle figure, double* start, double* end) noexcept {
    if (!metaExportsOutputs(start, end))
        return;
    metaKindRead<QxMetaLineFigure>(figure, kFigureMetaLine, [&](const QxMetaLineElement& e) {
        *start = e.getRadiusStart();
        *end = e.getRadiusEnd();
    });
}

KM_API km_bool km_metaLine_setRadius(km_handle figure, double start, double end) noexcept {
    if (!allFinite(start, end))
        return 0;
    // Both radii must pass before either is set, so a call with 2 and -1 changes nothing.
    if (!(start > 0 && end > 0) || !std::isfinite(start) || !std::isfinite(end))
        return 0;
    return metaKindChange<QxMetaLineFigure>(figure, kFigureMetaLine,
                                            [&](QxMetaLineFigure& f, QxMetaLineElement&) {
                                                // Both setters run in the same callback, so the two
                                                // radii belong to one change of the figure.
                                                f.setStartRadius(start);
                                                f.setEndRadius(end);
                                            })
               ? 1
               : 0;
}
