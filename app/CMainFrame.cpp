// The main window's construction: the frame's own commands, the menu bar,
// the six tool bars and the status bar, all built from the command registry
// around the view manager.

#include "app/CMainFrame.h"
#include "api/QxExtensionInteractionHandler.h"
#include "api/QxExtensionList.h"

#include "app/QxDesktopComposition.h"

#include "app/RegisterAddCommands.h"
#include "app/RegisterDeformOperations.h"
#include "app/RegisterDocumentSceneCommands.h"
#include "app/RegisterDocumentPolymeshCommands.h"
#include "app/RegisterDocumentCrossingsCommands.h"
#include "app/RegisterDocumentFrameCommands.h"
#include "app/RegisterDocumentHeightMapCommands.h"
#include "app/RegisterDocumentMeshEditCommands.h"
#include "app/RegisterLightCommand.h"
#include "app/RegisterDocumentGroupsCommands.h"
#include "app/RegisterGroupCommands.h"
#include "app/RegisterPoseCommands.h"
#include "app/RegisterDocumentMaterialsCommands.h"
#include "app/RegisterNurbsCommands.h"
#include "app/RegisterDocumentPolylineCommands.h"
#include "app/RegisterDocumentRestructureCommands.h"
#include "app/RegisterOperationCommands.h"
#include "app/RegisterDocumentMeshSDivCommands.h"
#include "app/RegisterCurveBasicsCommands.h"
#include "app/RegisterCurveSurfaceEditCommands.h"
#include "app/RegisterCurveShapingCommands.h"
#include "app/CMy3DViewApp.h"
#include "app/Qx3DViewStatusBar.h"
#include "app/QxAboutDlg.h"
#include "app/QxEnvSheet.h"
#include "app/QxFrameAccelerators.h"
#include "app/QxFrameCustomization.h"
#include "app/QxHelpTopics.h"
#include "app/QxLocalHelp.h"
#include "app/QxMainMenu.h"
#include "app/RegisterMetaballSurfaceCommands.h"
#include "app/RegisterDefaultOperationCommand.h"
#include "app/RegisterStlCommands.h"
#include "app/RegisterDxfExportCommand.h"
#include "app/RegisterIgesExportCommand.h"
#include "app/RegisterVrmlCommands.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/QxToolBarIcons.h"
#include "app/QxToolBarThemes.h"
#include "app/QxToolBarsCustomizeDialog.h"
#include "app/controls/QxControlIcons.h"
#include "app/dialogs/QxAddToGroupDlg.h"
#include "app/dialogs/QxCommandBusy.h"
#include "app/dialogs/QxFullAnimation_AddAnimationCurveDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxHistoryItemTexts.h"
#include "figures/core/QxApplicationOptions.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/Qx3DViewManager.h"
#include "view/QxAnimationEditorIcons.h"
#include "view/QxCameraIcons.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

#ifndef KM_HELP_URL
#define KM_HELP_URL ""
#endif
#ifndef KM_BASICS_URL
#define KM_BASICS_URL ""
#endif

namespace {

constexpr int idleUpdatePeriodMs = 500;

QString toQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

struct QxBarSpec {
    const char16_t* title;
    const char* objectName;
};

// Titles and object names of the six bars, in the order of toolBar().
constexpr QxBarSpec barSpecs[6] = {
    {u"メイン", "MainToolBar"},
    {u"ユーティリティ", "UtilityToolBar"},
    {u"図形の追加", "AddFigureToolBar"},
    {u"三次元カーソル", "Cursor3DToolBar"},
    {u"マウスでの操作", "MouseOperationToolBar"},
    {u"履歴バー", "HistoryToolBar"},
};

// The address of a help command as a URL; empty when there is none.
QUrl helpAddress(const std::string& address) {
    return address.empty() ? QUrl() : QUrl(QString::fromStdString(address), QUrl::StrictMode);
}

// A tool-bar button's text: the short name, or the menu text's caption for
// commands without one.
QString buttonText(const QxCommand& command) {
    std::u16string text = commandShortName(command.prompt, command.toolTip);
    if (text.empty())
        text = commandCaptionFromMenuText(command.menuText);
    return toQString(text);
}

} // namespace

