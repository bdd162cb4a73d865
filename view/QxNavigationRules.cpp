/*
 * Holds the rules behind the navigation commands as plain functions over the values passed in, so
 * a caller fetches a view's values, lets a function change or test them, and stores the result
 * itself. Placement commands change a set of reference flags in which the cursor excludes figure
 * and plane, and the checked and enabled tests read those same flags. Fit boxes share one layout,
 * three maxima followed by three minima, and have to be emptied before they are extended. Cursor
 * functions go from angles to a rotation matrix, work on its columns as axes and, when turning,
 * convert back to angles.
 */
#include "view/QxNavigationRules.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxDrawer.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <memory>

namespace {

// The figure reference switched on (the cursor goes off) or off (the plane
// comes on when nothing else would be left).
void setFigureReference(QxPlacementReferences& r, bool on) {
    // At least one reference has to stay on. With the figure alone on, switching it off finds
    // plane and cursor both off, so the plane comes on before the figure flag is cleared.
    if (on)
        r.onCursor = false;
    else if (!r.onPlane && !r.onCursor)
        r.onPlane = true;
    r.onFigure = on;
}

// Mirror image of the figure rule: switching the plane off when it is the last reference brings
// the figure on.
void setPlaneReference(QxPlacementReferences& r, bool on) {
    if (on)
        r.onCursor = false;
    else if (!r.onFigure && !r.onCursor)
        r.onFigure = true;
    r.onPlane = on;
}

// Clears both other flags, keeping the cursor exclusive, but leaves figureMode and planeMode
// alone, so they still hold when figure or plane is switched on again.
void setCursorReference(QxPlacementReferences& r, int mode) {
    r.onFigure = false;
    r.onPlane = false;
    r.onCursor = true;
    r.cursorMode = mode;
}

struct QxModeOfCommand {
    int id;
    int mode;
};

constexpr QxModeOfCommand moveDirectionCommands[] = {
    {32840, 0},  {32841, 1},  {32842, 2},  {32843, 3},  {32845, 5},
    {32846, 6},  {32847, 7},  {32876, 8},  {32915, 11}, {32960, 13},
    {32959, 14}, {32958, 15}, {33679, 16},
};

constexpr QxModeOfCommand rotationCommands[] = {
    {32919, 3}, {32920, 4},  {32921, 5},  {32924, 6},  {32933, 8},
    {32956, 11}, {32957, 12}, {32955, 13}, {33660, 14}, {33682, 15},
};

template <std::size_t N>
int findMode(const QxModeOfCommand (&table)[N], int id) {
    // Mode 0 is a real result (32840 gives it), so callers must compare with -1 to detect an id
    // outside the table.
    for (const QxModeOfCommand& row : table)
        if (row.id == id)
            return row.mode;
    return -1;
}

// Column k of a rotation matrix is the turned k-th axis as a unit vector.
Qx3DPoint columnOf(const Qx3DTMatrix& m, int column) {
    return Qx3DPoint(m(0, column), m(1, column), m(2, column));
}

} // namespace

// Returns true when the id belongs to this family, and false with the references untouched
// otherwise.
bool applyPlacementCommand(int commandId, QxPlacementReferences& r) {
    switch (commandId) {
    case 32831:
        setFigureReference(r, !r.onFigure);
        return true;
    case 32829:
        setPlaneReference(r, !r.onPlane);
        return true;
    case 33220:
    case 32822: {
        const int value = commandId == 33220 ? 2 : 1;
        // Passing the flag's present value does not switch the figure; it reapplies the rule, so a
        // figure that is on pushes the cursor off. The mode then toggles: from 1, command 33220
        // gives 2, and a second call gives 0.
        setFigureReference(r, r.onFigure);
        r.figureMode = r.figureMode == value ? 0 : value;
        return true;
    }
    case 32912:
        setPlaneReference(r, r.onPlane);
        r.planeMode = r.planeMode == 1 ? 0 : 1;
        return true;
    case 32963:
        setCursorReference(r, 0);
        return true;
    case 32961:
        setCursorReference(r, 1);
        return true;
    case 32962:
        setCursorReference(r, 2);
        return true;
    // Sets both flags rather than toggling them, so repeating the command changes nothing.
    case 32911:
        r.onFigure = true;
        r.onPlane = true;
        r.onCursor = false;
        return true;
    default:
        return false;
    }
}

