/*
 * Holds one static table of the navigation, placement, movement, rotation, drawing plane and 3D
 * cursor commands, and turns each row into a registered command with a handler and an update rule.
 * A row's kind picks the path: the mode kinds start an interaction through
 * runNavigationModeCommand, immediate rows run a body chosen by id in runImmediate, placement rows
 * edit the placement references of each view, and the move and rotation rows write one number into
 * the main view. The handlers keep no state of their own here; they read and change the document,
 * the views and the host when they run. Update rules only read that state, so a tick follows
 * whatever the state currently is, whichever command set it.
 */
#include "view/QxNavigationCommands.h"

#include "commands/document/QxDrawingPlaneGridForm.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxEyePositionUndoRecords.h"
#include "document/QxViewManagerServices.h"
#include "document/QxViewpoint.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxCamera.h"
#include "interaction/Qx3DCursorClickHandler.h"
#include "interaction/Qx3DCursorDragHandler.h"
#include "interaction/Qx3DCursorMoveHandler.h"
#include "interaction/Qx3DCursorState.h"
#include "interaction/Qx3DCursorTwoPointHandler.h"
#include "interaction/QxAddUcsHandler.h"
#include "interaction/QxDrawingPlaneBasePointHandler.h"
#include "interaction/QxInteractionView.h"
#include "interaction/QxMoveAxisPickHandler.h"
#include "interaction/QxMoveCentrePickHandler.h"
#include "interaction/QxMoveDirectionPickHandler.h"
#include "interaction/QxMoveStepForm.h"
#include "view/QxCommandRegistry.h"
#include "view/QxNavigationHost.h"
#include "view/QxRegisterEyePositionForm.h"
#include "view/QxRotationStepCommand.h"
#include "view/QxViewToolOperations.h"
#include "view/QxWalkthroughAnimationHandler.h"
#include "view/QxWalkthroughHandler.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// How a command works, which decides its handler and update rule.
enum class QxNavKind {
    // The operation's number is `value`, which is also what currentInteractionMode() is compared
    // with for the tick. A new row of this kind needs a matching case in runNavigationModeCommand,
    // or the command does nothing.
    mode,        // starts the operation of `value`, ticked while it runs
    modeUnticked, // the same without an update rule of its own
    walkthrough, // mode 8, never ended by its own command
    animation,   // mode 9 on a camera path
    // `value` is not read for this kind; the row's id must have a case in runImmediate, and one in
    // immediateState if the command can be disabled or ticked.
    immediate,   // its own body below
    placement,   // one view's placement references after another
    moveMode,    // the main view's move-direction mode becomes `value`
    rotationMode // the main view's rotation mode becomes `value`
};

// One row of the table. The pointers refer to string literals, so a row may be copied freely and
// its texts outlive every copy; registerNavigationCommands relies on this when a lambda captures a
// whole row. An empty key or prompt is passed on as an empty string, never as null.
struct QxNavCommand {
    int id;
    QxNavKind kind;
    int value;
    const char16_t* text;
    const char16_t* prompt;
    const char16_t* toolTip;
    const char* key;
};

using K = QxNavKind;

