/*
 * Keeps the nine edit values and the 3D cursor in step. Drags, Apply, resets and OK change the
 * cursor through three setters, which read its state, replace one group of values, write it back,
 * update the edits and redraw. The edits hold user coordinates and degrees, converted to world
 * coordinates and radians on the way to the cursor. The state recorded at opening is left
 * unchanged here and serves the resets, Cancel and a repeated Apply.
 */
#include "interaction/Qx3DCursorSetupForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxOptionWindow.h"

#include <cmath>
#include <numbers>

namespace {

// Outlives the single form: the destructor stores these values and the next constructor starts
// from them.
struct Remembered {
    int mode = Qx3DCursorSetupForm::moveMode;
    bool cube = false;
    bool collapsed = true;
};
Remembered& remembered() {
    static Remembered values;
    return values;
}

// Edits are floats but are compared with doubles, so equal values can differ by rounding (0.1 as a
// float is off by about 1.5e-9). Differences up to this limit count as no edit.
constexpr double fieldTolerance = 5e-5;
constexpr double cursorSetupFormDegreesPerRadian = 180.0 / std::numbers::pi;

// Hides conversion noise: 3e-7 degrees is shown as 0, and a negative zero loses its sign.
double x3DCursorSetupFormShownAngle(double degrees) { return std::fabs(degrees) < 1e-6 ? 0.0 : degrees; }

} // namespace

// The opening state is read through the parameter because that member is declared before the
// manager reference and so is initialised first.
Qx3DCursorSetupForm::Qx3DCursorSetupForm(QxViewManagerServices& viewManager,
                                         QxAxisManipulator* axisManipulator)
    : mode(remembered().mode), cube(remembered().cube), collapsed(remembered().collapsed),
      opening(Qx3DCursorState::read(viewManager)), manager(viewManager),
      manipulator(axisManipulator) {
    double values[9];
    openingValues(values);
    if (cube) {
        // Only the working values are made equal, sizes 10, 20, 30 becoming 10, 10, 10; the
        // opening state keeps the unequal ones for Cancel.
        values[sizeIndex + 1] = values[sizeIndex + 2] = values[sizeIndex];
    }
    for (int i = 0; i < 9; ++i) {
        fields[i] = static_cast<float>(values[i]);
        // Taken from the rounded float, so an untouched edit differs from it by exactly 0.
        shown[i] = fields[i];
        applied[i] = reference[i] = i < sizeIndex ? 0.0 : shown[i];
    }
    if (cube) {
        Qx3DCursorState sized = opening;
        for (int k = 0; k < 3; ++k) {
            sized.sizes[k] = shown[sizeIndex + k];
        }
        sized.writeSizes(manager);
    }
}

Qx3DCursorSetupForm::~Qx3DCursorSetupForm() {
    remembered() = {mode, cube, collapsed};
}

void Qx3DCursorSetupForm::resetRemembered() { remembered() = {}; }

const QxUserCoordinates* Qx3DCursorSetupForm::coordinates() const { return manager.document(); }

// Worked out from the stored world state at each call, so the result follows the user coordinates
// in force then. Without a document the world values serve as user values.
void Qx3DCursorSetupForm::openingValues(double values[9]) const {
    const QxUserCoordinates* ucs = coordinates();
    const Qx3DPoint centre = ucs != nullptr ? ucs->worldToUcs(opening.centre) : opening.centre;
    Qx3DPoint angles(opening.angles[0], opening.angles[1], opening.angles[2]);
    if (ucs != nullptr) {
        angles = ucs->worldToUcsAngles(angles);
    }
    const double v[9] = {centre.x,
                         centre.y,
                         centre.z,
                         x3DCursorSetupFormShownAngle(angles.x * cursorSetupFormDegreesPerRadian),
                         x3DCursorSetupFormShownAngle(angles.y * cursorSetupFormDegreesPerRadian),
                         x3DCursorSetupFormShownAngle(angles.z * cursorSetupFormDegreesPerRadian),
                         opening.sizes[0],
                         opening.sizes[1],
                         opening.sizes[2]};
    for (int i = 0; i < 9; ++i) {
        values[i] = v[i];
    }
}

void Qx3DCursorSetupForm::showFields() {
    if (window != nullptr) {
        window->showFormValues();
    }
}

void Qx3DCursorSetupForm::redraw() { manager.redraw(true); }

