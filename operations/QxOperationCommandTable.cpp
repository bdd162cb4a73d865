// The rows of the operation commands and the mode commands of the views.

#include "operations/QxOperationCommands.h"

#include "figures/core/QxModelFigure.h"

#include <array>

namespace {

using TableKind = QxOperationRowKind;
using TableRule = QxFigureListRule;
using TableStage = QxHandOverStage;
using TableEnable = QxOperationEnable;
using TableBar = QxOperationBar;

// Menu labels shared by several rows, so that the rows of one menu carry the same text. The rows
// store only the pointer, which stays valid since string literals live as long as the program. In
// Windows menus the letter after & is the access key.
constexpr const char16_t* tableFigureEdit = u"図形編集(&Z)";
constexpr const char16_t* tableAddMenu = u"追加(&A)";
constexpr const char16_t* tableSubdivisionMenu = u"細分割曲面(&D)";
constexpr const char16_t* tableOperationMenu = u"操作(&O)";
constexpr const char16_t* tableAnimationMenu = u"アニメーション(&N)";
constexpr const char16_t* tableDuplicate = u"複製(&C)";
constexpr const char16_t* tableSpecial = u"特殊変形(&W)";
constexpr const char16_t* tableTextures = u"材質/テクスチャ";
constexpr const char16_t* tableExtrusions = u"点/線の押し出し(&X)";
constexpr const char16_t* tableMeshes = u"三角形メッシュ(&E)";
constexpr const char16_t* tableMeshParts = u"三角形メッシュの部分(&S)";

// The type groups exist in two forms. The sets have one bit per type and serve the enable rule;
// the lists further down serve the selection request. A type added to one form must be added to
// the other, or a command is enabled for figures it then refuses, or the reverse.
constexpr QxFigureTypeSet tableLineTypes =
    figureTypeSet({kFigurePoint, kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc});
// The line types without the point, which has no end that could be extended.
constexpr QxFigureTypeSet tableExtendableTypes =
    figureTypeSet({kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc});
// Serves the texture setting and 3D paint rows. The matching list covers whole figures only; for
// partial selections both rows accept just meshes and subdivision surfaces.
constexpr QxFigureTypeSet tableTextureTypes = figureTypeSet(
    {kFigureTriangle, kFigureTriangleMesh, kFigureNurbsSurface, kFigureSDivSurface, kFigureHeightField});
constexpr QxFigureTypeSet tableMeshOrSDiv = figureTypeSet({kFigureTriangleMesh, kFigureSDivSurface});

// Stands for any figure type; operationSelectionRequest then sends a flag instead of type codes.
constexpr QxFigureTypeList tableAnyTypes = anyFigureTypes();
constexpr QxFigureTypeList tableLineList =
    figureTypes({kFigurePoint, kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc});
constexpr QxFigureTypeList tableExtendableList =
    figureTypes({kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc});
constexpr QxFigureTypeList tableTextureList = figureTypes(
    {kFigureTriangle, kFigureTriangleMesh, kFigureNurbsSurface, kFigureSDivSurface, kFigureHeightField});
// This list and the next hold the same two types in opposite order. typeCodes keeps that order, so
// it reaches the selection request: mesh first for thickening and push, subdivision surface first
// for border extrusion and slit.
constexpr QxFigureTypeList tableMeshSDivList = figureTypes({kFigureTriangleMesh, kFigureSDivSurface});
constexpr QxFigureTypeList tableSdivMeshList = figureTypes({kFigureSDivSurface, kFigureTriangleMesh});
constexpr QxFigureTypeList tableMeshList = figureTypes({kFigureTriangleMesh});
constexpr QxFigureTypeList tableSdivList = figureTypes({kFigureSDivSurface});

// A placement (add) command: no selection step, always enabled.
constexpr QxOperationCommand tableAddRow(int id, int mode, const char16_t* text, const char16_t* prompt,
                                    bool checked = true) {
    // Fields not set here keep the defaults of QxOperationCommand; this holds for all the row
    // helpers.
    QxOperationCommand row;
    row.id = id;
    row.mode = mode;
    row.menuText = text;
    row.prompt = prompt;
    // This kind makes runOperationCommand install the operation directly, without a selection
    // request or a figure list.
    row.kind = TableKind::placement;
    row.enable = TableEnable::always;
    // False for the circle and arc row alone, whose menu item therefore shows no check mark while
    // mode 23 is current.
    row.checkedInMode = checked;
    row.place[0] = tableAddMenu;
    row.bar = TableBar::addFigure;
    return row;
}

// A mode command of the views: its mode and text only.
constexpr QxOperationCommand tableModeRow(TableKind kind, int mode, int id, const char16_t* text) {
    // Prompt and menu places stay at their defaults. A row of kind viewTool can be found by its
    // id, but isOperationCommandAvailable refuses it, so runOperationCommand does not start it.
    // The two rows built by lambdas begin with this helper and override what differs.
    QxOperationCommand row;
    row.id = id;
    row.mode = mode;
    row.menuText = text;
    row.kind = kind;
    row.enable = TableEnable::always;
    row.bar = TableBar::none;
    return row;
}

// The values of a member row in the order in which the table writes them. The entries are filled
// by position, and neighbours often share a type, so two swapped ids, texts or menus compile
// without complaint.
struct QxOperationMemberEntry {
    int id;
    // A second command id for the same operation, offered from another menu; 0 when there is none.
    // Thickening is 32949 in the mesh menu and 33210 in the subdivision menu.
    int secondId;
    int mode;
    const char16_t* text;
    const char16_t* prompt;
    // Types accepted as wholly selected figures; the next field holds those accepted through a
    // partial selection. An empty list means that this way of selecting is not asked for.
    QxFigureTypeList whole;
    QxFigureTypeList partial;
    // How the selected indices become the operation's targets; applied after the selection step,
    // so it can still leave nothing.
    TableRule rule;
    // Shown when the rule leaves no figure; null ends the command silently. Under figureObjects
    // null also switches off the removal of bone figures.
    const char16_t* message;
    // When the operation receives its figures; installOperation acts on the "after" stage once the
    // operation is current.
    TableStage stage;
    // Compared with the counts of visible figures, not with the selection: the item can be enabled
    // while nothing is selected.
    QxFigureTypeSet enableTypes;
    const char16_t* menu;
    const char16_t* subMenu;
    const char16_t* secondMenu;
};

// Copies an entry into a full row and adds what members share: the kind, the enable rule and the
// toolbar. Rows that differ are adjusted by the wrappers below rather than by more entry fields.
constexpr QxOperationCommand tableMemberRow(const QxOperationMemberEntry& entry) {
    QxOperationCommand row;
    row.id = entry.id;
    row.secondId = entry.secondId;
    row.mode = entry.mode;
    row.menuText = entry.text;
    row.prompt = entry.prompt;
    row.kind = TableKind::member;
    row.wholeTypes = entry.whole;
    row.partialTypes = entry.partial;
    row.rule = entry.rule;
    row.emptyMessage = entry.message;
    row.handOver = entry.stage;
    // A member is enabled when at least one visible figure has a type of the set; tableEnabledBy
    // replaces this where another condition counts.
    row.enable = TableEnable::figureTypes;
    row.enableTypes = entry.enableTypes;
    row.place[0] = entry.menu;
    // Null when the command stands directly in the top menu.
    row.place[1] = entry.subMenu;
    // The second id gets only a top-level menu, with no submenu of its own.
    row.secondPlace[0] = entry.secondMenu;
    row.bar = TableBar::mouse;
    return row;
}

// Like the next three helpers, it changes one field of a copy and returns it, so calls can be
// nested and the table still be a constant. The extension row (65) is first made special, then
// never checked.
constexpr QxOperationCommand tableWithKind(QxOperationCommand row, TableKind kind) {
    row.kind = kind;
    return row;
}
// Used for thickening (46) and partial push (47). With toggles off, choosing the command while it
// runs passes the toggle branch and starts the operation anew on the current selection; other
// members would end.
constexpr QxOperationCommand tableRestarting(QxOperationCommand row) {
    row.toggles = false;
    return row;
}
// Affects the check mark only. The toggle is a separate field, so choosing the command again can
// still end the running operation.
constexpr QxOperationCommand tableNeverChecked(QxOperationCommand row) {
    row.checkedInMode = false;
    return row;
}
// For 3D paint (60) this makes the texture list decide, and the row's enableTypes are then not
// consulted. For the texture setting (28) it names the rule that tableMemberRow has already set.
constexpr QxOperationCommand tableEnabledBy(QxOperationCommand row, TableEnable enable) {
    row.enable = enable;
    return row;
}

// Short names that keep the rows compact: the first message belongs to the rows that move, turn or
// scale whole figures, the second to those that edit their shape.
constexpr const char16_t* tableM1 = boneFigureMoveMessage;
constexpr const char16_t* tableM2 = boneFigureEditMessage;
// An empty list. Rows with it in both places, such as loft (56), gather their figures themselves.
constexpr QxFigureTypeList tableNone{};
constexpr QxFigureTypeSet tableAnyEnable = anyFigureType;

// One row describes one operation; to_array takes the size from the rows, so adding one needs no
// count. Ids must be unique over both id fields, because the lookup stops at the first match. As
// an example, 33172 finds the push row (47) by its second id: it is enabled by a visible mesh or
// subdivision surface, asks for partial selections of these two types, drops bone figures,
// installs the operation and then hands the figures over. A new special row also needs a branch or
// a registered start in the command flow.
constexpr auto tableRows = std::to_array<QxOperationCommand>({
    // ---- Members on selected figures of any type ----
    tableMemberRow({33733, 0, 11, u"移動(&M)...", u"選択された図形をマウスのドラッグや数値の入力で移動、回転します。",
               tableAnyTypes, tableAnyTypes, TableRule::boneSkeletons, tableM1, TableStage::before, tableAnyEnable, tableFigureEdit,
               nullptr, nullptr}),
    tableMemberRow({33735, 0, 12, u"回転(&R)...", u"選択された図形をマウスのドラッグや数値の入力で回転します。",
               tableAnyTypes, tableAnyTypes, TableRule::boneSkeletons, tableM1, TableStage::before, tableAnyEnable, tableFigureEdit,
               nullptr, nullptr}),
    tableMemberRow({32964, 0, 14, u"移動（2点で指定）(&2)...",
               u"選択された図形を、基準点とその移動先の2点を指定して移動します。", tableAnyTypes, tableAnyTypes,
               TableRule::boneSkeletons, tableM1, TableStage::after, tableAnyEnable, tableFigureEdit, nullptr, nullptr}),
    tableMemberRow({33186, 0, 15, u"回転（3点で指定）(3)...",
               u"選択された図形を、回転中心と回転の始点、終点の3点を指定して回転します。", tableAnyTypes,
               tableAnyTypes, TableRule::boneSkeletons, tableM1, TableStage::before, tableAnyEnable, tableFigureEdit, nullptr,
               nullptr}),
    tableMemberRow({32837, 0, 16, u"拡大/縮小...", u"選択されている図形を拡大/縮小します。", tableAnyTypes,
               tableAnyTypes, TableRule::noBones, tableM1, TableStage::after, tableAnyEnable, tableFigureEdit, nullptr, nullptr}),
    tableMemberRow({32844, 0, 26, u"制御点の移動(&P)...", u"選択されている図形の制御点を移動します。",
               tableAnyTypes, tableAnyTypes, TableRule::controlPoints, tableM2, TableStage::constructor, tableAnyEnable, tableFigureEdit,
               nullptr, nullptr}),
    tableWithKind(tableMemberRow({33236, 0, 76, u"制御点の移動（アニメーション）(&M)...",
                        u"選択されている図形の制御点の移動をアニメーションとして記録します。", tableNone,
                        tableNone, TableRule::custom, animatedControlPointMessage, TableStage::constructor,
                        tableAnyEnable, tableAnimationMenu, nullptr, nullptr}),
             TableKind::special),
    tableMemberRow({33056, 0, 61, u"切断(&U)...", u"選択されている図形を直線で切断します。", tableAnyTypes, tableNone,
               TableRule::noBones, tableM2, TableStage::after, tableAnyEnable, tableFigureEdit, nullptr, nullptr}),
    tableMemberRow({33106, 0, 29, u"複合複製(&C)...",
               u"選択されている図形を、移動、回転、拡大縮小しながら複製します。", tableAnyTypes, tableNone,
               TableRule::figureObjects, nullptr, TableStage::constructor, tableAnyEnable, tableFigureEdit, tableDuplicate,
               nullptr}),
    tableMemberRow({33137, 0, 30, u"経路に沿った複製(&P)...",
               u"選択されている図形を、線分やポリラインに沿って複製します。", tableAnyTypes, tableNone,
               TableRule::asSelected, nullptr, TableStage::constructor, tableAnyEnable, tableFigureEdit, tableDuplicate,
               nullptr}),
    tableMemberRow({33145, 0, 31, u"頂点の位置に複製(&V)...",
               u"選択されている図形を、別の図形の頂点の位置に複製します。", tableAnyTypes, tableNone,
               TableRule::asSelected, nullptr, TableStage::constructor, tableAnyEnable, tableFigureEdit, tableDuplicate,
               nullptr}),
    tableWithKind(tableMemberRow({32903, 0, 32, u"格子変形(&F)...",
                        u"選択されている図形を、変形枠の頂点を動かして変形します。", tableAnyTypes, tableAnyTypes,
                        TableRule::noBones, tableM2, TableStage::after, tableAnyEnable, tableFigureEdit, tableSpecial, nullptr}),
             TableKind::special),
    tableEnabledBy(tableWithKind(tableMemberRow({32900, 0, 28, u"テクスチャの設定...",
                                  u"選択されている図形にテクスチャを貼ります。", tableTextureList,
                                  tableMeshSDivList, TableRule::custom, nullptr, TableStage::after, tableTextureTypes,
                                  tableFigureEdit, tableTextures, nullptr}),
                       TableKind::special),
              TableEnable::figureTypes),
    tableEnabledBy(tableWithKind(tableMemberRow({33007, 0, 60, u"三次元ペイント(&3)...",
                                  u"図形に貼られているテクスチャに直接描きます。", tableTextureList,
                                  tableMeshSDivList, TableRule::custom, nullptr, TableStage::after, tableTextureTypes,
                                  tableFigureEdit, tableTextures, nullptr}),
                       TableKind::special),
              TableEnable::textures),

    // ---- Members on lines, tableMeshes and subdivision surfaces ----
    tableMemberRow({32991, 0, 55, u"経路に沿った押し出し(&P)...",
               u"選択されている点や線を、経路に沿って押し出して面を作ります。", tableLineList, tableNone,
               TableRule::asSelected, nullptr, TableStage::constructor, tableLineTypes, tableFigureEdit, tableExtrusions,
               nullptr}),
    tableMemberRow({33083, 0, 64, u"回転押し出し(&R)...",
               u"選択されている点や線を、軸の周りに回転させて面を作ります。", tableLineList, tableNone,
               TableRule::asSelected, nullptr, TableStage::constructor, tableLineTypes, tableFigureEdit, tableExtrusions,
               nullptr}),
    tableMemberRow({33084, 0, 63, u"直線押し出し(&L)...",
               u"選択されている点や線を、直線方向に押し出して面を作ります。", tableLineList, tableNone,
               TableRule::asSelected, nullptr, TableStage::constructor, tableLineTypes, tableFigureEdit, tableExtrusions,
               nullptr}),
    tableMemberRow({33051, 0, 50, u"ポリラインから作成(&A)...",
               u"選択されているポリラインからカメラ経路を作成します。",
               figureTypes({kFigurePolyline}), tableNone, TableRule::asSelected, nullptr, TableStage::constructor,
               figureTypeBit(kFigurePolyline), tableFigureEdit, u"カメラ経路(&A)", nullptr}),
    tableWithKind(tableMemberRow({33126, 0, 56, u"ロフト(&L)...",
                        u"選択されている曲線の間を曲面でつなぎます。", tableNone, tableNone, TableRule::custom,
                        nullptr, TableStage::constructor, figureTypeBit(kFigureNurbsCurve),
                        u"曲線/曲面(&C)", u"曲線(&C)", nullptr}),
             TableKind::special),
    tableNeverChecked(tableWithKind(tableMemberRow({33213, 0, 65, u"延長...",
                                     u"選択されている線の端を延長します。", tableExtendableList,
                                     tableExtendableList, TableRule::custom, tableM2, TableStage::before,
                                     tableExtendableTypes, tableFigureEdit, u"線(&L)", nullptr}),
                          TableKind::special)),
    tableWithKind(tableMemberRow({32925, 0, 45, u"三角形数の削減(&R)...",
                        u"選択されている三角形メッシュの三角形の数を減らします。", tableMeshList, tableMeshList,
                        TableRule::noBones, tableM2, TableStage::after, figureTypeBit(kFigureTriangleMesh),
                        tableFigureEdit, tableMeshParts, nullptr}),
             TableKind::special),
    tableRestarting(tableMemberRow({32949, 33210, 46, u"厚み付け(&T)...",
                          u"選択されている三角形メッシュや細分割曲面に厚みを付けます。", tableMeshSDivList,
                          tableNone, TableRule::figureObjects, tableM2, TableStage::after, tableMeshOrSDiv, tableFigureEdit, tableMeshes,
                          tableSubdivisionMenu})),
    tableRestarting(tableMemberRow({32950, 33172, 47, u"押し出し(&P)...",
                          u"部分選択されている面を押し出します。", tableNone, tableMeshSDivList,
                          TableRule::figureObjects, tableM2, TableStage::after, tableMeshOrSDiv, tableFigureEdit, tableMeshParts,
                          tableSubdivisionMenu})),
    tableMemberRow({33152, 0, 48, u"辺の切断(&C)...", u"三角形メッシュの辺を切断します。", tableMeshList, tableNone,
               TableRule::noBones, tableM2, TableStage::before, figureTypeBit(kFigureTriangleMesh), tableFigureEdit,
               tableMeshes, nullptr}),
    tableMemberRow({33217, 0, 49, u"辺の交換(&F)...", u"三角形メッシュの辺を交換します。", tableMeshList, tableNone,
               TableRule::noBones, tableM2, TableStage::before, figureTypeBit(kFigureTriangleMesh), tableFigureEdit,
               tableMeshes, nullptr}),
    tableWithKind(tableMemberRow({33712, 33715, 66, u"縁の押し出し(&X)...",
                        u"三角形メッシュや細分割曲面の縁を押し出します。", tableSdivMeshList, tableNone,
                        TableRule::asSelected, nullptr, TableStage::before, tableMeshOrSDiv, tableFigureEdit, tableMeshes,
                        tableSubdivisionMenu}),
             TableKind::special),
    tableWithKind(tableMemberRow({33724, 33727, 62, u"切れ目(&L)...",
                        u"三角形メッシュや細分割曲面の内部の辺に切れ目を入れます。", tableSdivMeshList,
                        tableNone, TableRule::asSelected, nullptr, TableStage::before, tableMeshOrSDiv, tableFigureEdit, tableMeshes,
                        tableSubdivisionMenu}),
             TableKind::special),
    tableMemberRow({33173, 0, 67, u"辺の追加/削除(&D)...", u"細分割曲面の辺を追加、削除します。", tableSdivList,
               tableSdivList, TableRule::noBones, tableM2, TableStage::placed, figureTypeBit(kFigureSDivSurface),
               tableSubdivisionMenu, nullptr, nullptr}),
    tableMemberRow({33181, 0, 69, u"尖点の設定(&O)...", u"細分割曲面の頂点を尖らせます。", tableSdivList, tableNone,
               TableRule::asSelected, nullptr, TableStage::before, figureTypeBit(kFigureSDivSurface),
               tableSubdivisionMenu, nullptr, nullptr}),
    tableMemberRow({33592, 0, 68, u"折り目の設定(&R)...", u"細分割曲面の辺に折り目を付けます。", tableSdivList,
               tableSdivList, TableRule::asSelected, nullptr, TableStage::placed, figureTypeBit(kFigureSDivSurface),
               tableSubdivisionMenu, nullptr, nullptr}),

    // ---- Placement and plain commands ----
    tableAddRow(32820, 17, u"点(&P)...", u"点を追加します。"),
    tableAddRow(32823, 18, u"線分(&S)...", u"線分を追加します。"),
    tableAddRow(32825, 19, u"三角形(&T)...", u"三角形を追加します。"),
    tableAddRow(32871, 20, u"ポリライン(&O)...", u"ポリラインを追加します。"),
    tableAddRow(33203, 21, u"三角形メッシュ(M)...", u"三角形メッシュを追加します。"),
    tableAddRow(33634, 22, u"文字列(&X)...", u"文字列を追加します。"),
    tableAddRow(33214, 23, u"円/円弧(A)...", u"円や円弧を追加します。", false),
    [] {
        // A lambda called on the spot, since this row needs fields that the helper does not take;
        // it is still evaluated as a constant. As a placement it starts without a selection step.
        QxOperationCommand row = tableModeRow(TableKind::placement, 75, 33209, u"インバース キネマティクス...");
        row.prompt = u"関節の先端をドラッグして、関節の角度を決めます。";
        // Replaces the helper's "always": a joint must be visible, although none has to be
        // selected.
        row.enable = TableEnable::figureTypes;
        row.enableTypes = figureTypeBit(kFigureJoint);
        row.checkedInMode = false;
        row.place[0] = tableOperationMenu;
        row.bar = TableBar::mouse;
        return row;
    }(),
    [] {
        // The row has no mode: -1 keeps it from being checked or toggled.
        QxOperationCommand row = tableModeRow(TableKind::special, -1, 33155, u"レンダリングの開始(S)...");
        row.prompt = u"レンダリングを開始します。";
        // With "never" the item stays disabled, and isOperationCommandAvailable turns it down
        // before looking at its kind. The row still supplies the id, text and prompt.
        row.enable = TableEnable::never;
        row.checkedInMode = false;
        return row;
    }(),


    // ---- The views' own mode commands ----
    tableModeRow(TableKind::viewTool, 1, 32784, u"視野の拡大/縮小（クリック）"),
    tableModeRow(TableKind::viewTool, 2, 32892, u"視野の拡大/縮小（ドラッグ）"),
    tableModeRow(TableKind::viewTool, 3, 33602, u"視野の拡大（球）"),
    tableModeRow(TableKind::viewTool, 4, 32789, u"指定の図形を選択(&S)..."),
    tableModeRow(TableKind::viewTool, 5, 32788, u"視点の平行移動/回転(&M)"),
    tableModeRow(TableKind::viewTool, 8, 32974, u"ウォークスルー(&W)..."),
    tableModeRow(TableKind::viewTool, 9, 33052, u"ウォークスルー アニメーション(&A)..."),
    tableModeRow(TableKind::viewTool, 10, 33047, u"パースの設定..."),
    tableModeRow(TableKind::viewTool, 13, 32977, u"視点位置と視線方向(&D)..."),
    tableModeRow(TableKind::viewTool, 24, 32826, u"基準点の移動(&M)..."),
    tableModeRow(TableKind::viewTool, 25, 32839, u"方向(&L)..."),
    tableModeRow(TableKind::viewTool, 27, 32890, u"注視点の設定..."),
    tableModeRow(TableKind::viewTool, 40, 32906, u"移動/回転/拡大縮小(&M)..."),
    tableModeRow(TableKind::viewTool, 41, 32939, u"位置の直接指定(&P)..."),
    tableModeRow(TableKind::viewTool, 42, 32940, u"2点で指定(&2)..."),
    tableModeRow(TableKind::viewTool, 43, 33050, u"ドラッグで指定(&R)..."),
    tableModeRow(TableKind::viewTool, 44, 33017, u"部分選択(&P)..."),
    tableModeRow(TableKind::viewTool, 53, 32928, u"設定..."),
    tableModeRow(TableKind::viewTool, 54, 32934, u"設定..."),
    tableModeRow(TableKind::viewTool, 57, 33005, u"位置の測定(&P)..."),
    tableModeRow(TableKind::viewTool, 58, 33006, u"長さの測定(&L)..."),
    tableModeRow(TableKind::viewTool, 59, 33062, u"角度の測定(&A)..."),
    tableModeRow(TableKind::viewTool, 73, 33224, u"関節の移動"),
    tableModeRow(TableKind::viewTool, 85, 33555, u"ユーザー座標系追加..."),
});

} // namespace

// The span refers to the table itself, which lives as long as the program, so callers may keep it
// or pointers to its rows.
std::span<const QxOperationCommand> operationCommands() { return tableRows; }

// Searches the rows from the top; null means that the id belongs to no row. The result points into
// the constant table and is not owned by the caller.
const QxOperationCommand* findOperationCommand(int id) {
    // Zero marks a missing second id. Without this test, id 0 would match the very first row, the
    // move command 33733, whose secondId is 0.
    if (id == 0)
        return nullptr;
    // Either id leads to the same row, so 32949 and 33210 share mode, rule and messages; a caller
    // that must tell them apart has to keep the id it asked with.
    for (const QxOperationCommand& row : tableRows)
        if (row.id == id || row.secondId == id)
            return &row;
    return nullptr;
}
