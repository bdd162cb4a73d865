/*
 * Builds the render window's frame around its core and routes input between the two. The
 * constructor makes the core first, then the image view, menus, tool bar, status bar and bottom
 * panes, and hands itself to the core as its user interface only once those widgets exist. Menu
 * and tool bar actions share one map keyed by command id and go through runCommand, which
 * refreshes their states before and after the work. Button presses in the panes, the progress
 * timer and window events such as closing or minimizing are passed on to the core. The destructor
 * undoes the link in reverse: the user interface is detached, the timer stopped, the core
 * destroyed and the view manager told last.
 */
#include "app/render/QxRenderWndFrame.h"

#include "app/controls/QxToolWindowOwner.h"
#include "app/render/QxRenderImageView.h"
#include "app/render/QxRenderWndEndMessagePane.h"
#include "app/render/QxRenderWndProgressPane.h"
#include "render/window/QxRenderWnd.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>

#include <algorithm>
#include <initializer_list>
#include <utility>

// Q_INIT_RESOURCE declares the resource's initializer where it is used, so inside a namespace it
// would name a different function and fail to link.
static void registerRenderWindowIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_render_icons);
}

namespace {

// Least width in pixels of the message pane; its stretch factor lets it grow beyond that.
constexpr int renderStatusPaneWidth = 150;

// A pane docked at the bottom without a title bar; it cannot be moved,
// floated or closed by the user.
QDockWidget* makeBottomPane(QMainWindow& window, QWidget* content, const QString& name) {
    auto* dock = new QDockWidget(&window);
    dock->setObjectName(name);
    // An empty widget stands in for the title bar; passing null would bring back the dock's
    // ordinary one.
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setAllowedAreas(Qt::BottomDockWidgetArea);
    dock->setWidget(content);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Panes start hidden and take no height. The functions that show them also grow the window, so
    // showing a dock directly would squeeze the image view instead.
    dock->hide();
    return dock;
}

} // namespace

QxRenderWndFrame::QxRenderWndFrame(Qx3DViewManager& manager, CMy3DViewDoc* document,
                                   QWidget* mainFrame, QxRenderWndHost host)
    // A tool window of the main frame: it stays above its owner, also after
    // its own dialogs close and when shown again at start-up.
    : QMainWindow(mainFrame, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      manager_(manager),
      mainFrame_(mainFrame),
      host_(std::move(host)),
      core_(std::make_unique<QxRenderWnd>(manager.renderSettings(), document, &manager)) {
    registerRenderWindowIcons();
    if (mainFrame != nullptr)
        keepToolWindowAboveOwner(*this, *mainFrame);
    setObjectName(QStringLiteral("QxRenderWnd"));
    setWindowTitle(QStringLiteral("レンダリング"));
    setWindowIcon(QIcon(QStringLiteral(":/render/render-window.svg")));
    // A palette set here is inherited by child widgets, which is why the bars and docks get the
    // application's palette back further down.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(100, 100, 100));
    setPalette(dark);
    setAutoFillBackground(true);
    resize(500, 500);

    // Image view, menus, tool bar, status bar, progress pane, end pane.
    view_ = new QxRenderImageView(*core_, this);
    setCentralWidget(view_);
    // The callback writes to labels that buildStatusBar creates later, so the view must not report
    // coordinates before then.
    view_->coordinatesChanged = [this] {
        const QxRenderImageLayout& layout = core_->imageLayout();
        statusPanes_[1]->setText(QString::fromStdU16String(layout.xText));
        statusPanes_[2]->setText(QString::fromStdU16String(layout.yText));
    };
    // The command states are refreshed after the start because the render changes what is enabled
    // and may change the partial mode's check mark.
    view_->regionChosen = [this](const QxRenderRect& rect) {
        core_->startPartialRender(rect);
        updateCommandStates();
    };
    // The order matters: the tool bar takes its actions from the map that buildMenus fills, and
    // the minimum width below is read from the progress pane that buildPanes makes.
    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildPanes();
    setMinimumWidth(progressPane_->sizeHint().width());
    // The dark grey is the window's own background; its bars and panes keep
    // the ordinary colours.
    for (QWidget* part : std::initializer_list<QWidget*>{menuBar(), toolBar_, statusBar(),
                                                         progressDock_, endDock_})
        part->setPalette(QApplication::palette(part));

    // Only the interval is set here; startProgressTimer starts the ticks.
    progressTimer_.setInterval(QxRenderWnd::kProgressTimerMilliseconds);
    connect(&progressTimer_, &QTimer::timeout, this, [this] { core_->onProgressTimer(); });

    // From here on the core can call back into the window, and those calls use the panes, labels
    // and actions without null checks, so this must stay after the build steps.
    core_->setUi(this);
    core_->imageLayout().scrollX = 0.0;
    core_->imageLayout().scrollY = 0.0;
    // Activating the layout gives the view its real size now instead of at the next event, so that
    // relayout works with it.
    if (QLayout* frameLayout = layout())
        frameLayout->activate();
    view_->relayout();
    updateCommandStates();
}

QxRenderWndFrame::~QxRenderWndFrame() {
    // Nothing reaches this window any more: a render still running ends
    // with its user-interface steps run where it is.
    core_->setUi(nullptr);
    progressTimer_.stop();
    // The core is destroyed by hand while the child widgets still exist; they are deleted later,
    // by the base class destructor.
    core_.reset();
    manager_.releaseRenderWindow();
}

// Creates a command and registers it under its id. The window owns the action, so the menu and the
// tool bar can share it, and the object name is the id as text: renderCommand gives "32869".
QAction* QxRenderWndFrame::addCommand(QMenu* menu, int id, const QString& text,
                                      const char* icon) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::number(id));
    // The name is a file stem in the resources: "save-image" becomes ":/render/save-image.svg".
    // Null leaves the action without an icon.
    if (icon != nullptr)
        action->setIcon(QIcon(QStringLiteral(":/render/%1.svg").arg(QLatin1String(icon))));
    menu->addAction(action);
    actions_[id] = action;
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    return action;
}

