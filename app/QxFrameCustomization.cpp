/*
 * Lets the user rearrange the main window's tool bars and keeps the arrangement in the profile.
 * installFrameCustomization records the built-in bars' defaults, then loads the stored bars,
 * contents and shortcuts. QxFrameToolBars makes buttons from the frame's command actions and edits
 * the bars; its editing methods save at once, while setContents, which load uses, does not. A bar
 * is stored as a list of command ids in which 0 is a separator. QxFrameToolBars and the tip filter
 * are children of the frame and are found again by object name.
 */
#include "app/QxFrameCustomization.h"

#include "app/CMainFrame.h"
#include "app/QxFrameShortcuts.h"
#include "app/QxMainMenu.h"
#include "app/QxProfile.h"
#include "app/QxToolBarIcons.h"
#include "app/QxToolBarsCustomizeDialog.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace {

constexpr const char* barsSection = "Customization/ToolBars";
constexpr const char* userBarsArray = "Customization/UserToolBars";
constexpr const char* tipsEntry = "Customization/ShowToolTips";

// Swallows the tool tips of the frame's bar buttons while they are off.
class QxToolBarTipFilter : public QObject {
public:
    explicit QxToolBarTipFilter(CMainFrame& frame) : QObject(&frame) {
        setObjectName(QStringLiteral("ToolBarTipFilter"));
        // The filter sits on the application because the tips go to the individual buttons, which
        // come and go as bars are edited.
        qApp->installEventFilter(this);
    }
    ~QxToolBarTipFilter() override { qApp->removeEventFilter(this); }
    bool shown = true;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (shown || event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        // Only widgets placed directly on one of this frame's tool bars lose their tips; returning
        // true ends the event there. Tips in dialogs and other windows pass through.
        const auto* bar = qobject_cast<const QToolBar*>(static_cast<QWidget*>(watched)->parentWidget());
        return bar != nullptr && bar->parent() == parent();
    }
};

QxToolBarTipFilter* tipFilter(CMainFrame& frame) {
    return frame.findChild<QxToolBarTipFilter*>(QStringLiteral("ToolBarTipFilter"),
                                                Qt::FindDirectChildrenOnly);
}

int commandOf(const QAction* item) {
    bool ok = false;
    const int id = item->data().toInt(&ok);
    // Data that is missing or not a number gives 0, the value that collectMenu skips and contents
    // uses for separators.
    return ok ? id : 0;
}

// Both tests are needed: the combo is a widget action that carries the history, so it has to be
// moved about as it is and cannot be rebuilt by makeButton.
bool isHistoryCombo(const QAction* item) {
    return qobject_cast<const QWidgetAction*>(item) != nullptr &&
           commandOf(item) == historyComboCommandId;
}

// Flattens submenus into one list in menu order. A command that appears in several places of the
// same top-level menu is listed once, at its first place.
void collectMenu(const QMenu* menu, std::vector<int>& ids) {
    for (const QAction* item : menu->actions()) {
        if (item->menu() != nullptr) {
            collectMenu(item->menu(), ids);
            continue;
        }
        const int id = commandOf(item);
        if (item->isSeparator() || id == 0 || id == -1 || id == historyComboCommandId)
            continue;
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
}

QString barKey(const QToolBar* bar) {
    return QString::fromLatin1(barsSection) + QLatin1Char('/') + bar->objectName();
}

} // namespace

std::vector<QxCustomizeCategory> customizeCategories(CMainFrame& frame) {
    std::vector<QxCustomizeCategory> categories;
    for (const QAction* top : frame.menuBar()->actions()) {
        if (top->menu() == nullptr)
            continue;
        QxCustomizeCategory category{
            QString::fromStdU16String(commandCaptionFromMenuText(top->text().toStdU16String())),
            {}};
        collectMenu(top->menu(), category.commands);
        categories.push_back(std::move(category));
    }
    QxCustomizeCategory all{allCommandsCategoryName(), {}};
    // The last category is taken from the registry, so it also offers commands that stand in no
    // menu, provided that the frame has an action for them.
    for (const QxCommand& command : frame.commands().all())
        if (command.id != historyComboCommandId && frame.action(command.id) != nullptr)
            all.commands.push_back(command.id);
    categories.push_back(std::move(all));
    return categories;
}

QString allCommandsCategoryName() {
    return QStringLiteral("すべてのコマンド");
}

QString customizeCommandName(CMainFrame& frame, int id) {
    const QxCommand* command = frame.commands().find(id);
    if (command == nullptr || frame.action(id) == nullptr)
        return {};
    return QString::fromStdU16String(commandCaptionFromMenuText(command->menuText));
}

