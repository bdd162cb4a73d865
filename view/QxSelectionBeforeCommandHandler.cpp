/*
 * Runs the wait in which the user selects figures or parts for a command, and reports the answer
 * through endSelectionWait. There is one gesture, one form and one window for each of the two
 * modes, and figureMode_ decides which gesture gets the mouse events. The constructor clears the
 * old selection and then sets the undo floor; each finished release recomputes whether OK is
 * enabled. An answer of 0 keeps the selection made, while another answer makes the destructor move
 * the undo history back.
 */
#include "view/QxSelectionBeforeCommandHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "document/QxUndoHistory.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "view/QxFigureSelectionHandler.h"
#include "view/QxPartSelectionHandler.h"
#include "view/QxSceneGroupMembers.h"
#include "view/QxSelectionMaterialSync.h"
#include "view/QxSelectionOperationServices.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>

namespace {

bool listHas(const std::vector<int>& list, int type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

// The types whose parts can be named in the part prompt; partPrompt leaves out the others.
bool hasParts(int type) {
    return type == kFigureTriangleMesh || type == kFigurePolyline || type == kFigureNurbsCurve ||
           type == kFigureNurbsSurface || type == kFigureSDivSurface;
}

// Takes the figure types of the request, while partRules takes the part types. The two gestures
// can so accept different types, but they share anyType.
QxFigureSelectionGesture::Rules figureRules(const QxCommandSelectionRequest& request,
                                            std::function<void()> afterChange) {
    QxFigureSelectionGesture::Rules rules;
    rules.afterChange = std::move(afterChange);
    rules.waitRules = true;
    rules.figureTypes = request.figureTypes;
    rules.anyType = request.anyType;
    return rules;
}

QxPartSelectionGesture::Rules partRules(const QxCommandSelectionRequest& request,
                                        std::function<void()> afterChange) {
    QxPartSelectionGesture::Rules rules;
    rules.afterChange = std::move(afterChange);
    rules.waitRules = true;
    rules.partTypes = request.partTypes;
    rules.anyType = request.anyType;
    return rules;
}

} // namespace

// The request's own prompt wins, then the general sentence for any type, then a heading followed
// by one type name per line. Two types give the heading, the first name, a line break and the
// second name, with no break at the end.
std::u16string QxSelectionBeforeCommandHandler::figurePrompt(
    const QxCommandSelectionRequest& request) {
    if (!request.prompt.empty())
        return request.prompt;
    if (request.anyType)
        return u"図形を選択して下さい。";
    std::u16string text = u"次の図形を選択して下さい。\r\n";
    for (std::size_t i = 0; i < request.figureTypes.size(); ++i) {
        if (i > 0)
            text += u"\r\n";
        text += QxModelFigure::getTypeName(request.figureTypes[i]);
    }
    return text;
}

std::u16string QxSelectionBeforeCommandHandler::partPrompt(
    const QxCommandSelectionRequest& request) {
    if (!request.prompt.empty())
        return request.prompt;
    if (request.anyType)
        return u"図形を部分選択して下さい。";
    std::u16string text = u"次の図形を部分選択して下さい。\r\n";
    for (std::size_t i = 0; i < request.partTypes.size(); ++i) {
        // A requested type without selectable parts is not shown to the user.
        if (!hasParts(request.partTypes[i]))
            continue;
        text += QxModelFigure::getTypeName(request.partTypes[i]);
        if (i + 1 < request.partTypes.size())
            text += u"\r\n";
    }
    return text;
}

// services_ must be initialized before the two gestures, which are bound to the object behind it.
// The callbacks capture this and read services_ only when they run, so the handler must stay at
// its address while the gestures live.
QxSelectionBeforeCommandHandler::QxSelectionBeforeCommandHandler(
    std::shared_ptr<QxSelectionOperationServices> services,
    const QxCommandSelectionRequest& request)
    : services_(std::move(services)), request_(request),
      figureGesture_(*services_,
                     figureRules(request, [this] { syncMaterialWindowsForWaitFigures(*services_); })),
      partGesture_(*services_,
                   partRules(request, [this] { syncMaterialWindowsForWaitParts(*services_); })) {
    QxViewManagerServices& views = services_->views();
    CMy3DViewDoc* doc = views.document();

    figureForm_.caption = partForm_.caption = request_.caption;
    figureForm_.prompt = figurePrompt(request_);
    partForm_.prompt = partPrompt(request_);
    // Both forms report through the same answer(), so the result does not depend on the mode in
    // which the user ended the wait.
    for (QxSelectionWaitFormBase* form :
         {static_cast<QxSelectionWaitFormBase*>(&figureForm_),
          static_cast<QxSelectionWaitFormBase*>(&partForm_)}) {
        views.optionWindowOrigin(form->windowPlace.x, form->windowPlace.y);
        form->answer = [this](int result) { answer(result); };
    }
    figureForm_.areaModeChanged = [this] { onAreaModeChanged(); };
    figureForm_.switchMode = [this] { switchToPartMode(); };
    figureForm_.selectAll = [this] { selectAll(); };
    partForm_.switchMode = [this] { switchToFigureMode(); };

    if (doc) {
        // Read before the deselection below adds its record, so both values describe the history
        // as the operation found it. The destructor needs them as a pair.
        startPosition_ = doc->undoHistory().position() + 1;
        startDropped_ = doc->undoHistory().droppedCount();
    }
    // A request for figures and parts starts in figure mode, with the switch to part mode enabled.
    // A request without figures starts in part mode and cannot leave it.
    if (request_.figures) {
        figureMode_ = true;
        if (doc) {
            auto record = std::make_unique<QxSelectionUndoRecord>(doc);
            // The record is added only if setAll reports a change; otherwise the unique_ptr frees
            // it and the history gets no empty entry.
            if (record->setAll(false)) {
                record->setName(u"図形の選択解除");
                doc->addUndoRecord(record.release());
            }
        }
        figureForm_.switchEnabled = request_.parts;
        figureForm_.shown = true;
        areaMode_ = figureForm_.areaMode;
    } else {
        figureMode_ = false;
        if (doc) {
            auto record = std::make_unique<QxPartialSelectionUndoRecord>(doc);
            bool changed = false;
            const auto count = static_cast<std::uint32_t>(doc->getFigureList().size());
            // clearParts has to stand left of the ||. With the operands swapped, the first figure
            // that reports a change would short-circuit the calls for all later ones and leave
            // their parts selected.
            for (std::uint32_t i = 0; i < count; ++i)
                changed = record->clearParts(i) || changed;
            if (changed) {
                record->setName(u"図形の部分選択を解除");
                doc->addUndoRecord(record.release());
            }
        }
        partForm_.switchEnabled = false;
        partForm_.shown = true;
    }
    // Opened after the shown and switch flags are set, so each window starts from the final values
    // of its form.
    figureWindow_ = openOptionWindow(figureForm_);
    partWindow_ = openOptionWindow(partForm_);
    showWindows();
    if (doc) {
        // Comes after the deselection record was added, so that record is already in the history
        // when the floor is set.
        doc->undoHistory().setUndoFloor();
        doc->undoHistory().enableUndoHistory(false);
    }
    views.redraw(false);
}

QxSelectionBeforeCommandHandler::~QxSelectionBeforeCommandHandler() {
    figureGesture_.removeBand();
    partGesture_.removeBand();
    if (CMy3DViewDoc* doc = services_->views().document()) {
        // The floor and the disabled state from the constructor are taken back before the jump
        // below.
        doc->undoHistory().clearUndoFloor();
        doc->undoHistory().enableUndoHistory(true);
        if (result_ != 0) {
            // A full limited history drops its oldest entry for every new
            // one, so the entry the operation began after has moved forward
            // by as many places as were dropped since.
            QxUndoHistory& history = doc->undoHistory();
            // Example: with a start position of 100 and 7 entries dropped at the start, a count of
            // 10 now means 3 dropped since, so the target is 97.
            const std::uint64_t dropped = history.droppedCount() - startDropped_;
            const std::int64_t start = static_cast<std::int64_t>(startPosition_) -
                                       static_cast<std::int64_t>(dropped);
            // If more entries were dropped than lay before the start, the difference is negative
            // and the jump goes to 0. The signed type is needed for this, as an unsigned
            // difference would wrap to a huge value.
            doc->jumpToHistory(static_cast<int>(std::max<std::int64_t>(start, 0)));
        }
    }
    // Both forms are stored, whichever mode was last active, and before their windows close.
    figureForm_.store();
    partForm_.store();
    figureWindow_.reset();
    partWindow_.reset();
    // A handler destroyed before any answer still ends the wait, with result 2. After answer() has
    // run, finished_ keeps the wait from being ended a second time.
    if (!finished_) {
        finished_ = true;
        result_ = 2;
        services_->endSelectionWait(2);
    }
}

// Refreshes both windows, because a mode switch changes the shown flag of both forms. Either
// pointer can be null.
void QxSelectionBeforeCommandHandler::showWindows() {
    if (figureWindow_)
        figureWindow_->showFormValues();
    if (partWindow_)
        partWindow_->showFormValues();
}

void QxSelectionBeforeCommandHandler::onViewRepainted(QxInteractionView& view) {
    // Only area mode 1, the one with the polygon help text, has something to handle after a
    // repaint.
    if (figureMode_ && areaMode_ == 1)
        figureGesture_.viewRepainted(view);
}

void QxSelectionBeforeCommandHandler::onLButtonDown(QxMousePoint& point,
                                                    QxInteractionView& view) {
    if (figureMode_)
        figureGesture_.press(point, view, true, areaMode_);
    else
        partGesture_.press(point, view, true);
}

void QxSelectionBeforeCommandHandler::onRButtonDown(QxMousePoint& point,
                                                    QxInteractionView& view) {
    if (figureMode_)
        figureGesture_.press(point, view, false, areaMode_);
    else
        partGesture_.press(point, view, false);
}

void QxSelectionBeforeCommandHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (figureMode_) {
        // A release without a press known to this gesture is ignored. This happens when the mode
        // was switched while the button was down: the release then reaches the other gesture,
        // which never saw the press.
        if (!figureGesture_.isButtonDown())
            return;
        figureGesture_.release(point, view, true, areaMode_, figureForm_.sameGroup);
    } else {
        if (!partGesture_.isButtonDown())
            return;
        partGesture_.release(point, view, true, partForm_.onlySelected, partForm_.frontOnly);
    }
    // The release may have changed the selection, so the OK state is computed again.
    updateOkButtons();
}

void QxSelectionBeforeCommandHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    if (figureMode_) {
        if (!figureGesture_.isButtonDown())
            return;
        figureGesture_.release(point, view, false, areaMode_, figureForm_.sameGroup);
    } else {
        if (!partGesture_.isButtonDown())
            return;
        partGesture_.release(point, view, false, partForm_.onlySelected, partForm_.frontOnly);
    }
    updateOkButtons();
}

void QxSelectionBeforeCommandHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (figureMode_)
        figureGesture_.move(point, view, areaMode_);
    else
        partGesture_.move(point, view);
}

void QxSelectionBeforeCommandHandler::onCaptureLost(QxInteractionView&) {
    if (figureMode_)
        figureGesture_.cancel();
    else
        partGesture_.cancel();
}

void QxSelectionBeforeCommandHandler::getHelpText(std::u16string& text) {
    if (!figureMode_)
        text = QxPartSelectionHandler::helpText;
    else
        text = figureForm_.areaMode == 1 ? QxFigureSelectionHandler::polygonHelpText
                                         : QxFigureSelectionHandler::rectangleHelpText;
}

int QxSelectionBeforeCommandHandler::getCursor() {
    return figureMode_ ? QxFigureSelectionHandler::cursorId : QxPartSelectionHandler::cursorId;
}

