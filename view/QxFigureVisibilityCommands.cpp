/*
 * Changes the visibility flags of the document's figures in bulk and wraps each change in one undo
 * record. The commands share one path: a record is created, the figures are walked under a
 * QxDrawingLock, a figure about to change is recorded by its index before its flag is set, and the
 * record then goes to the history and the view redraws. The enable rules walk no figures but read
 * the document's statistics, so they are as fresh as its last recount. figureVisibilityCommands
 * joins handlers and rules into registry entries.
 */
#include "view/QxFigureVisibilityCommands.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxCommandSelectionRequest.h"
#include "document/QxFigureVisibilityUndoRecord.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"

#include <cstdint>
#include <memory>

namespace {

// While the interaction mode has this value, hiding camera paths leaves the running operation
// alone.
constexpr int walkthroughAnimationMode = 9;
// The command table registers hiding the selection under the same number, so a change here has to
// be made there too.
constexpr int hideSelectedCommand = 32848;

std::unique_ptr<QxFigureVisibilityUndoRecord> newVisibilityRecord(CMy3DViewDoc& document) {
    return std::make_unique<QxFigureVisibilityUndoRecord>(&document);
}

// Hands the record to the history and shows the change.
void commitVisibilityRecord(CMy3DViewDoc& document, QxViewManagerServices& views,
                            std::unique_ptr<QxFigureVisibilityUndoRecord> record,
                            bool stopDrawing) {
    // release() empties the unique_ptr, so nothing in this function frees or touches the record
    // afterwards.
    document.addUndoRecord(record.release());
    document.setSceneChanged();
    // The callers have closed the scope of their drawing lock by now. The kind commands ask for
    // this wait, the other three do not.
    if (stopDrawing)
        views.waitForDrawingThreads();
    views.redraw(false);
}

// The one mapping from kind to type codes, used by the commands and by the enable rules, so a type
// added here is switched and counted together. A value outside the enumerators ends at the empty
// list, which matches no figure.
std::vector<int> typesOfKind(QxFigureKind kind) {
    switch (kind) {
    case QxFigureKind::points:
        return {kFigurePoint};
    case QxFigureKind::lines:
        return {kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc};
    case QxFigureKind::faces:
        return {kFigureTriangle, kFigureTriangleMesh, kFigureNurbsSurface, kFigureSDivSurface,
                kFigureHeightField};
    case QxFigureKind::cameraPaths:
        return {kFigureCameraPath};
    }
    return {};
}

// The statistics form blocks with one count per type: base is the start of a block, type the
// offset in it. statHidden + kFigureArc is the number of hidden arcs at the top level. The index
// is not checked here.
std::uint32_t statistic(const CMy3DViewDoc& document, int base, int type) {
    return document.figureStatistics()[static_cast<std::size_t>(base + type)];
}

} // namespace

bool isFigureOfKind(int type, QxFigureKind kind) {
    for (const int t : typesOfKind(kind))
        if (t == type)
            return true;
    return false;
}

void showFiguresOfKind(CMy3DViewDoc& document, QxViewManagerServices& views, QxFigureKind kind,
                       bool show) {
    const bool cameraPaths = kind == QxFigureKind::cameraPaths;
    if (!show) {
        // Hiding points or faces may end the running operation, and so may hiding camera paths
        // outside the walkthrough mode. Showing never does.
        if (!cameraPaths || views.currentInteractionMode() != walkthroughAnimationMode) {
            // Hiding lines leaves the operation running.
            if (kind != QxFigureKind::lines)
                views.resetInteractionUnlessPersistent();
        }
    }
    auto record = newVisibilityRecord(document);
    {
        // The inner braces limit the lock to the flag changes, so the commit waits and redraws
        // without it.
        QxDrawingLock lock(&views);
        std::vector<QxModelFigure*>& figures = document.getFigureList();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            QxModelFigure& figure = *figures[i];
            // Figures already in the wanted state are skipped, so the record holds just those
            // whose flag flips. When lines are hidden, a visible polyline is recorded and one
            // already hidden is not.
            if (!isFigureOfKind(figure.getType(), kind) || figure.isVisible() == show)
                continue;
            record->recordFigure(static_cast<std::uint32_t>(i));
            setFigureShown(figure, show);
        }
        // canShowOrHideKind leaves the part counts out for camera paths in the same way; the two
        // have to agree, or the command would be enabled with nothing to change.
        if (!cameraPaths) {
            for (QxPart* part : document.getPartList()) {
                for (std::size_t i = 0; i < part->figures.size(); ++i) {
                    QxModelFigure& figure = *part->figures[i];
                    if (!isFigureOfKind(figure.getType(), kind) || figure.isVisible() == show)
                        continue;
                    // The index counts within this part's own list, so the record needs the part
                    // as well.
                    record->recordPartFigure(part, static_cast<std::uint32_t>(i));
                    setFigureShown(figure, show);
                }
            }
        }
    }
    // Leaving here frees the empty record and skips the redraw. Camera paths go on and commit even
    // an empty record.
    if (record->isEmpty() && !cameraPaths)
        return;
    commitVisibilityRecord(document, views, std::move(record), true);
}

