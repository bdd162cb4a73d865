/*
 * Builds the measuring commands and runs what stands behind them. Three of them only pass a mode
 * number to startMeasurement, which hands the view manager a builder for that mode's interaction.
 * The fourth runs straight through: it secures a selection, fills a form from the document and
 * shows it in the installed dialog, stopping without a message at the first step that fails.
 */
#include "view/QxMeasureCommands.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxCommandSelectionRequest.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFormDialog.h"
#include "interaction/QxInteractionFactories.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxMeasureRangeForm.h"

namespace {

constexpr int coordinateRangeCommand = 33103;

} // namespace

void startMeasurement(QxViewManagerServices& views, int mode) {
    QxViewManagerServices* manager = &views;
    // The builder looks the factory up only when it is called, and returns null when the mode has
    // none or an empty one.
    views.startInteraction(mode, [manager, mode]() -> std::unique_ptr<QxInteractionHandler> {
        const QxInteractionFactory* factory = findInteractionFactory(mode);
        if (factory == nullptr || !*factory)
            return nullptr;
        return (*factory)(*manager);
    });
}

void measureCoordinateRange(CMy3DViewDoc& document, QxViewManagerServices& views) {
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    std::vector<int> selected;
    if (!views.requireSelectionBeforeCommand(selected, request, coordinateRangeCommand))
        return;
    QxMeasureRangeForm form;
    if (!measureSelectedFigureRange(document, form))
        return;
    if (QxFormDialog<QxMeasureRangeForm>* dialog = installedFormDialog<QxMeasureRangeForm>())
        dialog->run(form);
}

std::vector<QxCommand> measurementCommands(CMy3DViewDoc& document, QxViewManagerServices& views) {
    // The handlers outlive this call, so they hold copied pointers; the document and the view
    // manager must live as long as the returned commands.
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    const auto start = [manager](int mode) { return [manager, mode] { startMeasurement(*manager, mode); }; };
    return {
        {33005, u"位置の測定(&P)...", u"三次元位置の測定を行います。", u"位置の測定", "", start(57), {}},
        {33006, u"長さの測定(&L)...", u"長さの測定を行います。", u"長さの測定", "", start(58), {}},
        {33062, u"角度の測定(&A)...", u"角度の測定を行います。", u"角度の測定", "", start(59), {}},
        {coordinateRangeCommand, u"座標範囲の測定(&R)...",
         u"選択されている図形の三次元の座標範囲を表示します。", u"座標範囲の測定", "",
         [doc, manager] { measureCoordinateRange(*doc, *manager); }, {}},
    };
}
