/*
 * Builds, divides, splits, detaches and closes line figures on command. Each command first has
 * takeCommandTargets turn the selection into indices into the document's figure list, and stops
 * when that fails. A QxCommandEdit then gathers new figures, undo records and removals, and commit
 * closes it under the undo name. Where sources are replaced, the new figures are added first and
 * removeSources gets the indices afterwards, because the pieces are derived from figures that must
 * still be there. Splitting and closing abandon the edit when there was nothing to change.
 */
#include "commands/document/QxPolylineCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxDivideLinesForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineChains.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxPolylineStructureEdits.h"
#include "figures/basic/QxSegmentSet.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxArc.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

QxCommandSelectionRequest polylineCommandRequest(std::vector<int> types,
                                                 const std::u16string& caption) {
    return wholeFiguresRequest(std::move(types), caption);
}

// Digits and the minus sign are ASCII, so widening each char gives the same character in UTF-16.
std::u16string polylineCommandNumber(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The drawing radius of a line figure (0 for other kinds).
double lineFigureRadius(const QxModelFigure& figure) {
    switch (figure.getType()) {
    case kFigureLineSegment:
        return static_cast<const QxLineSegmentFigure&>(figure).getRadius();
    case kFigurePolyline:
        return static_cast<const QxPolylineFigure&>(figure).getRadius();
    case kFigureNurbsCurve:
        return static_cast<const QxNurbsCurveFigure&>(figure).radius;
    case kFigureArc:
        return static_cast<const QxArcFigure&>(figure).renderRadius;
    default:
        return 0.0;
    }
}

// The point at angle `a` of the arc.
Qx3DPoint arcPointAt(const QxArc& arc, double a) {
    Qx3DTMatrix rotation;
    // When no rotation matrix can be made, the unturned start point stands in, so the caller still
    // gets a point on the arc.
    if (!makeAxisRotationMatrix(rotation, a, arc.getNormal()))
        return arc.getCentre() + arc.getStartVector();
    return arc.getCentre() + arc.getStartVector().transformed(rotation);
}

// The arc's start vector turned by `a` about its axis.
Qx3DPoint arcVectorAt(const QxArc& arc, double a) {
    // Unlike arcPointAt this leaves the centre out, because addDividedArc passes the result to
    // QxArc as a start vector relative to the centre.
    Qx3DTMatrix rotation;
    if (!makeAxisRotationMatrix(rotation, a, arc.getNormal()))
        return arc.getStartVector();
    return arc.getStartVector().transformed(rotation);
}

// Samples the curve span by span. With degree p and k knots the drawn spans begin at knots p to k
// - p - 2; a cubic with 8 knots has just the span from knot 3 to knot 4, and a drawPrecision of 10
// turns it into 10 chords.
void addCurveSegments(QxSegmentSet& set, const QxNurbsCurveFigure& figure) {
    const QxNurbsCurve* curve = figure.getCurve();
    if (curve == nullptr)
        return;
    const std::vector<double>& knots = curve->getKnotVector();
    const int p = curve->getDegree();
    const int k = static_cast<int>(knots.size());
    // Below 2p + 2 knots the loop has no span to visit: with p = 3 and k = 7 it would end at index
    // 2, before its start at 3. The check also keeps knots[p] inside the vector.
    if (p < 0 || k < 2 * p + 2)
        return;
    // At least one step per span, which also keeps the division by n below valid.
    const int n = std::max(1, static_cast<int>(figure.drawPrecision));
    Qx3DPoint previous;
    // Sampling starts at the first knot of the drawn range. Each chord's end is then reused as the
    // next chord's start, so neighbouring chords share identical coordinates.
    curve->getPosition3D(knots[static_cast<std::size_t>(p)], previous);
    for (int i = p; i <= k - p - 2; ++i) {
        const double t0 = knots[static_cast<std::size_t>(i)];
        const double t1 = knots[static_cast<std::size_t>(i) + 1];
        for (int step = 1; step <= n; ++step) {
            Qx3DPoint next;
            curve->getPosition3D(t0 + (t1 - t0) * step / n, next);
            set.addSegment(previous, next);
            previous = next;
        }
    }
}

void addArcSegments(QxSegmentSet& set, const QxArc& arc) {
    const int divAngle = QxApplicationOptions::clampDivAngle(getApplicationOptions().arcDivAngle);
    const double degrees = std::fabs(arc.getAngle()) * 57.29577951308232;
    // The added 1 keeps each piece within the division angle and gives even a tiny arc one chord.
    // An arc of 100 degrees with a division angle of 30 gives floor(3.33) + 1 = 4 pieces of 25
    // degrees. The absolute value serves the count alone; the signed angle below keeps the
    // direction of travel.
    const int n = static_cast<int>(std::floor(degrees / divAngle)) + 1;
    Qx3DPoint previous = arcPointAt(arc, 0.0);
    for (int step = 1; step <= n; ++step) {
        // The angle is taken from the arc's start at each step instead of being summed up, so
        // rounding does not build up along the arc.
        const Qx3DPoint next = arcPointAt(arc, arc.getAngle() * step / n);
        set.addSegment(previous, next);
        previous = next;
    }
}

} // namespace

