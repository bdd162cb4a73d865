// The metaBox, metaPyramid, metaCylinder and metaCone families: each reaches
// figures of its own type only and hands its shape operation the whole set
// of the element's parameters, inside the field bracket.

#include "api/exports/QxMetaballExportSupport.h"

using namespace kmApiExport;

// ---- metaBox ----

namespace {

// Reads and edits metaballs of four kinds through one pattern: copy the element's parameters into
// a plain struct, change the fields asked for, then give the whole set back to the figure. Boxes
// and pyramids share this struct, while cylinders and cones share an axial one and a template of
// static helpers. Changes go through metaKindChange, which keeps the element out of the field
// meanwhile, and reads go through metaKindRead. A handle of another kind changes nothing, and
// reads then leave outputs untouched or return 0.0.
struct QxBlockExportShape {
    // Indexed as the element's getSize is: the x, y and z widths for a box, and bottom width,
    // bottom height and height for a pyramid.
    double sizes[3];
    double corner;
    double angles[3];
    Qx3DPoint centre;
};

// Works for box and pyramid elements because both offer the same getters. The result is a copy, so
// editing it does not touch the element until the caller writes it back.
template <class Element> QxBlockExportShape blockExportShape(const Element& e) {
    return QxBlockExportShape{{e.getSize(0), e.getSize(1), e.getSize(2)},
                              e.getCorner(),
                              {e.getAngleX(), e.getAngleY(), e.getAngleZ()},
                              e.getCentrePoint()};
}

// Applies an edit to one part of a box while the rest keeps its current values. The result tells
// whether a box with an element was found, not whether a value really changed: setting the same
// corner twice gives true both times.
template <class Edit> bool boxExportChange(km_handle figure, Edit&& edit) noexcept {
    return metaKindChange<QxMetaBoxFigure>(
        figure, kFigureMetaBox, [&](QxMetaBoxFigure& f, QxMetaBoxElement& e) {
            QxBlockExportShape s = blockExportShape(e);
            edit(s);
            // The figure takes its whole shape in one call, so parameters the edit left alone must
            // be passed again. The centre comes first here but last in the pyramid's setShape.
            f.setShapeParameters(s.centre, s.sizes[0], s.sizes[1], s.sizes[2], s.corner,
                                 s.angles[0], s.angles[1], s.angles[2]);
        });
}

// The pyramid's counterpart of boxExportChange, with the same read, edit and write-back steps and
// the same meaning of the result. It is separate because the figure's shape operation has another
// name and argument order.
template <class Edit> bool pyramidExportChange(km_handle figure, Edit&& edit) noexcept {
    return metaKindChange<QxMetaPyramidFigure>(
        figure, kFigureMetaPyramid, [&](QxMetaPyramidFigure& f, QxMetaPyramidElement& e) {
            QxBlockExportShape s = blockExportShape(e);
            edit(s);
            f.setShape(s.sizes[0], s.sizes[1], s.sizes[2], s.corner, s.angles[0], s.angles[1],
                       s.angles[2], s.centre);
        });
}

} // namespace

KM_API void km_metaBox_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    // One null pointer is enough to skip the read, so the caller never gets a partly written
    // point.
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaBoxFigure>(figure, kFigureMetaBox, [&](const QxMetaBoxElement& e) {
        metaExportsWrite(e.getCentrePoint(), x, y, z);
    });
}

KM_API void km_metaBox_setCenter(km_handle figure, double x, double y, double z) noexcept {
    // Non-finite input is turned away before the handle is looked up, so the box does not leave
    // the field for it.
    if (!allFinite(x, y, z))
        return;
    boxExportChange(figure, [&](QxBlockExportShape& s) { s.centre = Qx3DPoint(x, y, z); });
}

KM_API void km_metaBox_getWidth(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaBoxFigure>(figure, kFigureMetaBox, [&](const QxMetaBoxElement& e) {
        *x = e.getSize(0);
        *y = e.getSize(1);
        *z = e.getSize(2);
    });
}