CMainFrame::CMainFrame(CMy3DViewApp& application, CMy3DViewDoc& document,
                       std::unique_ptr<Qx3DViewManager> viewManager)
    : app(application), doc(document), manager(viewManager.release()) {
    setWindowTitle(QStringLiteral("無題 - KalvenModeller"));
    // Without a window manager (xvfb) showMaximized does nothing.
    resize(1024, 768);
    setCentralWidget(manager);
    setDockOptions(dockOptions() | QMainWindow::AllowTabbedDocks);

    frameAcceleratorTable().clear();
    registerFrameCommands();
    // Command extensions are found now; their command 33673 joins the registry.
    registerExtensionFolders();
    // Every picture a command's buttons, windows and dialogs show, decoded
    // before any command runs: Qt's image reading is not safe against an
    // allocation failing (QxToolBarIcons.cpp, QxCameraIcons.cpp).
    loadToolBarIcons();
    loadCameraIcons();
    loadControlIcons();
    loadAnimationEditorIcons();
    QxAddToGroupDlg::loadIcons();
    QxFullAnimation_AddAnimationCurveDlg::loadIcons();
    buildToolBars();
    // The menu bar stays in the window. A desktop's global menu would be
    // reached over D-Bus, and Qt's menu bar waits for its D-Bus thread while
    // it is made: a process with no thread left for it never shows its window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    buildMenuBar();
    buildActions();
    buildStatusBar();
    createPanes();
    installShortcutGate();
    createHistoryCombo();
    installClickHelp();
    doc.undoHistory().setHistoryBoxNotice([this] {
        syncHistoryCombo();
        refreshHistoryItemTexts();
    });
    // The undo, redo and repeat items name their step when their menu opens.
    for (int id : {QxFrameCommand::undo, QxFrameCommand::redo, 33208})
        if (QAction* item = action(id))
            for (QObject* holder : item->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(holder))
                    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::refreshHistoryItemTexts,
                            Qt::UniqueConnection);
    historyComboRecreator() = [](CMainFrame& frame, QToolBar&) { frame.createHistoryCombo(); };
    installFrameCustomization(*this);

    manager->coordinateSink = [this](const std::u16string& x, const std::u16string& y,
                                     const std::u16string& z) { setCoordinateTexts(x, y, z); };
    manager->statusTextSink = [this](const std::u16string& text) {
        setStatusMessage(text);
        scheduleCommandStateUpdate();
    };
    manager->commandPoster = [this](int id) { postCommand(id); };
    QxCommandBusy::setEndedHandler([this] {
        std::vector<int> held;
        held.swap(heldCommandIds);
        for (int id : held)
            postCommand(id);
    });
    manager->commandEnabler = [this](int id, bool enable) { enableCommand(id, enable); };
    manager->desktopComposition = [] { return isDwmCompositionEnabled(); };
    manager->commandDispatcher = [this](int id) { OnCommand(id); };
    manager->contextMenuShown = [this](QMenu& menu) {
        for (QAction* item : menu.actions())
            if (item->data().toInt() == 33208)
                item->setText(QString::fromStdU16String(
                    repeatLastItemText(item->text().toStdU16String(), lastCommandShortName())));
    };
    // Loads end their update bracket while the document still settles: the
    // states follow once the load has returned.
    manager->longChangeEnded = [this] { scheduleCommandStateUpdate(); };
    if (auto* prompts = dynamic_cast<QxQtDocumentPrompts*>(doc.prompts()))
        prompts->setStatusHandler(
            [this](const QString& text) { setStatusMessage(text.toStdU16String()); });
    if (app.prompts && app.prompts.get() != doc.prompts())
        app.prompts->setStatusHandler(
            [this](const QString& text) { setStatusMessage(text.toStdU16String()); });

    // The modeless dialogs run the window's keys through the same dispatch
    // (buildActions fills the table).
    frameAcceleratorTable().runCommand = [this](int id) { OnCommand(id); };

    // The timer runs while auto-save is on: setAutoSaveEnabled only starts or
    // kills it when the switch changes.
    if (getApplicationOptions().autoSaveEnabled)
        startAutoSaveTimer();

    // The tool-bar buttons follow their update rules while the program idles.
    auto* idleUpdate = new QTimer(this);
    idleUpdate->setInterval(idleUpdatePeriodMs);
    connect(idleUpdate, &QTimer::timeout, this, [this] {
        if (isActiveWindow())
            updateCommandStates();
    });
    idleUpdate->start();

    updateCommandStates();
    showIdleMessage();

    // The extension menu at the end of the menu bar.
    buildExtensionMenu();
}

