// The document's user coordinate systems: selection and the conversions
// between world and the current system.

#include "document/CMy3DViewDoc.h"
#include "document/QxUcsListUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxApplicationOptions.h"

// Gives the system that the QxUcs conversions below work with, or null when index 0 is current or
// the index lies outside the list. The conversions hand that null on to QxUcs, whereas the matrix
// getters and setCurrentAxes go through getCurrentUserCoordinateSystem, index 0 included.
const QxUserCoordinateSystem* CMy3DViewDoc::conversionSystem() const {
    if (currentSystem_ <= 0 || currentSystem_ >= static_cast<int>(coordinateSystems_.size()))
        return nullptr;
    return coordinateSystems_[static_cast<std::size_t>(currentSystem_)].get();
}

// Caches the columns of the system-to-world matrix: 0 to 2 are the axes, 3 is the origin. An
// unrotated system placed at (10, 0, 0) gives (1, 0, 0), (0, 1, 0), (0, 0, 1) and (10, 0, 0).
void CMy3DViewDoc::setCurrentAxes() {
    const Qx3DTMatrix& u = getCurrentUserCoordinateSystem().systemToWorld();
    for (int c = 0; c < 4; ++c)
        currentAxes_[c] = Qx3DPoint(u(0, c), u(1, c), u(2, c));
}

bool CMy3DViewDoc::selectUserCoordinateSystem(int index, bool restoreView) {
    // A negative index is refused like one beyond the list.
    if (index < 0 || index >= static_cast<int>(coordinateSystems_.size()))
        return false;
    // Choosing the current system again succeeds without touching the views or moving the 3D
    // cursor.
    if (index == currentSystem_)
        return true;
    // Must come before the index changes, as the view belongs to the system being left.
    if (viewManager_)
        viewManager_->saveViewToCoordinateSystem(getCurrentUserCoordinateSystem());

    currentSystem_ = index;
    // The cached axes depend on the index and are refreshed right after it, before the views and
    // the cursor follow.
    setCurrentAxes();
    QxUserCoordinateSystem& system = getCurrentUserCoordinateSystem();
    if (viewManager_) {
        viewManager_->orientViewsToCoordinateSystem(system);
        if (restoreView)
            viewManager_->restoreViewFromCoordinateSystem(system);
    }

    // The 3D cursor goes to the default place, given in the new system.
    const QxApplicationOptions& options = getApplicationOptions();
    Qx3DPoint centre(options.initialCursorCenter[0], options.initialCursorCenter[1],
                     options.initialCursorCenter[2]);
    // Converts with the system just selected, so this cannot move above the index change.
    centre = ucsToWorld(centre);
    const double centreValues[3] = {centre.x, centre.y, centre.z};
    double angles[3];
    getUcsAngles(angles);
    if (viewManager_) {
        viewManager_->set3DCursor(centreValues, angles);
        viewManager_->set3DCursorSize(options.initialCursorSize);
        viewManager_->selectCoordinateSystemListEntry(index);
    }
    return true;
}

// Refuses null; otherwise the system is moved into an undo record, which carries out the addition
// and then goes to the history.
bool CMy3DViewDoc::addUserCoordinateSystem(std::unique_ptr<QxUserCoordinateSystem> system) {
    if (!system)
        return false;
    auto record = std::make_unique<QxUcsListUndoRecord>(*this);
    record->add(std::move(system));
    addUndoRecord(record.release());
    return true;
}

// Keeps stored indices on their systems when the list grows or shrinks. Inserting at 2 (from 2,
// delta 1) turns 2 into 3 and leaves 1. Removing 2 (from 2, delta -1) turns 3 into 2 and leaves 2
// as it is.
void CMy3DViewDoc::shiftCoordinateSystemIndices(int from, int delta) {
    const auto shift = [from, delta](auto& i) {
        if (delta < 0 ? i > from : i >= from)
            i += delta;
    };
    // Changed directly rather than through selectUserCoordinateSystem: the same system stays
    // current under a new number, so views, cursor and cached axes need no update.
    shift(currentSystem_);
    for (auto& eye : eyePositions_)
        shift(eye->coordinateSystem);
}

Qx3DPoint CMy3DViewDoc::worldToUcs(const Qx3DPoint& p) const {
    Qx3DPoint r = p;
    QxUcs::worldToUcs(conversionSystem(), r);
    return r;
}

Qx3DPoint CMy3DViewDoc::ucsToWorld(const Qx3DPoint& p) const {
    Qx3DPoint r = p;
    QxUcs::ucsToWorld(conversionSystem(), r);
    return r;
}

Qx3DPoint CMy3DViewDoc::worldToUcsVector(const Qx3DPoint& v) const {
    Qx3DPoint r = v;
    QxUcs::worldToUcsVector(conversionSystem(), r);
    return r;
}

Qx3DPoint CMy3DViewDoc::ucsToWorldVector(const Qx3DPoint& v) const {
    Qx3DPoint r = v;
    QxUcs::ucsToWorldVector(conversionSystem(), r);
    return r;
}

// The point merely carries three angles in x, y and z; the array overload does the work in place
// on a copy.
Qx3DPoint CMy3DViewDoc::worldToUcsAngles(const Qx3DPoint& angles) const {
    double a[3] = {angles.x, angles.y, angles.z};
    worldToUcsAngles(a);
    return {a[0], a[1], a[2]};
}

Qx3DPoint CMy3DViewDoc::ucsToWorldAngles(const Qx3DPoint& angles) const {
    double a[3] = {angles.x, angles.y, angles.z};
    ucsToWorldAngles(a);
    return {a[0], a[1], a[2]};
}

void CMy3DViewDoc::worldToUcsAngles(double angles[3]) const {
    QxUcs::worldToUcsAngles(conversionSystem(), angles);
}

void CMy3DViewDoc::ucsToWorldAngles(double angles[3]) const {
    QxUcs::ucsToWorldAngles(conversionSystem(), angles);
}

void CMy3DViewDoc::worldToUcsRotation(double angles[3]) const {
    QxUcs::worldToUcsRotation(conversionSystem(), angles);
}

void CMy3DViewDoc::ucsToWorldRotation(double angles[3]) const {
    QxUcs::ucsToWorldRotation(conversionSystem(), angles);
}

void CMy3DViewDoc::getUcsAngles(double angles[3]) const {
    QxUcs::getUcsAngles(conversionSystem(), angles);
}

const Qx3DTMatrix& CMy3DViewDoc::getWorldToUcsMatrix() const {
    return getCurrentUserCoordinateSystem().worldToSystem();
}

const Qx3DTMatrix& CMy3DViewDoc::getUcsToWorldMatrix() const {
    return getCurrentUserCoordinateSystem().systemToWorld();
}

// Reads the cache filled by setCurrentAxes, so a change to the current system's matrix shows here
// after that method has run again.
void CMy3DViewDoc::getCurrentUcsAxes(Qx3DPoint& xAxis, Qx3DPoint& yAxis, Qx3DPoint& zAxis,
                                     Qx3DPoint& origin) const {
    xAxis = currentAxes_[0];
    yAxis = currentAxes_[1];
    zAxis = currentAxes_[2];
    origin = currentAxes_[3];
}
