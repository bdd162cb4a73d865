#pragma once
// What the measuring operations share: their marks in the views, and (from
// QxOperationPieces.h) the point under the mouse.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxMeasureMarks.h"
#include "interaction/QxOperationPieces.h"

class QxInteractionView;
class QxViewManagerServices;
struct QxMousePoint;

// Shows the marks as red temporary figures of every view; a clearing step
// redraws the views, any other only the temporary figures.
void showMeasureMarks(QxViewManagerServices& views, const QxMeasureMarks& marks);


// The status text of the operations that measure.
inline constexpr const char16_t* measurePositionHelp = u"左クリック：測定する位置を指定します。";
inline constexpr const char16_t* measureLengthHelp =
    u"左クリック：測定する長さを2点で指定します。右クリック：始点を解除します。";