void QxSelectionBeforeCommandHandler::onAreaModeChanged() {
    areaMode_ = figureForm_.areaMode;
    // Points collected in the former area mode must not carry over into the new one.
    figureGesture_.clearPolygon();
    services_->views().showInteractionHelp();
}

void QxSelectionBeforeCommandHandler::switchToPartMode() {
    figureForm_.shown = false;
    partForm_.shown = true;
    // Set before the drop, so a capture-lost event raised during it would go to the part gesture
    // and not to the one being dropped.
    figureMode_ = false;
    figureGesture_.drop();
    showWindows();
    services_->views().showInteractionHelp();
}

void QxSelectionBeforeCommandHandler::switchToFigureMode() {
    partForm_.shown = false;
    figureForm_.shown = true;
    figureMode_ = true;
    // drop() releases the capture if a button is down and removes the band, so nothing of the part
    // drag is left in figure mode.
    partGesture_.drop();
    showWindows();
    services_->views().showInteractionHelp();
}

// One accepted figure or one figure with selected parts is enough. Both kinds count in either
// mode: if a request allows both, a figure selected in figure mode keeps OK enabled after the
// switch to part mode.
void QxSelectionBeforeCommandHandler::updateOkButtons() {
    bool enabled = false;
    if (CMy3DViewDoc* doc = services_->views().document()) {
        for (const QxModelFigure* figure : doc->getFigureList()) {
            if (!figure)
                continue;
            const int type = figure->getType();
            if (request_.figures && figure->isSelected() &&
                (request_.anyType || listHas(request_.figureTypes, type)))
                enabled = true;
            if (request_.parts && figure->arePartsSelected() &&
                (request_.anyType || listHas(request_.partTypes, type)))
                enabled = true;
        }
    }
    figureForm_.okEnabled = partForm_.okEnabled = enabled;
    showWindows();
}