// clang-format off
constexpr QxNavCommand navCommands[] = {
    // Camera and navigation.
    {32784, K::mode, 1, u"視野の拡大/縮小（クリック）", u"マウスのクリック動作により、視野を拡大/縮小します。", u"視野の拡大/縮小", ""},
    {32892, K::mode, 2, u"視野の拡大/縮小（ドラッグ）", u"マウスのドラッグ動作により、視野を拡大/縮小します。", u"視野の拡大/縮小", ""},
    {33602, K::mode, 3, u"視野の拡大（球）", u"指定の点を中心とした球の範囲が最大に描画されるように視野を拡大します。", u"視野の拡大（球）", ""},
    {32788, K::mode, 5, u"視点の平行移動/回転(&M)", u"視線を平行移動させます。", u"視線方向の平行移動", ""},
    {32786, K::immediate, 0, u"拡大/縮小・平行移動のリセット", u"視点の拡大/縮小・平行移動を初期状態に戻します。", u"拡大/縮小・平行移動のリセット", ""},
    {32824, K::immediate, 0, u"フィット(&F)", u"図形全体が表示されるように視野を調整します。", u"フィット", ""},
    {32835, K::immediate, 0, u"選択された図形にフィット(&S)", u"選択された図形がすべて表示されるように視野を調整します．", u"選択された図形にフィット", ""},
    {33144, K::immediate, 0, u"三次元カーソルにフィット(&3)", u"三次元カーソルが中心に表示されるように視野を調整します．", u"三次元カーソルにフィット", ""},
    {32836, K::immediate, 0, u"デフォルトの注視点", u"注視点をすべての図形の中心に設定します。", u"注視点（デフォルト）", ""},
    {32890, K::modeUnticked, 27, u"注視点の設定...", u"注視点を設定します。", u"注視点の設定", ""},
    {32977, K::mode, 13, u"視点位置と視線方向(&D)...", u"視点の位置と注視点の位置を2点で指定することで、視線の方向を設定します。", u"視点位置と視線方向", ""},
    {32974, K::walkthrough, 8, u"ウォークスルー(&W)...", u"三次元空間内で視点を歩くように移動させます。", u"ウォークスルー", ""},
    {33052, K::animation, 9, u"ウォークスルー アニメーション(&A)...", u"カメラ経路に沿って視点を移動させます。", u"ウォークスルー アニメーション", ""},
    {32803, K::immediate, 0, u"パース表示(&P)", u"パース表示と平行投影表示を切り替えます。", u"パース表示", ""},
    {33047, K::mode, 10, u"パースの設定...", u"パース表示の設定を行います。", u"パースの設定", ""},
    {33064, K::immediate, 0, u"現在の視点位置を固定(&F)", u"現在の視点位置を固定したまま周りを見渡すことができます。", u"視点を固定", ""},
    {33090, K::immediate, 0, u"正面", u"正面（X軸負の方向）から図形を眺めます。", u"正面", "F"},
    {33091, K::immediate, 0, u"側面", u"横（Y軸正の方向）から図形を眺めます。", u"側面", "S"},
    {33092, K::immediate, 0, u"平面", u"上（Ｚ軸正の方向）から図形を眺めます。", u"平面", "T"},
    {33069, K::immediate, 0, u"現在の視点位置を登録(&C)...", u"現在の視点の位置を一覧に登録します。", u"視点位置の登録", ""},
    {33555, K::modeUnticked, 85, u"ユーザー座標系追加...", u"ユーザー座標系を追加し、座標系を切り替えます。", u"ユーザー座標系追加", ""},
    // Placement references.
    {32831, K::placement, 0, u"図形上", u"図形上の点が入力されます。", u"図形上で入力", ""},
    {33220, K::placement, 0, u"図形上：図形の中心", u"図形の中心の位置が入力されます。", u"図形の中心", ""},
    {32822, K::placement, 0, u"図形上：一番近い頂点", u"図形の一番近い頂点が入力されます。", u"一番近い頂点", ""},
    {32829, K::placement, 0, u"描画平面上", u"描画平面上の点が入力されます。", u"描画平面上", ""},
    {32912, K::placement, 0, u"描画平面上：グリッド", u"描画平面の一番近いグリッドが入力されます。", u"描画平面上：グリッド", ""},
    {32963, K::placement, 0, u"三次元カーソル：上面", u"画面をクリックすると、三次元カーソルのTop Faceの中心点が入力されます。", u"三次元カーソルのTop Face", ""},
    {32961, K::placement, 0, u"三次元カーソル：中心", u"画面をクリックすると、三次元カーソルの中心点が入力されます。", u"三次元カーソルの中心", ""},
    {32962, K::placement, 0, u"三次元カーソル：下面", u"画面をクリックすると、三次元カーソルの下面の中心点が入力されます。", u"三次元カーソルの下面", ""},
    {32911, K::placement, 0, u"三次元点（図形上 または 描画平面上）", u"三次元点を図形上または描画平面上で指定します。", u"三次元点（図形上 または 描画平面上）", ""},
    // Move directions.
    {32843, K::moveMode, 3, u"画面と平行(&P)", u"マウスにより画面と平行方向に動きます。", u"移動（画面と平行）", ""},
    {33679, K::moveMode, 16, u"平面の自動決定(&A)", u"動く平面を、編集画面の視線方向から自動的に決定します。", u"移動（平面の自動決定）", ""},
    {32840, K::moveMode, 0, u"XY方向", u"Ｚを固定し、XY平面上で動きます。", u"移動（XY方向）", ""},
    {32841, K::moveMode, 1, u"ZX方向", u"Ｙを固定し、ＺＸ平面上で動きます。", u"移動（ＺＸ方向）", ""},
    {32842, K::moveMode, 2, u"YZ方向", u"Ｘを固定し、YZ平面上で動きます。", u"移動（YZ方向）", ""},
    {32845, K::moveMode, 5, u"X軸(&X)", u"マウスによりＸ軸方向に動きます。", u"移動（Ｘ軸）", "X"},
    {32846, K::moveMode, 6, u"Y軸(&Y)", u"マウスによりＹ軸方向に動きます。", u"移動（Ｙ軸）", "Y"},
    {32847, K::moveMode, 7, u"Z軸(&Z)", u"マウスによりＺ軸方向に動きます。", u"移動（Ｚ軸）", "Z"},
    {32876, K::moveMode, 8, u"指定の方向(&I)", u"マウスにより、あらかじめ指定した方向に動きます。", u"移動（指定の方向）", ""},
    {32915, K::moveMode, 11, u"描画平面に平行", u"マウスにより、描画平面に平行に移動します。", u"移動（描画平面に平行）", ""},
    {32960, K::moveMode, 13, u"三次元カーソルのX軸方向", u"マウスにより三次元カーソルのＸ軸方向に動きます。", u"移動（3DカーソルＸ）", ""},
    {32959, K::moveMode, 14, u"三次元カーソルのY軸方向", u"マウスにより三次元カーソルのＹ軸方向に動きます。", u"移動（3DカーソルＹ）", ""},
    {32958, K::moveMode, 15, u"三次元カーソルのZ軸方向", u"マウスにより三次元カーソルのＺ軸方向に動きます。", u"移動（3DカーソルZ）", ""},
    {32926, K::mode, 51, u"軸を中心に移動", u"", u"軸を中心に移動", ""},
    {32927, K::mode, 52, u"点を中心に移動", u"", u"点を中心に移動", ""},
    {32928, K::mode, 53, u" 設定...", u"「指定の方向」で用いる方向を設定します。", u"「指定の方向」の設定", ""},
    {32930, K::immediate, 0, u"動く距離の刻み幅の設定...", u"マウスによって一度に動く距離を、指定した長さ刻みに制限します。", u"動く距離の刻み幅の設定", ""},
    // Rotation modes.
    {32919, K::rotationMode, 3, u"X軸まわり(&X)", u"マウスにより、Ｘ軸まわりに回転します。", u"回転（Ｘ軸）", ""},
    {32920, K::rotationMode, 4, u"Y軸まわり(&Y)", u"マウスにより、Ｙ軸まわりに回転します。", u"回転（Ｙ軸）", ""},
    {32921, K::rotationMode, 5, u"Z軸まわり(&Z)", u"マウスにより、Ｚ軸まわりに回転します。", u"回転（Ｚ軸）", ""},
    {33660, K::rotationMode, 14, u"自由回転(&F)", u"マウスのドラッグした方向に回転します。", u"回転（自由）", ""},
    {33682, K::rotationMode, 15, u"回転軸の自動決定", u"回転する軸方向を、編集画面の視線方向から自動的に決定します。", u"回転 （軸の自動決定）", ""},
    {32924, K::rotationMode, 6, u"画面と垂直(&N)", u"マウスにより、画面と垂直な軸まわりに回転します。", u"回転（画面と垂直）", ""},
    {32933, K::rotationMode, 8, u"指定の回転軸(&I)", u"マウスにより、あらかじめ指定した方向まわりに回転します。", u"回転（指定）", ""},
    {32956, K::rotationMode, 11, u"三次元カーソルのX軸まわり", u"マウスにより、三次元カーソルのＸ軸まわりに回転します。", u"回転（三次元カーソルＸ）", ""},
    {32957, K::rotationMode, 12, u"三次元カーソルのY軸まわり", u"マウスにより、三次元カーソルのY軸まわりに回転します。", u"回転（三次元カーソルY）", ""},
    {32955, K::rotationMode, 13, u"三次元カーソルのZ軸まわり", u"マウスにより、三次元カーソルのZ軸まわりに回転します。", u"回転（三次元カーソルＺ）", ""},
    {32934, K::mode, 54, u" 設定...", u"「指定の回転軸」で用いられる方向を設定します。", u"「指定の回転軸」の設定", ""},
    {32938, K::immediate, 0, u"回転角度の刻み幅の設定...", u"マウスによって一度に回転する角度を、指定した角度刻みに制限します。", u"回転角度の刻み幅の設定", ""},
    // The drawing plane.
    {32826, K::mode, 24, u"基準点の移動(&M)...", u"描画平面の基準点を移動します．", u"描画平面の基準点移動", ""},
    {32827, K::immediate, 0, u"視線方向にあわせて回転(&R)", u"描画平面を視線方向と垂直を保つように回転するかどうかを設定します。", u"描画平面を回転", ""},
    {33027, K::immediate, 0, u"XY平面(&X)", u"描画平面を、原点はそのままでXY平面と平行にします。", u"描画平面をXY平面と平行に", ""},
    {33028, K::immediate, 0, u"YZ平面(&Y)", u"描画平面を、原点はそのままでYZ平面と平行にします。", u"描画平面をYZ平面と平行に", ""},
    {33029, K::immediate, 0, u"ZX平面(&Z)", u"描画平面を、原点はそのままでZX平面と平行にします。", u"描画平面をZX平面と平行に", ""},
    {33089, K::immediate, 0, u"現在の注視点に合わせる", u"描画平面の原点を現在の注視点の位置に合わせます。", u"描画平面を現在の注視点に", ""},
    {33104, K::immediate, 0, u"原点に戻す(&O)", u"描画平面を原点(0, 0, 0)に合わせます。", u"描画平面を原点に", ""},
    {33548, K::immediate, 0, u"グリッドの設定(&S)...", u"描画平面のグリッドの設定を行います。", u"グリッドの設定", ""},
    // The 3D cursor.
    {32906, K::mode, 40, u"移動/回転/拡大縮小(&M)...", u"三次元カーソルを移動/回転/拡大縮小させます。", u"三次元カーソルの移動/回転/拡大縮小", ""},
    {32939, K::mode, 41, u"位置の直接指定(&P)...", u"三次元カーソルの位置を点で直接指定します。", u"三次元カーソルの位置の直接指定", ""},
    {32940, K::mode, 42, u"2点で指定(&2)...", u"三次元カーソルの位置を2点で指定します。", u"三次元カーソルを2点で指定", ""},
    {33050, K::mode, 43, u"ドラッグで指定(&R)...", u"三次元カーソルの位置をドラッグして指定します。", u"三次元カーソルをドラッグで指定", ""},
    {33031, K::immediate, 0, u"軸方向の交換(&C)", u"三次元カーソルのＸ軸を現在のＹ軸の方向に、Ｙ軸をＺ軸の方向に向けます。", u"軸方向の交換", ""},
    {33034, K::immediate, 0, u"Ｚ軸方向を反転(&T)", u"三次元カーソルをそのＺ軸方向で反転します。", u"Ｚ軸方向で反転", ""},
    {33035, K::immediate, 0, u"Ｚ軸まわりに90度回転(&Z)", u"三次元カーソルをそのＺ軸まわりに90度回転させます。", u"Ｚ軸まわりに90度回転", ""},
    {33105, K::immediate, 0, u"初期値に戻す(&D)", u"三次元カーソルの位置/大きさを、初期値に戻します。", u"三次元カーソルを初期値に戻す。", ""},
};
// clang-format on

