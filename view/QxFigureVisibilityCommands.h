#pragma once
// The show and hide commands of "表示(&V)": every figure of one kind, the
// selected ones, the unselected ones, every hidden one. Each change is one
// "図形の表示/非表示" history entry; the flags change under the drawing lock.
// Qt-free: they work on the document and the view manager's services.

#include "view/QxCommandRegistry.h"

#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

enum class QxFigureKind { points, lines, faces, cameraPaths };

// Whether a figure type code belongs to the kind.
bool isFigureOfKind(int type, QxFigureKind kind);

// The kind commands: points, lines and faces visit the top-level figures and
// the part definitions and keep the history untouched when nothing changed;
// camera paths visit the top level only and always add their entry.
void showFiguresOfKind(CMy3DViewDoc& document, QxViewManagerServices& views, QxFigureKind kind,
                       bool show);
// 32848: hides the selected figures (the selection is asked for first).
void hideSelectedFigures(CMy3DViewDoc& document, QxViewManagerServices& views);
// 32849: hides every visible top-level figure that is not selected.
void hideUnselectedFigures(CMy3DViewDoc& document, QxViewManagerServices& views);
// 32850: shows every hidden figure, top level and in part definitions.
void showAllFigures(CMy3DViewDoc& document, QxViewManagerServices& views);

// Enable rules from the document's counts of the last recount: a figure of
// the kind is hidden (show) or visible (hide), at the top level or, except
// for camera paths, in a part definition.
bool canShowOrHideKind(const CMy3DViewDoc& document, QxFigureKind kind, bool show);
// 32848 and 32849: a top-level figure is visible. 32850: any figure is hidden.
bool hasVisibleTopLevelFigure(const CMy3DViewDoc& document);
bool hasHiddenFigure(const CMy3DViewDoc& document);

// The eleven commands with their texts, handlers and rules.
std::vector<QxCommand> figureVisibilityCommands(CMy3DViewDoc& document,
                                                QxViewManagerServices& views);