bool isPlacementCommandChecked(int commandId, const QxPlacementReferences& r) {
    switch (commandId) {
    case 32831:
        return r.onFigure;
    case 33220:
        return r.figureMode == 2;
    case 32822:
        return r.onFigure && r.figureMode == 1;
    case 32829:
        return r.onPlane;
    case 32912:
        return r.onPlane && r.planeMode == 1;
    case 32963:
        return r.onCursor && r.cursorMode == 0;
    case 32961:
        return r.onCursor && r.cursorMode == 1;
    case 32962:
        return r.onCursor && r.cursorMode == 2;
    case 32911:
        return r.onFigure && r.onPlane;
    default:
        return false;
    }
}

// The mode commands are offered while the reference they refine is on; other ids, unknown ones
// included, count as enabled.
bool isPlacementCommandEnabled(int commandId, const QxPlacementReferences& r) {
    switch (commandId) {
    case 33220:
    case 32822:
        return r.onFigure;
    case 32912:
        return r.onPlane;
    default:
        return true;
    }
}

int moveDirectionModeOf(int commandId) { return findMode(moveDirectionCommands, commandId); }

int rotationModeOf(int commandId) { return findMode(rotationCommands, commandId); }

// Relabels the cursor's axes while its box keeps its place: each size must move along with its
// axis. Only new X and Z are chosen, since Y follows from them in a right-handed frame. An unknown
// id returns false before the cursor is written.
bool turnCursorAxes(int commandId, QxCursorPlacement& cursor) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, cursor.angles[0], cursor.angles[1], cursor.angles[2]);
    const Qx3DPoint x = columnOf(m, 0);
    const Qx3DPoint y = columnOf(m, 1);
    const Qx3DPoint z = columnOf(m, 2);
    Qx3DPoint newX;
    Qx3DPoint newZ;
    // Working on a copy lets the cases below read the old sizes from the cursor while filling in
    // the new order.
    double sizes[3] = {cursor.sizes[0], cursor.sizes[1], cursor.sizes[2]};
    switch (commandId) {
    case 33031:
        // X, Y, Z become the old Z, X, Y, so sizes 10, 20, 30 turn into 30, 10, 20. Three calls
        // restore the original order.
        newX = z;
        newZ = y;
        sizes[0] = cursor.sizes[2];
        sizes[1] = cursor.sizes[0];
        sizes[2] = cursor.sizes[1];
        break;
    case 33034:
        // Flipping Z with X kept also flips Y; no axis changes its line, so the sizes stay.
        newX = x;
        newZ = z * -1.0;
        break;
    case 33035:
        // X takes the old Y and the new Y is the old X reversed, hence the first two sizes swap.
        newX = y;
        newZ = z;
        sizes[0] = cursor.sizes[1];
        sizes[1] = cursor.sizes[0];
        break;
    default:
        return false;
    }
    double ax = cursor.angles[0];
    double ay = cursor.angles[1];
    double az = cursor.angles[2];
    getFrameRotationAngles(newX, newZ, ax, ay, az);
    cursor.angles[0] = ax;
    cursor.angles[1] = ay;
    cursor.angles[2] = az;
    std::copy(sizes, sizes + 3, cursor.sizes);
    return true;
}

// The result is aligned to the world axes and encloses all eight corners of the turned cursor box.
void cursorFitBox(const QxCursorPlacement& cursor, double box[6]) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, cursor.angles[0], cursor.angles[1], cursor.angles[2]);
    const Qx3DPoint axes[3] = {columnOf(m, 0), columnOf(m, 1), columnOf(m, 2)};
    makeEmptyFitBox(box);
    for (int corner = 0; corner < 8; ++corner) {
        Qx3DPoint p = cursor.centre;
        for (int k = 0; k < 3; ++k) {
            // Bit k of the corner number picks the side along axis k: corner 5 (binary 101) lies
            // at plus X, minus Y, plus Z, half a size from the centre each way.
            const double half = cursor.sizes[k] / 2 * (((corner >> k) & 1) != 0 ? 1.0 : -1.0);
            p = p + axes[k] * half;
        }
        extendFitBox(box, p);
    }
}

