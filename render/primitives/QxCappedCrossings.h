#pragma once
// The crossings of a ray with a capped round body (cylinder or tube segment),
// as the body's ray test finds them: up to one entering and one leaving cap
// and wall. The test reports the first present of entry cap, entry wall, exit
// wall, exit cap; a hole on an entering crossing moves the hit to the leaving
// one that is left.
//
// A crossing's parameter and normal are plain values set with present (and
// read only when it is): a test of a body the ray misses writes no more
// than the four flags, and no Qx3DPoint (whose vtable pointer each made
// point would store).

#include "geometry/Qx3DPoint.h"

struct QxCappedCrossing {
    bool present = false;
    double t;
    double normalAt[3]; // unit, outward

    void set(double at, const Qx3DPoint& n) {
        present = true;
        t = at;
        normalAt[0] = n.x;
        normalAt[1] = n.y;
        normalAt[2] = n.z;
    }
    Qx3DPoint normal() const { return {normalAt[0], normalAt[1], normalAt[2]}; }
};

struct QxCappedCrossings {
    QxCappedCrossing entryCap;
    QxCappedCrossing entryWall;
    QxCappedCrossing exitWall;
    QxCappedCrossing exitCap;

    // The crossing reported first; null when none is present.
    const QxCappedCrossing* first() const {
        for (const QxCappedCrossing* c : {&entryCap, &entryWall, &exitWall, &exitCap}) {
            if (c->present) {
                return c;
            }
        }
        return nullptr;
    }
    // Where the hit goes when the entering crossing is a hole: the exit cap,
    // else the exit wall; null when the reported crossing already leaves.
    const QxCappedCrossing* afterHole(const QxCappedCrossing* reported) const {
        if (reported != &entryCap && reported != &entryWall) {
            return nullptr;
        }
        if (exitCap.present) {
            return &exitCap;
        }
        return exitWall.present ? &exitWall : nullptr;
    }
};
