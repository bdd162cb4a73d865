#pragma once
// The program's main window: menu bar and six tool bars built from the
// command registry, the status bar with the mouse coordinates, the nine
// tool-window panes, command routing with the 20-entry history bar, the
// auto-save timer and the close that ends the program.
//
// Owners of the member groups: each group's bodies live in the .cpp named in
// its heading.

#include <QBasicTimer>
#include <QDockWidget>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CMy3DViewApp;
class CMy3DViewDoc;
class Qx3DViewManager;
class QxCommandRegistry;
class QLabel;
class QSettings;
class QToolBar;
class QAction;
class QMenu;
class QComboBox;
class QUrl;
class QxExtensionList;
class QxEditPluginsDlg;
struct QxCommand;

// One docking pane of the frame, holding one tool window.
class Qx3DViewFramePane : public QDockWidget {
    Q_OBJECT
public:
    Qx3DViewFramePane(int index, const QString& caption, QWidget* parent);
    // Puts the dialog into the pane (the pane takes it); `float` leaves the
    // pane floating, sized around the dialog.
    void setContent(QWidget* dialog, bool floatPane);
    QWidget* content() const { return contentWidget; }
    int paneIndex() const { return index; }
    // Floating and alone in its frame (not docked, not tabbed).
    bool isFloatingAlone() const;

private:
    int index;
    QWidget* contentWidget = nullptr;
};

