/*
 * Turns the selected NURBS curve and arc figures into meta-curve figures appended to the
 * document's figure list, and records the additions for undo. The selection is filtered first,
 * then the dialog supplies radius, strength and softness, and the list is touched only once the
 * dialog is confirmed. The source figures stay in the list; their indices go back to the caller in
 * sourcesToRemove.
 */
#include "metaball/QxMakeMetaCurve.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxArc.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaFalloff.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>

namespace {

bool isConvertible(const QxModelFigure* figure) {
    return figure != nullptr &&
           (figure->getType() == kFigureNurbsCurve || figure->getType() == kFigureArc);
}

// A member of a joint that is neither a plain group nor a move-along-path
// joint, with its posing on.
bool isPosedJointMember(const QxModelFigure& figure) {
    const QxGroupNode* node = figure.getGroup();
    return node != nullptr && node->isBoneJoint();
}

// Zero stands for "no radius to offer" and keeps the dialog's own default when the first figure
// returns it.
float renderingRadius(const QxModelFigure& figure) {
    if (const auto* curve = dynamic_cast<const QxNurbsCurveFigure*>(&figure))
        return curve->radius;
    if (const auto* arc = dynamic_cast<const QxArcFigure*>(&figure))
        return arc->renderRadius;
    return 0.0f;
}

} // namespace

// One convertible figure is enough. Joint membership is not looked at here, so
// makeMetaCurvesFromCurves can still end with OnlyPosedJoints after a true result.
bool canMakeMetaCurveFromCurves(const std::vector<QxModelFigure*>& figures) {
    for (const QxModelFigure* f : figures)
        if (isConvertible(f))
            return true;
    return false;
}

// Returns false for a figure that holds no curve or arc, and for other figure types.
bool getSourceCurve(const QxModelFigure& figure, QxNurbsCurve& curve) {
    if (const auto* curveFigure = dynamic_cast<const QxNurbsCurveFigure*>(&figure)) {
        if (const QxNurbsCurve* source = curveFigure->getCurve()) {
            curve = *source;
            return true;
        }
        return false;
    }
    if (const auto* arcFigure = dynamic_cast<const QxArcFigure*>(&figure)) {
        const QxArc* arc = arcFigure->getArc();
        return arc != nullptr && makeArcCurve(arc->getStartVector(), curve, arc->getCentre(),
                                              arc->getNormal(), arc->getAngle());
    }
    return false;
}

QxMakeMetaCurveResult makeMetaCurvesFromCurves(QxDocumentServices& document,
                                               const std::vector<int>& selectedIndices,
                                               QxMakeMetaCurveDialog& dialog) {
    QxMakeMetaCurveResult result;
    std::vector<QxModelFigure*>& list = document.getFigureList();
    std::vector<int> selected;
    // The range test has to come before list[index]. Entries that are out of range, null or of
    // another type are dropped silently. Each remaining entry yields one new figure, so the
    // indices should be distinct.
    for (int index : selectedIndices)
        if (index >= 0 && index < static_cast<int>(list.size()) && isConvertible(list[index]))
            selected.push_back(index);
    if (selected.empty())
        return result;

    std::vector<int> accepted;
    for (int index : selected)
        if (!isPosedJointMember(*list[index]))
            accepted.push_back(index);
    // The message appears only if no figure is left; in a mixed selection the posed joint members
    // are skipped without notice.
    if (accepted.empty()) {
        result.outcome = QxMakeMetaCurveResult::Outcome::OnlyPosedJoints;
        result.message = makeMetaCurvePosedJointMessage;
        return result;
    }

    QxMakeMetaCurveForm form;
    const float first = renderingRadius(*list[accepted.front()]);
    // The dialog is prefilled only when all accepted figures agree with the first within 1e-6:
    // radii 0.5 and 0.5 preset 0.5, while 0.5 and 0.7 leave the form as constructed.
    bool common = first != 0.0f;
    for (int index : accepted)
        common = common && std::fabs(renderingRadius(*list[index]) - first) <= 1e-6f;
    if (common)
        form.radius = first;
    if (!dialog.run(form)) {
        result.outcome = QxMakeMetaCurveResult::Outcome::Cancelled;
        return result;
    }

    // A local object, so it spans all the list changes below and ends when the function returns.
    QxDrawingLock lock(document.getViewManager());
    result.record = std::make_unique<QxCompoundUndoRecord>();
    result.record->name = makeMetaCurveUndoName;
    auto* additions = new QxFigureListUndoRecord(&document);
    result.record->addRecord(additions);
    const double radius = double(form.radius) / metaSurfaceRatio;
    // Maps the form's 0, 0.5 and 1 to 0.4, 0.7 and 1.0.
    const double softness = double(form.softness) * 0.6 + 0.4;
    for (int index : accepted) {
        QxModelFigure& source = *list[index];
        QxMaterial* material = source.getMaterial();
        // The lowest byte becomes the first colour component: 0x336699 is passed on as 0x99, 0x66,
        // 0x33. A figure without a material gives white.
        const std::uint32_t rgb = material != nullptr ? material->getDiffuse() : 0xffffffu;
        // An arc without a curve leaves the curve empty: that element
        // contributes nothing.
        QxNurbsCurve curve;
        getSourceCurve(source, curve);
        auto* element = new QxMetaCurveElement({radius, double(form.strength), softness}, curve,
                                               {static_cast<unsigned char>(rgb & 0xff),
                                                static_cast<unsigned char>((rgb >> 8) & 0xff),
                                                static_cast<unsigned char>((rgb >> 16) & 0xff)});
        auto* figure = new QxMetaCurveFigure();
        figure->setShape(element);
        figure->setMaterial(material);
        if (QxGroupNode* group = source.getGroup())
            figure->setGroup(group);
        figure->select(true);
        list.push_back(figure);
        // The record takes the figure's position, so this must follow push_back: added to a list
        // of five, the figure has index 5.
        additions->recordAddedFigure(static_cast<int>(list.size()) - 1);
        result.created.push_back(figure);
        // Still valid after the loop, because new figures go to the end and shift no earlier
        // entry.
        result.sourcesToRemove.push_back(index);
    }
    result.outcome = QxMakeMetaCurveResult::Outcome::Done;
    return result;
}
