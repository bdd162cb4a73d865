/*
 * Creates the mouse operation that belongs to a command row and gives it its figures. The row's
 * mode number picks the handler class. Figures travel by one of three ways: through the
 * constructor, through a call made before the handler is returned, or through handOverAfterInstall
 * once the handler is in place. Putting the handler in place is left to the caller, which owns the
 * returned object.
 */
#include "operations/QxOperationMakers.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxAddArcHandler.h"
#include "interaction/QxAddPointHandler.h"
#include "interaction/QxAddPolylineHandler.h"
#include "interaction/QxAddSegmentHandler.h"
#include "interaction/QxAddTextHandler.h"
#include "interaction/QxAddTriangleHandler.h"
#include "interaction/QxAddTriangleMeshHandler.h"
#include "interaction/QxMakeCameraPathHandler.h"
#include "operations/QxCopyAlongPathHandler.h"
#include "operations/QxCopyToVerticesHandler.h"
#include "operations/QxCutByLineHandler.h"
#include "operations/QxEdgeCutHandler.h"
#include "operations/QxEdgeSwapHandler.h"
#include "operations/QxFaceDivisionHandler.h"
#include "operations/QxFigureReproduceHandler.h"
#include "operations/QxGiveThicknessHandler.h"
#include "operations/QxInverseKinematicsHandler.h"
#include "operations/QxLinearExtrudeHandler.h"
#include "operations/QxMoveByTwoPointsHandler.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "operations/QxMoveFiguresHandler.h"
#include "operations/QxOperationCommands.h"
#include "operations/QxPushPartHandler.h"
#include "operations/QxRevolveHandler.h"
#include "operations/QxRotateByThreePointsHandler.h"
#include "operations/QxRotateFiguresHandler.h"
#include "operations/QxSDivToolViewAdapter.h"
#include "operations/QxScaleFiguresHandler.h"
#include "operations/QxSweepAlongPathHandler.h"
#include "subdivision/QxSDivCreaseHandler.h"
#include "subdivision/QxSDivCuspHandler.h"

namespace {

// For handlers that can take their figures before they are put in place. The handler type needs a
// constructor from the views and a setFigures that accepts the index list.
template <class Handler>
std::unique_ptr<QxInteractionHandler> makerWithFigures(QxViewManagerServices& views,
                                                       const std::vector<int>& indices) {
    auto handler = std::make_unique<Handler>(views);
    handler->setFigures(indices);
    return handler;
}

// For handlers that start without figures: the add commands, and those that get their list later
// or not at all.
template <class Handler>
std::unique_ptr<QxInteractionHandler> makerOf(QxViewManagerServices& views) {
    return std::make_unique<Handler>(views);
}

// The crease and cusp tools: their figures go in before the tool is put
// in place.
template <class Tool>
std::unique_ptr<QxInteractionHandler> makeSDivTool(QxViewManagerServices& views,
                                                   const std::vector<int>& indices) {
    CMy3DViewDoc* document = views.document();
    // Both the tool and its view adapter are built from a document reference, so without a
    // document there is no tool and the caller gets null.
    if (document == nullptr)
        return nullptr;
    auto tool = std::make_unique<Tool>(*document, sdivToolViewsFor(views, *document));
    tool->addFigures(indices);
    return tool;
}

} // namespace

// Repeats by number the modes that makeOperation handles, so a case added to or removed from one
// switch must be changed in the other too. True does not promise an object: the crease and cusp
// tools still come back null when the views have no document.
bool hasOperationMaker(int mode) {
    switch (mode) {
    case 11: case 12: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21:
    case 22: case 23: case 26: case 29: case 30: case 31: case 46: case 47: case 48: case 49:
    case 50: case 55: case 61: case 63: case 64: case 67: case 68: case 69: case 75:
        return true;
    default:
        return false;
    }
}

