#include "app/RegisterDocumentRestructureCommands.h"

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxDecomposeFiguresCommand.h"
#include "commands/document/QxReverseFiguresCommand.h"
#include "commands/document/QxSplitFiguresCommand.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <string>

namespace {

struct RestructureCommandEntry {
    int id;
    const char16_t* menuText;
    const char16_t* prompt;
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&);
};

const RestructureCommandEntry restructureCommandEntries[] = {
    {decomposeFiguresCommandId, u"分解(&D)",
     u"選択された三角形メッシュ、ポリライン、曲面、細分割曲面、パーツ図形、文字列などを、"
     u"それを構成する図形に分解します。",
     &onDecomposeFigures, &onUpdateDecomposeFigures},
    {reverseFiguresCommandId, u"反転(&F)", u"選択された図形の向きを反転します。",
     &onReverseFigures, &onUpdateReverseFigures},
    {splitFiguresCommandId, u"分割(&V)",
     u"選択された線分、三角形、ポリライン、三角形メッシュ、曲線、曲面、細分割曲面、円弧を"
     u"細かく分割します。",
     &onSplitFigures, &onUpdateFiguresShown},
};

} // namespace

const std::vector<int>& documentRestructureCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const RestructureCommandEntry& entry : restructureCommandEntries)
            all.push_back(entry.id);
        return all;
    }();
    return ids;
}

void registerDocumentRestructureCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                         QxViewManagerServices&) {
    CMy3DViewDoc* doc = &document;
    for (const RestructureCommandEntry& entry : restructureCommandEntries) {
        const std::u16string menuText = entry.menuText;
        const auto handler = entry.handler;
        const auto rule = entry.rule;
        registry.add({entry.id, menuText, entry.prompt, commandCaptionFromMenuText(menuText), "",
                      [doc, handler] { handler(*doc); },
                      [doc, rule] { return QxCommandState{rule(*doc), false}; }});
    }
}