void hideSelectedFigures(CMy3DViewDoc& document, QxViewManagerServices& views) {
    QxCommandSelectionRequest request;
    request.anyType = true;
    request.figures = true;
    // The returned numbers are used below as positions in the top-level figure list, so parts are
    // kept out of the request.
    request.parts = false;
    std::vector<int> selected;
    // On false the command ends before it has reset the operation or made a record.
    if (!views.requireSelectionBeforeCommand(selected, request, hideSelectedCommand))
        return;
    views.resetInteractionUnlessPersistent();
    auto record = newVisibilityRecord(document);
    {
        QxDrawingLock lock(&views);
        std::vector<QxModelFigure*>& figures = document.getFigureList();
        for (const int index : selected) {
            // With ten figures the indices 0 to 9 pass; negative or larger ones are skipped
            // instead of being used as subscripts.
            if (index < 0 || static_cast<std::size_t>(index) >= figures.size())
                continue;
            QxModelFigure& figure = *figures[static_cast<std::size_t>(index)];
            // This also covers an index listed twice: the second time the figure is already
            // hidden, so it is recorded once.
            if (!figure.isVisible())
                continue;
            record->recordFigure(static_cast<std::uint32_t>(index));
            setFigureShown(figure, false);
        }
    }
    commitVisibilityRecord(document, views, std::move(record), false);
}

// Reads each figure's own selection flag and asks for nothing: with no selection, every visible
// top-level figure is hidden. Figures in part definitions are not visited.
void hideUnselectedFigures(CMy3DViewDoc& document, QxViewManagerServices& views) {
    views.resetInteractionUnlessPersistent();
    auto record = newVisibilityRecord(document);
    {
        QxDrawingLock lock(&views);
        std::vector<QxModelFigure*>& figures = document.getFigureList();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            QxModelFigure& figure = *figures[i];
            if (figure.isSelected() || !figure.isVisible())
                continue;
            record->recordFigure(static_cast<std::uint32_t>(i));
            setFigureShown(figure, false);
        }
    }
    commitVisibilityRecord(document, views, std::move(record), false);
}

// Showing everything neither resets the running operation nor adds a history entry when no figure
// was hidden.
void showAllFigures(CMy3DViewDoc& document, QxViewManagerServices& views) {
    auto record = newVisibilityRecord(document);
    {
        QxDrawingLock lock(&views);
        std::vector<QxModelFigure*>& figures = document.getFigureList();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            if (figures[i]->isVisible())
                continue;
            record->recordFigure(static_cast<std::uint32_t>(i));
            setFigureShown(*figures[i], true);
        }
        for (QxPart* part : document.getPartList()) {
            for (std::size_t i = 0; i < part->figures.size(); ++i) {
                if (part->figures[i]->isVisible())
                    continue;
                record->recordPartFigure(part, static_cast<std::uint32_t>(i));
                setFigureShown(*part->figures[i], true);
            }
        }
    }
    if (record->isEmpty())
        return;
    commitVisibilityRecord(document, views, std::move(record), false);
}

// Mirrors the filter of showFiguresOfKind: showing needs a hidden figure, hiding a visible one. If
// the only hidden line is an arc in a part definition, the part count enables showing lines.
bool canShowOrHideKind(const CMy3DViewDoc& document, QxFigureKind kind, bool show) {
    const int topBase = show ? CMy3DViewDoc::statHidden : CMy3DViewDoc::statVisible;
    const int partBase = show ? CMy3DViewDoc::statPartHidden : CMy3DViewDoc::statPartVisible;
    for (const int type : typesOfKind(kind)) {
        if (statistic(document, topBase, type) > 0)
            return true;
        if (kind != QxFigureKind::cameraPaths && statistic(document, partBase, type) > 0)
            return true;
    }
    return false;
}

