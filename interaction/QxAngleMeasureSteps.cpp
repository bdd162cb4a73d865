/*
 * A small state machine that collects the points P1 to P4 for three ways of measuring an angle and
 * tells the caller, through the returned marks, what to draw, clear or compute. click advances the
 * state, stepBack and changeMode move it to an earlier or equivalent one. After the last click the
 * state returns to 0 but the points stay, so firstVector and secondVector remain readable until
 * new clicks overwrite them.
 */
#include "interaction/QxAngleMeasureSteps.h"

#include "interaction/QxMeasureAngleForm.h"

namespace {

constexpr int threePoints = QxMeasureAngleForm::ThreePoints;
constexpr int twoNormals = QxMeasureAngleForm::TwoNormals;
constexpr int twoSegments = QxMeasureAngleForm::TwoSegments;

} // namespace

QxMeasureMarks QxAngleMeasureSteps::click(int mode, const Qx3DPoint& p,
                                          const Qx3DPoint& scaledNormal) {
    QxMeasureMarks marks;
    marks.changed = true;
    marks.points.push_back(p);
    if (mode == twoNormals) {
        if (state == 0) {
            p1 = p;
            // P3 is the tip of the normal drawn at P1, so P3 - P1 gives back the scaled normal.
            // This mode uses only states 0 and 1.
            p3 = p + scaledNormal;
            marks.clearFirst = true;
            marks.segments.emplace_back(p1, p3);
            state = 1;
        } else {
            p2 = p;
            p4 = p + scaledNormal;
            marks.segments.emplace_back(p2, p4);
            marks.compute = true;
            state = 0;
        }
        return marks;
    }
    if (mode == twoSegments) {
        // The points fill in the order P1, P3, P2, P4, because a segment runs from P1 to P3 or
        // from P2 to P4.
        switch (state) {
        case 0:
            p1 = p;
            marks.clearFirst = true;
            state = 1;
            break;
        case 1:
            p3 = p;
            marks.segments.emplace_back(p1, p);
            state = 2;
            break;
        case 2:
            p2 = p;
            state = 3;
            break;
        default:
            p4 = p;
            marks.segments.emplace_back(p2, p);
            marks.compute = true;
            state = 0;
            break;
        }
        return marks;
    }
    switch (state) {
    case 0:
        // The vertex fills both starts: clicks at (0,0,0), (1,0,0) and (0,1,0) give the vectors
        // (1,0,0) and (0,1,0), a right angle.
        p1 = p2 = p;
        marks.clearFirst = true;
        state = 1;
        break;
    case 1:
        p3 = p;
        marks.segments.emplace_back(p1, p);
        state = 2;
        break;
    default:
        p4 = p;
        marks.segments.emplace_back(p1, p);
        marks.compute = true;
        state = 0;
        break;
    }
    return marks;
}

QxMeasureMarks QxAngleMeasureSteps::firstArmAgain() const {
    QxMeasureMarks marks;
    marks.clearFirst = true;
    marks.points = {p1, p3};
    marks.segments.emplace_back(p1, p3);
    marks.changed = true;
    return marks;
}

// Steps back only in the states handled below. In the normals mode, at state 0, and with just the
// first segment complete, the marks come back empty and nothing changes.
QxMeasureMarks QxAngleMeasureSteps::stepBack(int mode) {
    QxMeasureMarks marks;
    if (mode == threePoints) {
        if (state == 1) {
            marks.clearFirst = marks.removeBand = marks.changed = true;
            state = 0;
        } else if (state == 2) {
            marks.clearFirst = marks.changed = true;
            marks.points.push_back(p1);
            state = 1;
        }
    } else if (mode == twoSegments) {
        if (state == 1) {
            marks.clearFirst = marks.removeBand = marks.changed = true;
            state = 0;
        } else if (state == 3) {
            // The assignment replaces the whole set of marks, so removeBand has to be set after
            // it.
            marks = firstArmAgain();
            marks.removeBand = true;
            state = 2;
        }
    }
    return marks;
}

QxMeasureMarks QxAngleMeasureSteps::changeMode(int from, int to) {
    QxMeasureMarks marks;
    marks.removeBand = true;
    if (from == to) {
        return marks;
    }
    // In the three-point mode P2 is the vertex: the start of the kept arm.
    const auto keep = [&](int newState) {
        state = newState;
        // P2 may still hold a point from an earlier measurement, so it is overwritten when the new
        // mode needs it as the vertex.
        if (to == threePoints) {
            p2 = p1;
        }
    };
    // What carries over is a finished first arm P1 to P3, whichever mode made it. Its state number
    // differs: 1 with normals, 2 with three points or segments, and 3 when coming from three
    // points to segments, where the vertex already serves as the second segment's start.
    if (from == threePoints && state == 2 && to == twoNormals) {
        keep(1);
    } else if (from == threePoints && state == 1 && to == twoSegments) {
        keep(1);
    } else if (from == threePoints && state == 2 && to == twoSegments) {
        keep(3);
    } else if (from == twoNormals && state == 1) {
        keep(2);
    } else if (from == twoSegments && state == 2 && to == twoNormals) {
        keep(1);
    } else if (from == twoSegments && state == 3) {
        // The second segment's start has no use in the other modes, so only the first arm is shown
        // and kept.
        marks = firstArmAgain();
        marks.removeBand = true;
        keep(to == twoNormals ? 1 : 2);
    } else if (from == twoSegments && (state == 1 || state == 2) && to == threePoints) {
        keep(state);
    } else {
        // A completed measurement has state 0, so its marks stay on display when the mode changes.
        if (state != 0) {
            marks.clearFirst = marks.changed = true;
        }
        state = 0;
    }
    return marks;
}

// In three-point mode both arms start at the vertex, so P1 serves twice. With two segments, state
// 2 awaits a free start point and has no band; origin is then left untouched.
bool QxAngleMeasureSteps::bandOrigin(int mode, Qx3DPoint& origin) const {
    if (mode == threePoints && (state == 1 || state == 2)) {
        origin = p1;
        return true;
    }
    if (mode == twoSegments && state == 1) {
        origin = p1;
        return true;
    }
    if (mode == twoSegments && state == 3) {
        origin = p2;
        return true;
    }
    return false;
}
