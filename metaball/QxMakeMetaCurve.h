#pragma once
// The body of the command "円弧/曲線から曲線メタボール作成" (33705): the
// selected arc (type 21) and curve (type 12) figures become curve metaballs
// with the same curve, material and group, in one undo step
// "曲線から曲線メタボール作成".
//
// The body works on the figures the selection step yielded. It filters out
// figures bound to posed joints, proposes the common rendering radius, runs
// the dialog, and on OK, under the drawing lock, appends the new figures to
// the document (registered in the metaball field) and records them in the
// compound record's first child. Removing the sources (the record's second
// child), pushing the record on the history and redrawing are the caller's.

#include "metaball/QxMakeMetaCurveForm.h"

#include <memory>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMetaCurveFigure;
class QxModelFigure;
class QxNurbsCurve;

struct QxMakeMetaCurveResult {
    enum class Outcome {
        NothingSelected, // no arc or curve among the given figures
        OnlyPosedJoints, // message is to be shown, nothing changed
        Cancelled,       // the dialog was cancelled, nothing changed
        Done,
    };
    Outcome outcome = Outcome::NothingSelected;
    std::u16string message;
    // Done: named "曲線から曲線メタボール作成", holding the figure-list record
    // of the additions.
    std::unique_ptr<QxCompoundUndoRecord> record;
    // Done: the new figures, in selection order, appended to the document.
    std::vector<QxMetaCurveFigure*> created;
    // Done: the document indices of the converted sources, in selection order.
    std::vector<int> sourcesToRemove;
};

// The message when every selected figure belongs to a posed joint.
inline constexpr char16_t makeMetaCurvePosedJointMessage[] =
    u"ボーンに属している図形の頂点は編集できません。";
// The undo name of the command.
inline constexpr char16_t makeMetaCurveUndoName[] = u"曲線から曲線メタボール作成";

// The enabling rule: some figure is a curve (12) or an arc (21).
bool canMakeMetaCurveFromCurves(const std::vector<QxModelFigure*>& figures);

// The curve of an arc or curve figure: the curve's copy or the arc's exact
// NURBS form; empty (false) when the arc has no curve (zero axis or start
// vector) or the figure is of another kind.
bool getSourceCurve(const QxModelFigure& figure, QxNurbsCurve& curve);

// Runs the command body on the document figures at the given indices (the
// selection, in order; other kinds are skipped).
QxMakeMetaCurveResult makeMetaCurvesFromCurves(QxDocumentServices& document,
                                               const std::vector<int>& selectedIndices,
                                               QxMakeMetaCurveDialog& dialog);