const QxNavCommand* findNavCommand(int id) {
    // A linear search over the table; were an id entered twice, the first row would win here,
    // while registration would still add both.
    for (const QxNavCommand& command : navCommands)
        if (command.id == id)
            return &command;
    // Null means the id is not a navigation command, which navigationCommandMode reports as -1.
    return nullptr;
}

// Starts `mode` with a handler built from the services alone. Handlers whose constructor takes
// more, such as the cursor move handler of mode 40, need their own factory.
template <class Handler>
bool startOperation(QxViewManagerServices& views, int mode) {
    // The handler is built inside the factory, so startInteraction decides when, and whether, it
    // comes into being. The factory holds `views` by reference, so the services must outlive any
    // use of it.
    return views.startInteraction(
        mode, [&views]() -> std::unique_ptr<QxInteractionHandler> {
            return std::make_unique<Handler>(views);
        });
}

// ---- Fits ----------------------------------------------------------------------

void fitToSelection(QxViewManagerServices& views) {
    CMy3DViewDoc* document = views.document();
    if (document == nullptr)
        return;
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    request.parts = true;
    // Filled by requireSelectionBeforeCommand, which is given this command's own id, 32835; when
    // it returns false the command ends here without touching the view.
    std::vector<int> indices;
    if (!views.requireSelectionBeforeCommand(indices, request, 32835))
        return;
    double box[6];
    selectionFitBox(*document, indices, box);
    views.fitToBox(box);
    views.redraw(false);
}