KM_API km_bool km_metaBox_setWidth(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    // The three widths are accepted or refused together: 2, 0, 1 returns 0 and the box keeps all
    // its old widths, the valid 2 included.
    if (!(x > 0 && y > 0 && z > 0) || !nurbsMetaFinite(x, y, z))
        return 0;
    // Becomes 0 when the handle does not lead to a box, even though the widths themselves were
    // valid.
    return boxExportChange(figure,
                           [&](QxBlockExportShape& s) {
                               s.sizes[0] = x;
                               s.sizes[1] = y;
                               s.sizes[2] = z;
                           })
               ? 1
               : 0;
}

KM_API double km_metaBox_getCorner(km_handle figure) noexcept {
    // Stays 0.0 when no box is reached, since the lambda below then does not run.
    double corner = 0.0;
    metaKindRead<QxMetaBoxFigure>(figure, kFigureMetaBox,
                                  [&](const QxMetaBoxElement& e) { corner = e.getCorner(); });
    return corner;
}

KM_API km_bool km_metaBox_setCorner(km_handle figure, double corner) noexcept {
    if (!allFinite(corner))
        return 0;
    // No check of the value: true for every live figure handle.
    boxExportChange(figure, [&](QxBlockExportShape& s) { s.corner = corner; });
    // The result of the change cannot serve as the answer, since it is false for a figure of
    // another kind. A separate lookup asks just whether the handle is live: for a cylinder's
    // handle nothing is changed, yet the return value is 1.
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        return find<QxFigureHandle>(context, figure, KM_KIND_FIGURE) != nullptr ? 1 : 0;
    });
}

KM_API void km_metaBox_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaBoxFigure>(figure, kFigureMetaBox, [&](const QxMetaBoxElement& e) {
        metaExportsWriteAngles(e, x, y, z);
    });
}

KM_API void km_metaBox_setAngle(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    // Replaces the three angles as a set; centre, sizes and corner are written back as they were
    // read.
    boxExportChange(figure, [&](QxBlockExportShape& s) {
        s.angles[0] = x;
        s.angles[1] = y;
        s.angles[2] = z;
    });
}

// ---- metaCylinder and metaCone ----

namespace {

// The parameters that cylinders and cones have in common. Radius, height and corner are separate
// doubles so that setPositive can pick one of them through a pointer to member.
struct QxAxialExportShape {
    double radius;
    double height;
    double corner;
    double angles[3];
    Qx3DPoint centre;
};

// Element must be the type that Figure's getElement points to, and the type code must stand for
// the same kind. The two aliases below fix the first pairing, and the exports supply the matching
// code.
template <class Figure, class Element, class Edit>
bool axialExportChange(km_handle figure, int type, Edit&& edit) noexcept {
    return metaKindChange<Figure>(figure, type, [&](Figure& f, Element& e) {
        // The initialiser follows the declaration order of the struct. Radius, height and corner
        // are all doubles, so swapping two of those fields there without changing this list would
        // still compile and mix up the values.
        QxAxialExportShape s{e.getRadius(),
                             e.getHeight(),
                             e.getCorner(),
                             {e.getAngleX(), e.getAngleY(), e.getAngleZ()},
                             e.getCentrePoint()};
        edit(s);
        // Radius, height and corner sit between the centre and the angles, and all are passed
        // again even when the edit touched just one.
        f.setShapeParameters(s.centre, s.radius, s.height, s.corner, s.angles[0], s.angles[1],
                             s.angles[2]);
    });
}

// Holds no state; it only ties a figure type to its element type so that cylinder and cone exports
// can share their steps. Adding another axial kind takes an alias and its exports, provided its
// figure and element offer the same calls.
template <class Figure, class Element> struct QxAxialExports {
    static void getCenter(km_handle figure, int type, double* x, double* y, double* z) noexcept {
        if (!metaExportsOutputs(x, y, z))
            return;
        metaKindRead<Figure>(figure, type,
                             [&](const Element& e) { metaExportsWrite(e.getCentrePoint(), x, y, z); });
    }
    // Does not check the coordinates itself. The exports that call it test them with allFinite
    // first, and a new caller has to do the same.
    static void setCenter(km_handle figure, int type, double x, double y, double z) noexcept {
        axialExportChange<Figure, Element>(
            figure, type, [&](QxAxialExportShape& s) { s.centre = Qx3DPoint(x, y, z); });
    }
    // The caller's function picks the value to read from the element. It is not called when the
    // handle leads to no such figure, and the result is then 0.0.
    template <class Read> static double get(km_handle figure, int type, Read&& read) noexcept {
        double value = 0.0;
        metaKindRead<Figure>(figure, type, [&](const Element& e) { value = read(e); });
        return value;
    }
    // Radius, height or corner: must be above 0.
    static km_bool setPositive(km_handle figure, int type, double value,
                               double QxAxialExportShape::*field) noexcept {
        // Written as a negated comparison so that NaN fails as well, and isfinite then stops
        // positive infinity. So 0, -1, NaN and infinity return 0, while 0.5 goes on.
        if (!(value > 0) || !std::isfinite(value))
            return 0;
        // The pointer to member selects the field to overwrite. With &QxAxialExportShape::height,
        // for example, the radius and corner go back to the figure as they were read.
        return axialExportChange<Figure, Element>(
                   figure, type, [&](QxAxialExportShape& s) { s.*field = value; })
                   ? 1
                   : 0;
    }
    static void getAngle(km_handle figure, int type, double* x, double* y, double* z) noexcept {
        if (!metaExportsOutputs(x, y, z))
            return;
        metaKindRead<Figure>(figure, type,
                             [&](const Element& e) { metaExportsWriteAngles(e, x, y, z); });
    }
    // Like setCenter, relies on the calling export to have refused non-finite angles.
    static void setAngle(km_handle figure, int type, double x, double y, double z) noexcept {
        axialExportChange<Figure, Element>(figure, type, [&](QxAxialExportShape& s) {
            s.angles[0] = x;
            s.angles[1] = y;
            s.angles[2] = z;
        });
    }
};

using QxCylinderExports = QxAxialExports<QxMetaCylinderFigure, QxMetaCylinderElement>;
using QxConeExports = QxAxialExports<QxMetaConeFigure, QxMetaConeElement>;

} // namespace

