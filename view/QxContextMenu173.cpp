// Menu 173, the editing views' context menu: built from the command registry
// each time it opens, so commands not installed yet show disabled.

#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <cmath>

namespace {

struct QxContextMenuItem {
    int id; // 0: separator
    const char16_t* text;
};

// Array order is menu order. These texts stay the labels of this menu even after the registry has
// received fuller texts for the same ids, because buildContextMenu reads item.text and takes just
// the state from the registry.
constexpr QxContextMenuItem contextMenu173[] = {
    {33208, u"直前の操作を実行"},
    {0, nullptr},
    {32858, u"属性..."},
    {0, nullptr},
    {33092, u"平面"},
    {33090, u"正面"},
    {33091, u"側面"},
    {0, nullptr},
    {32892, u"視野の拡大/縮小"},
    {32788, u"視点の平行移動"},
    {0, nullptr},
    {32824, u"フィット"},
    {32835, u"選択された図形にフィット"},
    {0, nullptr},
    {32772, u"視線角度ダイアログ..."},
    {32861, u"コントロールパネル..."},
};

} // namespace

// Commands of the menu that no mouse-operation command already names; the
// main frame's menus give them their full texts later.
void registerContextMenuCommands(QxCommandRegistry& registry) {
    for (const QxContextMenuItem& item : contextMenu173) {
        // add() would overwrite the texts of a known command, so known ids are left alone. This
        // also makes a second call harmless.
        if (item.id == 0 || registry.contains(item.id))
            continue;
        QxCommand command;
        command.id = item.id;
        command.menuText = item.text;
        registry.add(std::move(command));
    }
}

std::unique_ptr<QMenu> Qx3DViewManager::buildContextMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    QxCommandRegistry& registry = commands();
    for (const QxContextMenuItem& item : contextMenu173) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf16(item.text));
        action->setData(item.id);
        const QxCommandState state = registry.state(item.id);
        action->setEnabled(state.enabled);
        // An action becomes checkable just while its command reports checked, so an unchecked
        // command looks like a plain entry.
        if (state.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    if (contextMenuShown)
        contextMenuShown(*menu);
    return menu;
}

void Qx3DViewManager::showContextMenu(Qx3DView& view, int x, int y) {
    // x and y are device pixels and are stored unscaled, while mapToGlobal expects logical ones.
    // At a ratio of 2, x = 300 maps from 150.
    view.contextMenuX = x;
    view.contextMenuY = y;
    const double ratio = view.devicePixelRatio();
    const QPoint global = view.mapToGlobal(QPoint(static_cast<int>(std::lround(x / ratio)),
                                                  static_cast<int>(std::lround(y / ratio))));
    std::unique_ptr<QMenu> menu = buildContextMenu(&view);
    QAction* chosen = menu->exec(global);
    if (!chosen)
        return;
    // The id is copied out first because the menu owns the chosen action, and reset() destroys
    // both before the command runs.
    const int id = chosen->data().toInt();
    menu.reset();
    if (commandDispatcher)
        commandDispatcher(id);
    else
        commands().execute(id);
}