// Shows the cursor: the flag set, and the scene marked changed when it was off.
void show3DCursor(QxViewManagerServices& views) { views.setDraw3DCursor(true); }

// Takes the centre, the three angles and the three sizes out of the views' cursor state, giving
// the plain placement that the fitting and turning functions work on. writeCursor is the way back.
QxCursorPlacement readCursor(const QxViewManagerServices& views) {
    const Qx3DCursorState state = Qx3DCursorState::read(views);
    QxCursorPlacement cursor;
    cursor.centre = state.centre;
    std::copy(state.angles, state.angles + 3, cursor.angles);
    std::copy(state.sizes, state.sizes + 3, cursor.sizes);
    return cursor;
}

void writeCursor(QxViewManagerServices& views, const QxCursorPlacement& cursor) {
    // Starts from a fresh state rather than one read from the views; only the centre, angles and
    // sizes are filled in, and only the placement and sizes are written.
    Qx3DCursorState state;
    state.centre = cursor.centre;
    std::copy(cursor.angles, cursor.angles + 3, state.angles);
    std::copy(cursor.sizes, cursor.sizes + 3, state.sizes);
    // Placement and sizes are written by separate calls; leaving out the second would lose the
    // sizes that resetCursor sets.
    state.writePlacement(views);
    state.writeSizes(views);
}

void fitTo3DCursor(QxViewManagerServices& views) {
    // A hidden cursor is switched on and drawn first, so the view is not fitted around something
    // the user cannot see. An already visible cursor skips this extra redraw.
    if (!views.is3DCursorVisible()) {
        show3DCursor(views);
        views.redraw(false);
    }
    double box[6];
    cursorFitBox(readCursor(views), box);
    views.fitToBox(box);
    views.redraw(false);
}

void fitToDefaultRange(QxNavigationHost& host) {
    // The pending fit is dropped before the default ranges are set, so that it does not remain to
    // be applied over them.
    host.clearPendingFit();
    if (CMy3DViewDoc* document = host.services().document())
        document->setSceneChanged();
    host.setDefaultViewRanges();
    host.services().redraw(false);
}

// ---- The main view's camera ----------------------------------------------------------

void togglePerspective(QxViewManagerServices& views) {
    QxInteractionView* main = views.getMainInteractionView();
    if (main == nullptr)
        return;
    // Only a main view of type 6 has its projection switched; for any other type the camera is
    // left alone and the view is merely redrawn.
    if (main->viewType == 6) {
        main->changeCamera([](QxCamera& camera) {
            camera.perspective = !camera.perspective;
            // The stored angle is in radians, while the setter is given degrees limited to 1 to
            // 80. An angle of pi/6 gives 30 and passes unchanged, 0.01 gives about 0.57 and
            // becomes 1, and 1.5 gives about 85.9 and becomes 80. This runs on every toggle, also
            // when perspective is being switched off.
            const double degrees = camera.perspectiveAngle * 180.0 / 3.14159265358979323846;
            camera.setPerspectiveAngle(std::clamp(degrees, 1.0, 80.0));
        });
    }
    main->redrawNow();
}

