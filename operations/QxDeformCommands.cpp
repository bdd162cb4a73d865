/*
 * Keeps the deformation commands in one constant table and supplies the steps around them: lookup
 * by id, the selection a command works on, its start, and its enabled and checked state.
 * runDeformCommand() passes a row on to the lattice or the drag start. deformCommandFigures() ends
 * an operation that is already running, or asks for a selection and sorts out the figures that
 * qualify. The functions keep no state of their own; the current mode comes from the view manager
 * and the figures from the document.
 */
#include "operations/QxDeformCommands.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxCommandSelectionRequest.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "operations/QxFFDStart.h"
#include "operations/QxOperationFigureRules.h"

#include <algorithm>

namespace {

using K = QxDragDeformKind;

// The array size is fixed by deformCommandCount. A row too many does not compile, but a row too
// few leaves a zeroed entry with null texts, so change the constant together with the rows.
constexpr std::array<QxDeformCommand, deformCommandCount> deformCommandTable{{
    {33032, 33, false, false, K::twist, u"ねじる(&T)...", u"選択されている図形をねじります。",
     u"ねじる"},
    {33033, 34, false, false, K::bend, u"曲げる(&B)...", u"選択されている図形を曲げます。",
     u"曲げる"},
    {33036, 35, false, false, K::taper, u"先細り(&A)...", u"選択されている図形を先細にします。",
     u"先細り"},
    {33063, 36, false, false, K::squeeze, u"絞る(&W)...", u"選択されている図形の中心を絞ります。",
     u"絞る"},
    {33038, 37, false, false, K::shear, u"せん断(&S)...",
     u"選択されている図形をせん断変形（ずれるような変形）します。", u"せん断"},
    {33039, 38, false, false, K::shrink, u"縮める/伸ばす(&C)...",
     u"選択されている図形を指定の方向に縮めます。", u"縮める/伸ばす"},
    {33613, 77, true, true, K::bend, u"格子変形（アニメーション）(&F)...",
     u"選択されている図形を直方体の格子で変形し、制御点のアニメーションを追加します。",
     u"格子変形（アニメーション）"},
    {33605, 78, true, false, K::twist, u"ねじる（アニメーション）(&T)...",
     u"選択されている図形をねじり、制御点のアニメーションを追加します。",
     u"ねじる（アニメーション）"},
    {33610, 79, true, false, K::bend, u"曲げる（アニメーション）(&B)...",
     u"選択されている図形を曲げ、制御点のアニメーションを追加します。",
     u"曲げる（アニメーション）"},
    {33606, 80, true, false, K::taper, u"先細り（アニメーション）(&A)...",
     u"選択されている図形を先細にし、制御点のアニメーションを追加します。",
     u"先細り（アニメーション）"},
    {33607, 81, true, false, K::squeeze, u"絞る（アニメーション）(&W)...",
     u"選択されている図形の中心を絞り、制御点のアニメーションを追加します。",
     u"絞る（アニメーション）"},
    {33609, 82, true, false, K::shear, u"せん断（アニメーション）(&S)...",
     u"選択されている図形をせん断変形（ずれるような変形）し、制御点のアニメーションを追加します。",
     u"せん断（アニメーション）"},
    {33608, 83, true, false, K::shrink, u"縮める/伸ばす（アニメーション）(&C)...",
     u"選択されている図形を指定の方向に縮め、制御点のアニメーションを追加します。",
     u"縮める/伸ばす（アニメーション）"},
}};

} // namespace

const std::array<QxDeformCommand, deformCommandCount>& deformCommands() {
    return deformCommandTable;
}

const QxDeformCommand* findDeformCommand(int id) {
    const auto found = std::find_if(deformCommandTable.begin(), deformCommandTable.end(),
                                    [id](const QxDeformCommand& c) { return c.id == id; });
    // The pointer leads into the constant table and stays valid for the whole program run.
    return found == deformCommandTable.end() ? nullptr : &*found;
}

bool deformFigureQualifies(const QxModelFigure& figure, bool animated) {
    const QxGroupNode* group = figure.getGroup();
    // The two variants treat a figure without a group in opposite ways: the plain one accepts it,
    // the animated one refuses it. The animated one also refuses a group of kind 0.
    if (!animated)
        return group == nullptr || !group->isBoneJoint();
    return group != nullptr && group->getKind() != 0 && !group->isBoneJoint() &&
           figure.getType() != 17;
}

bool deformCommandFigures(CMy3DViewDoc& document, QxViewManagerServices& views, int mode,
                          int commandId, bool animated, std::vector<QxModelFigure*>& selected,
                          std::vector<QxModelFigure*>& qualifying) {
    // This test comes before the selection request, so switching the operation off never asks the
    // user to select something, and both output vectors stay untouched.
    if (views.currentInteractionMode() == mode) {
        views.resetToDefaultInteraction();
        return false;
    }
    // Whole figures of any type, or figures with selected parts.
    QxCommandSelectionRequest request;
    request.parts = true;
    std::vector<int> indices;
    if (!views.requireSelectionBeforeCommand(indices, request, commandId))
        return false;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : indices) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        // Both vectors are appended to, not cleared, so pass them in empty. One figure in a bone
        // among three plain ones gives three in selected and two in qualifying, and the command
        // goes on with those.
        selected.push_back(figure);
        if (deformFigureQualifies(*figure, animated))
            qualifying.push_back(figure);
    }
    if (qualifying.empty()) {
        // A document without prompts gets no message, but the command is refused all the same.
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(animated ? animatedControlPointMessage : boneFigureEditMessage);
        return false;
    }
    return true;
}

bool runDeformCommand(CMy3DViewDoc& document, QxViewManagerServices& views,
                      const QxDeformCommand& command) {
    // The lattice flag must be tested first: the lattice row carries the kind of bend only to fill
    // the field, and would otherwise start a bend.
    if (command.lattice)
        return startLatticeDeformation(document, views, command.animated);
    return startDragDeformation(document, views, command.kind, command.animated);
}

bool deformCommandEnabled(const CMy3DViewDoc& document) {
    return document.figureStatistics()[CMy3DViewDoc::statVisibleTotal] != 0;
}

bool deformCommandChecked(const QxViewManagerServices& views, const QxDeformCommand& command) {
    // The modes in the table are all different, so at most one row is checked at a time. A new row
    // needs a mode of its own to keep this.
    return views.currentInteractionMode() == command.mode;
}
