/*
 * Feeds the NURBS add forms with the shown 3D cursor. applyCursorPlacement disregards the values
 * it is handed, reads the cursor again through readNurbsCursorPlacement and passes the result to
 * the virtual applyCursorValues, where derived forms add their own dimensions.
 */
#include "commands/nurbs/QxAddNurbsPlacedForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"

#include <utility>

namespace {

// 180 / π.
constexpr double nurbsCursorRadiansToDegrees = 57.2957795130823;

} // namespace

// Centre and angles are converted to user coordinates, but the sizes are passed on exactly as the
// cursor gives them.
void readNurbsCursorPlacement(const CMy3DViewDoc& document, const QxViewManagerServices& views,
                              double centre[3], double angles[3], double size[3]) {
    double c[3];
    double a[3];
    views.get3DCursor(c, a, size);
    const Qx3DPoint p = document.worldToUcs(Qx3DPoint(c[0], c[1], c[2]));
    // The cursor keeps its angles about z, x and y, in radians.
    const Qx3DPoint turn = document.worldToUcsAngles(Qx3DPoint(a[1], a[2], a[0]));
    // The angles were reordered to x, y, z before conversion, so with a user system equal to the
    // world a cursor angle a[0] of π/2 comes out as angles[2] = 90.
    centre[0] = p.x;
    centre[1] = p.y;
    centre[2] = p.z;
    angles[0] = turn.x * nurbsCursorRadiansToDegrees;
    angles[1] = turn.y * nurbsCursorRadiansToDegrees;
    angles[2] = turn.z * nurbsCursorRadiansToDegrees;
}

QxAddNurbsPlacedForm::QxAddNurbsPlacedForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                                           std::u16string caption, std::u16string undoName)
    : QxAddFigureForm(document, views, dialogId, std::move(caption), std::move(undoName), false) {}

// Final, so that a derived form cannot pick up the rounded values by mistake; applyCursorValues is
// the place to extend.
void QxAddNurbsPlacedForm::applyCursorPlacement(const double /*rounded*/[3], const double /*rounded*/[3],
                                                const double /*size*/[3]) {
    double centre[3];
    double angles[3];
    double size[3];
    readNurbsCursorPlacement(document(), views(), centre, angles, size);
    applyCursorValues(centre, angles, size);
}

// Overrides call this first and then set their sizes, since it fills only the centre and the
// angles.
void QxAddNurbsPlacedForm::applyCursorValues(const double centre[3], const double angles[3],
                                             const double /*size*/[3]) {
    setPlacementFields(centre, angles);
}
