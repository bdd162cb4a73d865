// The common flow of the operation commands, their update rule and the
// members whose flow differs.

#include "operations/QxOperationCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxCommandSelectionRequest.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleReduction.h"
#include "operations/QxExtendEdgesHandler.h"
#include "operations/QxExtendLineHandler.h"
#include "operations/QxFFDStart.h"
#include "operations/QxLinearExtrudeHandler.h"
#include "operations/QxLoftHandler.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "operations/QxOperationMakers.h"
#include "operations/QxReduceTrianglesHandler.h"
#include "operations/QxSlitHandler.h"

#include <map>

namespace {

constexpr const char16_t* reductionPreparingText = u"三角形の削減準備中...";

// Without prompts the text is dropped silently, so callers report the refusal through their own
// false result as well.
void flowMessage(CMy3DViewDoc& document, const char16_t* text) {
    if (QxDocumentPrompts* prompts = document.prompts())
        prompts->showMessage(text);
}

std::vector<int> typeCodes(const QxFigureTypeList& list) {
    std::vector<int> codes;
    for (int i = 0; i < list.count; ++i)
        codes.push_back(list.codes[static_cast<std::size_t>(i)]);
    return codes;
}

// Answers from the document's per-type counters instead of walking the figures, so it is cheap
// enough for an update rule. It looks at visible figures, selected or not.
bool anyVisibleOf(const CMy3DViewDoc& document, QxFigureTypeSet types) {
    const auto& counts = document.figureStatistics();
    // The any-type set is answered by the total counter; other sets are tested bit by bit against
    // one counter per type code.
    if (types == anyFigureType)
        return counts[CMy3DViewDoc::statVisibleTotal] != 0;
    for (int code = 0; code < CMy3DViewDoc::statisticsTypeCount; ++code)
        if ((types & figureTypeBit(code)) != 0 && counts[CMy3DViewDoc::statVisible + code] != 0)
            return true;
    return false;
}

// Step 3: the list by the row's rule; empty when nothing is left.
QxOperationTargets listByRule(CMy3DViewDoc& document, const QxOperationCommand& row,
                              const std::vector<int>& selected) {
    QxOperationTargets targets;
    // Custom rows get the selection unchanged here; the functions that start them gather or filter
    // what they need themselves.
    switch (row.rule) {
    case QxFigureListRule::asSelected:
    case QxFigureListRule::custom:
        targets.indices = selected;
        break;
    case QxFigureListRule::noBones:
        targets.indices = withoutBoneFigures(document, selected);
        break;
    case QxFigureListRule::boneSkeletons:
        targets.indices = withBoneSkeletons(document, selected);
        break;
    case QxFigureListRule::controlPoints:
        targets.indices = controlPointFigures(document, selected);
        break;
    case QxFigureListRule::figureObjects:
        // For this rule the row's message also decides the filtering: thickening (46) has one, so
        // bone figures are dropped, while compound duplication (29) has none and keeps the
        // selection as it is.
        targets.indices = row.emptyMessage != nullptr ? withoutBoneFigures(document, selected)
                                                      : selected;
        // Resolved after the filtering, so the pointers belong to the same figures as the indices.
        targets.figures = figuresAt(document, targets.indices);
        break;
    }
    return targets;
}

// Steps 4 to 7 once the list is known: default operation, create, install
// under the mode, hand over.
bool installOperation(QxViewManagerServices& views, const QxOperationCommand& row,
                      const QxOperationTargets& targets) {
    // The maker refers to the arguments by reference, so it may run only while this call lasts.
    // Creation is left to replaceInteraction, which lets the previous operation go before the new
    // one is built.
    const bool started = views.replaceInteraction(row.mode, [&views, &row, &targets] {
        return makeOperation(row, views, targets);
    });
    if (!started)
        return false;
    // Only the "after" stage is served here. The operation is fetched again from the views because
    // its ownership has passed to them; the other stages need no step once it is installed.
    if (row.handOver == QxHandOverStage::after)
        if (QxInteractionHandler* operation = views.currentInteractionHandler())
            handOverAfterInstall(row, *operation, targets);
    return true;
}

// What some members do after the hand-over.
void finishMember(CMy3DViewDoc& document, QxViewManagerServices& views,
                  const QxOperationCommand& row) {
    if (row.mode == 46 || row.mode == 47) {
        // Thickening and partial push show their shell at the next paint.
        document.setSceneChanged();
        views.redraw(true);
    } else if (row.mode == QxLinearExtrudeHandler::mode) {
        // The operation is reached through the views since installOperation returns only a bool.
        // The manipulator is drawn only when the dialog is already in drag mode, and its marker is
        // then placed from the dialog's values.
        auto* extrude = dynamic_cast<QxLinearExtrudeHandler*>(views.currentInteractionHandler());
        if (extrude != nullptr && extrude->form().dragMode) {
            views.addOverlayDrawer(&extrude->manipulator());
            extrude->updateMarkerFromDialog();
        }
    }
}

// Collects its targets from the document itself, which is why its row has empty type lists and
// never passes through the selection step.
bool runAnimatedControlPoints(CMy3DViewDoc& document, QxViewManagerServices& views) {
    const QxAnimatedControlPointTargets targets = gatherAnimatedControlPointTargets(document);
    if (targets.figures.empty()) {
        flowMessage(document, animatedControlPointMessage);
        return false;
    }
    const std::vector<int> figures = targets.figures;
    const bool started = views.replaceInteraction(
        QxMoveControlPointsHandler::animatedInteractionMode, [&views, &figures] {
            return std::make_unique<QxMoveControlPointsHandler>(views, figures, true);
        });
    // The transforms of the gathered nodes are updated after the replacement, and also when the
    // operation did not start.
    for (QxGroupNode* node : targets.nodes)
        node->updateTransforms();
    return started;
}

// Picks the selected NURBS curves in figure-list order, and that order is what the loft operation
// receives. No curve is asked for beforehand, so the operation can also start with an empty list.
bool runLoft(CMy3DViewDoc& document, QxViewManagerServices& views) {
    std::vector<int> curves;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] != nullptr && list[i]->getType() == kFigureNurbsCurve && list[i]->isSelected())
            curves.push_back(static_cast<int>(i));
    return views.replaceInteraction(QxLoftHandler::mode, [&views, &curves] {
        return std::make_unique<QxLoftHandler>(views, curves);
    });
}

