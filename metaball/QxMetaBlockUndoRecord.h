#pragma once
// The attribute undo record of a metaball kind placed as a block (box and
// pyramid): centre, the three sizes, corner, angles, weight and softness
// beside what QxMetaUndoRecord keeps. Undo and redo are the same swap. The
// members are defined in QxMetaBlockUndoRecordImpl.h; each kind instantiates
// its record there.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaUndoRecord.h"

template <class Figure, class Element> class QxMetaBlockUndoRecord : public QxMetaUndoRecord {
public:
    Figure* getFigure() const noexcept { return figure; }

protected:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaBlockUndoRecord(Figure& figure);

    void swapShape() override;

private:
    struct Values {
        Qx3DPoint centre;
        double size[3] = {0, 0, 0};
        double corner = 0.0;
        double angle[3] = {0, 0, 0};
        double weight = 1.0;
        double softness = 1.0;
    };
    static Values valuesOf(const Element& element);

    Values values;
    Figure* figure;
};