CMainFrame::~CMainFrame() {
    killAutoSaveTimer();
    extensionMenuRebuilder() = nullptr;
    // An extension's interaction ends while its module is still loaded (the
    // extension list goes before the views).
    if (manager->currentInteractionMode() == QxExtensionInteractionHandler::mode)
        manager->resetToDefaultInteraction();
    QxCommandBusy::setEndedHandler(nullptr);
    doc.undoHistory().setHistoryBoxNotice(nullptr);
    QxFrameAcceleratorTable& table = frameAcceleratorTable();
    table.runCommand = nullptr;
    table.clear();
    if (auto* prompts = dynamic_cast<QxQtDocumentPrompts*>(doc.prompts()))
        prompts->setStatusHandler(nullptr);
    if (app.prompts)
        app.prompts->setStatusHandler(nullptr);
    if (manager) {
        manager->coordinateSink = nullptr;
        manager->statusTextSink = nullptr;
        manager->commandPoster = nullptr;
        manager->commandEnabler = nullptr;
        manager->desktopComposition = nullptr;
        manager->commandDispatcher = nullptr;
        manager->contextMenuShown = nullptr;
        manager->longChangeEnded = nullptr;
    }
}

QxCommandRegistry& CMainFrame::commands() {
    return manager->commands();
}

// ---- The frame's own commands ---------------------------------------------------