// Sorts the document's lines into open and closed ones. With at least one open line the operation
// starts on the open ones and the closed ones are passed over without a message.
bool runLineExtension(CMy3DViewDoc& document, QxViewManagerServices& views) {
    const QxLineExtensionLists lines = splitLineExtensionTargets(document);
    if (lines.open.empty()) {
        // With no open line, the message depends on whether closed ones were found: if so, it is
        // about closed lines, otherwise the general one about bone figures and editing.
        flowMessage(document, lines.closed.empty() ? boneFigureEditMessage : closedLineMessage);
        return false;
    }
    return views.replaceInteraction(QxExtendLineHandler::mode, [&views, &lines] {
        auto handler = std::make_unique<QxExtendLineHandler>(views);
        handler->createEndMarkers(lines.open);
        return handler;
    });
}

// Only the first mesh of the list is reduced; its reduction data is
// prepared behind the progress window under the drawing lock.
bool runTriangleReduction(CMy3DViewDoc& document, QxViewManagerServices& views,
                          const QxOperationTargets& targets) {
    // front() needs a non-empty list; runOperationCommand has already returned when the targets
    // are empty. A null figure or one of another class gives null here and ends the command before
    // anything is replaced.
    auto* figure = dynamic_cast<QxTriangleMeshFigure*>(
        document.getFigureList()[static_cast<std::size_t>(targets.indices.front())]);
    if (figure == nullptr || figure->getMesh() == nullptr)
        return false;
    // From here on the previous operation is gone, so a later failure leaves the views with the
    // default one.
    views.installDefaultInteraction();
    std::unique_ptr<QxCommandProgress> progress;
    // The progress window is optional: without dialogs, or when none opens, the pointer stays null
    // and the reduction is computed without display.
    if (QxCommandDialogs* dialogs = commandDialogs()) {
        progress = dialogs->openProgress();
        if (progress)
            progress->setTaskText(reductionPreparingText);
    }
    // Set by the maker because replaceInteraction returns only a bool and takes the operation
    // over. The pointer does not own it and is used only while the operation is installed.
    QxReduceTrianglesHandler* reduction = nullptr;
    const bool started = views.replaceInteraction(QxReduceTrianglesHandler::mode, [&views, &reduction] {
        auto handler = std::make_unique<QxReduceTrianglesHandler>(views);
        reduction = handler.get();
        return handler;
    });
    if (!started || reduction == nullptr)
        return false;
    QxReductionTriangleSet set = reductionTriangleSet(*figure);
    {
        // The lock covers the computation and the handing over of the data. Its block ends before
        // the dialog is created and the views are redrawn, so neither happens under the lock.
        QxDrawingLock lock(&views);
        auto data = std::make_unique<QxTriangleReductionData>();
        QxCommandProgress* window = progress.get();
        computeTriangleReduction(*figure->getMesh(), *data, set.triangles,
                                 [window](int position, const std::string& counter) {
                                     if (window == nullptr)
                                         return;
                                     // The counter is widened character by character, which is
                                     // right for plain ASCII such as digits.
                                     window->setCounterText(
                                         std::u16string(counter.begin(), counter.end()));
                                     // The position counts in hundredths: 25 becomes 0.25 and 100
                                     // becomes 1.0.
                                     window->setProgress(position / 100.0);
                                 });
        reduction->addMesh(figure, std::move(data));
    }
    // The progress window closes before the operation's own dialog opens, so the two are not shown
    // together.
    progress.reset();
    reduction->createDialog(set.count);
    views.redraw(true);
    return true;
}