void QxSelectionBeforeCommandHandler::selectAll() {
    CMy3DViewDoc* doc = services_->views().document();
    if (!doc)
        return;
    const std::vector<QxModelFigure*>& figures = doc->getFigureList();
    const auto typeOk = [this](int type) {
        return request_.anyType || listHas(request_.figureTypes, type);
    };
    std::vector<QxModelFigure*> chosen;
    std::vector<QxGroupNode*> nodes;
    std::set<QxGroupNode*> nodeSet;
    // Created once outside the loop, because it builds its set of scene figures on the first
    // collect and reuses it for the later groups.
    QxSceneGroupMembers sceneMembers(figures);
    for (QxModelFigure* figure : figures) {
        // Figures already selected are skipped, and so are their groups unless another figure
        // leads to them.
        if (!figure || figure->isSelected())
            continue;
        chosen.push_back(figure);
        QxGroupNode* group = figure->getGroup();
        if (!group)
            continue;
        if (figureForm_.sameGroup) {
            // The figure's own group and the groups below it are searched; groups above it are
            // not.
            std::vector<QxGroupNode*> tree{group};
            std::vector<QxGroupNode*> descendants;
            group->getDescendants(descendants);
            tree.insert(tree.end(), descendants.begin(), descendants.end());
            for (QxGroupNode* node : tree) {
                // The insert makes each group count once: ten figures of one group cause one
                // collect, not ten. A locked group is passed over before the insert, so it never
                // enters nodeSet, but its descendants are still tested on their own.
                if (!node || node->selectionLocked || !nodeSet.insert(node).second)
                    continue;
                nodes.push_back(node);
                std::vector<QxModelFigure*> members;
                sceneMembers.collect(*node, members);
                for (QxModelFigure* member : members)
                    if (member && typeOk(member->getType()))
                        chosen.push_back(member);
            }
        } else if (figure->getType() == kFigureJoint && nodeSet.insert(group).second) {
            // Without the same-group option only a joint brings in its group. The group is marked
            // below, but its members are not added.
            nodes.push_back(group);
        }
    }
    // Adds the joints whose group was taken in above. This needs a second pass, as nodeSet is
    // complete only after the loop.
    if (figureForm_.sameGroup && !nodes.empty() && typeOk(kFigureJoint))
        for (QxModelFigure* figure : figures)
            if (figure && figure->getType() == kFigureJoint && nodeSet.count(figure->getGroup()))
                chosen.push_back(figure);
    for (QxGroupNode* node : nodes)
        services_->markGroupSelected(node, true);
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = std::u16string(u"図形の選択");
    auto step = std::make_unique<QxSelectionUndoRecord>(doc);
    const bool changed = step->setFigureList(chosen, true);
    // The compound takes over the step whether or not it changed anything, so an unused step goes
    // away together with the compound.
    compound->addRecord(step.release());
    if (changed)
        doc->addUndoRecord(compound.release());
    services_->views().redraw(false);
    syncMaterialWindowsForWaitFigures(*services_);
    // Selecting everything also ends the wait with result 0, without a press of OK.
    answer(0);
}

void QxSelectionBeforeCommandHandler::answer(int result) {
    // Both members are set before the call, because the destructor reads them. If the handler is
    // destroyed during endSelectionWait, it finds the final result and does not end the wait
    // again.
    finished_ = true;
    result_ = result;
    services_->endSelectionWait(result);
}
