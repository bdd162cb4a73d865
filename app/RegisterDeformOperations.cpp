/*
 * One table of deformation rows feeds both the registry and the menu, so ids and order agree in
 * the two places. Registering wraps a row in two closures that hand it back to the deform
 * functions, which decide what starts, what is enabled and what is ticked.
 */
#include "app/RegisterDeformOperations.h"

#include "operations/QxDeformCommands.h"
#include "view/QxCommandRegistry.h"

void registerDeformOperationCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                     QxViewManagerServices& views) {
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    for (const QxDeformCommand& row : deformCommands()) {
        // The closures keep this address after the loop ends, so the row must stay in place for as
        // long as the command can be called.
        const QxDeformCommand* command = &row;
        registry.add({row.id, row.menuText, row.prompt, row.toolTip, "",
                      [doc, manager, command] { runDeformCommand(*doc, *manager, *command); },
                      [doc, manager, command] {
                          return QxCommandState{deformCommandEnabled(*doc),
                                                deformCommandChecked(*manager, *command)};
                      }});
    }
}

std::vector<QxMenuPlacement> deformOperationMenuPlacements() {
    const std::vector<std::u16string> special{u"図形編集(&Z)", u"特殊変形(&W)"};
    const std::vector<std::u16string> animation{u"アニメーション(&N)"};
    std::vector<QxMenuPlacement> placements;
    // The animated flag alone picks the menu path of a row.
    for (const QxDeformCommand& row : deformCommands())
        placements.push_back({row.id, row.animated ? animation : special, QxToolBarTheme::mouse,
                              false});
    return placements;
}
