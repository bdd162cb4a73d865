// The view manager's current mouse operation: installing, resuming and
// resetting operations under their mode numbers, the help text, the
// selection wait before a command, and the command registry.

#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxCommandSelectionRequest.h"
#include "figures/core/QxModelFigure.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxJointAnnouncement.h"
#include "operations/QxDeformCommands.h"
#include "operations/QxOperationCommands.h"
#include "view/Qx3DView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDefaultInteractionHandler.h"

#include <QEventLoop>
#include <QPoint>
#include <QPointer>

#include <algorithm>
#include <array>
#include <map>

namespace {

// What resuming a mode does before its operation is created.
enum class QxResumeEffect { none, showDrawingPlane, show3DCursor };

// Keeps one current mouse operation and decides which one follows it. modeNumber is the mode now
// running and secondaryModeNumber the resumable mode to go back to; starting an operation updates
// both, and resetToDefaultInteraction recreates the remembered one through its registered factory.
// A command that lacks a selection can install a selection operation and wait in a nested event
// loop until OnSelectionWaitEnded releases it. The command registry is built on first use, and its
// mode commands compare their mode with modeNumber to show a check mark.
struct QxResumableMode {
    int mode;
    const char* operation;
    QxResumeEffect effect;
};

// The 21 resumable modes and the operation each creates when it is resumed.
constexpr std::array<QxResumableMode, 21> resumableModes{{
    {0, "QxDefaultInteractionHandler", QxResumeEffect::none},
    {1, "QxZoomClickHandler", QxResumeEffect::none},
    {2, "QxZoomDragHandler", QxResumeEffect::none},
    {4, "QxFigureSelectionHandler", QxResumeEffect::none},
    {8, "QxWalkthroughHandler", QxResumeEffect::none},
    {13, "QxEyeDirectionHandler", QxResumeEffect::none},
    {24, "QxDrawingPlaneOriginHandler", QxResumeEffect::showDrawingPlane},
    {25, "QxEditLightDirectionHandler", QxResumeEffect::none},
    {27, "QxGazePointHandler", QxResumeEffect::none},
    {40, "Qx3DCursorTransformHandler", QxResumeEffect::show3DCursor},
    {41, "Qx3DCursorPositionHandler", QxResumeEffect::show3DCursor},
    {42, "Qx3DCursorTwoPointsHandler", QxResumeEffect::show3DCursor},
    {43, "Qx3DCursorDragHandler", QxResumeEffect::show3DCursor},
    {44, "QxPartSelectionHandler", QxResumeEffect::none},
    {51, "move-axis pick", QxResumeEffect::none},
    {52, "move-centre pick", QxResumeEffect::none},
    {53, "QxMoveDirectionPickHandler", QxResumeEffect::none},
    {54, "QxRotationAxisHandler", QxResumeEffect::none},
    {57, "QxMeasurePositionHandler", QxResumeEffect::none},
    {58, "QxMeasureLengthHandler", QxResumeEffect::none},
    {59, "QxMeasureAngleHandler", QxResumeEffect::none},
}};

// One more than the highest mode in the table, 59. A row with a higher mode needs a larger value
// here, or the flags cannot be computed at compile time.
constexpr int resumableFlagCount = 60;

// Turns the table into a lookup by mode number: flags[4] becomes true, while flags[3] stays false
// because no row has mode 3.
constexpr std::array<bool, resumableFlagCount> makeResumableFlags() {
    std::array<bool, resumableFlagCount> flags{};
    for (const QxResumableMode& row : resumableModes)
        flags[static_cast<std::size_t>(row.mode)] = true;
    return flags;
}

constexpr std::array<bool, resumableFlagCount> resumableFlags = makeResumableFlags();

const QxResumableMode* findResumableMode(int mode) {
    for (const QxResumableMode& row : resumableModes)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

// The static is created on the first call, so a factory can be registered even during static
// initialization. All managers share it.
Qx3DViewManager::QxSelectionOperationFactory& selectionOperationFactory() {
    static Qx3DViewManager::QxSelectionOperationFactory factory;
    return factory;
}

} // namespace

// Defined with the context menu.
void registerContextMenuCommands(QxCommandRegistry& registry);

// ---- The current operation ----------------------------------------------------

QxInteractionHandler* Qx3DViewManager::currentInteractionHandler() {
    return currentOperation.get();
}

bool Qx3DViewManager::isPersistentInteractionMode(int mode) const {
    // The range test comes first because modes outside the table occur, such as 87 for the
    // selection wait; they count as not persistent. Mode 0 does count as persistent.
    return mode >= 0 && mode < resumableFlagCount && resumableFlags[static_cast<std::size_t>(mode)];
}

bool Qx3DViewManager::registerInteractionFactory(int mode, QxInteractionFactory factory) {
    // The leading :: selects the free function; without it the method would call itself.
    return ::registerInteractionFactory(mode, std::move(factory));
}

void Qx3DViewManager::registerSelectionOperationFactory(QxSelectionOperationFactory factory) {
    selectionOperationFactory() = std::move(factory);
}

// Works from secondaryModeNumber, not modeNumber, so the caller must have settled that first. Null
// means that the mode has no row or no usable factory.
std::unique_ptr<QxInteractionHandler> Qx3DViewManager::createHandlerForMode() {
    const int mode = secondaryModeNumber;
    if (mode == 0)
        return std::make_unique<QxDefaultInteractionHandler>(*this);
    const QxResumableMode* row = findResumableMode(mode);
    if (!row)
        return nullptr;
    const QxInteractionFactory* factory = findInteractionFactory(mode);
    if (!factory || !*factory)
        return nullptr;
    // The display is changed after the factory has been found, so an unavailable mode does not
    // switch the cursor or the plane on.
    switch (row->effect) {
    case QxResumeEffect::show3DCursor:
        setDraw3DCursor(true);
        break;
    case QxResumeEffect::showDrawingPlane:
        setDrawingPlaneDrawing(true);
        break;
    case QxResumeEffect::none:
        break;
    }
    return (*factory)(*this);
}

void Qx3DViewManager::installInteractionHandler(std::unique_ptr<QxInteractionHandler> handler,
                                                int mode) {
    // A null handler leaves the present operation in place and changes just the mode, except that
    // mode 0 then brings in the default operation.
    if (handler)
        currentOperation = std::move(handler);
    setInteractionHandler(mode);
}

namespace {

// Whether undo is allowed depends on the current operation, so this has to run after
// currentOperation has been replaced.
void applyUndoPermission(Qx3DViewManager& manager) {
    if (manager.doc && manager.currentOperation)
        manager.doc->undoHistory().enableUndoHistory(manager.currentOperation->isUndoAllowed());
}

} // namespace

void Qx3DViewManager::setInteractionHandler(int mode) {
    if (mode == 0 || !currentOperation)
        currentOperation = std::make_unique<QxDefaultInteractionHandler>(*this);
    applyUndoPermission(*this);
    showInteractionHelp();
    // The old modeNumber must be read before it is overwritten. Going from mode 8 to 73 stores 8
    // for the return; going on from 73 to 74 stores 0, because 73 is not resumable.
    secondaryModeNumber = isPersistentInteractionMode(modeNumber) ? modeNumber : 0;
    modeNumber = mode;
}

void Qx3DViewManager::resetToDefaultInteraction() {
    // Ending a resumable mode must not start it again. Mode 73 begun from 8 returns to 8, but a
    // reset in mode 8 itself clears the number and ends in the default operation.
    if (isPersistentInteractionMode(modeNumber))
        secondaryModeNumber = 0;
    // The old operation is destroyed here, before the resumed one is created, and a default one
    // stands in while the factory runs.
    currentOperation = std::make_unique<QxDefaultInteractionHandler>(*this);
    if (std::unique_ptr<QxInteractionHandler> resumed = createHandlerForMode())
        currentOperation = std::move(resumed);
    else
        // A resumable operation that is not available stays ended.
        secondaryModeNumber = 0;
    applyUndoPermission(*this);
    showInteractionHelp();
    modeNumber = secondaryModeNumber;
}

// Lets callers end a passing operation without disturbing one that is meant to last. In mode 0 it
// does nothing.
void Qx3DViewManager::resetInteractionUnlessPersistent() {
    if (!isPersistentInteractionMode(modeNumber))
        resetToDefaultInteraction();
}

// Swaps the operation alone: mode numbers, undo permission and help text stay as they were until
// setInteractionHandler or a reset brings them into line.
void Qx3DViewManager::installDefaultInteraction() {
    currentOperation = std::make_unique<QxDefaultInteractionHandler>(*this);
}

bool Qx3DViewManager::startInteraction(
    int mode, std::function<std::unique_ptr<QxInteractionHandler>()> make) {
    // Starting the mode that is already running switches it off, and false tells the caller that
    // no new operation began.
    if (modeNumber == mode) {
        resetToDefaultInteraction();
        return false;
    }
    // The drawing-plane base point shows the plane before the old operation goes.
    if (mode == 24)
        setDrawingPlaneDrawing(true);
    return replaceInteraction(mode, std::move(make));
}

bool Qx3DViewManager::replaceInteraction(
    int mode, std::function<std::unique_ptr<QxInteractionHandler>()> make) {
    // The old operation's destructor runs before the new one exists.
    installDefaultInteraction();
    // An empty function and one that returns null are treated alike: the manager goes to mode 0
    // and reports false.
    std::unique_ptr<QxInteractionHandler> handler = make ? make() : nullptr;
    if (!handler) {
        setInteractionHandler(0);
        return false;
    }
    currentOperation = std::move(handler);
    setInteractionHandler(mode);
    return true;
}

std::vector<QxInteractionView*> Qx3DViewManager::getInteractionViews() {
    std::vector<QxInteractionView*> out;
    for (Qx3DView* view : getEditingViews())
        out.push_back(view);
    return out;
}

QxInteractionView* Qx3DViewManager::getMainInteractionView() { return getMainView(); }

void Qx3DViewManager::enableCommand(int commandId, bool enable) {
    if (commandEnabler)
        commandEnabler(commandId, enable);
}

void Qx3DViewManager::setStatusMessage(const std::u16string& text) {
    if (statusTextSink)
        statusTextSink(text);
}

void Qx3DViewManager::optionWindowOrigin(int& x, int& y) {
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The origin is shifted by 5 in both directions under desktop composition; an unset query
    // counts as no composition.
    const int offset = desktopComposition && desktopComposition() ? 5 : 0;
    x = origin.x() + offset;
    y = origin.y() + offset;
}

// Without an operation the text stays empty, which clears the previous help from the status line.
void Qx3DViewManager::showInteractionHelp() {
    std::u16string text;
    if (currentOperation)
        currentOperation->getHelpText(text);
    setStatusMessage(text);
}

void Qx3DViewManager::refreshHandlerOptionDialog() {
    if (currentOperation)
        currentOperation->onMaterialsChanged();
}

void Qx3DViewManager::notifyGroupsChanged(const std::vector<QxGroupNode*>& nodes) {
    notifyJointsChanged(nodes);
}

void Qx3DViewManager::notifyJointsChanged(const std::vector<QxGroupNode*>& nodes) {
    // The flag silences both receivers, the current operation and the animation window.
    if (!notifyOnFigureRemoval)
        return;
    // The joint operations (modes 73 and 74) drop their pending record and
    // show their joint again.
    announceJointsToOperation(currentOperation.get(), modeNumber, nodes);
    if (tools.animation && tools.animation->isShown())
        tools.animation->redrawIfShowing(nodes);
}

// ---- Selection before a command -----------------------------------------------

bool Qx3DViewManager::gatherCommandTargets(std::vector<int>& out,
                                           const SelectionRequest& request) {
    // Clearing first means that a missing document leaves an empty list, not the caller's old
    // contents.
    out.clear();
    return doc && ::gatherCommandTargets(*doc, out, request);
}

bool Qx3DViewManager::requireSelectionBeforeCommand(int commandId) {
    std::vector<int> targets;
    return requireSelectionBeforeCommand(targets, SelectionRequest{}, commandId);
}

// True means that out holds the targets and the command may go on; false means it should stop. The
// call can block for as long as the user takes to select, with other events handled meanwhile.
bool Qx3DViewManager::requireSelectionBeforeCommand(std::vector<int>& out,
                                                    const SelectionRequest& request,
                                                    int commandId) {
    if (waitingForSelection) {
        // Issued from inside a wait, not through the main frame.
        installDefaultInteraction();
        return false;
    }
    if (gatherCommandTargets(out, request))
        return true;
    // Without a selection operation nobody could answer the wait.
    if (!selectionOperationFactory())
        return false;

    // The caption goes into a copy, and the caller's request is used unchanged for the second
    // gathering after the wait. An unknown command id gives an empty menu text.
    SelectionRequest waitRequest = request;
    const QxCommand* command = commands().find(commandId);
    waitRequest.caption = commandCaptionFromMenuText(command ? command->menuText : u"");
    std::unique_ptr<QxInteractionHandler> operation =
        selectionOperationFactory()(*this, waitRequest);
    if (!operation)
        return false;
    installDefaultInteraction();
    currentOperation = std::move(operation);
    // Mode 87 is not resumable, so a resumable operation interrupted by the wait is remembered in
    // secondaryModeNumber.
    setInteractionHandler(87);

    // The loop dispatches everything, so this manager may be closed and
    // deleted under the wait; it is then not touched again.
    QPointer<Qx3DViewManager> alive(this);
    // The flag and result are set before the loop starts, since OnSelectionWaitEnded changes them
    // from inside it.
    waitingForSelection = true;
    selectionWaitResult = 0;
    QEventLoop loop;
    selectionWaitLoop = &loop;
    loop.exec();
    if (!alive)
        return false;
    // The loop is a local object, so its pointer must not outlive this call.
    selectionWaitLoop = nullptr;
    // OnSelectionWaitEnded clears the flag, so finding it still set means that something else
    // ended the loop.
    if (waitingForSelection) {
        // The application is quitting: every running loop, the outer ones
        // included, has been told to leave, so the program still ends once
        // this command has returned.
        waitingForSelection = false;
        out.clear();
        return false;
    }
    // Result 0 lets the command go on and any other value abandons it. After 2 the current
    // operation is also left in place instead of being replaced by the default.
    bool failed = selectionWaitResult != 0;
    if (selectionWaitResult != 2)
        installDefaultInteraction();
    // The targets are gathered anew from what the user has now selected; if that still yields
    // none, the command fails after all.
    if (!failed && !gatherCommandTargets(out, request))
        failed = true;
    if (failed)
        out.clear();
    return !failed;
}

// Result and flag are stored before the loop is told to quit, so the waiting command finds both
// when it continues. With no loop running, just the two values change.
int Qx3DViewManager::OnSelectionWaitEnded(int result) {
    selectionWaitResult = result;
    waitingForSelection = false;
    if (selectionWaitLoop)
        selectionWaitLoop->quit();
    return 0;
}

// ---- Commands -------------------------------------------------------------------

QxCommandRegistry& Qx3DViewManager::commands() {
    if (!commandRegistry) {
        // The pointer is set before the registry is filled, so a call to commands() during
        // registration gets this same registry and does not start a second build.
        commandRegistry = std::make_shared<QxCommandRegistry>();
        // The commands that install mouse operations, checked while their
        // mode is current; the program installs their handlers and rules.
        const auto addModeCommand = [this](int id, const char16_t* menuText, int mode) {
            QxCommand command;
            command.id = id;
            command.menuText = menuText;
            // The rule reads modeNumber each time it is asked, so the check mark follows the
            // current operation. A negative mode is not shown as checked.
            command.update = [this, mode] {
                return QxCommandState{true, mode >= 0 && modeNumber == mode};
            };
            commandRegistry->add(std::move(command));
        };
        // An entry with two ids becomes two commands with the same text and mode; an id of 0
        // stands for none and is skipped.
        for (const QxOperationCommand& entry : operationCommands())
            for (const int id : {entry.id, entry.secondId})
                if (id != 0)
                    addModeCommand(id, entry.menuText, entry.mode);
        for (const QxDeformCommand& entry : deformCommands())
            addModeCommand(entry.id, entry.menuText, entry.mode);
        registerContextMenuCommands(*commandRegistry);
        registerSelectionCommands(*commandRegistry);
        registerAttributeCommand(*commandRegistry);
        registerCameraWindowCommand(*commandRegistry);
        registerViewNavigationCommands(*this, *commandRegistry);
        registerViewInfoCommands(*commandRegistry);
        registerViewHiddenLineCommands(*commandRegistry);
        registerToolWindowCommands(*commandRegistry);
    }
    return *commandRegistry;
}
