/*
 * Registers the plain and the animated control-point move and gives the menu place of the plain
 * one. Both are built by one local helper, where the animated flag picks the start call's argument
 * and the interaction mode that shows the command as checked. The registered functions hold the
 * document and the view services by pointer, so both objects must outlive every call of them.
 */
#include "app/CMainFrameControlPointOperations.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "operations/QxControlPointMoveStart.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "view/QxCommandRegistry.h"

namespace {

// One visible figure is enough, selected or not; null entries are skipped and an empty list gives
// false.
bool controlPointFiguresShown(CMy3DViewDoc& document) {
    for (const QxModelFigure* figure : document.getFigureList())
        if (figure != nullptr && figure->isVisible())
            return true;
    return false;
}

} // namespace

void registerControlPointOperations(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                    QxViewManagerServices& views) {
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    // The reference capture is used only during the two calls below; the functions handed to the
    // registry copy the pointers, the flag and the mode instead.
    const auto command = [&](int id, const char16_t* menuText, const char16_t* prompt,
                             const char16_t* toolTip, bool animated) {
        const int mode = animated ? QxMoveControlPointsHandler::animatedInteractionMode
                                  : QxMoveControlPointsHandler::plainInteractionMode;
        registry.add({id, menuText, prompt, toolTip, "",
                      [doc, manager, animated] { startControlPointMove(*doc, *manager, animated); },
                      [doc, manager, mode] {
                          return QxCommandState{controlPointFiguresShown(*doc),
                                                manager->currentInteractionMode() == mode};
                      }});
    };
    command(moveControlPointsCommand, u"制御点の移動(&P)...",
            u"選択されている図形の制御点を移動します。", u"制御点の移動", false);
    command(animateControlPointsCommand, u"制御点の移動（アニメーション）(&M)...",
            u"選択されている図形の制御点の移動をアニメーションとして記録します。",
            u"制御点の移動（アニメーション）", true);
}

std::vector<QxMenuPlacement> controlPointMenuPlacements() {
    // The animated command's "アニメーション" menu comes with the animation
    // commands; until then it runs from its tool-bar button and the frame.
    return {{moveControlPointsCommand, {u"図形編集(&Z)"}, QxToolBarTheme::none, false}};
}
