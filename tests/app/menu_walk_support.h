#pragma once
// Walking the main window's menu bar the way a user does: a menu by the
// titles leading to it, an item by its command id or by the text a user
// reads, and choosing it with the menu's states brought up to date.
//
//   QAction* item = menuWalk::itemAlong(frame, {"編集(&E)", "線と面(&X)"}, 33131);
//   QAction* placed = menuWalk::placedItem(frame, 33131);   // along its placement
//   QAction* shown = menuWalk::itemByText(frame, {u"編集", u"線と面"}, u"交差計算");
//
// Menu titles are unique under one menu (the frame keys its menus by their
// paths), so the first menu of a title is the only one.

#include "app/CMainFrame.h"
#include "app/QxMainMenu.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace menuWalk {

// The items of the menu reached from the menu bar through the exact titles
// of `path` (no titles: the menu bar's own items); the menu itself in `menu`
// when asked for. False when a title is missing.
inline bool walk(CMainFrame& frame, const std::vector<QString>& path, QList<QAction*>& items,
                 QMenu** menu = nullptr) {
    items = frame.menuBar()->actions();
    QMenu* current = nullptr;
    for (const QString& title : path) {
        current = nullptr;
        for (QAction* item : items)
            if (current == nullptr && item->menu() != nullptr && item->text() == title)
                current = item->menu();
        if (current == nullptr) {
            items.clear();
            return false;
        }
        items = current->actions();
    }
    if (menu != nullptr)
        *menu = current;
    return true;
}

inline std::vector<QString> titles(const std::vector<std::u16string>& path) {
    std::vector<QString> out;
    for (const std::u16string& title : path)
        out.push_back(QString::fromStdU16String(title));
    return out;
}

// The menu at the end of `path`; null when a title is missing.
inline QMenu* menuAlong(CMainFrame& frame, const std::vector<QString>& path) {
    QList<QAction*> items;
    QMenu* menu = nullptr;
    return walk(frame, path, items, &menu) ? menu : nullptr;
}

// The items of the menu at the end of `path`, separators included; empty
// when a title is missing.
inline QList<QAction*> itemsAlong(CMainFrame& frame, const std::vector<QString>& path) {
    QList<QAction*> items;
    walk(frame, path, items);
    return items;
}

// The items without the separators.
inline QList<QAction*> withoutSeparators(const QList<QAction*>& items) {
    QList<QAction*> out;
    for (QAction* item : items)
        if (!item->isSeparator())
            out.push_back(item);
    return out;
}

// The item of command `id` among `items` (not in their sub-menus).
inline QAction* itemWithId(const QList<QAction*>& items, int id) {
    for (QAction* item : items)
        if (item->data().toInt() == id)
            return item;
    return nullptr;
}

// The first item (not a separator, not a sub-menu) among `items` or in
// their sub-menus, depth first, that satisfies `wanted`.
inline QAction* firstItemBelow(const QList<QAction*>& items,
                               const std::function<bool(QAction*)>& wanted) {
    for (QAction* item : items) {
        if (item->menu() != nullptr) {
            if (QAction* inner = firstItemBelow(item->menu()->actions(), wanted))
                return inner;
        } else if (!item->isSeparator() && wanted(item)) {
            return item;
        }
    }
    return nullptr;
}

// The item of command `id` among `items` or anywhere in their sub-menus.
inline QAction* itemWithIdBelow(const QList<QAction*>& items, int id) {
    return firstItemBelow(items, [id](QAction* item) { return item->data().toInt() == id; });
}

// The titles of the menus leading from the menu bar to the item of command
// `id`; empty when no menu holds it.
inline QStringList titlesTo(CMainFrame& frame, int id) {
    const std::function<bool(QMenu&, QStringList&)> find = [&](QMenu& menu, QStringList& path) {
        for (QAction* item : menu.actions()) {
            if (item->menu() != nullptr) {
                path.push_back(item->text());
                if (find(*item->menu(), path))
                    return true;
                path.pop_back();
            } else if (item->data().toInt() == id) {
                return true;
            }
        }
        return false;
    };
    for (QAction* top : frame.menuBar()->actions()) {
        QStringList path{top->text()};
        if (top->menu() != nullptr && find(*top->menu(), path))
            return path;
    }
    return {};
}

// The item of command `id` in the menu at the end of `path`; null when a
// title or the item is missing.
inline QAction* itemAlong(CMainFrame& frame, const std::vector<QString>& path, int id) {
    return itemWithId(itemsAlong(frame, path), id);
}

// The item of command `id` reached along its registered placement; null
// when it has none or the path or the item is missing.
inline QAction* placedItem(CMainFrame& frame, int id) {
    const QxMenuPlacement* placement = findMenuPlacement(id);
    if (placement == nullptr || placement->path.empty())
        return nullptr;
    return itemAlong(frame, titles(placement->path), id);
}

// A menu or item text as a user reads it: without the accelerator mark
// "(&X)" or "&", the trailing dots and the shortcut after the tab.
inline QString plainText(const QString& text) {
    QString plain = text.section(u'\t', 0, 0);
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    plain.remove(accelerator);
    plain.remove(u'&');
    while (plain.endsWith(u'.'))
        plain.chop(1);
    return plain.trimmed();
}

// The first item that reads `text` in the menu or its sub-menus.
inline QAction* itemReading(QMenu& menu, const QString& text) {
    return firstItemBelow(menu.actions(),
                          [&text](QAction* item) { return plainText(item->text()) == text; });
}

// The menu reached from the menu bar through the titles of `path` as a user
// reads them; null when a title is missing.
inline QMenu* menuReading(CMainFrame& frame, const std::vector<std::u16string>& path) {
    QList<QAction*> items = frame.menuBar()->actions();
    QMenu* menu = nullptr;
    for (const std::u16string& title : path) {
        menu = nullptr;
        for (QAction* item : items)
            if (menu == nullptr && item->menu() != nullptr &&
                plainText(item->text()) == QString::fromStdU16String(title))
                menu = item->menu();
        if (menu == nullptr)
            return nullptr;
        items = menu->actions();
    }
    return menu;
}

// The item that reads `text` in the menu of `path` (titles as a user reads
// them) or its sub-menus; null when either is missing.
inline QAction* itemByText(CMainFrame& frame, const std::vector<std::u16string>& path,
                           const std::u16string& text) {
    QMenu* menu = menuReading(frame, path);
    return menu != nullptr ? itemReading(*menu, QString::fromStdU16String(text)) : nullptr;
}

// Chooses the item as a click on it in an opened menu would: the frame's
// states brought up to date first, a disabled item does nothing. False when
// the item is disabled.
inline bool choose(CMainFrame& frame, QAction& item) {
    frame.updateCommandStates();
    if (!item.isEnabled())
        return false;
    item.trigger();
    return true;
}

} // namespace menuWalk
