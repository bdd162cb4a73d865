// The commands that show and hide the tool windows: the frame's nine panes
// (each brought up to date before it shows) and the render window.

#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

namespace {

// A table row ties a command id to a pane number, and registerToolWindowCommands turns each row
// into a handler and an update rule. Pane rows lead to toggleToolWindowPane, which refreshes a
// hidden window before showing it through the framePaneShow callback. The render window's row
// leads to toggleRenderWindow, which works on tools.render directly. The same pane numbers serve
// the table, the existence test, the refresh switch and the frame's callbacks, so a changed number
// must change in all of them.
constexpr int viewAnglePane = 0;
constexpr int eyePositionPane = 2;
constexpr int groupListPane = 3;
constexpr int materialEditorPane = 4;
constexpr int materialListPane = 5;
constexpr int textureListPane = 6;
constexpr int animationPane = 7;
constexpr int ucsListPane = 8;
// The row of the render window, which is no pane.
constexpr int renderWindowRow = -1;

// Several rows may name the same pane: 32965 and 33171 both toggle pane 3 and differ only in their
// menu text. The texts are plain pointers, so they must point to storage that lasts, as string
// literals do.
struct QxToolWindowCommand {
    int id;
    int pane;
    const char16_t* menuText;
    const char16_t* prompt;
};

constexpr QxToolWindowCommand toolWindowCommands[] = {
    {32772, viewAnglePane, u"視点角度ウインドウ(&E)...", u"視点角度ウインドウを表示します。"},
    {32861, 1, u"コントロールパネル(&P)...", u"各種操作の行えるコントロールパネルを表示します。"},
    {32868, renderWindowRow, u"レンダリングウインドウ(&R)...",
     u"レンダリングを行うウインドウを表示します。"},
    {33068, eyePositionPane, u"視点一覧(&C)...", u"登録してある視点位置の一覧を表示します。"},
    {32965, groupListPane, u"グループ/関節一覧(&G)...", u"図形のグループ/関節一覧を表示します。"},
    {33171, groupListPane, u"グループ/関節一覧...", u"図形のグループ/関節一覧を表示します。"},
    {33575, materialEditorPane, u"材質設定ウインドウ(&N)...", u"材質設定ウインドウを表示します。"},
    {32997, materialListPane, u"材質一覧(&M)...", u"材質一覧を表示します。"},
    {32998, textureListPane, u"テクスチャ一覧(&T)...", u"テクスチャ一覧を表示します。"},
    {33223, animationPane, u"設定/実行(&R)...",
     u"アニメーションの設定/実行を行うためのウインドウを表示します．"},
    {33664, animationPane, u"アニメーションウインドウ(&A)...",
     u"アニメーションの設定/実行を行うウインドウを表示します．"},
    {33563, ucsListPane, u"ユーザー座標系一覧(&U)...", u"ユーザー座標系一覧を表示します。"},
    {33565, ucsListPane, u"ユーザー座標系一覧...", u"ユーザー座標系一覧を表示します。"},
};

// Whether the pane's window has been made (the frame wires each window when
// it exists; until then the pane's commands stay disabled).
bool toolWindowExists(const QxToolWindows& tools, int pane) {
    // Any number without a case of its own is answered from tools.render, so a new pane needs a
    // case here or its command will follow the render window's existence.
    switch (pane) {
    case viewAnglePane: return tools.rotationAngles != nullptr;
    case 1: return tools.viewpoint != nullptr;
    case eyePositionPane: return tools.eyePositionList != nullptr;
    case groupListPane: return tools.groupList != nullptr;
    case materialEditorPane: return tools.materialEditor != nullptr;
    case materialListPane: return tools.materialList != nullptr;
    case textureListPane: return tools.textureList != nullptr;
    case animationPane: return tools.animation != nullptr;
    case ucsListPane: return tools.ucsList != nullptr;
    default: return tools.render != nullptr;
    }
}

} // namespace

void Qx3DViewManager::toggleToolWindowPane(int pane) {
    if (isFramePaneVisible(pane)) {
        // Playback is stopped before the pane goes, so an animation does not run on with its
        // window hidden.
        if (pane == animationPane && tools.animation != nullptr)
            tools.animation->stopPlayback();
        if (framePaneShow)
            framePaneShow(pane, false);
    } else {
        // Contents are refreshed only on the way to being shown. Pane 1 has no case and is shown
        // as it stands, and a window that does not exist yet is skipped.
        switch (pane) {
        case viewAnglePane:
            // The angles come from the main view. Without one, the window keeps the angles it had
            // and is still shown.
            if (Qx3DView* main = getMainView(); main != nullptr && tools.rotationAngles != nullptr)
                tools.rotationAngles->setAngles(main->viewAngle1, main->viewAngle2,
                                                main->viewAngle3);
            break;
        case eyePositionPane:
            if (tools.eyePositionList != nullptr)
                tools.eyePositionList->updateList();
            break;
        case groupListPane:
            if (tools.groupList != nullptr)
                tools.groupList->rebuildTree();
            break;
        case materialEditorPane:
            if (tools.materialEditor != nullptr)
                tools.materialEditor->refresh();
            break;
        case materialListPane:
            // Only a list bound to the document is rebuilt.
            if (tools.materialList != nullptr && tools.materialList->isFilled())
                tools.materialList->updateList();
            break;
        case textureListPane:
            if (tools.textureList != nullptr)
                tools.textureList->updateList();
            break;
        case animationPane:
            if (tools.animation != nullptr)
                tools.animation->rebuildTree();
            break;
        case ucsListPane:
            if (tools.ucsList != nullptr)
                tools.ucsList->updateList();
            break;
        default:
            break;
        }
        // The frame's callbacks may be unset, and calling an empty std::function throws, hence the
        // test before each call.
        if (framePaneShow)
            framePaneShow(pane, true);
    }
    // Hiding moves the focus to the pane as well.
    if (framePaneFocus)
        framePaneFocus(pane);
}

void Qx3DViewManager::toggleRenderWindow() {
    // The render window is made apart from the panes and may be absent, in which case the command
    // does nothing.
    if (tools.render == nullptr)
        return;
    if (tools.render->isShown())
        tools.render->hide();
    else
        tools.render->show();
}

void Qx3DViewManager::registerToolWindowCommands(QxCommandRegistry& registry) {
    for (const QxToolWindowCommand& row : toolWindowCommands) {
        // The lambdas outlive the loop, so they capture this copy of the number and not the row.
        const int pane = row.pane;
        QxCommand command;
        command.id = row.id;
        command.menuText = row.menuText;
        command.prompt = row.prompt;
        if (pane == renderWindowRow) {
            command.handler = [this] { toggleRenderWindow(); };
            command.update = [this] {
                // The null test is repeated because both values are evaluated, and isShown must
                // not be called without a window. No window gives a disabled, unchecked command.
                return QxCommandState{tools.render != nullptr,
                                      tools.render != nullptr && tools.render->isShown()};
            };
        } else {
            command.handler = [this, pane] { toggleToolWindowPane(pane); };
            command.update = [this, pane] {
                bool enabled = toolWindowExists(tools, pane);
                // An unset textureEditingAllowed means no restriction. A refusal disables only the
                // texture list's commands, and their check mark still follows the pane's
                // visibility.
                if (pane == textureListPane && textureEditingAllowed && !textureEditingAllowed())
                    enabled = false;
                return QxCommandState{enabled, isFramePaneVisible(pane)};
            };
        }
        registry.add(std::move(command));
    }
}