// Replaces the first "右クリック" by "中クリック" and the first "右ドラッグ"
// by "中ドラッグ" while the option exchanges the buttons.
std::u16string swapMouseButtonWords(const std::u16string& text);

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Ids of the history bar's exclusions and other fixed commands.
    static constexpr int historyLimit = 20;
    static constexpr int autoSaveTimerPeriodMs = 60000;

    // Builds the bars, the status bar and the panes around the view manager
    // (which becomes the central widget; the frame takes it).
    CMainFrame(CMy3DViewApp& app, CMy3DViewDoc& document,
               std::unique_ptr<Qx3DViewManager> manager);
    ~CMainFrame() override;

    Qx3DViewManager& viewManager() const { return *manager; }

    // ==== Bars, menus, status bar, routing, history, auto-save, close
    //      (CMainFrame.cpp, CMainFrameCommands.cpp, CMainFrameClose.cpp) ====
    // The command registry of the view manager, with the frame's own
    // commands added (New, Undo, Redo, settings, about, help, exit).
    QxCommandRegistry& commands();
    // The dispatch of every QAction (menu, tool bar, shortcut, menu 173):
    // the selection wait ended and the command re-posted; dropped while
    // commands are disabled; otherwise run and recorded in the history.
    // True when handled.
    bool OnCommand(int id);
    // Queued invocation of OnCommand (the re-post).
    void postCommand(int id);
    // Commands that reached OnCommand while a command computed behind its
    // progress window (QxCommandBusy), posted again once it is over.
    std::vector<int> heldCommands() const { return heldCommandIds; }
    // The status-bar message (after swapMouseButtonWords).
    void setStatusMessage(const std::u16string& text);
    // The idle message: the current mouse operation's help text.
    void showIdleMessage();
    // The three coordinate panes 101–103.
    void setCoordinateTexts(const std::u16string& x, const std::u16string& y,
                            const std::u16string& z);
    QString coordinateText(int pane) const; // pane 0, 1, 2 for 101–103
    QString statusMessage() const;
    void enableCommand(int id, bool enable);
    // Re-runs every action's update rule (menus opening, after commands,
    // loads and mode changes).
    void updateCommandStates();
    // One update of the command states once the current event is done (after
    // a mouse operation, a key, a drop: what may have changed the document).
    void scheduleCommandStateUpdate();
    // The history bar's command ids, most recent first.
    std::vector<int> historyCommands() const;
    QToolBar* toolBar(int index) const; // 0 main, 1 utility, 2 add figure,
                                        // 3 3D cursor, 4 mouse operations, 5 history
    QAction* action(int id) const;      // null for unknown ids

    void startAutoSaveTimer();
    void killAutoSaveTimer();
    bool isAutoSaveTimerRunning() const { return autoSaveTimer.isActive(); }
    // One tick of the one-minute timer (tests call it directly).
    void onAutoSaveTick();

    // False while a render or an animation playback runs.
    bool commandsEnabled = true;
    // The close was accepted: the program is shutting down.
    bool isClosing() const { return closing; }
    // The close's and the shut-down's writer road: true when the close may
    // go on. Shows the question, saves, shows a writer's failure.
    bool confirmCloseDocument();

    // ==== History combo, undo and redo texts, repeat-last
    //      (CMainFrameHistory.cpp) ====
    // The history combo of the main tool bar (command 33587) in any bar;
    // null when none exists.
    QComboBox* findHistoryComboButton() const;
    // (Re)creates the history combo in place of the old one (or in front of
    // the main bar's undo button) and fills it from the document's history;
    // a reset of the main tool bar calls it.
    void createHistoryCombo();
    // The undo, redo and repeat-last items and the undo and redo tips name
    // the step or command they would take.
    void refreshHistoryItemTexts();

    // ==== Tool-bar toggles, click help, context help, home page, floating
    //      pane restore (CMainFrameChrome.cpp) ====
    // Opens the context-help page of a help identifier (0x10000 + command,
    // 0x20000 + dialog resource); other identifiers open nothing.
    void showContextHelp(std::uint32_t helpId);
    // F1 in a dialog: the local help page at the dialog's section, or the
    // context-help page of its resource id (property "helpResourceId").
    // False when nothing was asked for.
    bool showDialogHelp(const QWidget& dialog);
    // The context-help page and the home page; empty: not configured (57669
    // and 33676 are disabled).
    std::string contextHelpPage;
    std::string homePage;
    // Opens a page (QDesktopServices::openUrl; tests put their own).
    std::function<void(const QUrl&)> urlOpener;
    // Shows, hides and places the floating panes the profile names (after
    // the workspace layout is restored).
    void restoreFloatingPanes(const QSettings& profile);
    // The tool-bar pop-up: the six toggles and the repeat-last command.
    QMenu* createPopupMenu() override;

    // ==== Panes, pane layout, workspace state (CMainFramePanes.cpp) ====
    static constexpr int paneCount = 9;
    Qx3DViewFramePane* pane(int index) const { return panes[static_cast<std::size_t>(index)]; }
    // Creates the nine panes with their contents and default places (all
    // hidden) and wires the view manager's tool-window references.
    void createPanes();
    // "FloatingPane" entries of the profile.
    void savePaneLayout(QSettings& profile) const;
    // Window geometry and dock state in the profile; removed when discarded.
    void saveWorkspaceState(QSettings& profile) const;
    bool restoreWorkspaceState(const QSettings& profile);
    static void discardWorkspaceState(QSettings& profile);
    // The manager's isFramePaneVisible and placeFramePane.
    bool isPaneVisible(int index) const;
    bool placePane(int index, int width, int height);
    // The panes of the camera windows, in the view manager's order: a copy
    // of the list (not of the panes); emptying it neither closes nor frees
    // a pane.
    std::vector<Qx3DViewFramePane*> getCameraPanes() const { return cameraPanes; }
    void clearCameraPanes() { cameraPanes.clear(); }
    void appendCameraPane(Qx3DViewFramePane* framePane) { cameraPanes.push_back(framePane); }
    // ---- Camera panes (CMainFrameCameraPanes.cpp) ----
    // A floating camera pane "ミニ3D" of number n (identifier 268434454 + n),
    // appended to the list, not shown.
    Qx3DViewFramePane* createCameraPane(int number);
    // The "CameraPane" entries: the panes they name are made (before the
    // dock state is restored); the shown panes are written.
    void restoreCameraPanes(const QSettings& profile);
    void saveCameraPanes(QSettings& profile) const;

    // ==== Command extensions (CMainFrameExtensions.cpp) ====
    // The list of the extensions found at creation (commands 20000 + n).
    QxExtensionList& extensions() const { return *extensionList; }
    // Checks and appends one extension file; false when it is none.
    bool registerExtension(const std::string& path);
    // kmc_init of every extension (after the interface's context exists),
    // kmc_exit of every extension (in the close, after the question).
    void initExtensions();
    void exitExtensions();
    // kmc_exit when asked, then the extension leaves the list.
    void unloadExtension(int n, bool callExit);
    // Replaces the menu "拡張(&X)" at the end of the menu bar (none without
    // extensions).
    void buildExtensionMenu();
    QMenu* extensionMenu() const { return extensionMenuRoot; }
    // The command of extension id − 20000: runs its kmc_execute.
    void OnExtensionCommand(int id);
    // Command 33673: the warning, then dialog 711, then kmc_init of the
    // extensions it added and the menu rebuilt.
    void OnEditExtensions();
    // Runs dialog 711 modally (tests put their own runner).
    std::function<void(QxEditPluginsDlg& dialog)> editExtensionsRunner;
    // The warning before the dialog: true goes on (tests put their own).
    std::function<bool()> confirmEditExtensions;
    // True while an extension's kmc_execute runs.
    bool isExtensionRunning() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The accepted close takes every tool window with it.
    void closeEveryOtherWindow();
    void timerEvent(QTimerEvent* event) override;