bool mainCameraInPerspective(QxViewManagerServices& views) {
    // Used both for the tick of the perspective command and to enable the fixed eye command;
    // without a main view the answer is false.
    QxInteractionView* main = views.getMainInteractionView();
    return main != nullptr && main->camera().perspective;
}

void lookFromStandardDirection(QxNavigationHost& host, int commandId) {
    if (host.services().getMainInteractionView() == nullptr)
        return;
    host.lookFromStandardDirection(commandId);
    // The angles are read back only after the host has turned the view, so set3DViewAngles
    // receives the new direction; read earlier, they would be those of the old one.
    double angles[3];
    host.mainViewAngles(angles);
    host.services().set3DViewAngles(angles[0], angles[1], angles[2], true);
}

// ---- Movement and rotation steps ------------------------------------------------------

void runMoveStepCommand(QxViewManagerServices& views) {
    QxFormDialog<QxMoveStepForm>* dialog = installedFormDialog<QxMoveStepForm>();
    const std::vector<QxInteractionView*> all = views.getInteractionViews();
    QxInteractionView* main = views.getMainInteractionView();
    // Checked before the dialog is opened, since all.front() and main are read to fill the form.
    if (dialog == nullptr || all.empty() || main == nullptr)
        return;
    QxMoveStepForm form;
    // The form starts from the main view's step but from the first view's limit flag. After
    // confirmation both go to all views, so views that differed before end up alike.
    form.step = static_cast<float>(main->moveStep);
    form.alwaysLimit = all.front()->moveStepInverted;
    if (!dialog->run(form))
        return;
    for (QxInteractionView* view : all) {
        view->moveStep = form.step;
        view->moveStepInverted = form.alwaysLimit;
    }
}

// ---- The drawing plane ------------------------------------------------------------

// The main view's plane as the commands start from it: the plane shown while
// it turns with the view, the fixed plane otherwise.
Qx3DTriangle currentPlane(QxNavigationHost& host, QxInteractionView& main) {
    // While the plane turns with the view, the fixed plane need not be the one on screen, so
    // commands that keep its origin or orientation must start from the shown one.
    return host.planeTurnsWithView() ? host.shownPlane() : main.getDrawingPlane();
}

// Keeps the plane's first vertex and replaces its directions by two axes of the current user
// coordinate system, so "XY" means that system's XY plane, not necessarily the world's.
void setPlaneParallel(QxNavigationHost& host, int commandId) {
    QxViewManagerServices& views = host.services();
    QxInteractionView* main = views.getMainInteractionView();
    CMy3DViewDoc* document = views.document();
    if (main == nullptr || document == nullptr)
        return;
    Qx3DPoint axes[3];
    Qx3DPoint origin;
    document->getCurrentUcsAxes(axes[0], axes[1], axes[2], origin);
    // The second axis follows the first cyclically: 33027 gives axes 0 and 1 (XY), 33028 gives 1
    // and 2 (YZ), and 33029 gives 2 and (2 + 1) % 3 = 0 (ZX). The wrap gives ZX rather than XZ,
    // which keeps the order of the axes the same for all three planes.
    const int first = commandId == 33027 ? 0 : commandId == 33028 ? 1 : 2;
    const int second = (first + 1) % 3;
    const Qx3DPoint o = currentPlane(host, *main).getVertex0();
    main->setDrawingPlane(planeSpannedBy(o, axes[first], axes[second]));
    host.repaint(*main);
}

// Moves the plane without changing its orientation: 33089 takes it to the centre of the main
// camera's view range, 33104 to the origin of the current user coordinate system.
void movePlaneOrigin(QxNavigationHost& host, int commandId) {
    QxViewManagerServices& views = host.services();
    QxInteractionView* main = views.getMainInteractionView();
    CMy3DViewDoc* document = views.document();
    if (main == nullptr || document == nullptr)
        return;
    // Drawing of the plane is switched on as part of the move, so the result can be seen even if
    // the plane was hidden.
    views.setDrawingPlaneDrawing(true);
    Qx3DPoint origin;
    if (commandId == 33089) {
        // Only the centre is wanted; the radius is here because the call returns both.
        double radius = 0.0;
        main->camera().getViewRangeBySphere(origin, radius, true);
    } else {
        // The point (0, 0, 0) is meant in user coordinates. If the current system is shifted to
        // (10, 0, 0) in the world, the plane goes there and not to the world's origin.
        origin = document->ucsToWorld(Qx3DPoint(0, 0, 0));
    }
    main->setDrawingPlane(planeMovedTo(currentPlane(host, *main), origin));
    host.repaint(*main);
}

