#include "app/RegisterCurveShapingCommands.h"

#include "app/dialogs/QxChamferCurveDlg.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/nurbs/QxCurveCornerCommands.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxEqualizeSpacingCommand.h"
#include "commands/nurbs/QxFlattenSpansCommand.h"
#include "commands/nurbs/QxSmoothCreasesCommand.h"
#include "commands/nurbs/QxSurfacesFromSDivCommand.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace {

struct CurveShapingCommand {
    int id;
    const char16_t* menuText;
    const char16_t* prompt;  // null: the menu text's caption
    const char16_t* toolTip; // null: the menu text's caption
    void (*handler)(CMy3DViewDoc&);
    bool (*rule)(const CMy3DViewDoc&);
};

constexpr CurveShapingCommand curveShapingCommands[] = {
    {33139, u"等間隔にする(&U)...", nullptr, nullptr, onEqualizeSpacing, onUpdateCurvesOrSurfacesShown},
    {33114, u"平らにする(&F)", nullptr, nullptr, onFlatten, onUpdateCurvesOrSurfacesShown},
    {33162, u"丸み付け(&G)...", u"曲線や曲面の区切りの位置に丸みを付けます。", u"丸み付け",
     onRoundCurveCorners, onUpdateCurvesOrSurfacesShown},
    {33166, u"面取り(&M)...", u"曲線や曲面の区切りの位置を面取りします。", u"面取り",
     onChamferCurveCorners, onUpdateCurvesOrSurfacesShown},
    {33167, u"滑らかにする(&O)", u"曲線や曲面を区切りの位置で滑らかにします。", u"滑らかにする",
     onSmoothCreases, onUpdateCurvesOrSurfacesShown},
    {33639, u"細分割曲面から作成(&V)", u"細分割曲面を近似する曲面を作成します。",
     u"細分割曲面から曲面作成", onSurfaceFromSDivSurface, onUpdateSDivSurfacesShown},
};

std::unique_ptr<QxChamferCurveDialogRunner> chamferCurveRunner;

} // namespace

void registerCurveShapingCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                  QxViewManagerServices& /*views*/) {
    CMy3DViewDoc* doc = &document;
    for (const CurveShapingCommand& command : curveShapingCommands) {
        const std::u16string menuText = command.menuText;
        const std::u16string caption = commandCaptionFromMenuText(menuText);
        auto handler = command.handler;
        auto rule = command.rule;
        registry.add({command.id, menuText, command.prompt ? command.prompt : caption,
                      command.toolTip ? command.toolTip : caption, "",
                      [doc, handler] { handler(*doc); },
                      [doc, rule] { return QxCommandState{rule(*doc), false}; }});
    }
}

const std::vector<int>& curveShapingCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> out;
        for (const CurveShapingCommand& command : curveShapingCommands)
            out.push_back(command.id);
        return out;
    }();
    return ids;
}

void installCurveShapingDialogs(QWidget* dialogParent) {
    chamferCurveRunner = std::make_unique<QxChamferCurveDialogRunner>(dialogParent);
    installFormDialog<QxChamferCurveForm>(chamferCurveRunner.get());
}

void removeCurveShapingDialogs() {
    installFormDialog<QxChamferCurveForm>(nullptr);
    chamferCurveRunner.reset();
}
