/*
 * Keeps the recent-file block of the File menu in step with the application's list and opens the
 * entry the user picks. The list itself belongs to the application; this object changes it, saves
 * it to the profile and then redraws the menu from it. A refresh first puts the separator and the
 * items in their place, then sets texts and visibility. It does nothing until the frame has made
 * the items, so it may be called early.
 */
#include "app/QxRecentFileMenu.h"

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/QxProfile.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "exchange/QxFileMenuCommands.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t entryCount = static_cast<std::size_t>(QxFileCommand::recentCount);

// The menu that holds `item`.
QMenu* menuOf(QAction* item) {
    if (item == nullptr)
        return nullptr;
    // An action can sit in several widgets, a tool bar as well as a menu; the first menu among
    // them is taken.
    for (QObject* holder : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    return nullptr;
}

} // namespace

bool isReadableRegularFile(const std::string& path) {
    // stat() follows symbolic links, so a link to a regular file passes and a dangling one fails.
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return ::access(path.c_str(), R_OK) == 0;
}

// Being the frame's child gives the object its lifetime and lets of() find it. The three
// references are kept, so the application and the document must outlive it.
QxRecentFileMenu::QxRecentFileMenu(CMainFrame& frame, CMy3DViewApp& app, CMy3DViewDoc& document)
    : QObject(&frame), frame_(frame), app_(app), document_(document) {
    setObjectName(QStringLiteral("RecentFileMenu"));
}

QString QxRecentFileMenu::entryText(std::size_t index, const std::string& path) {
    const std::size_t number = index + 1;
    // The last digit is the mnemonic: index 0 gives "&1" and index 9, number 10, gives "1&0".
    QString mnemonic = number < 10 ? QStringLiteral("&%1").arg(number)
                                   : QStringLiteral("%1&%2").arg(number / 10).arg(number % 10);
    QString shown = QString::fromStdString(path);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The path is appended rather than put in with arg(), so a "%1" within a file name stays as it
    // is.
    return mnemonic + QLatin1Char(' ') + shown;
}

QxRecentFileMenu* QxRecentFileMenu::of(const CMainFrame* frame) {
    if (frame == nullptr)
        return nullptr;
    // The empty name matches any object name; the search by type stays among the frame's direct
    // children.
    return frame->findChild<QxRecentFileMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

QAction* QxRecentFileMenu::entryAction(std::size_t index) const {
    return frame_.action(QxFileCommand::firstRecent + static_cast<int>(index));
}

bool QxRecentFileMenu::hasEntry(std::size_t index) const {
    return index < app_.recentFiles.entries().size();
}

void QxRecentFileMenu::refresh() {
    // The first entry's item stands for the whole block: the menu that holds it is the one
    // arranged.
    QMenu* menu = menuOf(entryAction(0));
    if (menu == nullptr)
        return; // the frame has not made the entries' items yet
    arrange(*menu);
    const std::vector<std::string>& paths = app_.recentFiles.entries();
    for (std::size_t i = 0; i < entryCount; ++i) {
        QAction* item = entryAction(i);
        if (item == nullptr)
            continue;
        const bool shown = i < paths.size();
        if (shown) {
            const QString text = entryText(i, paths[i]);
            // Text and visibility are set just where they differ, so a refresh without changes
            // leaves the items alone.
            if (item->text() != text)
                item->setText(text);
        }
        if (item->isVisible() != shown)
            item->setVisible(shown);
    }
    const bool anyShown = !paths.empty();
    if (separator_ != nullptr && separator_->isVisible() != anyShown)
        separator_->setVisible(anyShown);
}

// Moves the block as a whole: the separator first, then the entries in list order.
void QxRecentFileMenu::arrange(QMenu& menu) {
    if (separator_ == nullptr) {
        separator_ = new QAction(this);
        separator_->setSeparator(true);
        separator_->setObjectName(QStringLiteral("RecentFileSeparator"));
    }
    std::vector<QAction*> block{separator_};
    for (std::size_t i = 0; i < entryCount; ++i)
        if (QAction* item = entryAction(i))
            block.push_back(item);

    // The block goes before the exit item and the separator that leads its
    // group (at the end when the menu has no exit item).
    QList<QAction*> items = menu.actions();
    QAction* anchor = nullptr;
    if (QAction* exitItem = frame_.action(QxFrameCommand::exitProgram);
        exitItem != nullptr && items.contains(exitItem)) {
        anchor = exitItem;
        const qsizetype at = items.indexOf(exitItem);
        // The block's own separator must not become the anchor, because it is taken out of the
        // menu before the block is inserted again.
        if (at > 0 && items[at - 1]->isSeparator() && items[at - 1] != separator_)
            anchor = items[at - 1];
    }

    // Already in place: nothing to move.
    const qsizetype end = anchor != nullptr ? items.indexOf(anchor) : items.size();
    // With ten entries the block has 11 items. An anchor at 14 gives start 3, and items 3 to 13
    // are compared; an anchor at 5 gives -6, which counts as not in place before anything is
    // indexed.
    const qsizetype start = end - static_cast<qsizetype>(block.size());
    bool inPlace = start >= 0;
    for (std::size_t i = 0; inPlace && i < block.size(); ++i)
        inPlace = items[start + static_cast<qsizetype>(i)] == block[i];
    if (inPlace)
        return;

    // All items are removed before the first is inserted. Each insertion then lands directly
    // before the anchor and after the previous one, which keeps the order; a null anchor appends.
    for (QAction* item : block)
        menu.removeAction(item);
    for (QAction* item : block)
        menu.insertAction(anchor, item);
}

void QxRecentFileMenu::listChanged() {
    if (const std::unique_ptr<QSettings> profile = openProfile())
        app_.recentFiles.save(*profile);
    refresh();
}

void QxRecentFileMenu::openEntry(std::size_t index) {
    const std::vector<std::string>& paths = app_.recentFiles.entries();
    if (index >= paths.size())
        return;
    // A copy, because entries() refers to the live list: remove() and add() change that vector,
    // and a reference into it could dangle.
    const std::string path = paths[index];

    // The file must be there and readable before anything is cleared.
    if (!isReadableRegularFile(path)) {
        if (QxDocumentPrompts* prompts = document_.prompts())
            prompts->showError(u"ファイルが開けません。");
        app_.recentFiles.remove(index);
        listChanged();
        return;
    }

    // Opening may run code that destroys this object along with its frame. The guard is tested
    // first afterwards, before any member is touched.
    QPointer<QxRecentFileMenu> alive(this);
    bool loaded = false;
    const bool opened = document_.openDocument(path, &loaded);
    // An open that fails or loads nothing leaves the list unchanged; the entry is dropped just for
    // an unreadable file.
    if (!alive || !opened || !loaded)
        return;
    app_.recentFiles.add(path);
    listChanged();
}