void togglePlaneTurning(QxNavigationHost& host) {
    QxInteractionView* main = host.services().getMainInteractionView();
    if (main == nullptr)
        return;
    // Only the flag changes here; neither the shown nor the fixed plane is written. From now on
    // currentPlane picks the other of the two.
    host.setPlaneTurnsWithView(!host.planeTurnsWithView());
    if (CMy3DViewDoc* document = host.services().document())
        document->setSceneChanged();
    host.repaint(*main);
}

void runGridCommand(QxNavigationHost& host) {
    QxDrawingPlaneGridDialog* dialog = installedFormDialog<QxDrawingPlaneGridForm>();
    QxInteractionView* main = host.services().getMainInteractionView();
    if (dialog == nullptr || main == nullptr)
        return;
    QxDrawingPlaneGridForm form;
    form.spacing = static_cast<float>(host.gridSpacing(*main));
    const int count = host.gridLineCount(*main);
    // The form's count is unsigned, so a negative line count must become 0 first; -1 converted
    // directly would appear as 4294967295 with a 32-bit unsigned.
    form.count = count < 0 ? 0u : static_cast<unsigned>(count);
    if (!dialog->run(form))
        return;
    // The form was filled from the main view alone, but the confirmed spacing and count go to each
    // view, replacing any grid settings of its own.
    for (QxInteractionView* view : host.services().getInteractionViews()) {
        host.setGrid(*view, form.spacing, static_cast<int>(form.count));
        host.repaint(*view);
    }
}

// ---- The 3D cursor ----------------------------------------------------------------

void turnCursor(QxViewManagerServices& views, int commandId) {
    // The cursor is shown, and the views redrawn, even when turnCursorAxes returns false; only the
    // write of the new placement depends on its result.
    show3DCursor(views);
    QxCursorPlacement cursor = readCursor(views);
    if (turnCursorAxes(commandId, cursor))
        writeCursor(views, cursor);
    views.redraw(false);
}

// Rebuilds the whole placement from the application options and the current user coordinate
// system, so nothing of the cursor's former position, angles or sizes survives.
void resetCursor(QxViewManagerServices& views) {
    CMy3DViewDoc* document = views.document();
    if (document == nullptr)
        return;
    show3DCursor(views);
    const QxApplicationOptions& options = getApplicationOptions();
    QxCursorPlacement cursor;
    // The initial centre in the options is in user coordinates and the cursor's centre in world
    // coordinates, hence the conversion. The angles come from the same system, so the reset cursor
    // lies along its axes.
    cursor.centre = document->ucsToWorld(Qx3DPoint(options.initialCursorCenter[0],
                                                   options.initialCursorCenter[1],
                                                   options.initialCursorCenter[2]));
    document->getUcsAngles(cursor.angles);
    std::copy(options.initialCursorSize, options.initialCursorSize + 3, cursor.sizes);
    writeCursor(views, cursor);
    views.redraw(false);
}

// ---- Dispatch -------------------------------------------------------------------

void runImmediate(QxNavigationHost& host, int id) {
    QxViewManagerServices& views = host.services();
    // Each immediate row of the table has its case here. An id without one falls to the default
    // and does nothing, with no message, so a new immediate row must be added in both places.
    switch (id) {
    case 32786: host.resetZoomAndPan(); break;
    case 32824: views.fit(); break;
    case 32835: fitToSelection(views); break;
    case 33144: fitTo3DCursor(views); break;
    case 32836: fitToDefaultRange(host); break;
    case 32803: togglePerspective(views); break;
    case 33064: host.setEyeFixed(!host.eyeFixed()); break;
    case 33090:
    case 33091:
    case 33092: lookFromStandardDirection(host, id); break;
    case 33069: registerCurrentEyePosition(host); break;
    case 32930: runMoveStepCommand(views); break;
    case 32938: runRotationStepCommand(views); break;
    case 32827: togglePlaneTurning(host); break;
    case 33027:
    case 33028:
    case 33029: setPlaneParallel(host, id); break;
    case 33089:
    case 33104: movePlaneOrigin(host, id); break;
    case 33548: runGridCommand(host); break;
    case 33031:
    case 33034:
    case 33035: turnCursor(views, id); break;
    case 33105: resetCursor(views); break;
    default: break;
    }
}

// The first member tells whether the command is enabled, the second whether it is ticked. Ids not
// listed are enabled and unticked, which is why commands such as the move step check for their
// dialog and views again when run.
QxCommandState immediateState(QxNavigationHost& host, int id) {
    QxViewManagerServices& views = host.services();
    switch (id) {
    case 32835: {
        CMy3DViewDoc* document = views.document();
        // The last recount's visible total: rules run at every menu opening.
        const bool any = document != nullptr &&
                         document->figureStatistics()[CMy3DViewDoc::statVisibleTotal] != 0;
        return {any, false};
    }
    case 32803: return {true, mainCameraInPerspective(views)};
    // The eye can be fixed only while the main camera is in perspective. The tick still shows the
    // host's flag when the command is disabled.
    case 33064: return {mainCameraInPerspective(views), host.eyeFixed()};
    case 32827: return {true, host.planeTurnsWithView()};
    case 33548: return {installedFormDialog<QxDrawingPlaneGridForm>() != nullptr, false};
    default: return {true, false};
    }
}

