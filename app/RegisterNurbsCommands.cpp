/*
 * Feeds one constant table of curve and surface primitives to the shared add-command helpers, for
 * registration and for the id list.
 */
#include "app/RegisterNurbsCommands.h"

#include "app/QxAddCommandTable.h"
#include "view/QxCommandRegistry.h"

namespace {

// In the menu's order.
constexpr QxAddCommandText nurbsCommandTexts[] = {
    {33077, u"円（曲線）(&I)...", u"円（曲線）の追加"},
    {33078, u"球（曲面）(&H)...", u"球（曲面）の追加..."},
    {33081, u"トーラス（曲面）(&T)...", u"トーラス（曲面）の追加"},
    {33109, u"直方体（曲面）(&B)...", u"直方体（曲面）の追加"},
    {33110, u"円柱（曲面）(&Y)...", u"円柱（曲面）の追加"},
    {33111, u"円錐（曲面）(&N)...", u"円錐（曲面）の追加"},
    {33112, u"四角錐（曲面）(&P)...", u"四角錐（曲面）の追加"},
    {33233, u"平面（曲面）(&A)...", u"平面（曲面で表現）の追加"},
};

} // namespace

const std::vector<int>& nurbsAddCommandIds() {
    // Built from the table on the first call and kept, so the returned reference stays valid.
    static const std::vector<int> ids = addCommandTableIds(nurbsCommandTexts);
    return ids;
}

void registerNurbsAddCommands(QxCommandRegistry& registry, CMy3DViewDoc& document, QxViewManagerServices& views) {
    // The callback gives each command a rule that is constantly enabled and unchecked; it looks at
    // neither the document nor any installed dialog.
    registerAddCommandTable(registry, document, views, nurbsCommandTexts, [](QxCommand& command) {
        command.update = [] { return QxCommandState{true, false}; };
    });
}
