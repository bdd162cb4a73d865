// The main window's own small commands: the six tool-bar toggles, click help
// and context help, the home page, the tool-bar pop-up menu and the restore
// of floating panes after the workspace layout.

#include "app/CMainFrame.h"

#include "app/QxContextHelp.h"
#include "app/QxFloatingPaneRestore.h"
#include "app/QxHelpTopics.h"
#include "app/QxLocalHelp.h"
#include "app/QxMainMenu.h"
#include "app/QxProfile.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxHistoryItemTexts.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWhatsThis>

#ifndef KM_CONTEXT_HELP_URL
#define KM_CONTEXT_HELP_URL ""
#endif
#ifndef KM_HOME_PAGE_URL
#define KM_HOME_PAGE_URL ""
#endif

namespace {

constexpr int clickHelpCommand = 57669;
constexpr int homePageCommand = 33676;
constexpr int repeatLastCommand = 33208;
constexpr int customizeCommand = 135;

// One row ties a command id to the text of its menu item and to the slot of its bar in bars, which
// is indexed without a range check, so bar has to stay within 0 to 5.
struct QxBarToggle {
    int id;
    const char16_t* menuText;
    std::size_t bar; // CMainFrame::toolBar index
};

// Both the command registration and the tool-bar pop-up walk this table, so the row order is also
// the order of the pop-up's items.
constexpr QxBarToggle barToggles[] = {
    {32856, u"メイン", 0},           {32857, u"ユーティリティ", 1}, {32941, u"図形の追加", 2},
    {32942, u"三次元カーソル", 3}, {33686, u"マウスでの操作", 4}, {33159, u"操作履歴", 5},
};

// The command id a tool button or menu item carries; 0 for none.
int commandOf(const QAction* item) {
    // An action without data yields 0 too, because an invalid QVariant converts to 0;
    // openCommandHelp turns such ids away.
    return item != nullptr ? item->data().toInt() : 0;
}

// While click help is on, a click on a tool button or a menu item opens the
// help page of its command instead of running it; F1 in a dialog that names
// its resource id (property "helpResourceId") opens the dialog's page; with
// the local help page, F1 in any dialog opens it at the dialog's section. The
// command states follow the mode (every item is enabled while it is on).
class QxClickHelpFilter : public QObject {
public:
    // Installed on the application, the filter sees the events of other windows and dialogs too,
    // not just the frame's. The frame is its parent and deletes it.
    explicit QxClickHelpFilter(CMainFrame* frame) : QObject(frame), frame_(frame) {
        qApp->installEventFilter(this);
    }
    ~QxClickHelpFilter() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::EnterWhatsThisMode:
        case QEvent::LeaveWhatsThisMode:
            // Qt can send these events to several top-level windows for one change of mode, so the
            // update is requested here rather than run on the spot.
            frame_->scheduleCommandStateUpdate();
            break;
        case QEvent::WhatsThis:
            if (auto* button = qobject_cast<QToolButton*>(watched))
                return openCommandHelp(commandOf(button->defaultAction()));
            break;
        case QEvent::MouseButtonRelease:
            // A menu runs its item on the release of the button, so the release is what must be
            // caught. Outside click help it passes through untouched.
            if (auto* menu = qobject_cast<QMenu*>(watched); menu && QWhatsThis::inWhatsThisMode()) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (openCommandHelp(commandOf(menu->actionAt(mouse->position().toPoint())))) {
                    // The menu never receives the swallowed release and would stay open without
                    // this close.
                    menu->close();
                    return true;
                }
            }
            break;
        case QEvent::KeyPress:
            // Only the bare key counts, which leaves Ctrl+F1 to the click help command. The dialog
            // is looked up through the top-level window, so one embedded in another window is not
            // found here.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
                static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier)
                if (auto* widget = qobject_cast<QWidget*>(watched))
                    if (auto* dialog = qobject_cast<QDialog*>(widget->window()))
                        if (frame_->showDialogHelp(*dialog))
                            return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool openCommandHelp(int id) {
        if (id <= 0 || !QWhatsThis::inWhatsThisMode())
            return false;
        // The mode ends once the click is done: its own filter may be the
        // one delivering this event.
        QTimer::singleShot(0, [] {
            // The mode may already have ended by the time the event loop gets here.
            if (QWhatsThis::inWhatsThisMode())
                QWhatsThis::leaveWhatsThisMode();
        });
        // Command 32856 is 0x8058 and gives the identifier 0x18058. Ids have to stay below
        // 0x10000, or they would run into the dialog range at 0x20000.
        frame_->showContextHelp(commandHelpBase + static_cast<std::uint32_t>(id));
        // The click counts as used even when no page opens, so a command never runs from a click
        // that asked for its help.
        return true;
    }

    CMainFrame* frame_;
};

} // namespace