void CMainFrame::registerFrameCommands() {
    namespace C = QxFrameCommand;
    QxCommandRegistry& registry = commands();
    CMy3DViewDoc* document = &doc;
    CMy3DViewApp* application = &app;

    registry.add({C::newDocument, u"新規(&N)...", u"新しいシーンを作成します。", u"新規作成",
                  "Ctrl+N", [document] { document->newDocument(); }, nullptr});
    registerFileCommands();
    // The VRML exports, beside 3DS in "書き出し(&U)".
    registerVrmlExchangeCommands(registry, doc);
    registry.add({C::saveOptions, u"保存の設定(&P)...",
                  u"保存時にプレビュー画像を保存するかどうかとメモを設定します。", u"保存の設定",
                  "", [document] { document->editSaveOptions(); }, nullptr});
    registry.add({C::exitProgram, u"本ソフトウェア終了(&X)", u"本ソフトウェアを終了します。",
                  u"終了", "", [this] { close(); }, nullptr});

    registry.add({C::undo, u"元に戻す(&U)", u"直前の操作を元に戻します。", u"元に戻す", "Ctrl+Z",
                  [document] { document->undoLastEdit(); },
                  [document] {
                      return QxCommandState{document->undoHistory().canUndo(), false};
                  }});
    registry.add({C::redo, u"やり直す(&R)", u"元に戻した操作をやり直します。", u"やり直す",
                  "Ctrl+Y", [document] { document->redoNextEdit(); },
                  [document] {
                      return QxCommandState{document->undoHistory().canRedo(), false};
                  }});
    registry.add({C::clearEditHistory, u"編集履歴をすべて削除",
                  u"元に戻すための編集履歴をすべて削除します。", u"編集履歴の削除", "",
                  [document] { document->clearEditHistory(); },
                  [document] { return QxCommandState{document->canClearEditHistory(), false}; }});
    registry.add({C::copyFigures, u"図形をクリップボードにコピー(&C)",
                  u"選択されている図形をクリップボードにコピーします。", u"図形のコピー", "Ctrl+C",
                  [document] { document->copyFiguresToClipboard(); }, nullptr});
    registry.add({C::pasteFigures, u"三次元カーソルの位置に貼り付け(&P)",
                  u"クリップボードの図形を三次元カーソルの位置に貼り付けます。", u"図形の貼り付け",
                  "Ctrl+V", [document] { document->pasteFiguresAtCursor(); },
                  [document] {
                      return QxCommandState{document->canPasteFigures(), false};
                  }});

    registry.add({C::environment, u"編集画面の環境設定(&O)...",
                  u"編集画面の各種設定を行います。\n環境設定", u"環境設定", "",
                  [this] { runEnvSheet(app, doc, *manager, app.multiSampleAvailable, this); },
                  nullptr});
    registry.add({C::importSettings, u"読み込み...(&R)",
                  u"ショートカットキーやカスタマイズバー以外のすべての設定をファイルから読み込みま"
                  u"す。",
                  u"すべての設定を読み込み", "", [application] { application->onImportSettings(); },
                  nullptr});
    registry.add({C::exportSettings, u"書き出し...(&W)",
                  u"ショートカットキーやカスタマイズバー以外のすべての設定をファイルに書き出します"
                  u"。",
                  u"すべての設定を書き出し", "", [application] { application->onExportSettings(); },
                  nullptr});
    registry.add({C::resetSettings, u"初期化(&I)...",
                  u"ショートカットキーやカスタマイズバー以外のすべての設定を初期化します。",
                  u"すべての設定を初期化", "", [application] { application->onResetAllSettings(); },
                  nullptr});

    // Without an address from the build, the help installed with the program.
    const QUrl helpUrl = helpAddress(helpAddressOrLocal(KM_HELP_URL, helpContentsAnchor));
    const QUrl basicsUrl = helpAddress(helpAddressOrLocal(KM_BASICS_URL, helpBasicsAnchor));
    auto opener = [this](const QUrl& url) {
        return [this, url] {
            if (urlOpener)
                urlOpener(url);
        };
    };
    auto whenSet = [](const QUrl& url) {
        const bool set = url.isValid() && !url.isEmpty();
        return [set] { return QxCommandState{set, false}; };
    };
    registry.add({C::help, u"ヘルプの表示(&F)...", u"ヘルプを表示します。", u"ヘルプ", "",
                  opener(helpUrl), whenSet(helpUrl)});
    registry.add({C::basics, u"初めてお使いになる方へ...", u"基本的な操作の説明を表示します。",
                  u"初めてお使いになる方へ", "", opener(basicsUrl), whenSet(basicsUrl)});
    registry.add({C::about, u"本ソフトウェアの情報(&I)...",
                  u"プログラムの情報、バージョン、著作権を表示します。", u"バージョン情報", "",
                  [this] {
                      QxAboutDlg dialog(this);
                      dialog.exec();
                  },
                  nullptr});
    registerCustomizeCommand(*this);
    registerHistoryCommands();
    registerChromeCommands();
    registerAddCommands(registry, doc, *manager);
    registerMetaballAddCommands(registry, doc, *manager);
    registerLightAddCommand(registry, doc, *manager);
    registerNurbsAddCommands(registry, doc, *manager);
    registerDocumentRestructureCommands(registry, doc, *manager);
    registerDocumentMeshSDivCommands(registry, doc, *manager);
    registerDocumentPolylineCommands(registry, doc, *manager);
    registerDocumentGroupsCommands(registry, doc, *manager);
    registerDocumentSceneCommands(registry, doc, *manager);
    registerDocumentPolymeshCommands(registry, doc, *manager);
    registerDocumentMaterialsCommands(registry, doc, *manager);
    registerDocumentCrossingsCommands(registry, doc, *manager);
    registerDocumentFrameCommands(registry, doc, *manager);
    registerDocumentHeightMapCommands(registry, doc, *manager);
    registerDocumentMeshEditCommands(registry, doc, *manager);
    registerCurveBasicsCommands(registry, doc, *manager);
    registerCurveSurfaceEditCommands(registry, doc, *manager);
    registerCurveShapingCommands(registry, doc, *manager);
    registerOperationCommands(registry, doc, *manager);
    registerDeformOperationCommands(registry, doc, *manager);
    registerGroupJointCommands(registry, doc);
    registerJointPoseCommands(registry, doc);
    // The metaball field's commands of "メタボール(&M)".
    registerMetaballSurfaceCommands(registry, doc);
    // The main bar's default-operation button.
    registerDefaultOperationCommand(registry, *manager);
    // The STL export and the texture over all faces.
    registerStlExchangeCommands(registry, doc);
    // The DXF export.
    registerDxfExportCommand(registry, doc);
    registerIgesExportCommand(registry, doc);
}