void makeEmptyFitBox(double box[6]) {
    for (int k = 0; k < 3; ++k) {
        // Maxima start very low and minima very high, so the first point replaces both: extending
        // with (1, 2, 3) gives 1, 2, 3, 1, 2, 3. A box that was never extended stays inverted,
        // with box[0] below box[3].
        box[k] = -9999999999.0;
        box[k + 3] = 9999999999.0;
    }
}

void extendFitBox(double box[6], const double max[3], const double min[3]) {
    for (int k = 0; k < 3; ++k) {
        box[k] = std::max(box[k], max[k]);
        box[k + 3] = std::min(box[k + 3], min[k]);
    }
}

void extendFitBox(double box[6], const Qx3DPoint& point) {
    const double p[3] = {point.x, point.y, point.z};
    extendFitBox(box, p, p);
}

// Indices out of range or pointing at an empty slot are skipped, and duplicates do no harm. If
// nothing contributes, the box stays inverted, which callers must expect.
void selectionFitBox(CMy3DViewDoc& document, const std::vector<int>& indices, double box[6]) {
    makeEmptyFitBox(box);
    std::vector<QxModelFigure*>& list = document.getFigureList();
    for (int index : indices) {
        if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(index)] == nullptr)
            continue;
        QxModelFigure& figure = *list[static_cast<std::size_t>(index)];
        const int type = figure.getType();
        const bool whole = figure.isSelected();
        // Partly selected figures of these types count with their selected part alone, and add
        // nothing when no such box is reported.
        if (!whole && (type == kFigurePolyline || type == kFigureTriangleMesh)) {
            double max[3];
            double min[3];
            if (figure.getSelectedBoundingBox(max, min))
                extendFitBox(box, max, min);
            continue;
        }
        if (!whole && (type == kFigureSDivSurface || type == kFigureNurbsCurve ||
                       type == kFigureNurbsSurface)) {
            std::vector<QxControlPoint*> raw;
            figure.getSelectedControlPoints(raw, false);
            // The raw pointers are taken over by unique_ptr here, so the points are deleted at the
            // end of this block.
            const std::vector<std::unique_ptr<QxControlPoint>> owned(raw.begin(), raw.end());
            for (const std::unique_ptr<QxControlPoint>& point : owned) {
                Qx3DPoint position;
                extendFitBox(box, point->getPosition(position));
            }
            continue;
        }
        // Reached by wholly selected figures and by partly selected ones of the remaining types;
        // both count with their full extent. A figure without a drawer adds nothing.
        if (QxDrawer* drawer = figure.getDrawer()) {
            double max[3];
            double min[3];
            drawer->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
            extendFitBox(box, max, min);
        }
    }
}

// Keeps both edge vectors, so size and orientation survive the move: a plane at (0,0,0),
// (100,0,0), (0,100,0) moved to (5,5,5) gets (105,5,5) and (5,105,5) as its other vertices.
Qx3DTriangle planeMovedTo(const Qx3DTriangle& plane, const Qx3DPoint& origin) {
    Qx3DTriangle copy = plane;
    const Qx3DPoint o = copy.getVertex0();
    return Qx3DTriangle(origin, origin + (copy.getVertex1() - o), origin + (copy.getVertex2() - o));
}

// The directions are not normalised, so their lengths scale the edges, and parallel or zero
// vectors give a triangle without area.
Qx3DTriangle planeSpannedBy(const Qx3DPoint& origin, const Qx3DPoint& u, const Qx3DPoint& v) {
    return Qx3DTriangle(origin, origin + u * 100.0, origin + v * 100.0);
}

std::u16string defaultEyePositionName(std::size_t eyePositionCount) {
    std::u16string name = u"視点";
    // Numbering starts at 1, so a count of 0 gives "視点1". Widening char by char works because
    // to_string yields plain digits here.
    for (char c : std::to_string(eyePositionCount + 1))
        name.push_back(static_cast<char16_t>(c));
    return name;
}