// Holds an empty function until someone assigns one; resetToolBar tests for that before calling
// it.
std::function<void(CMainFrame&, QToolBar&)>& historyComboRecreator() {
    static std::function<void(CMainFrame&, QToolBar&)> recreator;
    return recreator;
}

// ---- The frame's bars ----------------------------------------------------------

QxFrameToolBars::QxFrameToolBars(CMainFrame& owner) : QObject(&owner), frame(owner) {
    setObjectName(QStringLiteral("FrameToolBars"));
}

QxFrameToolBars* QxFrameToolBars::of(CMainFrame& frame) {
    return frame.findChild<QxFrameToolBars*>(QStringLiteral("FrameToolBars"),
                                             Qt::FindDirectChildrenOnly);
}

std::vector<QToolBar*> QxFrameToolBars::toolBars() const {
    std::vector<QToolBar*> bars;
    for (int i = 0; i < 6; ++i)
        bars.push_back(frame.toolBar(i));
    // The six built-in bars come first, then the user's in order of creation. makeButton and save
    // rely on this one list covering both kinds.
    bars.insert(bars.end(), userBars.begin(), userBars.end());
    return bars;
}

bool QxFrameToolBars::isUserToolBar(const QToolBar* bar) const {
    return std::find(userBars.begin(), userBars.end(), bar) != userBars.end();
}

// Returns null for a command without an action and for the history combo. The button is a child of
// the command's action and so lives as long as that action, even while it is on no bar.
QAction* QxFrameToolBars::makeButton(int id) {
    QAction* command = frame.action(id);
    if (command == nullptr || id == historyComboCommandId)
        return nullptr;
    auto* button = new QAction(command);
    // The looks of the command's button on the frame's bars, when it has one.
    const QAction* model = nullptr;
    for (QToolBar* bar : toolBars())
        for (const QAction* item : bar->actions())
            if (model == nullptr && commandOf(item) == id && !item->isSeparator())
                model = item;
    if (id == customizeCommandId) {
        button->setText(QStringLiteral("カスタマイズ"));
        button->setIcon(toolBarIcon(id, false));
    } else if (model != nullptr) {
        button->setText(model->text());
        button->setIcon(model->icon());
    } else {
        button->setText(QString::fromStdU16String(
            commandCaptionFromMenuText(command->text().toStdU16String())));
        button->setIcon(toolBarIcon(id, false));
    }
    button->setToolTip(model != nullptr ? model->toolTip() : button->text());
    button->setStatusTip(command->statusTip());
    button->setData(id);
    // The button carries no state of its own and sends its id through the frame's OnCommand. With
    // the frame as context, the connection ends when the frame is destroyed.
    connect(button, &QAction::triggered, &frame, [owner = &frame, id] { owner->OnCommand(id); });
    return button;
}

// Does not save, because load calls it while it is still reading the profile; createUserToolBar
// saves afterwards.
QToolBar* QxFrameToolBars::addUserToolBar(int barId, const QString& name) {
    auto* bar = new QToolBar(name, &frame);
    bar->setObjectName(QStringLiteral("UserToolBar%1").arg(barId));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setProperty("userToolBarId", barId);
    frame.addToolBar(Qt::TopToolBarArea, bar);
    userBars.push_back(bar);
    if (QAction* button = makeButton(customizeCommandId)) {
        bar->addAction(button);
        // A user bar's default is just the customise button, so a reset empties it down to that.
        defaults[bar] = {button};
    }
    return bar;
}

QToolBar* QxFrameToolBars::createUserToolBar(const QString& name) {
    if (static_cast<int>(userBars.size()) >= maxUserToolBars)
        return nullptr;
    int barId = firstUserToolBarId;
    // Takes the lowest free id. With ids 1 and 3 above the base in use and the base itself taken,
    // the new bar gets base + 2. As fewer than maxUserToolBars bars exist, the result stays within
    // the range that load accepts.
    while (std::any_of(userBars.begin(), userBars.end(), [barId](const QToolBar* bar) {
        return bar->property("userToolBarId").toInt() == barId;
    }))
        ++barId;
    QToolBar* bar = addUserToolBar(barId, name);
    bar->show();
    save();
    return bar;
}

void QxFrameToolBars::renameUserToolBar(QToolBar* bar, const QString& name) {
    if (!isUserToolBar(bar))
        return;
    bar->setWindowTitle(name);
    save();
}