// Each view's references are read, changed and written back separately, so views that differed
// keep their differences in whatever the command does not touch. The tick, by contrast, is taken
// from the main view alone.
void applyPlacement(QxNavigationHost& host, int id) {
    for (QxInteractionView* view : host.services().getInteractionViews()) {
        QxPlacementReferences references = host.placement(*view);
        applyPlacementCommand(id, references);
        host.setPlacement(*view, references);
    }
}

// Writes `value` unchecked into one of two fields of the main view: rotationRestriction when
// `rotation` is true, otherwise moveRestriction. Other views keep theirs, and only the overlays
// are drawn anew.
void setMainMode(QxViewManagerServices& views, int value, bool rotation) {
    QxInteractionView* main = views.getMainInteractionView();
    if (main == nullptr)
        return;
    (rotation ? main->rotationRestriction : main->moveRestriction) = value;
    views.drawOverlaysNow();
}

bool hasCameraPath(QxViewManagerServices& views) {
    CMy3DViewDoc* document = views.document();
    if (document == nullptr)
        return false;
    // Shown or hidden, from the last recount.
    const auto& counts = document->figureStatistics();
    // The statistics hold a run of counts per figure type for visible and for hidden figures;
    // adding the type to the start of a run gives its count. Either being nonzero enables the
    // animation command, so a hidden camera path is enough.
    return counts[CMy3DViewDoc::statVisible + kFigureCameraPath] != 0 ||
           counts[CMy3DViewDoc::statHidden + kFigureCameraPath] != 0;
}

} // namespace

const std::vector<int>& navigationCommandIds() {
    // Built once, at the first call, in table order; later calls return the same vector, so a
    // caller may keep the reference.
    static const std::vector<int> ids = [] {
        std::vector<int> out;
        for (const QxNavCommand& command : navCommands)
            out.push_back(command.id);
        return out;
    }();
    return ids;
}

// Gives the operation's number for the four kinds that start one and -1 for everything else,
// unknown ids included. Thus 32974 gives 8, while 32840 gives -1 although its row holds the value
// 0, which there is a move direction and not an operation.
int navigationCommandMode(int commandId) {
    const QxNavCommand* command = findNavCommand(commandId);
    if (command == nullptr)
        return -1;
    switch (command->kind) {
    case K::mode:
    case K::modeUnticked:
    case K::walkthrough:
    case K::animation:
        return command->value;
    default:
        return -1;
    }
}

bool runNavigationModeCommand(QxViewManagerServices& views, int commandId) {
    const int mode = navigationCommandMode(commandId);
    // The choice is made by operation number, not by command id, so an id that starts no operation
    // arrives as -1 and ends in the default with false.
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 10:
    case 13:
    case 27:
    case 54:
        return startViewTool(views, mode);
    case 8:
        // Its own command never ends the walkthrough.
        if (views.currentInteractionMode() == 8)
            return false;
        return startWalkthrough(views);
    case 9:
        return startWalkthroughAnimation(views);
    case 24:
        return startOperation<QxDrawingPlaneBasePointHandler>(views, mode);
    case 40:
        // Not startOperation, because this handler also takes the main view. It is looked up
        // inside the factory, so the handler gets the view that is the main one when it is built.
        return views.startInteraction(mode, [&views]() -> std::unique_ptr<QxInteractionHandler> {
            return std::make_unique<Qx3DCursorMoveHandler>(views, views.getMainInteractionView());
        });
    case 41:
        return startOperation<Qx3DCursorClickHandler>(views, mode);
    case 42:
    case 43:
        // The cursor is shown before the operation starts.
        if (views.currentInteractionMode() != mode)
            show3DCursor(views);
        return mode == 42 ? startOperation<Qx3DCursorTwoPointHandler>(views, mode)
                          : startOperation<Qx3DCursorDragHandler>(views, mode);
    // Modes 51, 52 and 53 each have a pick handler here, whereas 54, the axis setting for
    // rotation, goes to startViewTool with the camera tools above.
    case 51:
        return startOperation<QxMoveAxisPickHandler>(views, mode);
    case 52:
        return startOperation<QxMoveCentrePickHandler>(views, mode);
    case 53:
        return startOperation<QxMoveDirectionPickHandler>(views, mode);
    case 85:
        return startOperation<QxAddUcsHandler>(views, mode);
    default:
        return false;
    }
}

