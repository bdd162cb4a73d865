/*
 * Builds a small camera window from a tool bar above a camera view and routes its commands to that
 * view. The constructor makes one action per command number and keeps it in a map; tool bar,
 * context menu and shortcut keys share these actions, so a check mark set once shows in each
 * place. A triggered action goes through runCommand, which calls the view or its control object
 * and then reads the marks back. The state itself lives in the view, its control and its engine;
 * the actions only mirror it.
 */
#include "view/QxCameraFrame.h"

#include "geometry/QxCamera.h"
#include "view/QxCameraFrameView.h"
#include "view/QxCameraIcons.h"
#include "view/QxGLViewEngine.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QVariant>
#include <QVBoxLayout>

QxCameraFrame::QxCameraFrame(Qx3DViewManager* manager, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("ミニ3D"));
    setWindowIcon(cameraIcon(515));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bar = new QToolBar(QStringLiteral("ミニ３Ｄ画面のツールバー"), this);
    bar->setObjectName(QStringLiteral("413"));
    bar->setIconSize(QSize(16, 15));
    cameraView = new QxCameraFrameView(manager, this);
    layout->addWidget(bar);
    layout->addWidget(cameraView, 1);

    const struct {
        int command;
        const char16_t* text;
        const char16_t* status;
    } items[] = {
        {rotateMode, u"回転", u"画面を回転させます。"},
        {zoomMode, u"拡大/縮小", u""},
        {zoomMoveMode, u"拡大/縮小・移動", u""},
        {moveRotateMode, u"移動/回転", u""},
        {perspective, u"パース表示", u""},
        {fitAll, u"フィット", u""},
        {fitSelection, u"選択された図形にフィット", u""},
        {copyMainView, u"視点を編集画面に合わせる", u""},
        {wireFrame, u"ワイヤーフレーム", u"面をワイヤーフレームで表示します。"},
        {showSelection, u"選択の表示", u""},
        {eyePosition, u"視点位置...", u""},
        {top, u"平面\tT", u"上（Ｚ軸正の方向）から図形を眺めます。"},
        {front, u"正面\tF", u"正面（X軸負の方向）から図形を眺めます。"},
        {side, u"側面\tS", u"横（Y軸正の方向）から図形を眺めます。"},
    };
    // The actions must exist before the loops below: actions[command] on a missing number would
    // insert a null pointer, and the call through it would crash.
    for (const auto& item : items)
        makeAction(item.command, QString::fromStdU16String(item.text),
                   QString::fromStdU16String(item.status));
    // QAction ignores setChecked unless it is checkable, so this list has to cover each action
    // that updateCommandStates marks.
    for (int command : {rotateMode, zoomMode, zoomMoveMode, moveRotateMode, perspective,
                        wireFrame, showSelection})
        actions[command]->setCheckable(true);
    for (int command : {rotateMode, zoomMode, zoomMoveMode, moveRotateMode})
        actions[command]->setIcon(cameraIcon(command));
    for (int command : {perspective, fitAll, fitSelection, copyMainView})
        actions[command]->setIcon(cameraIcon(command));

    for (int command : {rotateMode, zoomMode, zoomMoveMode, moveRotateMode})
        bar->addAction(actions[command]);
    bar->addSeparator();
    bar->addAction(actions[perspective]);
    bar->addSeparator();
    bar->addAction(actions[fitAll]);
    bar->addAction(actions[fitSelection]);
    bar->addSeparator();
    bar->addAction(actions[copyMainView]);

    menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("416"));
    for (int command : {wireFrame, showSelection, eyePosition})
        menu->addAction(actions[command]);
    menu->addSeparator();
    for (int command : {top, front, side})
        menu->addAction(actions[command]);
    // The view's settings can also be changed without runCommand, through view(), so the marks are
    // read again whenever the menu opens.
    connect(menu, &QMenu::aboutToShow, this, &QxCameraFrame::updateCommandStates);
    cameraView->setContextMenu(menu);

    // Keys T, F and S (accelerators 414) work anywhere in the frame.
    const struct {
        int command;
        Qt::Key key;
    } keys[] = {{top, Qt::Key_T}, {front, Qt::Key_F}, {side, Qt::Key_S}};
    // With this context a key counts while the focus is in a widget that has the action or in one
    // of its children, hence the addAction on the frame itself.
    for (const auto& k : keys) {
        actions[k.command]->setShortcut(QKeySequence(k.key));
        actions[k.command]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(actions[k.command]);
    }
    setFocusProxy(cameraView);
    updateCommandStates();
}

QxCameraFrame::~QxCameraFrame() = default;

// A text may carry a key name after a tab: "平面\tT" gives the label and tool tip "平面", and the key
// is set separately as a shortcut. A text without a tab is kept whole. The frame is the action's
// parent and deletes it.
QAction* QxCameraFrame::makeAction(int command, const QString& text, const QString& status) {
    auto* a = new QAction(text.section(QLatin1Char('\t'), 0, 0), this);
    a->setObjectName(QString::number(command));
    a->setToolTip(text.section(QLatin1Char('\t'), 0, 0));
    if (!status.isEmpty())
        a->setStatusTip(status);
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    actions[command] = a;
    return a;
}

// Uses find because operator[] would add a null entry for an unknown number.
QAction* QxCameraFrame::action(int command) const {
    const auto it = actions.find(command);
    return it == actions.end() ? nullptr : it->second;
}

void QxCameraFrame::runCommand(int command) {
    QxCameraFrameView& v = *cameraView;
    switch (command) {
    case rotateMode:
    case zoomMode:
    case zoomMoveMode:
    case moveRotateMode:
        // The four mode commands have consecutive numbers, so the difference is the mode:
        // zoomMoveMode gives 33190 - 33188 = 2. updateCommandStates counts back the same way, so
        // their order must stay.
        v.control().modeCommand(command - rotateMode);
        break;
    case perspective:
        v.control().togglePerspective();
        break;
    case fitAll:
        v.fitToFigures();
        break;
    case fitSelection:
        v.fitToSelection();
        break;
    case copyMainView:
        v.copyMainViewCamera();
        break;
    case front:
    case side:
    case top:
        v.control().standardDirection(command);
        break;
    case wireFrame:
        v.toggleWireFrame();
        break;
    case showSelection:
        v.toggleSelectionShown();
        break;
    case eyePosition:
        v.chooseEyePosition();
        break;
    default:
        return;
    }
    // A click has already flipped a checkable action's own mark; reading the state back corrects
    // it where the command left the state as it was.
    updateCommandStates();
}

void QxCameraFrame::updateCommandStates() {
    const QxCameraFrameView& v = *cameraView;
    const int mode = cameraView->control().modeNumber();
    // A mode number outside 0 to 3 clears all four marks. setChecked does not emit triggered, so
    // no command runs from here.
    for (int m = 0; m < 4; ++m)
        actions[rotateMode + m]->setChecked(mode == m);
    actions[perspective]->setChecked(v.camera().perspective);
    actions[wireFrame]->setChecked(v.engine().isSinglePass());
    actions[showSelection]->setChecked(v.engine().isDrawSelection());
}

QWidget* QxCameraFrame::pane() const {
    // The search starts at the parent, and the nearest ancestor with the property wins, whatever
    // its value.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->property(cameraPaneIdProperty).isValid())
            return w;
    }
    return nullptr;
}
