#pragma once
// Placing figures that came from a file (paste, import) at the 3D cursor:
// the box around all of them is fitted to the cursor's box as
// CMy3DViewDoc::makePasteFitMatrix describes, and every figure is moved by
// that one matrix. A member of a bone that is not itself a joint figure is
// left where it is: it follows its bone.

#include <vector>

class QxModelFigure;
class QxViewManagerServices;

// fitting: 0 scales each axis to the cursor, 1 only moves, 2 scales every
// axis by the smallest factor. Nothing happens for an empty list.
void placeFiguresAt3DCursor(const std::vector<QxModelFigure*>& figures,
                            const QxViewManagerServices& views, int fitting);