void Qx3DCursorSetupForm::setCentre(const Qx3DPoint& world, bool keepApplied) {
    // Placement is written as centre and angles together, so the current state is read first to
    // keep the angles.
    Qx3DCursorState state = Qx3DCursorState::read(manager);
    state.centre = world;
    state.writePlacement(manager);
    const QxUserCoordinates* ucs = coordinates();
    const Qx3DPoint user = ucs != nullptr ? ucs->worldToUcs(world) : world;
    const double values[3] = {user.x, user.y, user.z};
    for (int k = 0; k < 3; ++k) {
        fields[centreIndex + k] = static_cast<float>(values[k]);
        shown[centreIndex + k] = values[k];
        // A drag or a reset becomes the change that the next Apply without edits repeats.
        if (!keepApplied) {
            applied[centreIndex + k] = reference[centreIndex + k] = values[k];
        }
    }
    if (manipulator != nullptr) {
        manipulator->origin = user;
    }
    showFields();
    redraw();
}

void Qx3DCursorSetupForm::setAngles(const double degrees[3], bool keepApplied) {
    Qx3DPoint radians(degrees[0] / cursorSetupFormDegreesPerRadian, degrees[1] / cursorSetupFormDegreesPerRadian,
                      degrees[2] / cursorSetupFormDegreesPerRadian);
    // The degrees are about the user axes, while the cursor stores its angles for the world axes.
    if (const QxUserCoordinates* ucs = coordinates()) {
        radians = ucs->ucsToWorldAngles(radians);
    }
    Qx3DCursorState state = Qx3DCursorState::read(manager);
    state.angles[0] = radians.x;
    state.angles[1] = radians.y;
    state.angles[2] = radians.z;
    state.writePlacement(manager);
    for (int k = 0; k < 3; ++k) {
        fields[angleIndex + k] = static_cast<float>(x3DCursorSetupFormShownAngle(degrees[k]));
        shown[angleIndex + k] = degrees[k];
        if (!keepApplied) {
            applied[angleIndex + k] = reference[angleIndex + k] = degrees[k];
        }
    }
    showFields();
    redraw();
}

void Qx3DCursorSetupForm::setSizes(double x, double y, double z, bool keepApplied) {
    // The limit comes before the cube rule, so with cube on (-2, 5, 5) gives 0, 0, 0. The
    // comparison also turns a NaN into 0.
    double values[3] = {x > 0.0 ? x : 0.0, y > 0.0 ? y : 0.0, z > 0.0 ? z : 0.0};
    if (cube) {
        values[1] = values[2] = values[0];
    }
    Qx3DCursorState state = Qx3DCursorState::read(manager);
    for (int k = 0; k < 3; ++k) {
        state.sizes[k] = values[k];
        fields[sizeIndex + k] = static_cast<float>(values[k]);
        shown[sizeIndex + k] = values[k];
        if (!keepApplied) {
            applied[sizeIndex + k] = reference[sizeIndex + k] = values[k];
        }
    }
    state.writeSizes(manager);
    showFields();
    redraw();
}

void Qx3DCursorSetupForm::chooseMode(int newMode) {
    mode = newMode;
    // Runs before the redraw, so the manipulator is drawn with the axes of the new mode.
    if (modeChanged) {
        modeChanged();
    }
    redraw();
}

void Qx3DCursorSetupForm::setCube(bool on) {
    cube = on;
    if (on) {
        // The flag is already set here, so setSizes makes Y and Z follow X. Turning cube off
        // leaves the sizes equal, as the earlier ones are not kept.
        setSizes(fields[sizeIndex], fields[sizeIndex], fields[sizeIndex], false);
    } else {
        showFields();
    }
}

// Changes only the cursor. The edits stay as they are and nothing is redrawn, so the caller has to
// do both where needed.
void Qx3DCursorSetupForm::restoreOpening() {
    opening.writePlacement(manager);
    opening.writeSizes(manager);
}

void Qx3DCursorSetupForm::restoreOpeningKeepingFields() {
    restoreOpening();
    if (manipulator != nullptr) {
        const QxUserCoordinates* ucs = coordinates();
        manipulator->origin = ucs != nullptr ? ucs->worldToUcs(opening.centre) : opening.centre;
    }
}

// The whole cursor goes back to its opening state first, then the other two groups are applied
// again from the edits. The setters read the cursor back, so they keep the restored centre.
void Qx3DCursorSetupForm::resetCentre() {
    restoreOpeningKeepingFields();
    double values[9];
    openingValues(values);
    for (int k = 0; k < 3; ++k) {
        // The applied centre is not touched, so if it differs from the opening one, the next Apply
        // sees an edit and takes the edits instead of repeating a change.
        fields[centreIndex + k] = static_cast<float>(values[centreIndex + k]);
        shown[centreIndex + k] = fields[centreIndex + k];
    }
    const double angles[3] = {fields[angleIndex], fields[angleIndex + 1], fields[angleIndex + 2]};
    setAngles(angles, false);
    setSizes(fields[sizeIndex], fields[sizeIndex + 1], fields[sizeIndex + 2], false);
}

