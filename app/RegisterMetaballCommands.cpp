/*
 * Feeds one constant table of metaball add commands to the shared add-command helpers, which
 * register the commands and supply their ids.
 */
#include "app/RegisterAddCommands.h"

#include "app/QxAddCommandTable.h"

namespace {

// Both functions below read this table, so a new row reaches the registry and the id list
// together. The letters after & differ in all eight rows, so none of them share a menu key.
constexpr QxAddCommandText metaballCommandTexts[] = {
    {33042, u"メタボール(&B)...", u"メタボールの追加"},
    {33046, u"楕球メタボール(&S)...", u"楕球メタボールの追加"},
    {33074, u"トーラスメタボール(&T)...", u"トーラスメタボールの追加"},
    {33073, u"直方体メタボール(&U)...", u"直方体メタボールの追加"},
    {33119, u"円柱メタボール(&C)...", u"円柱メタボールの追加"},
    {33218, u"四角錐メタボール(&P)...", u"四角錐メタボールの追加"},
    {33219, u"円錐メタボールの追加(&O)...", u"円錐メタボールの追加"},
    {33048, u"線分メタボール(&L)...", u"線分メタボールの追加"},
};

} // namespace

const std::vector<int>& metaballAddCommandIds() {
    static const std::vector<int> ids = addCommandTableIds(metaballCommandTexts);
    return ids;
}

void registerMetaballAddCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                 QxViewManagerServices& views) {
    registerAddCommandTable(registry, document, views, metaballCommandTexts);
}