// ---- Actions, menus, bars ---------------------------------------------------------

void CMainFrame::buildActions() {
    for (const QxCommand& command : commands().all()) {
        if (action(command.id) != nullptr)
            continue;
        const int id = command.id;
        auto* item = new QAction(toQString(command.menuText), this);
        item->setData(id);
        item->setStatusTip(toQString(commandStatusPrompt(command.prompt, command.toolTip)));
        if (!command.toolTip.empty())
            item->setToolTip(toQString(command.toolTip));
        if (!command.key.empty()) {
            item->setShortcut(QKeySequence(QString::fromStdString(command.key)));
            item->setShortcutContext(Qt::WindowShortcut);
            frameAcceleratorTable().add(item->shortcut(), id);
        }
        connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // Shortcuts of actions outside any shown menu still work from the frame.
        addAction(item);
        actions.emplace_back(id, item);
        placeAction(command, item);
    }
}

void CMainFrame::placeAction(const QxCommand& command, QAction* item) {
    const QxMenuPlacement* placement = findMenuPlacement(command.id);
    if (placement != nullptr && !placement->path.empty()) {
        QMenu* menu = menuForPath(placement->path);
        if (placement->separatorBefore && !menu->actions().isEmpty())
            menu->addSeparator();
        menu->addAction(item);
    }
    QxToolBarTheme placed = placement != nullptr ? placement->bar : QxToolBarTheme::none;
    if (placement == nullptr && isMouseOperationCommand(command))
        placed = QxToolBarTheme::mouse;
    // The bars take their buttons by theme.
    const QxToolBarTheme bar = toolBarThemeOf(command.id, placed);
    if (bar == QxToolBarTheme::none || bar == QxToolBarTheme::history)
        return;
    // The bar's button carries the short name; the menu keeps the menu text.
    auto* button = new QAction(buttonText(command), item);
    button->setIcon(toolBarIcon(command.id, bar == QxToolBarTheme::mouse));
    button->setData(command.id);
    button->setStatusTip(item->statusTip());
    button->setToolTip(toQString(
        command.toolTip.empty() ? commandCaptionFromMenuText(command.menuText) : command.toolTip));
    const int id = command.id;
    connect(button, &QAction::triggered, this, [this, id] { OnCommand(id); });
    bars[static_cast<std::size_t>(bar)]->addAction(button);
    barButtons.emplace_back(id, button);
}

bool CMainFrame::isMouseOperationCommand(const QxCommand& command) const {
    // The view manager registers the mouse operations with their menu text
    // and the rule that ticks them, without prompts.
    return command.prompt.empty() && command.toolTip.empty() && command.update;
}

