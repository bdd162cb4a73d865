#pragma once
// The view manager's camera and navigation commands ("操作(&O)" > "視点(&E)"
// and the perspective switches of "表示(&V)"), the placement, movement and
// rotation settings of "設定(&S)", the drawing-plane commands of "設定(&S)" >
// "描画平面(&D)" and the 3D-cursor commands of "操作(&O)" > "三次元カーソル(&3)":
// their texts, keys, handlers and update rules.
//
// Mode commands start their mouse operation through the view manager's
// start call (the same command again returns to the default operation);
// the others change the views at once. Only 33069 records an undo step.

#include <memory>
#include <vector>

class QxCommandRegistry;
class QxNavigationHost;
class QxViewManagerServices;

// Registers every command of the family; the handlers keep the host.
void registerNavigationCommands(QxCommandRegistry& registry,
                                const std::shared_ptr<QxNavigationHost>& host);

// The ids the family registers, in registration order.
const std::vector<int>& navigationCommandIds();

// The mode a mode command of the family starts (-1 for other ids).
int navigationCommandMode(int commandId);

// Starts (or ends) the operation of a mode command; false when nothing
// started.
bool runNavigationModeCommand(QxViewManagerServices& views, int commandId);

// 33069: the eye-position dialog, then a new eye position with one undo
// step "視点位置の追加"; an open eye-position list shows it selected alone.
// False when cancelled or without a dialog.
bool registerCurrentEyePosition(QxNavigationHost& host);