KM_API void km_metaCylinder_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    QxCylinderExports::getCenter(figure, kFigureMetaCylinder, x, y, z);
}
KM_API void km_metaCylinder_setCenter(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    QxCylinderExports::setCenter(figure, kFigureMetaCylinder, x, y, z);
}
KM_API double km_metaCylinder_getRadius(km_handle figure) noexcept {
    // The getter passes through the shared helper, so a cone's handle gives 0.0 here instead of
    // the cone's radius.
    return QxCylinderExports::get(figure, kFigureMetaCylinder,
                                  [](const QxMetaCylinderElement& e) { return e.getRadius(); });
}
KM_API km_bool km_metaCylinder_setRadius(km_handle figure, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    // Zero and negative radii are refused inside setPositive; the test above deals with NaN and
    // infinity alone.
    return QxCylinderExports::setPositive(figure, kFigureMetaCylinder, radius,
                                          &QxAxialExportShape::radius);
}
KM_API double km_metaCylinder_getHeight(km_handle figure) noexcept {
    return QxCylinderExports::get(figure, kFigureMetaCylinder,
                                  [](const QxMetaCylinderElement& e) { return e.getHeight(); });
}
KM_API km_bool km_metaCylinder_setHeight(km_handle figure, double height) noexcept {
    if (!allFinite(height))
        return 0;
    return QxCylinderExports::setPositive(figure, kFigureMetaCylinder, height,
                                          &QxAxialExportShape::height);
}
KM_API double km_metaCylinder_getCorner(km_handle figure) noexcept {
    return QxCylinderExports::get(figure, kFigureMetaCylinder,
                                  [](const QxMetaCylinderElement& e) { return e.getCorner(); });
}
KM_API km_bool km_metaCylinder_setCorner(km_handle figure, double corner) noexcept {
    if (!allFinite(corner))
        return 0;
    // A corner of exactly 0 is refused here, unlike km_metaBox_setCorner, which takes any finite
    // value.
    return QxCylinderExports::setPositive(figure, kFigureMetaCylinder, corner,
                                          &QxAxialExportShape::corner);
}
KM_API void km_metaCylinder_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    QxCylinderExports::getAngle(figure, kFigureMetaCylinder, x, y, z);
}
KM_API void km_metaCylinder_setAngle(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    QxCylinderExports::setAngle(figure, kFigureMetaCylinder, x, y, z);
}