void QxFrameToolBars::deleteUserToolBar(QToolBar* bar) {
    if (!isUserToolBar(bar))
        return;
    // The bar has to leave the list before the save below, which would otherwise write its
    // contents again.
    userBars.erase(std::find(userBars.begin(), userBars.end(), bar));
    defaults.erase(bar);
    frame.removeToolBar(bar);
    bar->deleteLater();
    auto profile = openProfile();
    // save writes keys only for existing bars, so the deleted bar's key must be removed here; a
    // later bar with the same id would otherwise inherit its buttons. The bar is still usable at
    // this point because deleteLater waits for the event loop.
    profile->remove(barKey(bar));
    save(*profile);
}

// Works from the actions recorded in defaults; a bar without a record is left unchanged. Actions
// are only taken off and put back, never deleted.
void QxFrameToolBars::resetToolBar(QToolBar* bar) {
    const auto found = defaults.find(bar);
    if (found == defaults.end())
        return;
    // The history combo stays where it is (it carries the history).
    QAction* combo = nullptr;
    for (QAction* item : bar->actions()) {
        if (isHistoryCombo(item))
            combo = item;
        else
            bar->removeAction(item);
    }
    for (QAction* item : found->second)
        if (item != combo)
            bar->insertAction(nullptr, item);
    if (combo != nullptr) {
        // Back to its first place among the defaults.
        const auto at = std::find(found->second.begin(), found->second.end(), combo);
        // The combo goes in front of the action that follows it in the defaults. With defaults A,
        // combo, B, the bar holds combo, A, B at this point and ends as A, combo, B.
        if (at != found->second.end() && std::next(at) != found->second.end()) {
            bar->removeAction(combo);
            bar->insertAction(*std::next(at), combo);
        }
    }
    if (bar == frame.toolBar(0) && historyComboRecreator())
        historyComboRecreator()(frame, *bar);
    save();
}

bool QxFrameToolBars::addCommand(QToolBar* bar, int id) {
    QAction* button = makeButton(id);
    if (bar == nullptr || button == nullptr) {
        // The button is made before bar is checked, so it has to be deleted when bar is null;
        // deleting a null button does nothing.
        delete button;
        return false;
    }
    bar->addAction(button);
    save();
    return true;
}

bool QxFrameToolBars::removeButton(QToolBar* bar, QAction* button) {
    if (bar == nullptr || button == nullptr || isHistoryCombo(button) ||
        !bar->actions().contains(button))
        return false;
    // The action is taken off the bar but not deleted, since defaults may still point to it for a
    // later reset.
    bar->removeAction(button);
    save();
    return true;
}

std::vector<int> QxFrameToolBars::contents(const QToolBar* bar) const {
    std::vector<int> ids;
    for (const QAction* item : bar->actions())
        ids.push_back(item->isSeparator() ? 0 : commandOf(item));
    return ids;
}

// Clears the bar and rebuilds it from ids, reusing the old actions where possible. Old buttons
// that ids does not name stay alive off the bar, because defaults may refer to them.
void QxFrameToolBars::setContents(QToolBar* bar, const std::vector<int>& ids) {
    QAction* combo = nullptr;
    std::vector<QAction*> existing;
    for (QAction* item : bar->actions()) {
        if (isHistoryCombo(item))
            combo = item;
        else
            existing.push_back(item);
        bar->removeAction(item);
    }
    for (int id : ids) {
        if (id == 0) {
            bar->addSeparator();
        } else if (id == historyComboCommandId) {
            if (combo != nullptr)
                bar->addAction(std::exchange(combo, nullptr));
        } else {
            // The bar's own button when it had one (keeps its looks).
            const auto old = std::find_if(existing.begin(), existing.end(), [id](QAction* item) {
                return !item->isSeparator() && commandOf(item) == id;
            });
            if (old != existing.end()) {
                bar->addAction(*old);
                // A used button leaves the list, so an id given twice takes the old button first
                // and a newly made one second, instead of moving the same action.
                existing.erase(old);
            } else if (QAction* button = makeButton(id)) {
                bar->addAction(button);
            }
        }
    }
    // A combo the stored contents do not name stays on its bar.
    if (combo != nullptr)
        bar->addAction(combo);
}

void QxFrameToolBars::save(QSettings& profile) const {
    // Removing the old array first clears surplus entries: after going from three user bars to
    // two, the third entry would otherwise remain in the profile.
    profile.remove(QString::fromLatin1(userBarsArray));
    profile.beginWriteArray(QString::fromLatin1(userBarsArray), static_cast<int>(userBars.size()));
    for (std::size_t i = 0; i < userBars.size(); ++i) {
        profile.setArrayIndex(static_cast<int>(i));
        profile.setValue(QStringLiteral("id"), userBars[i]->property("userToolBarId").toInt());
        profile.setValue(QStringLiteral("name"), userBars[i]->windowTitle());
    }
    profile.endArray();
    for (const QToolBar* bar : toolBars()) {
        QStringList ids;
        for (int id : contents(bar))
            ids.push_back(QString::number(id));
        // A bar with command 101, a separator and command 102 is stored as "101,0,102".
        profile.setValue(barKey(bar), ids.join(QLatin1Char(',')));
    }
}