// The casts rely on getType matching the figure's class. A figure of another kind, a polyline
// without a point list or a curve or arc without geometry adds nothing.
void addLineFigureSegments(QxSegmentSet& set, const QxModelFigure& figure) {
    switch (figure.getType()) {
    case kFigureLineSegment: {
        const Qx3DSegment& s = static_cast<const QxLineSegmentFigure&>(figure).getSegment();
        set.addSegment(s.getStart(), s.getEnd());
        break;
    }
    case kFigurePolyline: {
        const QxPointList* list = static_cast<const QxPolylineFigure&>(figure).getPointList();
        if (list == nullptr)
            break;
        for (const auto& s : list->getSegmentRecords())
            set.addSegment(*s->startVertex, *s->endVertex);
        break;
    }
    case kFigureNurbsCurve:
        addCurveSegments(set, static_cast<const QxNurbsCurveFigure&>(figure));
        break;
    case kFigureArc:
        if (const QxArc* arc = static_cast<const QxArcFigure&>(figure).getArc())
            addArcSegments(set, *arc);
        break;
    default:
        break;
    }
}

// Pools the segments of all targets in one set before building the polyline, so pieces from
// different figures can end up in the same strand. The sources are removed in the same edit that
// adds the result, which makes the change one undo step.
void onMakePolyline(CMy3DViewDoc& document) {
    std::vector<int> targets;
    const QxCommandSelectionRequest request = polylineCommandRequest(
        {kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc}, u"ポリライン作成");
    if (!takeCommandTargets(document, request, QxPolylineCommandId::makePolyline, targets))
        return;
    const std::vector<QxModelFigure*>& figures = document.getFigureList();
    QxSegmentSet set;
    double maximumRadius = 0.0;
    // Starts far above ordinary radii so that the first figure's radius replaces it.
    double minimumRadius = 9999999999.0;
    for (const int index : targets) {
        const QxModelFigure& figure = *figures[static_cast<std::size_t>(index)];
        const double radius = lineFigureRadius(figure);
        maximumRadius = std::max(maximumRadius, radius);
        minimumRadius = std::min(minimumRadius, radius);
        addLineFigureSegments(set, figure);
    }
    // Has to run after the last figure is added and before the segments are read out, since
    // strands may cross from one source figure to another.
    set.orientStrands();

    auto shape = std::make_unique<QxPointListShape>();
    for (int i = 0; i < set.getSegmentCount(); ++i)
        shape->addSegment(set.getSegmentGeometry(i), nullptr);
    auto polyline = std::make_unique<QxPolylineFigure>();
    polyline->setShape(shape.release());
    const std::vector<QxMaterial*>& materials = document.getMaterialList();
    // The result takes the document's first material, whatever the sources use, or none when the
    // list is empty.
    polyline->setMaterial(materials.empty() ? nullptr : materials.front());
    // A radius is kept only when the sources agree to within 5e-05. Radii 0.5 and 0.5 give 0.5,
    // while 0.5 and 0.8 give 0.
    polyline->setRadius(
        maximumRadius - minimumRadius < 5e-05 ? static_cast<float>(maximumRadius) : 0.0f);
    polyline->select(true);
    // Looked up before the edit opens, while the targets still index the source figures.
    QxGroupNode* group = sharedGroupOf(document, targets);

    QxCommandEdit edit(document);
    edit.addFigure(polyline.release(), group);
    edit.removeSources(targets);
    edit.commit(u"ポリラインの作成");
}