void CMainFrame::registerChromeCommands() {
    // Without addresses from the build, the help installed with the program.
    contextHelpPage = helpAddressOrLocal(KM_CONTEXT_HELP_URL);
    homePage = helpAddressOrLocal(KM_HOME_PAGE_URL);
    // Without a browser the user would see nothing at all.
    urlOpener = [this](const QUrl& url) {
        // The failure is shown with the address on a second line; a document without prompts
        // leaves it silent.
        if (!QDesktopServices::openUrl(url))
            if (QxDocumentPrompts* prompts = doc.prompts())
                prompts->showError(u"ブラウザを起動できませんでした。ページを開くブラウザを設定してください。\n" +
                                   url.toString().toStdU16String());
    };

    QxCommandRegistry& registry = commands();
    for (const QxBarToggle& toggle : barToggles) {
        // The index is copied for the lambdas, which read bars only when they run. The bars can
        // therefore be built after this registration, but before the first state query.
        const std::size_t index = toggle.bar;
        registry.add({toggle.id, toggle.menuText, u"", u"", "",
                      [this, index] {
                          QToolBar* bar = bars[index];
                          // isVisibleTo ignores whether the frame itself is shown, so a bar keeps
                          // its state while the main window is hidden.
                          bar->setVisible(!bar->isVisibleTo(this));
                      },
                      [this, index] {
                          return QxCommandState{true, bars[index]->isVisibleTo(this)};
                      }});
    }
    registry.add({clickHelpCommand, u"クリックヘルプ(&C)",
                  u"クリックしたボタンやメニュー項目のヘルプを表示します。", u"クリックヘルプ",
                  "Ctrl+F1",
                  [this] {
                      QWhatsThis::enterWhatsThisMode();
                      updateCommandStates();
                  },
                  [this] { return QxCommandState{!openableHelpAddress(contextHelpPage).empty(), false}; }});
    registry.add({homePageCommand, u"ホームページへ(&H)...", u"ホームページを表示します。",
                  u"ホームページへ", "",
                  [this] {
                      // The address is worked out at each run, as in the state rule below, so a
                      // later change of homePage takes effect without registering again.
                      const std::string address = openableHelpAddress(homePage);
                      if (!address.empty() && urlOpener)
                          urlOpener(QUrl(QString::fromStdString(address)));
                  },
                  [this] { return QxCommandState{!openableHelpAddress(homePage).empty(), false}; }});
}

void CMainFrame::installClickHelp() {
    if (clickHelpFilter == nullptr)
        clickHelpFilter = new QxClickHelpFilter(this);
}

bool CMainFrame::showDialogHelp(const QWidget& dialog) {
    // With the local page the section comes from the dialog's title and the resource id is not
    // consulted.
    if (isLocalHelpAddress(contextHelpPage)) {
        const std::string address = withHelpAnchor(
            contextHelpPage, dialogHelpAnchor(dialog.windowTitle().toStdU16String()));
        if (!address.empty() && urlOpener)
            urlOpener(QUrl(QString::fromStdString(address)));
        return !address.empty();
    }
    const QVariant id = dialog.property("helpResourceId");
    // Returning false lets the key travel on to the dialog as usual.
    if (!id.isValid())
        return false;
    // Dialog 711 is 0x2C7 and gives the identifier 0x202C7.
    showContextHelp(resourceHelpBase + id.toUInt());
    return true;
}

void CMainFrame::showContextHelp(std::uint32_t helpId) {
    const std::string address = contextHelpAddress(contextHelpPage, helpId);
    // An empty std::function would throw when called, hence the second test.
    if (!address.empty() && urlOpener)
        urlOpener(QUrl(QString::fromStdString(address)));
}

QMenu* CMainFrame::createPopupMenu() {
    // The toggles added below are the frame's shared actions, so their check marks must be current
    // before the menu opens. The menu does not own them, and they outlive it.
    updateCommandStates();
    auto* menu = new QMenu(this);
    for (const QxBarToggle& toggle : barToggles)
        if (QAction* item = action(toggle.id))
            menu->addAction(item);
    menu->addSeparator();
    // This item is made anew for each menu and belongs to it, because its text names the latest
    // command in the history.
    auto* repeat = menu->addAction(QString::fromStdU16String(
        repeatLastItemText(u"履歴バーの最後の操作を実行", lastCommandShortName())));
    // The id lets click help find the command behind this item.
    repeat->setData(repeatLastCommand);
    // The state is taken once, as the item is not among the frame's own actions that
    // updateCommandStates refreshes.
    repeat->setEnabled(commands().state(repeatLastCommand).enabled);
    connect(repeat, &QAction::triggered, this, [this] { OnCommand(repeatLastCommand); });
    if (QAction* customize = action(customizeCommand)) {
        menu->addSeparator();
        menu->addAction(customize);
    }
    return menu;
}

void CMainFrame::restoreFloatingPanes(const QSettings& profile) {
    const QxProfileIntReader read = [&profile](const std::string& section, const char* entry,
                                               int missing) {
        return profileInt(profile, section.c_str(), entry, missing);
    };
    for (const QxFloatingPaneEntry& entry : readFloatingPaneEntries(read, paneCount)) {
        // pane() does no range check, so the entry ids must lie in 0 to 8; paneCount is handed to
        // the reader for that.
        Qx3DViewFramePane* framePane = pane(entry.id);
        if (framePane == nullptr)
            continue;
        framePane->setVisible(entry.visible);
        // Docked panes only get their visibility; their place belongs to the dock layout.
        if (!framePane->isFloating())
            continue;
        QWidget* window = framePane->window();
        const QRect frame = window->frameGeometry();
        QScreen* screen = QGuiApplication::screenAt(frame.center());
        // No screen contains the centre, for instance after a monitor was unplugged, so the
        // window's own screen is used.
        if (screen == nullptr)
            screen = window->screen();
        if (screen == nullptr)
            continue;
        const QRect area = screen->availableGeometry();
        // Right and bottom are exclusive here: x 50 with width 150 gives 200, where QRect::right()
        // would give 199. The area below is built the same way.
        const QxPaneRect from{frame.x(), frame.y(), frame.x() + frame.width(),
                              frame.y() + frame.height()};
        const QxPaneRect to = placeRestoredFloatingPane(
            from, {area.x(), area.y(), area.x() + area.width(), area.y() + area.height()});
        if (!(to == from)) {
            // Only the offset is applied, so the size stays: a left edge moved from -30 to 0
            // shifts the window by 30.
            window->move(window->pos() + QPoint(to.left - from.left, to.top - from.top));
            window->update();
        }
    }
}