void QxRenderWndFrame::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setWindowTitle(QStringLiteral("レンダリングウインドウのメニューバー"));
    const QString titles[5] = {QStringLiteral("ファイル"), QStringLiteral("編集"),
                               QStringLiteral("表示"), QStringLiteral("操作"),
                               QStringLiteral("設定")};
    for (std::size_t i = 0; i < menus_.size(); ++i) {
        menus_[i] = bar->addMenu(titles[i]);
        // States are brought up to date just before a menu opens, since the image and the layout
        // can change without a command being run.
        connect(menus_[i], &QMenu::aboutToShow, this, [this] { updateCommandStates(); });
    }
    addCommand(menus_[0], saveImageCommand, QStringLiteral("画像の保存..."), "save-image");
    addCommand(menus_[0], saveMaskCommand, QStringLiteral("マスク情報の保存..."), "save-mask");
    addCommand(menus_[0], saveDepthCommand, QStringLiteral("深度情報の保存..."), "save-depth");
    addCommand(menus_[1], copyImageCommand, QStringLiteral("画像をクリップボードにコピー"),
               "copy-image");
    addCommand(menus_[2], autoFitCommand, QStringLiteral("自動"), nullptr);
    addCommand(menus_[2], zoom50Command, QStringLiteral("50%"), nullptr);
    addCommand(menus_[2], zoom100Command, QStringLiteral("100%"), nullptr);
    addCommand(menus_[2], zoom200Command, QStringLiteral("200%"), nullptr);
    addCommand(menus_[2], zoom400Command, QStringLiteral("400%"), nullptr);
    addCommand(menus_[2], zoom800Command, QStringLiteral("800%"), nullptr);
    addCommand(menus_[3], renderCommand, QStringLiteral("レンダリング"), "render");
    addCommand(menus_[3], partialRenderCommand, QStringLiteral("部分レンダリング"),
               "partial-render");
    addCommand(menus_[3], clearImageCommand, QStringLiteral("画像のクリア"), "clear-image");
    addCommand(menus_[4], imageSizeCommand, QStringLiteral("画像の大きさ..."), "image-size");
    addCommand(menus_[4], setupCommand, QStringLiteral("レンダリングの設定..."),
               "render-settings");
    // Qt flips the mark of a checkable action before it reports the click. The refresh in
    // runCommand then sets the mark from the layout again, so the layout decides what is checked
    // and not the click.
    for (const int id : {autoFitCommand, zoom50Command, zoom100Command, zoom200Command,
                         zoom400Command, zoom800Command, partialRenderCommand})
        actions_[id]->setCheckable(true);
}

void QxRenderWndFrame::buildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("レンダリングウインドウのツールバー"));
    toolBar_->setObjectName(QStringLiteral("180"));
    toolBar_->setMovable(false);
    // Zeros only fill up the shorter rows and are skipped below. An id listed here must already
    // have been added to a menu, because at() throws for an unknown one.
    const int groups[][3] = {{saveImageCommand, saveMaskCommand, saveDepthCommand},
                             {copyImageCommand, 0, 0},
                             {renderCommand, partialRenderCommand, clearImageCommand},
                             {imageSizeCommand, setupCommand, 0}};
    bool first = true;
    for (const auto& group : groups) {
        // Separators go between groups only, so four groups give three of them.
        if (!first)
            toolBar_->addSeparator();
        first = false;
        for (const int id : group)
            if (id != 0)
                toolBar_->addAction(actions_.at(id));
    }
}