namespace {

// Cuts the segment into n separate figures, and n must not be 0. From x = 0 to x = 10 with n = 4
// the step is 2.5 and the pieces run 0 to 2.5, 2.5 to 5 and so on. The end of piece k and the
// start of piece k + 1 come from the same expression, so they match exactly.
void addDividedSegment(QxCommandEdit& edit, QxLineSegmentFigure& source, unsigned n) {
    const Qx3DPoint a = source.getSegment().getStart();
    const Qx3DPoint d = (source.getSegment().getEnd() - a) * (1.0 / n);
    for (unsigned k = 0; k < n; ++k) {
        auto piece = std::make_unique<QxLineSegmentFigure>(
            Qx3DSegment(a + d * static_cast<double>(k), a + d * static_cast<double>(k + 1)));
        edit.addDerivedFigure(piece.release(), &source);
    }
}

// The result stays one polyline: each source segment is replaced, in order, by n equal ones, so 3
// segments with n = 4 become 12.
void addDividedPolyline(QxCommandEdit& edit, QxPolylineFigure& source, unsigned n) {
    auto shape = std::make_unique<QxPointListShape>();
    if (const QxPointList* list = source.getPointList()) {
        for (const auto& s : list->getSegmentRecords()) {
            const Qx3DPoint a = *s->startVertex;
            const Qx3DPoint d = (*s->endVertex - a) * (1.0 / n);
            for (unsigned k = 0; k < n; ++k) {
                shape->addSegment(Qx3DSegment(a + d * static_cast<double>(k),
                                              a + d * static_cast<double>(k + 1)),
                                  nullptr);
            }
        }
    }
    auto polyline = std::make_unique<QxPolylineFigure>();
    polyline->setShape(shape.release());
    edit.addDerivedFigure(polyline.release(), &source);
}

// Divides by inserting knots, which leaves the shape of the curve unchanged, so the result is
// still one figure. The parts are equal in parameter, not in length: a span from 0 to 1 with n = 4
// gets knots at 0.25, 0.5 and 0.75.
void addDividedCurve(QxCommandEdit& edit, QxNurbsCurveFigure& source, unsigned n) {
    const QxNurbsCurve* curve = source.getCurve();
    if (curve == nullptr)
        return;
    auto copy = std::make_unique<QxNurbsCurve>(*curve);
    // The spans are read from the source's knots, not from the copy, because each insertion shifts
    // the later indices in the copy.
    const std::vector<double> knots = curve->getKnotVector();
    const int p = curve->getDegree();
    const int k = static_cast<int>(knots.size());
    for (int i = p; i <= k - p - 2; ++i) {
        const double t0 = knots[static_cast<std::size_t>(i)];
        const double t1 = knots[static_cast<std::size_t>(i) + 1];
        // Repeated knots enclose no interval, so there is nothing to divide between them.
        if (!(t1 > t0))
            continue;
        for (unsigned j = 1; j < n; ++j)
            insertKnot(*copy, t0 + j * (t1 - t0) / n, 1);
    }
    auto figure = std::make_unique<QxNurbsCurveFigure>(copy.release(), source.getMaterial());
    edit.addDerivedFigure(figure.release(), &source);
}

// Makes n separate arcs with the same centre and normal. Each sweeps the same signed step and
// starts k steps further round: 90 degrees with n = 3 gives starts at 0, 30 and 60 degrees, each
// sweeping 30.
void addDividedArc(QxCommandEdit& edit, QxArcFigure& source, unsigned n) {
    const QxArc* arc = source.getArc();
    if (arc == nullptr)
        return;
    const double step = arc->getAngle() / n;
    for (unsigned k = 0; k < n; ++k) {
        const QxArc piece(arc->getCentre(), arc->getNormal(), arcVectorAt(*arc, k * step), step);
        auto figure = std::make_unique<QxArcFigure>(piece, source.getMaterial());
        edit.addDerivedFigure(figure.release(), &source);
    }
}

} // namespace

void onDivideLines(CMy3DViewDoc& document) {
    std::vector<int> targets;
    const QxCommandSelectionRequest request = polylineCommandRequest(
        {kFigurePolyline, kFigureLineSegment, kFigureNurbsCurve, kFigureArc}, u"複数分割");
    if (!takeCommandTargets(document, request, QxPolylineCommandId::divideLines, targets))
        return;
    if (!dropBoneFigures(document, targets))
        return;
    QxDivideLinesForm form;
    if (!runCommandForm(form))
        return;
    // The helpers divide by n, so the count from the form is clamped before any of them sees it.
    const unsigned n = QxDivideLinesForm::clampCount(form.divisionCount);

    QxCommandEdit edit(document);
    // Copied, not referenced, so the target indices keep meaning the same figures while the edit
    // adds new ones.
    const std::vector<QxModelFigure*> figures = document.getFigureList();
    for (const int index : targets) {
        QxModelFigure* figure = figures[static_cast<std::size_t>(index)];
        switch (figure->getType()) {
        case kFigureLineSegment:
            addDividedSegment(edit, static_cast<QxLineSegmentFigure&>(*figure), n);
            break;
        case kFigurePolyline:
            addDividedPolyline(edit, static_cast<QxPolylineFigure&>(*figure), n);
            break;
        case kFigureNurbsCurve:
            addDividedCurve(edit, static_cast<QxNurbsCurveFigure&>(*figure), n);
            break;
        case kFigureArc:
            addDividedArc(edit, static_cast<QxArcFigure&>(*figure), n);
            break;
        default:
            break;
        }
    }
    edit.removeSources(targets);
    edit.commit(u"線分の分割");
}