// Works as resetCentre does, but the centre in the edits is in user coordinates and has to be
// converted before it is set.
void Qx3DCursorSetupForm::resetAngles() {
    restoreOpeningKeepingFields();
    double values[9];
    openingValues(values);
    for (int k = 0; k < 3; ++k) {
        fields[angleIndex + k] = static_cast<float>(values[angleIndex + k]);
        shown[angleIndex + k] = fields[angleIndex + k];
    }
    const QxUserCoordinates* ucs = coordinates();
    const Qx3DPoint user(fields[centreIndex], fields[centreIndex + 1], fields[centreIndex + 2]);
    setCentre(ucs != nullptr ? ucs->ucsToWorld(user) : user, false);
    setSizes(fields[sizeIndex], fields[sizeIndex + 1], fields[sizeIndex + 2], false);
}

void Qx3DCursorSetupForm::resetSizes() {
    restoreOpeningKeepingFields();
    const double* s = opening.sizes;
    // Unequal opening sizes cannot be shown with cube on, since Y and Z would follow X: 10, 20, 30
    // switches cube off, 10, 10, 10 leaves it on.
    if (cube && (std::fabs(s[0] - s[1]) > fieldTolerance || std::fabs(s[0] - s[2]) > fieldTolerance)) {
        cube = false;
    }
    for (int k = 0; k < 3; ++k) {
        fields[sizeIndex + k] = static_cast<float>(s[k]);
        shown[sizeIndex + k] = fields[sizeIndex + k];
    }
    const QxUserCoordinates* ucs = coordinates();
    const Qx3DPoint user(fields[centreIndex], fields[centreIndex + 1], fields[centreIndex + 2]);
    const double angles[3] = {fields[angleIndex], fields[angleIndex + 1], fields[angleIndex + 2]};
    setCentre(ucs != nullptr ? ucs->ucsToWorld(user) : user, false);
    setAngles(angles, false);
}

void Qx3DCursorSetupForm::apply() {
    if (cube) {
        // Done before the comparison, so what stands in the Y and Z edits of a cube never counts
        // as an edit.
        fields[sizeIndex + 1] = fields[sizeIndex + 2] = fields[sizeIndex];
    }
    bool unchanged = true;
    for (int i = 0; i < 9; ++i) {
        unchanged = unchanged && std::fabs(fields[i] - applied[i]) <= fieldTolerance;
    }
    double values[9];
    if (unchanged) {
        // Apply without edits repeats the change made since opening.
        double start[9];
        openingValues(start);
        for (int i = 0; i < 9; ++i) {
            // With an opening X of 10 and 15 typed, the first Apply gives 15. The second finds no
            // edit and gives 15 + (15 - 10) = 20, the third 25.
            values[i] = applied[i] + (reference[i] - start[i]);
            applied[i] = values[i];
        }
    } else {
        for (int i = 0; i < 9; ++i) {
            values[i] = applied[i] = reference[i] = fields[i];
        }
    }
    const QxUserCoordinates* ucs = coordinates();
    const Qx3DPoint user(values[centreIndex], values[centreIndex + 1], values[centreIndex + 2]);
    // The applied and reference values are already set, so the setters must leave them alone. Were
    // the reference moved to 20 in the example above, the next step would be 10 instead of 5.
    setCentre(ucs != nullptr ? ucs->ucsToWorld(user) : user, true);
    setAngles(values + angleIndex, true);
    setSizes(values[sizeIndex], values[sizeIndex + 1], values[sizeIndex + 2], true);
}

void Qx3DCursorSetupForm::pressOk() {
    // Compares with what was last shown, not with what was applied. Groups without edits are
    // skipped, so the cursor keeps its double values instead of ones rounded to float.
    const auto edited = [this](int first) {
        for (int k = first; k < first + 3; ++k) {
            if (std::fabs(fields[k] - shown[k]) > fieldTolerance) {
                return true;
            }
        }
        return false;
    };
    // Each setter rewrites only the edits of its own group, so edits waiting in the later groups
    // survive until their own check.
    if (edited(centreIndex)) {
        const QxUserCoordinates* ucs = coordinates();
        const Qx3DPoint user(fields[centreIndex], fields[centreIndex + 1], fields[centreIndex + 2]);
        setCentre(ucs != nullptr ? ucs->ucsToWorld(user) : user, false);
    }
    if (edited(angleIndex)) {
        const double angles[3] = {fields[angleIndex], fields[angleIndex + 1],
                                  fields[angleIndex + 2]};
        setAngles(angles, false);
    }
    if (edited(sizeIndex)) {
        setSizes(fields[sizeIndex], fields[sizeIndex + 1], fields[sizeIndex + 2], false);
    }
    manager.resetToDefaultInteraction();
}

void Qx3DCursorSetupForm::pressCancel() {
    // Cleared before the operation ends, because the handler's destructor reads it to decide
    // whether to restore the opening state.
    keepChanges = false;
    manager.resetToDefaultInteraction();
}