// Asks for a name, stores the main camera as a new eye position and makes the whole change one
// undo step. Returns false, with the document unchanged, when the document, main view or dialog is
// missing or the dialog is cancelled.
bool registerCurrentEyePosition(QxNavigationHost& host) {
    QxViewManagerServices& views = host.services();
    CMy3DViewDoc* document = views.document();
    QxInteractionView* main = views.getMainInteractionView();
    QxRegisterEyePositionDialog* dialog = installedFormDialog<QxRegisterEyePositionForm>();
    if (document == nullptr || main == nullptr || dialog == nullptr)
        return false;
    QxRegisterEyePositionForm form;
    // The suggested name is derived from the number of eye positions before the new one is added.
    form.name = defaultEyePositionName(document->getEyePositions().size());
    if (!dialog->run(form))
        return false;

    auto eyePosition = std::make_unique<QxViewpoint>(form.name);
    eyePosition->setFromCamera(main->camera());
    eyePosition->coordinateSystem = document->getCurrentUserCoordinateSystemIndex();
    eyePosition->openWithDocument = form.openWithDocument;

    // Adding the new position and taking the open mark from the old one go into one compound, so a
    // single undo reverts both.
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = u"視点位置の追加";
    auto list = std::make_unique<QxEyePositionAddUndoRecord>(*document);
    // The eye position that held the open-file mark until now.
    QxViewpoint* previous = nullptr;
    if (eyePosition->openWithDocument) {
        // The search comes before the new position is appended; afterwards it could find the new
        // one, which carries the mark itself. Null entries are skipped, and the search stops at
        // the first marked position.
        for (const std::unique_ptr<QxViewpoint>& existing : document->getEyePositions()) {
            if (existing && existing->openWithDocument) {
                previous = existing.get();
                break;
            }
        }
    }
    // Ownership of the new position passes to the record here, so eyePosition is null from now on
    // and must not be read below.
    list->append(std::move(eyePosition));
    // The index is that of the last entry, so this must follow the append: with three positions
    // before, the list now holds four and index 3 is shown.
    host.showNewEyePosition(static_cast<int>(document->getEyePositions().size()) - 1);
    // release() gives up ownership, here and for the records below; the pointer must not be used
    // through `list` afterwards.
    compound->addRecord(list.release());
    if (previous != nullptr) {
        auto change = std::make_unique<QxEyePositionChangeUndoRecord>(*document);
        // The old position is handed to the record before its mark is cleared, so that the record
        // meets it in the state an undo has to bring back.
        change->addEyePosition(previous);
        previous->openWithDocument = false;
        compound->addRecord(change.release());
    }
    document->addUndoRecord(compound.release());
    return true;
}

// Adds one command per table row, in table order. Nothing is looked up in the views or the
// document at this point; the lambdas do that at each call, so commands may be registered before a
// document or main view exists.
void registerNavigationCommands(QxCommandRegistry& registry,
                                const std::shared_ptr<QxNavigationHost>& host) {
    for (const QxNavCommand& entry : navCommands) {
        QxCommand command;
        command.id = entry.id;
        command.menuText = entry.text;
        command.prompt = entry.prompt;
        command.toolTip = entry.toolTip;
        command.key = entry.key;
        const int id = entry.id;
        const int value = entry.value;
        // The update rules hold this plain pointer, the handlers the shared one. It stays valid as
        // long as the command's handler lives, so an update rule must not be kept after its
        // handler is gone.
        QxNavigationHost* h = host.get();
        switch (entry.kind) {
        case K::mode:
        case K::modeUnticked:
        case K::walkthrough:
        case K::animation:
            command.handler = [host, id] { runNavigationModeCommand(host->services(), id); };
            // The row is captured by value, so the rule does not depend on the loop's reference.
            command.update = [h, entry] {
                const int mode = h->services().currentInteractionMode();
                switch (entry.kind) {
                case K::modeUnticked:
                    return QxCommandState{true, false};
                case K::animation:
                    // Without a camera path in the document the animation cannot be started, so
                    // the item is disabled; the tick is worked out independently of that.
                    return QxCommandState{hasCameraPath(h->services()), mode == entry.value};
                default:
                    // The pan/rotate item stands for its rotation modes too.
                    if (entry.id == 32788)
                        return QxCommandState{true, mode >= 5 && mode <= 7};
                    return QxCommandState{true, mode == entry.value};
                }
            };
            break;
        case K::immediate:
            command.handler = [host, id] { runImmediate(*host, id); };
            command.update = [h, id] { return immediateState(*h, id); };
            break;
        case K::placement:
            command.handler = [host, id] { applyPlacement(*host, id); };
            command.update = [h, id] {
                QxInteractionView* main = h->services().getMainInteractionView();
                if (main == nullptr)
                    return QxCommandState{false, false};
                // The main view stands for all views here: applyPlacement changes each of them,
                // but only its references decide whether the item is enabled and ticked.
                const QxPlacementReferences references = h->placement(*main);
                return QxCommandState{isPlacementCommandEnabled(id, references),
                                      isPlacementCommandChecked(id, references)};
            };
            break;
        case K::moveMode:
        case K::rotationMode: {
            // Both kinds share this code, and their values overlap: 3 is the screen-parallel move
            // in one and the X axis rotation in the other. The flag must therefore reach both the
            // handler and the update rule, or a tick would be read from the wrong field.
            const bool rotation = entry.kind == K::rotationMode;
            command.handler = [host, value, rotation] {
                setMainMode(host->services(), value, rotation);
            };
            command.update = [h, value, rotation] {
                QxInteractionView* main = h->services().getMainInteractionView();
                if (main == nullptr)
                    return QxCommandState{false, false};
                const int current = rotation ? main->rotationRestriction : main->moveRestriction;
                return QxCommandState{true, current == value};
            };
            break;
        }
        }
        registry.add(std::move(command));
    }
}