private:
    // ---- (C1) bars, routing, close ----
    void registerFrameCommands();
    // Says a command's shortage and updates the command states; a shortage
    // on the way is given up, never thrown (CMainFrameCommands.cpp).
    void sayShortage(const std::u16string& text);
    // (CMainFrameHistory.cpp, CMainFrameChrome.cpp)
    void registerHistoryCommands();
    void registerChromeCommands();
    void syncHistoryCombo();
    // The short name of the history bar's first command; empty when none.
    std::u16string lastCommandShortName();
    void installClickHelp();
    QObject* clickHelpFilter = nullptr;
    // The File menu's commands and recent-file entries
    // (CMainFrameFileCommands.cpp).
    void registerFileCommands();
    void buildActions();
    void buildMenuBar();
    void buildToolBars();
    void buildStatusBar();
    void placeAction(const QxCommand& command, QAction* item);
    bool isMouseOperationCommand(const QxCommand& command) const;
    QMenu* menuForPath(const std::vector<std::u16string>& path);
    void rebuildHistoryBar(std::vector<int> ids);
    void recordHistory(int id);
    // Keeps the window's shortcuts from firing while a numeric input edit
    // has the focus (the accelerator flag is off): the key reaches the edit.
    void installShortcutGate();
    bool commandStateUpdatePending = false;
    std::map<QString, QMenu*> menus;
    std::vector<std::pair<int, QAction*>> barButtons;
    std::vector<int> historyIds;
    QObject* shortcutGate = nullptr;

    CMy3DViewApp& app;
    CMy3DViewDoc& doc;
    Qx3DViewManager* manager = nullptr; // owned through the widget tree
    std::vector<std::pair<int, QAction*>> actions;
    std::array<QToolBar*, 6> bars{};
    QLabel* messagePane = nullptr;
    std::array<QLabel*, 3> coordinatePanes{};
    std::set<int> disabledCommands;
    QBasicTimer autoSaveTimer;
    bool closing = false;
    std::vector<int> heldCommandIds;
    // ---- (C2) panes ----
    std::array<Qx3DViewFramePane*, paneCount> panes{};
    std::vector<std::unique_ptr<QWidget>> paneContents;
    std::vector<Qx3DViewFramePane*> cameraPanes;
    // ---- (C3) command extensions ----
    void registerExtensionFolders();
    std::unique_ptr<QxExtensionList> extensionList;
    QMenu* extensionMenuRoot = nullptr;
    // A close asked for while an extension ran, done once it returned.
    bool closeAfterExtension = false;
};
