#pragma once
// The form of "2点による三次元カーソルの位置指定" (226): the two ends of the 3D
// cursor's Z axis, clicked or typed in user coordinates. It keeps the point
// fields, focus rule and Cancel of the move-axis form; accepted is its
// keep-changes flag.

#include "interaction/Qx3DCursorAccess.h"
#include "interaction/QxMoveAxisForm.h"

class Qx3DCursorTwoPointForm : public QxMoveAxisForm {
public:
    Qx3DCursorTwoPointForm(QxCurrentSystem system, Qx3DCursorAccess cursor);

    // The points must differ; the cursor is set from them when the
    // operation ends.
    std::u16string pressOk() override;
    // The cursor from the two points: centre their midpoint, Z axis from the
    // first to the second, height their distance; sizes X and Y unchanged.
    void applyToCursor();
    // When the operation ends: the points applied, or after Cancel the
    // opening state back.
    void finish();

    // The cursor state two user-coordinate points give (sizes X and Y from
    // `state`).
    static Qx3DCursorState fromTwoPoints(const QxCurrentSystem& system, Qx3DCursorState state,
                                         const Qx3DPoint& p1, const Qx3DPoint& p2);

    Qx3DCursorState opening;

private:
    Qx3DCursorAccess cursor_;
};