void onSplitPolylineByConnection(CMy3DViewDoc& document) {
    std::vector<int> targets;
    const QxCommandSelectionRequest request =
        polylineCommandRequest({kFigurePolyline}, u"連結ごとに分割");
    if (!takeCommandTargets(document, request, QxPolylineCommandId::splitByConnection, targets))
        return;
    if (!dropBoneFigures(document, targets))
        return;

    // Counts the polylines present afterwards, for the message: an unsplit target counts as one.
    // Targets with 3 strands, 1 strand and 1 strand give 5.
    long long counter = 0;
    std::vector<int> removed;
    bool split = false;
    {
        QxCommandEdit edit(document);
        const std::vector<QxModelFigure*> figures = document.getFigureList();
        for (const int index : targets) {
            auto& source = static_cast<QxPolylineFigure&>(*figures[static_cast<std::size_t>(index)]);
            const QxPointList* list = source.getPointList();
            std::vector<std::vector<QxPointList::SegmentRef>> strands;
            if (list != nullptr)
                list->collectChains(strands);
            // A polyline with a single strand, or with none, is left in place: it is not added to
            // removed, so the edit neither copies nor deletes it.
            if (strands.size() < 2) {
                ++counter;
                continue;
            }
            for (const std::vector<QxPointList::SegmentRef>& strand : strands) {
                auto shape = std::make_unique<QxPointListShape>();
                for (const QxPointList::SegmentRef& ref : strand) {
                    const QxPointListSegment* s = ref.getElement();
                    // The segment's attribute goes along with its ends, so a segment keeps its own
                    // attribute in the new polyline.
                    shape->addSegment(Qx3DSegment(*s->startVertex, *s->endVertex), &s->attribute);
                }
                if (shape->getSegmentCount() == 0)
                    continue;
                auto polyline = std::make_unique<QxPolylineFigure>();
                polyline->setShape(shape.release());
                edit.addDerivedFigure(polyline.release(), &source);
            }
            removed.push_back(index);
            counter += static_cast<long long>(strands.size());
        }
        // Only sources whose strands were handed out are removed. If no figure was added, the edit
        // is abandoned instead of committed.
        split = edit.hasAddedFigures();
        if (split) {
            edit.removeSources(removed);
            edit.commit(u"連結ごとに分割");
        } else {
            edit.abandon();
        }
    }
    // Shown once the drawing lock is released.
    if (split)
        showCommandMessage(document, polylineCommandNumber(counter) + u"個のポリラインに分割されました。");
    else
        showCommandMessage(document, u"すべての線分がつながっており、分割されませんでした。");
}

void onDetachPolylinePart(CMy3DViewDoc& document) {
    std::vector<int> targets;
    QxCommandSelectionRequest request;
    request.partTypes = {kFigurePolyline};
    request.anyType = false;
    // Asks for selected parts of polylines, not whole figures, because the selected segments
    // decide what is detached.
    request.figures = false;
    request.parts = true;
    request.caption = u"切り離し";
    if (!takeCommandTargets(document, request, QxPolylineCommandId::detachPart, targets))
        return;
    if (!dropBoneFigures(document, targets))
        return;

    QxCommandEdit edit(document);
    const std::vector<QxModelFigure*> figures = document.getFigureList();
    for (const int index : targets) {
        auto& source = static_cast<QxPolylineFigure&>(*figures[static_cast<std::size_t>(index)]);
        std::unique_ptr<QxPolylineFigure> detached;
        QxCompoundUndoRecord* record = detachSelectedSegments(source, detached);
        // Without both a record and a new polyline there is nothing to register. The record has
        // not been passed to the edit yet, so it is deleted here; deleting null does nothing.
        if (record == nullptr || detached == nullptr) {
            delete record;
            continue;
        }
        edit.addRecord(record);
        detached->select(true);
        // detachSelectedSegments already made it a member of the source's group.
        edit.addFigure(detached.release(), nullptr);
    }
    edit.commit(u"ポリラインの部分の切り離し");
}