// Visible figures that exist only in part definitions do not count, which fits the two hide
// commands, as these change the top level only.
bool hasVisibleTopLevelFigure(const CMy3DViewDoc& document) {
    return document.figureStatistics()[CMy3DViewDoc::statVisibleTotal] > 0;
}

bool hasHiddenFigure(const CMy3DViewDoc& document) {
    // Runs over all type codes, not just those of the four kinds, because showAllFigures does not
    // filter by type.
    for (int type = 0; type < CMy3DViewDoc::statisticsTypeCount; ++type)
        if (statistic(document, CMy3DViewDoc::statHidden, type) > 0 ||
            statistic(document, CMy3DViewDoc::statPartHidden, type) > 0)
            return true;
    return false;
}

// The handlers and rules keep plain pointers, so the document and the services must outlive the
// returned commands.
std::vector<QxCommand> figureVisibilityCommands(CMy3DViewDoc& document,
                                                QxViewManagerServices& views) {
    struct KindRow {
        int id;
        QxFigureKind kind;
        bool show;
        const char16_t* text;
        const char16_t* prompt;
        const char16_t* toolTip;
    };
    static constexpr KindRow kindRows[] = {
        {32781, QxFigureKind::points, true, u"点：すべて表示(&P)", u"すべての点を表示します．",
         u"点を表示"},
        {32852, QxFigureKind::points, false, u"点：すべて隠す(&O)", u"すべての点を隠します。",
         u"点を隠す"},
        {32854, QxFigureKind::lines, true, u"線：すべて表示(&L)",
         u"すべての線（線分とポリライン）を表示します．", u"線を表示"},
        {32853, QxFigureKind::lines, false, u"線：すべて隠す(&I)",
         u"すべての線（線分とポリライン）を隠します。", u"線を隠す"},
        {32777, QxFigureKind::faces, true, u"面：すべて表示(&F)",
         u"すべての面（三角形や三角形メッシュなど）を表示します．", u"面を表示"},
        {32855, QxFigureKind::faces, false, u"面：すべて隠す(&A)",
         u"すべての面（三角形と三角形メッシュ）を隠します。", u"面を隠す"},
        {33065, QxFigureKind::cameraPaths, true, u"カメラ経路：すべて表示(&C)",
         u"すべてのカメラ経路を表示します．", u"カメラ経路を表示"},
        {33066, QxFigureKind::cameraPaths, false, u"カメラ経路：すべて隠す(&M)",
         u"すべてのカメラ経路を隠します．", u"カメラ経路を隠す"},
    };
    CMy3DViewDoc* doc = &document;
    QxViewManagerServices* manager = &views;
    std::vector<QxCommand> commands;
    for (const KindRow& row : kindRows) {
        const QxFigureKind kind = row.kind;
        const bool show = row.show;
        commands.push_back({row.id, row.text, row.prompt, row.toolTip, "",
                            [doc, manager, kind, show] {
                                showFiguresOfKind(*doc, *manager, kind, show);
                            },
                            [doc, kind, show] {
                                return QxCommandState{canShowOrHideKind(*doc, kind, show), false};
                            }});
    }
    // The rule does not look at the selection: 32848 stays enabled with nothing selected, and its
    // handler then asks for one.
    const auto visibleRule = [doc] { return QxCommandState{hasVisibleTopLevelFigure(*doc), false}; };
    commands.push_back({32848, u"選択した図形を隠す(&H)", u"選択されている図形を隠します。",
                        u"選択した図形を隠す", "",
                        [doc, manager] { hideSelectedFigures(*doc, *manager); }, visibleRule});
    commands.push_back({32849, u"選択されていない図形を隠す", u"選択されていない図形を隠します。",
                        u"選択されていない図形を隠す", "",
                        [doc, manager] { hideUnselectedFigures(*doc, *manager); }, visibleRule});
    commands.push_back({32850, u"すべての図形を表示(&S)", u"隠されている図形をすべて表示します。",
                        u"すべての図形を表示", "",
                        [doc, manager] { showAllFigures(*doc, *manager); },
                        [doc] { return QxCommandState{hasHiddenFigure(*doc), false}; }});
    return commands;
}