// Some case labels are handler constants and some plain numbers; two with the same value would not
// compile, which keeps the modes distinct. An empty index list is passed on as it is, so the
// caller has to stop an empty selection before this point.
std::unique_ptr<QxInteractionHandler> makeOperation(const QxOperationCommand& row,
                                                    QxViewManagerServices& views,
                                                    const QxOperationTargets& targets) {
    const std::vector<int>& indices = targets.indices;
    switch (row.mode) {
    case QxMoveFiguresHandler::mode:
        return makerWithFigures<QxMoveFiguresHandler>(views, indices);
    case QxRotateFiguresHandler::mode:
        return makerWithFigures<QxRotateFiguresHandler>(views, indices);
    // Created without its figures; handOverAfterInstall supplies them. The same holds for the
    // scale, thickness, push and cut-by-line handlers below.
    case QxMoveByTwoPointsHandler::mode:
        return makerOf<QxMoveByTwoPointsHandler>(views);
    case QxRotateByThreePointsHandler::mode:
        return makerWithFigures<QxRotateByThreePointsHandler>(views, indices);
    case QxScaleFiguresHandler::mode:
        return makerOf<QxScaleFiguresHandler>(views);
    // Modes 17 to 23 add new figures, so the targets are not used.
    case 17:
        return makerOf<QxAddPointHandler>(views);
    case 18:
        return makerOf<QxAddSegmentHandler>(views);
    case 19:
        return makerOf<QxAddTriangleHandler>(views);
    case 20:
        return makerOf<QxAddPolylineHandler>(views);
    case 21:
        return makerOf<QxAddTriangleMeshHandler>(views);
    case 22:
        return makerOf<QxAddTextHandler>(views);
    case 23:
        return makerOf<QxAddArcHandler>(views);
    case QxMoveControlPointsHandler::plainInteractionMode:
        return std::make_unique<QxMoveControlPointsHandler>(views, indices, false);
    // The one case that reads the figure pointers instead of the indices, so targets.figures must
    // be filled for this row. The list does not own the figures.
    case QxFigureReproduceHandler::mode:
        return std::make_unique<QxFigureReproduceHandler>(views, targets.figures);
    case QxCopyAlongPathHandler::mode:
        return std::make_unique<QxCopyAlongPathHandler>(views, indices);
    case QxCopyToVerticesHandler::mode:
        return std::make_unique<QxCopyToVerticesHandler>(views, indices);
    case QxGiveThicknessHandler::mode:
        return makerOf<QxGiveThicknessHandler>(views);
    case QxPushPartHandler::mode:
        return makerOf<QxPushPartHandler>(views);
    case QxEdgeCutHandler::mode:
        return makerWithFigures<QxEdgeCutHandler>(views, indices);
    case QxEdgeSwapHandler::mode:
        return makerWithFigures<QxEdgeSwapHandler>(views, indices);
    // This constructor takes the indices first and the views second, the reverse of its
    // neighbours.
    case 50:
        return std::make_unique<QxMakeCameraPathHandler>(indices, views);
    case QxSweepAlongPathHandler::mode:
        return std::make_unique<QxSweepAlongPathHandler>(views, indices);
    case QxCutByLineHandler::mode:
        return makerOf<QxCutByLineHandler>(views);
    case QxLinearExtrudeHandler::mode:
        return std::make_unique<QxLinearExtrudeHandler>(views, indices);
    case QxRevolveHandler::mode:
        return std::make_unique<QxRevolveHandler>(views, indices);
    case QxFaceDivisionHandler::mode:
        return makerWithFigures<QxFaceDivisionHandler>(views, indices);
    // Gets no indices, neither here nor in handOverAfterInstall.
    case QxInverseKinematicsHandler::mode:
        return makerOf<QxInverseKinematicsHandler>(views);
    case QxSDivCreaseHandler::mode:
        return makeSDivTool<QxSDivCreaseHandler>(views, indices);
    case QxSDivCuspHandler::mode:
        return makeSDivTool<QxSDivCuspHandler>(views, indices);
    // A mode without a case gives null, so the result has to be tested before it is put in place.
    default:
        return nullptr;
    }
}

// Second half of the hand-over for the five handlers that makeOperation returns without their
// figures. For a scale row with the indices {2, 5}, makeOperation ignores the list and this call
// delivers it.
void handOverAfterInstall(const QxOperationCommand& row, QxInteractionHandler& operation,
                          const QxOperationTargets& targets) {
    const std::vector<int>& indices = targets.indices;
    // The handler's real type decides, not the row's mode. An operation of another type matches no
    // branch and is left as it is, so the call does no harm for rows whose figures went in
    // earlier. Thickness and push take their list through build instead of setFigures.
    if (auto* twoPoints = dynamic_cast<QxMoveByTwoPointsHandler*>(&operation))
        twoPoints->setFigures(indices);
    else if (auto* scale = dynamic_cast<QxScaleFiguresHandler*>(&operation))
        scale->setFigures(indices);
    else if (auto* cut = dynamic_cast<QxCutByLineHandler*>(&operation))
        cut->setFigures(indices);
    else if (auto* thicken = dynamic_cast<QxGiveThicknessHandler*>(&operation))
        thicken->build(indices);
    else if (auto* push = dynamic_cast<QxPushPartHandler*>(&operation))
        push->build(indices);
    (void)row;
}