QMenu* CMainFrame::menuForPath(const std::vector<std::u16string>& path) {
    QMenu* menu = nullptr;
    QString key;
    for (const std::u16string& part : path) {
        key += QLatin1Char('>') + toQString(part);
        const auto found = menus.find(key);
        if (found != menus.end()) {
            menu = found->second;
            continue;
        }
        QMenu* created =
            menu != nullptr ? menu->addMenu(toQString(part)) : menuBar()->addMenu(toQString(part));
        connect(created, &QMenu::aboutToShow, this, &CMainFrame::updateCommandStates);
        menus.emplace(key, created);
        menu = created;
    }
    return menu;
}

void CMainFrame::buildMenuBar() {
    // The top menus in their order, even before their items arrive.
    for (const std::u16string& title : mainMenuTitles())
        menuForPath({title});
}

void CMainFrame::buildToolBars() {
    for (std::size_t i = 0; i < bars.size(); ++i) {
        auto* bar = new QToolBar(toQString(barSpecs[i].title), this);
        bar->setObjectName(QString::fromLatin1(barSpecs[i].objectName));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        // Icons only; the text is the tool tip.
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bars[i] = bar;
    }
    // Main bar left of the history bar in the top row; the add-figure bar
    // before the 3D-cursor bar on the left; utility right; mouse bottom.
    addToolBar(Qt::TopToolBarArea, bars[0]);
    addToolBar(Qt::TopToolBarArea, bars[5]);
    addToolBar(Qt::LeftToolBarArea, bars[2]);
    addToolBar(Qt::LeftToolBarArea, bars[3]);
    addToolBar(Qt::RightToolBarArea, bars[1]);
    addToolBar(Qt::BottomToolBarArea, bars[4]);
}

void CMainFrame::buildStatusBar() {
    auto* bar = new Qx3DViewStatusBar(this);
    setStatusBar(bar);
    messagePane = new QLabel(bar);
    messagePane->setObjectName(QStringLiteral("MessagePane"));
    bar->addWidget(messagePane, 1);
    // Pane 1: the new-version notice.
    bar->addWidget(bar->noticePane());
    const int width = fontMetrics().horizontalAdvance(QString(17, QLatin1Char(' ')));
    for (std::size_t i = 0; i < coordinatePanes.size(); ++i) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("CoordinatePane%1").arg(101 + static_cast<int>(i)));
        pane->setMinimumWidth(width);
        bar->addPermanentWidget(pane);
        coordinatePanes[i] = pane;
    }
}

// ---- Status bar ---------------------------------------------------------------------

void CMainFrame::setStatusMessage(const std::u16string& text) {
    if (messagePane == nullptr)
        return;
    statusBar()->clearMessage();
    messagePane->setText(toQString(swapMouseButtonWords(text)));
}

void CMainFrame::showIdleMessage() {
    std::u16string text;
    if (QxInteractionHandler* operation = manager->currentInteractionHandler())
        operation->getHelpText(text);
    setStatusMessage(text);
}

void CMainFrame::setCoordinateTexts(const std::u16string& x, const std::u16string& y,
                                    const std::u16string& z) {
    const std::u16string* texts[3] = {&x, &y, &z};
    for (std::size_t i = 0; i < coordinatePanes.size(); ++i)
        if (coordinatePanes[i] != nullptr)
            coordinatePanes[i]->setText(toQString(*texts[i]));
}

QString CMainFrame::coordinateText(int pane) const {
    if (pane < 0 || pane >= static_cast<int>(coordinatePanes.size()))
        return {};
    const QLabel* label = coordinatePanes[static_cast<std::size_t>(pane)];
    return label != nullptr ? label->text() : QString();
}

QString CMainFrame::statusMessage() const {
    return messagePane != nullptr ? messagePane->text() : QString();
}

QToolBar* CMainFrame::toolBar(int index) const {
    if (index < 0 || index >= static_cast<int>(bars.size()))
        return nullptr;
    return bars[static_cast<std::size_t>(index)];
}

QAction* CMainFrame::action(int id) const {
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    return found == actions.end() ? nullptr : found->second;
}