KM_API void km_metaCylinder_getCap(km_handle figure, km_bool* bottom, km_bool* top) noexcept {
    // Both flags must have somewhere to go; asking for one cap with a null pointer for the other
    // writes neither.
    if (!metaExportsOutputs(bottom, top))
        return;
    metaKindRead<QxMetaCylinderFigure>(figure, kFigureMetaCylinder,
                                       [&](const QxMetaCylinderElement& e) {
                                           *bottom = e.hasCapBottom() ? 1 : 0;
                                           *top = e.hasCapTop() ? 1 : 0;
                                       });
}

KM_API void km_metaCylinder_setCap(km_handle figure, km_bool bottom, km_bool top) noexcept {
    // setCaps takes the top first while this export takes the bottom first, so the arguments are
    // crossed on purpose: bottom 1 and top 0 become setCaps(false, true). Any nonzero value counts
    // as true. The caps are not part of QxAxialExportShape, so they go straight to the element,
    // still inside the field bracket.
    metaKindChange<QxMetaCylinderFigure>(
        figure, kFigureMetaCylinder,
        [&](QxMetaCylinderFigure&, QxMetaCylinderElement& e) { e.setCaps(top != 0, bottom != 0); });
}

KM_API void km_metaCone_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    QxConeExports::getCenter(figure, kFigureMetaCone, x, y, z);
}
KM_API void km_metaCone_setCenter(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    // The cone exports differ from the cylinder's in the alias and the type code. Both must be
    // changed together when copying one of them.
    QxConeExports::setCenter(figure, kFigureMetaCone, x, y, z);
}
KM_API double km_metaCone_getRadius(km_handle figure) noexcept {
    return QxConeExports::get(figure, kFigureMetaCone,
                              [](const QxMetaConeElement& e) { return e.getRadius(); });
}
KM_API km_bool km_metaCone_setRadius(km_handle figure, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    // Returns 0 for a radius that is not above 0 and also for a handle that is not a cone's; the
    // caller cannot tell the two apart.
    return QxConeExports::setPositive(figure, kFigureMetaCone, radius, &QxAxialExportShape::radius);
}
KM_API double km_metaCone_getHeight(km_handle figure) noexcept {
    return QxConeExports::get(figure, kFigureMetaCone,
                              [](const QxMetaConeElement& e) { return e.getHeight(); });
}
KM_API km_bool km_metaCone_setHeight(km_handle figure, double height) noexcept {
    if (!allFinite(height))
        return 0;
    return QxConeExports::setPositive(figure, kFigureMetaCone, height, &QxAxialExportShape::height);
}
KM_API double km_metaCone_getCorner(km_handle figure) noexcept {
    return QxConeExports::get(figure, kFigureMetaCone,
                              [](const QxMetaConeElement& e) { return e.getCorner(); });
}
KM_API km_bool km_metaCone_setCorner(km_handle figure, double corner) noexcept {
    if (!allFinite(corner))
        return 0;
    // Follows the cylinder's rule for corners, so 0 is refused here too.
    return QxConeExports::setPositive(figure, kFigureMetaCone, corner, &QxAxialExportShape::corner);
}
KM_API void km_metaCone_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    QxConeExports::getAngle(figure, kFigureMetaCone, x, y, z);
}
KM_API void km_metaCone_setAngle(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    QxConeExports::setAngle(figure, kFigureMetaCone, x, y, z);
}


// ---- metaPyramid ----

KM_API void km_metaPyramid_getCenter(km_handle figure, double* x, double* y, double* z) noexcept {
    if (!metaExportsOutputs(x, y, z))
        return;
    // The pyramid does not use the axial helpers, as its shape has three sizes where theirs has a
    // radius and a height.
    metaKindRead<QxMetaPyramidFigure>(figure, kFigureMetaPyramid,
                                      [&](const QxMetaPyramidElement& e) {
                                          metaExportsWrite(e.getCentrePoint(), x, y, z);
                                      });
}