namespace {

// The segments that close the strands of `list`: each strand end, in the
// order of the open ends, to the nearest start not used yet. A strand end
// left without a free start stays open.
std::vector<Qx3DSegment> closingSegments(const QxPointList& list) {
    std::vector<int> openEnds;
    std::vector<Qx3DPoint> directions;
    getPointListOpenEnds(list, openEnds, directions);
    std::vector<Qx3DPoint> strandEnds;
    std::vector<Qx3DPoint> strandStarts;
    for (const int vertexIndex : openEnds) {
        const QxPointListVertex* vertex = list.getVertexRecord(vertexIndex);
        const QxPointListSegmentBase* segment = vertex->seg1;
        const Qx3DPoint at = *vertex;
        // An open vertex is sorted by its place in its segment: if the segment ends there it is a
        // strand end, otherwise a strand start. New segments then run from an end to a start, in
        // the direction of the strands.
        if (Qx3DPoint(*segment->endVertex) == at)
            strandEnds.push_back(at);
        else
            strandStarts.push_back(at);
    }
    std::vector<char> used(strandStarts.size(), 0);
    std::vector<Qx3DSegment> closing;
    // Each end takes the nearest free start at once, without looking ahead. With ends at 0 and 2
    // and starts at 3 and -5, the first end takes 3 and the second is left with -5, although 3
    // lies closer to it.
    for (const Qx3DPoint& end : strandEnds) {
        int best = -1;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j < strandStarts.size(); ++j) {
            if (used[j])
                continue;
            const double distance = (strandStarts[j] - end).length();
            // The test on best accepts the first free start whatever its distance, so an end stays
            // unmatched only when all starts are used.
            if (best < 0 || distance < bestDistance) {
                best = static_cast<int>(j);
                bestDistance = distance;
            }
        }
        if (best < 0)
            continue;
        used[static_cast<std::size_t>(best)] = 1;
        closing.emplace_back(end, strandStarts[static_cast<std::size_t>(best)]);
    }
    return closing;
}

} // namespace

void onClosePolylines(CMy3DViewDoc& document) {
    std::vector<int> targets;
    const QxCommandSelectionRequest request =
        polylineCommandRequest({kFigurePolyline}, u"ポリラインを閉じる");
    if (!takeCommandTargets(document, request, QxPolylineCommandId::closePolylines, targets))
        return;

    bool changed = false;
    {
        QxCommandEdit edit(document);
        const std::vector<QxModelFigure*> figures = document.getFigureList();
        for (const int index : targets) {
            auto& polyline = static_cast<QxPolylineFigure&>(*figures[static_cast<std::size_t>(index)]);
            QxPointList* list = polyline.getPointList();
            if (list == nullptr || list->isClosed())
                continue;
            // Worked out in full before the list changes, since each added segment would alter
            // which ends are open.
            const std::vector<Qx3DSegment> closing = closingSegments(*list);
            // The backup is made before the segments are added, so that it is taken from the open
            // shape.
            edit.addRecord(new QxShapeBackupRecord(&polyline));
            changed = true;
            for (const Qx3DSegment& segment : closing)
                list->addSegment(segment, nullptr);
            // The box is refreshed before the group updates its entry for this member, since the
            // polyline has just gained segments.
            polyline.refreshBox();
            if (QxGroupNode* group = polyline.getGroup())
                group->updateMemberEntry(&polyline);
        }
        if (changed)
            edit.commit(u"ポリラインを閉じる");
        else
            edit.abandon();
    }
    if (!changed)
        showCommandMessage(document, u"開いたポリラインがありませんでした。");
}

bool onUpdatePolylinesShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, kFigurePolyline) != 0;
}

bool onUpdateLinesShown(const CMy3DViewDoc& document) {
    // These are the kinds onMakePolyline and onDivideLines accept. A new line kind has to be added
    // here, in both requests and in the switches that handle them.
    for (const int type : {kFigureLineSegment, kFigurePolyline, kFigureNurbsCurve, kFigureArc}) {
        if (visibleFigureCount(document, type) != 0)
            return true;
    }
    return false;
}

bool onUpdateMakePolyline(const CMy3DViewDoc& document) {
    return onUpdateLinesShown(document);
}
