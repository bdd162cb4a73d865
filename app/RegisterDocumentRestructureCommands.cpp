/*
 * Registers decomposing, reversing and splitting as table rows, with ids taken from the constants
 * in the command headers. The order of the rows is the order of the id list.
 */
#include "app/RegisterDocumentRestructureCommands.h"

#include "app/QxDocumentCommandTable.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxDecomposeFiguresCommand.h"
#include "commands/document/QxReverseFiguresCommand.h"
#include "commands/document/QxSplitFiguresCommand.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <string>

namespace {

// Two of the prompts are written as adjacent literals, which the language joins into one string. A
// comma between the halves would shift every later field of the row.
constexpr QxDocumentCommandTextEntry restructureCommandEntries[] = {
    {decomposeFiguresCommandId, u"分解(&D)",
     u"選択された三角形メッシュ、ポリライン、曲面、細分割曲面、パーツ図形、文字列などを、"
     u"それを構成する図形に分解します。",
     nullptr, &onDecomposeFigures, &onUpdateDecomposeFigures},
    {reverseFiguresCommandId, u"反転(&F)", u"選択された図形の向きを反転します。", nullptr,
     &onReverseFigures, &onUpdateReverseFigures},
    {splitFiguresCommandId, u"分割(&V)",
     u"選択された線分、三角形、ポリライン、三角形メッシュ、曲線、曲面、細分割曲面、円弧を"
     u"細かく分割します。",
     nullptr, &onSplitFigures, &onUpdateFiguresShown},
};

} // namespace

const std::vector<int>& documentRestructureCommandIds() {
    // The list is kept after the first call, so the reference stays valid.
    static const std::vector<int> ids = documentCommandTableIds(restructureCommandEntries);
    return ids;
}

void registerDocumentRestructureCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                         QxViewManagerServices&) {
    registerDocumentCommandTable(registry, document, restructureCommandEntries);
}