void QxFrameToolBars::save() const {
    save(*openProfile());
}

void QxFrameToolBars::load(const QSettings& profile) {
    // The profile is const and beginReadArray is not, so the array's keys are put together by
    // hand. QSettings numbers array entries from 1 and keeps their count under "size"; a missing
    // count reads as 0.
    const QString sizeKey = QString::fromLatin1(userBarsArray) + QStringLiteral("/size");
    const int count = std::min(profile.value(sizeKey).toInt(), maxUserToolBars);
    for (int i = 1; i <= count; ++i) {
        const QString prefix = QStringLiteral("%1/%2/").arg(QLatin1String(userBarsArray)).arg(i);
        const int barId = profile.value(prefix + QStringLiteral("id")).toInt();
        // An entry outside the id range is dropped, which also covers a missing id when the range
        // starts above 0.
        if (barId < firstUserToolBarId || barId >= firstUserToolBarId + maxUserToolBars)
            continue;
        addUserToolBar(barId, profile.value(prefix + QStringLiteral("name")).toString());
    }
    // The user bars must exist by now, so that toolBars() includes them and their contents are
    // restored too. A bar without a stored key keeps what it has.
    for (QToolBar* bar : toolBars()) {
        if (!profile.contains(barKey(bar)))
            continue;
        std::vector<int> ids;
        for (const QString& text :
             profile.value(barKey(bar)).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int id = text.toInt();
            // Ids whose command no longer has an action are left out; separators and the combo are
            // kept because setContents handles them without makeButton.
            if (id == 0 || id == historyComboCommandId || frame.action(id) != nullptr)
                ids.push_back(id);
        }
        setContents(bar, ids);
    }
}

// ---- Installation ----------------------------------------------------------------

void registerCustomizeCommand(CMainFrame& frame) {
    frame.commands().add({customizeCommandId, u"メニューとツールバーのカスタマイズ...",
                          u"メニュー、ツールバー、ショートカット キーをカスタマイズします。",
                          u"カスタマイズ", "", [owner = &frame] { openCustomizeDialog(*owner); },
                          nullptr});
}

void installFrameCustomization(CMainFrame& frame) {
    auto* bars = new QxFrameToolBars(frame);
    QToolBar* mainBar = frame.toolBar(0);
    // The button is added before the defaults are recorded, so that a reset of the main bar brings
    // it back.
    if (QAction* button = bars->makeButton(customizeCommandId))
        mainBar->addAction(button);
    for (int i = 0; i < 6; ++i) {
        QToolBar* bar = frame.toolBar(i);
        const QList<QAction*> items = bar->actions();
        // Recorded before load changes the bars; taken later, the defaults would be the user's
        // arrangement and a reset would restore that.
        bars->defaults[bar] = std::vector<QAction*>(items.begin(), items.end());
    }
    const std::unique_ptr<QSettings> profile = openProfile();
    (new QxToolBarTipFilter(frame))->shown =
        profile->value(QString::fromLatin1(tipsEntry), true).toBool();
    bars->load(*profile);
    if (const auto shortcuts = loadFrameShortcuts(*profile, frame))
        applyFrameShortcuts(frame, *shortcuts);
}

bool toolBarTipsShown(CMainFrame& frame) {
    const QxToolBarTipFilter* filter = tipFilter(frame);
    // Before the filter is installed nothing suppresses tips, so the answer is true.
    return filter == nullptr || filter->shown;
}

void showToolBarTips(CMainFrame& frame, bool shown) {
    if (QxToolBarTipFilter* filter = tipFilter(frame))
        filter->shown = shown;
    // The choice is stored even when no filter exists yet; installFrameCustomization reads it when
    // it creates one.
    openProfile()->setValue(QString::fromLatin1(tipsEntry), shown);
}

void openCustomizeDialog(CMainFrame& frame) {
    // At most one dialog is kept per frame: one that is found is brought to the front.
    // WA_DeleteOnClose destroys it on closing, so the next call builds a new one from the bars as
    // they are then.
    if (auto* open = frame.findChild<QxToolBarsCustomizeDialog*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new QxToolBarsCustomizeDialog(frame);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