KM_API void km_metaPyramid_setCenter(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    // Just the centre is replaced; the sizes, corner and angles read from the element go back with
    // it.
    pyramidExportChange(figure, [&](QxBlockExportShape& s) { s.centre = Qx3DPoint(x, y, z); });
}

namespace {

// Shares the index scheme of pyramidExportSet, so a getter and its setter must pass the same
// number. A handle that is not a pyramid's gives 0.0.
double pyramidExportRead(km_handle figure, int index) noexcept {
    double value = 0.0;
    metaKindRead<QxMetaPyramidFigure>(figure, kFigureMetaPyramid,
                                      [&](const QxMetaPyramidElement& e) {
                                          // Index 3 must not reach getSize, which is used here for
                                          // 0 to 2; it selects the corner instead.
                                          value = index < 3 ? e.getSize(index) : e.getCorner();
                                      });
    return value;
}

// Sizes 0 to 2 (bottom width, bottom height, height) or 3 (corner): above 0.
km_bool pyramidExportSet(km_handle figure, int index, double value) noexcept {
    // The index is not checked, as the callers pass constants from 0 to 3. The value test refuses
    // 0, negatives, NaN and infinity before any figure is looked up.
    if (!(value > 0) || !std::isfinite(value))
        return 0;
    return pyramidExportChange(figure,
                               [&](QxBlockExportShape& s) {
                                   // The sizes array has three entries, so this branch also keeps
                                   // index 3 from writing past its end.
                                   if (index < 3)
                                       s.sizes[index] = value;
                                   else
                                       s.corner = value;
                               })
               ? 1
               : 0;
}

} // namespace

KM_API double km_metaPyramid_getBottomWidth(km_handle figure) noexcept {
    return pyramidExportRead(figure, 0);
}
KM_API km_bool km_metaPyramid_setBottomWidth(km_handle figure, double width) noexcept {
    if (!allFinite(width))
        return 0;
    return pyramidExportSet(figure, 0, width);
}
KM_API double km_metaPyramid_getBottomHeight(km_handle figure) noexcept {
    // Index 1 is the second side of the base. The pyramid's own height is index 2, so the two
    // similarly named pairs of exports must not swap numbers.
    return pyramidExportRead(figure, 1);
}
KM_API km_bool km_metaPyramid_setBottomHeight(km_handle figure, double height) noexcept {
    if (!allFinite(height))
        return 0;
    return pyramidExportSet(figure, 1, height);
}
KM_API double km_metaPyramid_getHeight(km_handle figure) noexcept {
    return pyramidExportRead(figure, 2);
}
KM_API km_bool km_metaPyramid_setHeight(km_handle figure, double height) noexcept {
    if (!allFinite(height))
        return 0;
    return pyramidExportSet(figure, 2, height);
}
KM_API double km_metaPyramid_getCorner(km_handle figure) noexcept {
    return pyramidExportRead(figure, 3);
}
KM_API km_bool km_metaPyramid_setCorner(km_handle figure, double corner) noexcept {
    if (!allFinite(corner))
        return 0;
    // Index 3 leads to the corner, which has to be above 0 as for cylinders and cones.
    return pyramidExportSet(figure, 3, corner);
}

KM_API void km_metaPyramid_getAngle(km_handle figure, double* x, double* y, double* z) noexcept {
    // With a null output nothing is read, and with a handle of another kind the three variables
    // keep what the caller had in them.
    if (!metaExportsOutputs(x, y, z))
        return;
    metaKindRead<QxMetaPyramidFigure>(
        figure, kFigureMetaPyramid,
        [&](const QxMetaPyramidElement& e) { metaExportsWriteAngles(e, x, y, z); });
}

KM_API void km_metaPyramid_setAngle(km_handle figure, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    // The edit works on the copy; pyramidExportChange then passes the new angles with the
    // unchanged sizes and centre in a single setShape call.
    pyramidExportChange(figure, [&](QxBlockExportShape& s) {
        s.angles[0] = x;
        s.angles[1] = y;
        s.angles[2] = z;
    });
}
