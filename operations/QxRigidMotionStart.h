#pragma once
// The view commands of the rigid motions: 33733 "移動(&M)..." (mode 11),
// 33735 "回転(&R)..." (mode 12), 32964 "移動（2点で指定）(&2)..." (mode 14) and
// 33186 "回転（3点で指定）(3)..." (mode 15). A command ends its own operation
// when that runs; otherwise it secures a selection of figures (selected as
// a whole, or through selected control points) and starts its operation on
// them, the previous operation ending first.

#include <string>

class QxViewManagerServices;

struct QxRigidMotionCommand {
    int commandId;
    int mode;
    const char16_t* menuText;
    const char16_t* prompt;
};

inline constexpr QxRigidMotionCommand rigidMotionCommands[] = {
    {33733, 11, u"移動(&M)...", u"選択された図形をマウスのドラッグや数値の入力で移動、回転します。"},
    {33735, 12, u"回転(&R)...", u"選択された図形をマウスのドラッグや数値の入力で回転します。"},
    {32964, 14, u"移動（2点で指定）(&2)...",
     u"選択された図形を、基準点とその移動先の2点を指定して移動します。"},
    {33186, 15, u"回転（3点で指定）(3)...",
     u"選択された図形を、回転中心と回転の始点、終点の3点を指定して回転します。"},
};

// False when the command only ended its running operation, was refused (no
// selection) or is not one of the four.
bool startRigidMotion(QxViewManagerServices& views, int commandId);
