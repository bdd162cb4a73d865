#pragma once
// The common frame of the NURBS add forms (circle, plane, the closed
// solids): no output type, and the shown 3D cursor read without the frame's
// rounding of tiny values.

#include "commands/QxAddFigureForm.h"

// The shown 3D cursor in the current user coordinate system: centre, angles
// about x, y, z in degrees, sizes; unlike the frame's placement, values
// close to 0 are kept as they are.
void readNurbsCursorPlacement(const CMy3DViewDoc& document, const QxViewManagerServices& views,
                              double centre[3], double angles[3], double size[3]);

class QxAddNurbsPlacedForm : public QxAddFigureForm {
protected:
    QxAddNurbsPlacedForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                         std::u16string caption, std::u16string undoName);

    // Reads the cursor itself and hands its values to applyCursorValues.
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) final;
    // The cursor's values without the frame's rounding; the default sets the
    // centre and angle fields.
    virtual void applyCursorValues(const double centre[3], const double angles[3], const double size[3]);
};
