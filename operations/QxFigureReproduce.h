#pragma once
// The run of the figure reproduction ("複製実行"): copies 1 … count of the
// figures, each from the figures themselves, with their joints copied
// into new joints, added to the document as one step "図形の複製" (the
// copied joints' records first, then the figures').

#include "geometry/Qx3DPoint.h"
#include "operations/QxFigureReproduceMatrix.h"

#include <vector>

class CMy3DViewDoc;
class QxModelFigure;

inline constexpr char16_t figureReproduceUndoName[] = u"図形の複製";

// Only the figures still in the document's figure list are copied; false,
// and nothing changed, when none remains, when the result would pass the
// limits of one read or when the heap runs out (both said, QxCopyOutput.h). `centre` is the selection centre
// in user coordinates.
bool reproduceFigures(CMy3DViewDoc& document, const std::vector<QxModelFigure*>& figures,
                      const QxFigureReproduceValues& values, const Qx3DPoint& centre);