// Border extrusion and slit look for their edges while the previous
// operation is still current, and leave it current when there are none.
template <class Handler, class Find>
bool runEdgeOperation(CMy3DViewDoc& document, QxViewManagerServices& views, int mode,
                      const std::vector<int>& indices, Find find, const char16_t* message) {
    // Built outside the maker, unlike the other operations, because the search needs a handler and
    // its result decides whether the current operation is replaced at all.
    auto handler = std::make_unique<Handler>(views);
    if (!find(*handler, indices)) {
        // The unused handler is destroyed before the message appears, so it does not live on while
        // the message is shown.
        handler.reset();
        flowMessage(document, message);
        return false;
    }
    // The maker moves the handler out, so it can deliver it only once; a second call would return
    // null.
    return views.replaceInteraction(mode, [&handler] {
        return std::unique_ptr<QxInteractionHandler>(std::move(handler));
    });
}

// A static inside a function is created at its first use, so starts can be registered even while
// other files' globals are still being initialized.
std::map<int, QxSpecialOperationStart>& installedSpecialOperationStarts() {
    static std::map<int, QxSpecialOperationStart> starts;
    return starts;
}

const QxSpecialOperationStart* findSpecialOperationStart(int mode) {
    const auto& starts = installedSpecialOperationStarts();
    const auto found = starts.find(mode);
    // The pointer leads into the map. It survives the registration of other modes but not the
    // removal of its own.
    return found == starts.end() ? nullptr : &found->second;
}

bool runSpecialAfterSelection(CMy3DViewDoc& document, QxViewManagerServices& views,
                              const QxOperationCommand& row, const QxOperationTargets& targets) {
    // A registered start comes before the built-in ones, even for modes listed below. It receives
    // only the document and the views, so it must gather its figures itself; the filtered targets
    // are not passed on.
    if (const QxSpecialOperationStart* start = findSpecialOperationStart(row.mode))
        return (*start)(document, views);
    switch (row.mode) {
    case 45:
        return runTriangleReduction(document, views, targets);
    case QxExtendEdgesHandler::mode:
        return runEdgeOperation<QxExtendEdgesHandler>(
            document, views, row.mode, targets.indices,
            [](QxExtendEdgesHandler& h, const std::vector<int>& list) { return h.collectBorderEdges(list); },
            QxExtendEdgesHandler::noBorderEdgeMessage);
    case QxSlitHandler::mode:
        return runEdgeOperation<QxSlitHandler>(
            document, views, row.mode, targets.indices,
            [](QxSlitHandler& h, const std::vector<int>& list) { return h.collectEdges(list); },
            QxSlitHandler::noInnerEdgeMessage);
    case QxExtendLineHandler::mode:
        return runLineExtension(document, views);
    default:
        return false;
    }
}

} // namespace

// Registers or replaces the start of a mode; an empty function removes it. The rows of modes 28
// and 60 have no built-in start and become available only through this.
void installSpecialOperationStart(int mode, QxSpecialOperationStart start) {
    auto& starts = installedSpecialOperationStarts();
    if (start)
        starts[mode] = std::move(start);
    else
        starts.erase(mode);
}

bool hasSelectionStep(const QxOperationCommand& row) {
    return !row.wholeTypes.empty() || !row.partialTypes.empty();
}