void QxRenderWndFrame::buildStatusBar() {
    QStatusBar* bar = statusBar();
    for (std::size_t i = 0; i < statusPanes_.size(); ++i) {
        statusPanes_[i] = new QLabel(bar);
        statusPanes_[i]->setObjectName(QStringLiteral("statusPane%1").arg(i));
    }
    statusPanes_[0]->setMinimumWidth(renderStatusPaneWidth);
    bar->addWidget(statusPanes_[0], 1);
    // The two indicators hold "X:%d" and "Y:%d" of the image point under the
    // mouse.
    const int indicatorWidth = fontMetrics().horizontalAdvance(QStringLiteral("X:00000")) + 8;
    // Starts at 1 because pane 0 was added above with the stretch. Permanent widgets sit at the
    // right end and are not covered by temporary status messages.
    for (std::size_t i = 1; i < statusPanes_.size(); ++i) {
        statusPanes_[i]->setMinimumWidth(indicatorWidth);
        bar->addPermanentWidget(statusPanes_[i]);
    }
}

// The panes are created without a parent; setWidget in makeBottomPane gives them to their docks,
// which then own them.
void QxRenderWndFrame::buildPanes() {
    progressPane_ = new QxRenderWnd_RenderingProgressDlg;
    progressPane_->pause = [this] { core_->onPauseButton(); };
    progressPane_->stop = [this] { core_->onStopButton(); };
    progressDock_ = makeBottomPane(*this, progressPane_, QStringLiteral("progress"));
    endPane_ = new QxRenderWnd_RenderingEndMessageDlg;
    endPane_->closeRequested = [this] {
        // isVisibleTo asks whether the dock itself is hidden, not whether it can be seen, so it
        // also answers correctly while the whole window is hidden.
        if (endDock_->isVisibleTo(this))
            core_->requestRelayout(true);
    };
    endDock_ = makeBottomPane(*this, endPane_, QStringLiteral("message"));
}

QAction* QxRenderWndFrame::commandAction(int id) const {
    const auto found = actions_.find(id);
    return found != actions_.end() ? found->second : nullptr;
}

QString QxRenderWndFrame::statusPaneText(int pane) const {
    // Checked before the cast to an unsigned index: with three panes, -1 and 3 both give an empty
    // string.
    if (pane < 0 || pane >= static_cast<int>(statusPanes_.size()))
        return {};
    return statusPanes_[static_cast<std::size_t>(pane)]->text();
}

// The menus can be switched off by the core outside the render flag's span, so either condition
// counts as busy.
bool QxRenderWndFrame::isBusy() const { return core_->rendering.load() || !menusEnabled_; }

// ---- window events ------------------------------------------------------------

void QxRenderWndFrame::closeEvent(QCloseEvent* event) {
    // The window lives as long as the program: closing hides it (and stops a
    // render first).
    event->ignore();
    // Since the event is ignored, Qt leaves the window as it is, and what happens next is up to
    // the core.
    core_->onClose();
}

void QxRenderWndFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // This event also arrives for maximizing and other state changes; comparing with the
    // remembered state lets only a real change of the minimized state through.
    const bool minimized = isMinimized();
    if (minimized == wasMinimized_)
        return;
    // Remembered even when no render is running. Otherwise a window minimized while idle and
    // restored during a render would look unchanged and the core would miss the restore.
    wasMinimized_ = minimized;
    if (!core_->rendering.load())
        return;
    if (minimized)
        core_->onWindowMinimized();
    else
        core_->onWindowRestored();
}

void QxRenderWndFrame::focusInEvent(QFocusEvent* event) {
    QMainWindow::focusInEvent(event);
    // The frame does not keep the keyboard focus for itself; keys are meant for the image view.
    view_->setFocus();
}

// ---- QxRenderWindow -----------------------------------------------------------

bool QxRenderWndFrame::renderToImage(const std::u16string& prefix, int width, int height,
                                     QxImageBuffer& image) {
    // The core takes the image before the size, unlike this interface.
    return core_->renderToImage(prefix, image, width, height);
}

void QxRenderWndFrame::show() {
    QMainWindow::show();
    // Unlike showRenderWindow, this also brings the window to the front and makes it active.
    raise();
    activateWindow();
}

void QxRenderWndFrame::placeBeside(int, int top, int right, int) {
    // Only two edges are used: with top 100 and right 800 the window's upper left corner goes to
    // (800, 100), directly right of the given rectangle.
    move(right, top);
}
