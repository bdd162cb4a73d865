/*
 * Pairs the add commands' ids with their texts and registers them through the shared add command
 * table. While registering, a callback adjusts each command: it sets the enable rule and, for the
 * part figure, wraps the handler. The table's order also fixes the order of the ids given out.
 */
#include "app/RegisterAddCommands.h"

#include "app/QxAddCommandTable.h"
#include "commands/QxAddFigureCommands.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

namespace {

// The generators and the part figure.
constexpr QxAddCommandText addCommandTexts[] = {
    {32875, u"球(&S)...", u"球の追加"},
    {32877, u"直方体(&B)...", u"直方体の追加"},
    {32878, u"円柱(&C)...", u"円柱の追加"},
    {33121, u"角丸円柱...", u"角丸円柱の追加"},
    {32879, u"四角錐(&Y)...", u"四角錘の追加"},
    {32880, u"円錐(&O)...", u"円錐の追加"},
    {33122, u"角丸円錐...", u"角丸円錐の追加"},
    {32881, u"トーラス(&T)...", u"トーラスの追加"},
    {33204, u"正多面体(E)...", u"正多面体の追加"},
    {32898, u"円(&C)...", u"円の追加"},
    {32951, u"円錐台...", u"円錐台の追加"},
    {32952, u"パイプ(&P)...", u"パイプの追加"},
    {32967, u"円盤(&D)...", u"円盤の追加"},
    {33004, u"平面(&P)...", u"平面の追加"},
    {32972, u"角丸直方体(&R)...", u"角丸直方体の追加"},
    {33245, u"パーツ図形の追加(&Q)...", u"パーツ図形の追加"},
    // Polylines and the fractal mountain.
    {33072, u"長方形(&R)...", u"長方形の追加"},
    {33118, u"星(&S)...", u"星の追加"},
    {32994, u"螺旋...", u"螺旋の追加"},
    {32989, u"フラクタル山...", u"フラクタル山の追加"},
};

constexpr int partFigureCommand = 33245;

} // namespace

// Built at the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<int>& addCommandIds() {
    static const std::vector<int> ids = addCommandTableIds(addCommandTexts);
    return ids;
}

void registerAddCommands(QxCommandRegistry& registry, CMy3DViewDoc& document, QxViewManagerServices& views) {
    CMy3DViewDoc* doc = &document;
    registerAddCommandTable(registry, document, views, addCommandTexts, [doc](QxCommand& command) {
        // The new lambdas run long after this callback, so they take a copy of the id and the
        // document pointer, not the command reference; the document must outlive the commands.
        const int id = command.id;
        // Without parts in the document the part figure has nothing to add.
        if (id == partFigureCommand) {
            // The original handler is moved into the capture before the wrapper replaces it, so
            // run is the table's own handler.
            command.handler = [doc, run = std::move(command.handler)] {
                if (!doc->getPartList().empty())
                    run();
            };
        }
        command.update = [id, doc] {
            // For 33245 with an empty part list parts is false and the command is disabled; for
            // 32875 parts is true and only the installed dialog decides.
            const bool parts = id != partFigureCommand || !doc->getPartList().empty();
            return QxCommandState{parts && isAddCommandInstalled(id), false};
        };
    });
}