// Turns a row's two type lists into the question put to the selection. Partial push (47) has an
// empty whole list and two partial types, so it asks for parts of meshes or subdivision surfaces
// and not for whole figures.
QxCommandSelectionRequest operationSelectionRequest(const QxOperationCommand& row) {
    QxCommandSelectionRequest request;
    request.anyType = row.wholeTypes.any || row.partialTypes.any;
    request.figures = !row.wholeTypes.empty();
    request.parts = !row.partialTypes.empty();
    // With any type allowed the code lists stay empty, and anyType alone carries the meaning.
    if (!request.anyType) {
        request.figureTypes = typeCodes(row.wholeTypes);
        request.partTypes = typeCodes(row.partialTypes);
    }
    return request;
}

// Gives the menu state only. It does not look at the selection, nor at whether the operation can
// be started; isOperationCommandAvailable answers that.
QxOperationCommandState operationCommandState(const CMy3DViewDoc& document, int currentMode,
                                              const QxOperationCommand& row) {
    QxOperationCommandState state;
    switch (row.enable) {
    case QxOperationEnable::always:
        state.enabled = true;
        break;
    case QxOperationEnable::figureTypes:
        state.enabled = anyVisibleOf(document, row.enableTypes);
        break;
    case QxOperationEnable::never:
        state.enabled = false;
        break;
    case QxOperationEnable::textures:
        state.enabled = !document.getTextureList().empty();
        break;
    }
    // A row without a mode (-1) is never checked, even if the current mode were -1 as well.
    state.checked = row.checkedInMode && row.mode >= 0 && currentMode == row.mode;
    return state;
}

bool isOperationCommandAvailable(const QxOperationCommand& row) {
    if (row.enable == QxOperationEnable::never)
        return false;
    switch (row.kind) {
    case QxOperationRowKind::member:
    case QxOperationRowKind::placement:
        // Members and placements depend on a maker for their mode; without one the command is
        // refused before any dialog or selection step.
        return hasOperationMaker(row.mode);
    case QxOperationRowKind::special:
        // This list must match the branches that start them: 76, 56 and 32 in runOperationCommand,
        // the others in runSpecialAfterSelection. A mode added there but not here would never be
        // reached.
        return row.mode == 76 || row.mode == 32 || row.mode == 56 || row.mode == 65 ||
               row.mode == 45 || row.mode == 66 || row.mode == 62 ||
               findSpecialOperationStart(row.mode) != nullptr;
    default:
        return false;
    }
}

// True means that an operation was started. False covers refusals, missing targets and also the
// toggle that ends a running operation, so callers cannot read it as an error.
bool runOperationCommand(CMy3DViewDoc& document, QxViewManagerServices& views, int id) {
    const QxOperationCommand* found = findOperationCommand(id);
    if (found == nullptr || !isOperationCommandAvailable(*found))
        return false;
    const QxOperationCommand& row = *found;
    // 1. Toggle: the command of the running operation ends it.
    if (row.toggles && views.currentInteractionMode() == row.mode) {
        views.resetToDefaultInteraction();
        return false;
    }
    // The update rule makes the same test for the menu state; repeated here, it gives the user a
    // reason when the command runs all the same.
    if (row.enable == QxOperationEnable::textures && document.getTextureList().empty()) {
        flowMessage(document, u"この操作は、図形にテクスチャを貼ってから実行してください。");
        return false;
    }
    // Placements work on no existing figures, so they skip the selection and get empty targets.
    if (row.kind == QxOperationRowKind::placement)
        return installOperation(views, row, {});
    if (row.mode == 76)
        return runAnimatedControlPoints(document, views);
    if (row.mode == 56)
        return runLoft(document, views);
    if (row.mode == 32)
        return startLatticeDeformation(document, views, false);

    // 2. Selection.
    std::vector<int> selected;
    // The type lists are only a request to the selection step; a false result ends the command
    // with the current operation untouched by this function.
    if (!views.requireSelectionBeforeCommand(selected, operationSelectionRequest(row), id))
        return false;
    // 3. Figure list.
    const QxOperationTargets targets = listByRule(document, row, selected);
    // The rule can empty a valid selection, for instance when only bone figures were selected
    // under noBones. Rows without a message then end silently.
    if (targets.empty()) {
        if (row.emptyMessage != nullptr)
            flowMessage(document, row.emptyMessage);
        return false;
    }
    if (row.kind == QxOperationRowKind::special)
        return runSpecialAfterSelection(document, views, row, targets);
    // 4.–7. Default first, create, install, hand over.
    if (!installOperation(views, row, targets))
        return false;
    // Reached by members only: placements and special rows have returned above, so follow-up work
    // for those does not belong in finishMember.
    finishMember(document, views, row);
    return true;
}
