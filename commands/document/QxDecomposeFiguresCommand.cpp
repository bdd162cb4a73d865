/*
 * Replaces each selected composite figure with the simpler figures it is made of.
 * onDecomposeFigures() first gathers the target indices, asking once how texts and nested parts
 * are to be handled, and then sends each source to the decompose function of its type. Those
 * functions only read the source and pass newly made figures to a DecomposeOutput, which puts them
 * into the shared QxCommandEdit. The sources are removed in one go after the last one has been
 * read, so that indices stay valid and everything ends up in a single commit.
 */
#include "commands/document/QxDecomposeFiguresCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxDecomposeTextFigureForm.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxWaitCursorScope.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace {

// In the order the selection step lists them.
const std::vector<int>& decomposableTypes() {
    // The same list feeds the enable rule and the selection request, so a type added here also
    // needs a case in the switch of onDecomposeFigures(); without one its figures fall to the
    // default and are left as they are.
    static const std::vector<int> types{kFigurePolyline,  kFigureTriangleMesh, kFigureSDivSurface,
                                        kFigureText,      kFigureNurbsSurface, kFigurePart,
                                        kFigureMetaCurve};
    return types;
}

// The figure must already be known to be a kFigurePart, since the cast is unchecked. Only direct
// members are looked at, which is enough: a part figure further down can only be reached through
// one at this level.
bool partHoldsPartFigure(const QxModelFigure& figure) {
    const QxPart* part = static_cast<const QxPartFigure&>(figure).getPart();
    if (part == nullptr)
        return false;
    for (const QxModelFigure* member : part->figures)
        if (member != nullptr && member->getType() == kFigurePart)
            return true;
    return false;
}

// Adds the new figures of one source: each joins the source's group, is
// selected, appended and recorded.
class DecomposeOutput {
public:
    // Made anew for each source, because the group differs from source to source while the edit is
    // shared by all of them.
    DecomposeOutput(QxCommandEdit& edit, QxGroupNode* group) : edit_(edit), group_(group) {}
    // The caller hands the new figure over here and does not use or delete it afterwards.
    void place(QxModelFigure* figure) {
        figure->select(true);
        edit_.addFigure(figure, group_);
    }

private:
    QxCommandEdit& edit_;
    QxGroupNode* group_;
};

// Makes one independent triangle figure per face, so a mesh of 12 faces gives 12 figures and
// corners shared between faces are duplicated.
void decomposeMesh(const QxTriangleMeshFigure& mesh, DecomposeOutput& out) {
    const QxTriangleMesh* shape = mesh.getMesh();
    if (shape == nullptr)
        return;
    const int count = shape->getFaceCount();
    for (int i = 0; i < count; ++i) {
        Qx3DTriangle corners;
        shape->getTriangle(i, corners);
        // A face may have a material of its own; a null one means the face takes the material of
        // the whole mesh.
        QxMaterial* material = mesh.getTrianglePartialMaterial(i);
        auto* triangle =
            new QxTriangleFigure(corners, material != nullptr ? material : mesh.getMaterial());
        // Only the first texture kind goes over.
        if (const QxTriangleTexCoords* coords = mesh.getTriangleTextureCoords(kTextureStandard, i))
            triangle->setTextureMapping(std::make_unique<QxTriangleTexCoords>(*coords));
        out.place(triangle);
    }
}

// Makes one line segment figure per segment of the point list; a list without segments makes
// nothing.
void decomposePolyline(const QxPolylineFigure& polyline, DecomposeOutput& out) {
    const QxPointList* points = polyline.getPointList();
    if (points == nullptr)
        return;
    for (int i = 0; i < points->getSegmentCount(); ++i) {
        auto* segment =
            new QxLineSegmentFigure(points->getSegment(i).segment, polyline.getMaterial());
        // The constructor is given only the segment and the material, so the radius has to be
        // carried over separately.
        segment->setRadius(polyline.getRadius());
        out.place(segment);
    }
}

// A parameter-plane trim curve as a model curve in z = 0: each control point
// (u w, v w, w) becomes (u w, v w, 0, w).
QxNurbsCurve* planarCopyOfTrimCurve(const QxBSplineCurve& parameterCurve) {
    std::vector<Qx4DPoint> points;
    points.reserve(parameterCurve.getControlPointCount());
    // The third coordinate of the parameter curve is the weight, so it moves to the fourth place.
    // For (u, v) = (0.5, 0.25) with weight 2 the stored point (1, 0.5, 2) becomes (1, 0.5, 0, 2),
    // which still divides to (0.5, 0.25, 0).
    for (const Qx3DVector& p : parameterCurve.getControlPoints())
        points.emplace_back(p.x, p.y, 0.0, p.z);
    auto* curve = new QxNurbsCurve();
    // Degree and knots are taken over unchanged: only the space of the control points differs, so
    // the copy has the same parameters as the trim curve.
    curve->init(parameterCurve.getDegree(), parameterCurve.getKnotVector(), std::move(points),
                parameterCurve.isClosed(), false);
    return curve;
}

// False (nothing made) for a surface without trim entries.
bool decomposeTrimmedSurface(const QxNurbsSurfaceFigure& figure, DecomposeOutput& out) {
    const QxNurbsSurface* surface = figure.getSurface();
    // On false the caller leaves the surface out of the list of decomposed sources, so an
    // untrimmed surface stays in the document.
    if (figure.trimCurves.empty() || surface == nullptr)
        return false;
    QxMaterial* material = figure.getMaterial();
    for (std::size_t j = 0; j < figure.trimCurves.size(); ++j) {
        // The figure still owns its trim curve, so the new figure gets a copy.
        if (const QxNurbsCurve* curve = figure.trimCurves[j].get())
            out.place(new QxNurbsCurveFigure(new QxNurbsCurve(*curve), material));
        // The parameter curves are matched to the trim curves by position, and their list may be
        // shorter or hold nulls; the bound is therefore tested before the entry is read.
        if (j < figure.trimParameterCurves.size() && figure.trimParameterCurves[j] != nullptr)
            out.place(new QxNurbsCurveFigure(
                planarCopyOfTrimCurve(*figure.trimParameterCurves[j]), material));
    }
    // The seams are normalized on a copy, so the source's surface is not changed. The copy is held
    // by a unique_ptr until setShape() receives it.
    auto copy = std::make_unique<QxNurbsSurface>(*surface);
    copy->normalizeClosedSeams();
    // No trim entries are passed to this figure, which is what makes it the untrimmed surface.
    auto* untrimmed = new QxNurbsSurfaceFigure();
    untrimmed->setShape(copy.release());
    untrimmed->setMaterial(material);
    out.place(untrimmed);
    return true;
}

// Builds a separate control mesh for each face. Corner positions are copied, so faces that were
// neighbours no longer share vertices and can be moved apart.
void decomposeSDivSurface(const QxSDivSurfaceFigure& figure, DecomposeOutput& out) {
    QxSDivSurfaceMesh* mesh = figure.controlMesh();
    if (mesh == nullptr)
        return;
    const int kinds = mesh->textureKindCount;
    const auto faceCount = static_cast<std::int32_t>(mesh->faces.size());
    for (std::int32_t f = 0; f < faceCount; ++f) {
        QxSDivFaceCorners face;
        // A face whose corners cannot be fetched, or that has none, is passed over and the
        // remaining faces are still handled.
        if (!mesh->getFaceVertices(f, face) || face.corners.empty())
            continue;
        const auto n = static_cast<std::int32_t>(face.corners.size());
        std::vector<Qx3DPoint> positions;
        std::vector<std::int32_t> indices;
        for (std::int32_t k = 0; k < n; ++k) {
            positions.push_back(*face.corners[static_cast<std::size_t>(k)]);
            // The corners are renumbered from 0 for the new mesh: a quad gives the indices 0, 1,
            // 2, 3 and the corner count 4, whatever its vertex numbers were in the source.
            indices.push_back(k);
        }
        std::vector<QxSDivFaceTexCoords> coords;
        if (face.texCoords != nullptr) {
            // There is one slot per texture kind, and each starts as null. A kind the face lacks
            // keeps its empty slot, so the slot number continues to equal the kind.
            QxSDivFaceTexCoords sets(new std::unique_ptr<QxTexCoords>[static_cast<std::size_t>(kinds)]);
            for (int k = 0; k < kinds; ++k)
                if (face.texCoords[k] != nullptr)
                    sets[static_cast<std::size_t>(k)] =
                        std::make_unique<QxTexCoords>(*face.texCoords[k], n);
            coords.push_back(std::move(sets));
        }
        auto single = std::make_unique<QxSDivSurfaceMesh>(kinds);
        // The face's material becomes the new figure's own; its texture stays with the face.
        const QxSDivFaceMaterial faceData{nullptr, face.material.texture};
        // If the build fails, the unique_ptr frees the unfinished mesh and the loop goes on with
        // the next face.
        if (!single->build(positions, {indices}, {n}, std::move(coords), {faceData}))
            continue;
        single->rebuildArrays();
        single->updateBoundingBox();
        auto* piece = new QxSDivSurfaceFigure();
        piece->setMaterial(face.material.material != nullptr ? face.material.material
                                                             : figure.getMaterial());
        piece->setShape(single.release());
        out.place(piece);
    }
}

// A copy of a part member placed by `placement`, without the member's group.
QxModelFigure* placedPartMember(const QxModelFigure& member, const Qx3DTMatrix& placement) {
    // The matrix is applied to a clone because the member itself still belongs to the part. The
    // group is cleared here, and DecomposeOutput passes the group of the decomposed part figure
    // instead.
    QxModelFigure* copy = member.clone();
    copy->setGroup(nullptr);
    copy->transform(placement);
    return copy;
}

// Places copies of the part's members in the model. With expandNested, part figures among them are
// opened in turn until only other figures are left; without it they are copied as part figures.
void decomposePartFigure(const QxPartFigure& figure, bool expandNested, std::size_t partCount,
                         DecomposeOutput& out) {
    const QxPartReference* reference = figure.getReference();
    const QxPart* part = figure.getPart();
    if (reference == nullptr || part == nullptr)
        return;
    if (!expandNested) {
        for (const QxModelFigure* member : part->figures)
            if (member != nullptr)
                out.place(placedPartMember(*member, reference->getPlacementMatrix()));
        return;
    }
    // Level by level. A chain of parts without repetition is at most as deep
    // as there are parts, so a deeper entry can only come from a part that
    // holds itself: it is dropped.
    struct Entry {
        // The accumulated placement from the outermost part figure down to this part.
        Qx3DTMatrix matrix;
        const QxPart* part;
        // The nesting depth, 1 for the part of the decomposed figure itself.
        std::size_t level;
    };
    std::deque<Entry> queue;
    queue.push_back({reference->getPlacementMatrix(), part, 1});
    while (!queue.empty()) {
        // Copied, not referenced, because pop_front() destroys the front element while its values
        // are still needed below.
        const Entry entry = queue.front();
        queue.pop_front();
        for (const QxModelFigure* member : entry.part->figures) {
            if (member == nullptr)
                continue;
            if (member->getType() != kFigurePart) {
                // A part used twice is expanded twice, each time with its own matrix, since
                // nothing is marked as visited.
                out.place(placedPartMember(*member, entry.matrix));
                continue;
            }
            const auto& nested = static_cast<const QxPartFigure&>(*member);
            const QxPartReference* inner = nested.getReference();
            // With 3 parts in the document, entries of level 1, 2 and 3 are queued; a part figure
            // found at level 3 would be level 4 and is dropped, which ends the loop for a part
            // that contains itself.
            if (inner == nullptr || nested.getPart() == nullptr || entry.level + 1 > partCount)
                continue;
            // The outer placement is the left factor. The matrix product does not commute, so the
            // order must be kept for nested members to land where they were.
            queue.push_back(
                {entry.matrix * inner->getPlacementMatrix(), nested.getPart(), entry.level + 1});
        }
    }
}

// Makes one figure per contour, so a letter with a hole gives separate outlines. A mode other than
// polylinesMode gives curves.
void decomposeText(const QxTextFigure& figure, int mode, DecomposeOutput& out) {
    const QxTextShape* shape = figure.getTextShape();
    if (shape == nullptr)
        return;
    QxMaterial* material = figure.getMaterial();
    if (mode == QxDecomposeTextFigureForm::polylinesMode) {
        for (const auto& line : shape->makeOutlinePolylines())
            for (const auto& contour : line)
                if (contour != nullptr)
                    out.place(new QxPolylineFigure(*contour, material));
        return;
    }
    // The loop variables are not const because release() takes each curve out of its holder and
    // gives it to the new figure. The polyline branch passes a reference and leaves its contour
    // with the holder.
    for (auto& line : shape->makeOutlineCurves())
        for (auto& contour : line)
            if (contour != nullptr)
                out.place(new QxNurbsCurveFigure(contour.release(), material));
}

void decomposeMetaCurve(const QxMetaCurveFigure& figure, DecomposeOutput& out) {
    const QxMetaCurveElement* element = figure.getElement();
    if (element == nullptr)
        return;
    // The cast to the base class makes the copy constructor take only the curve part of the
    // element, so the result is a plain curve.
    auto* curve = new QxNurbsCurveFigure(
        new QxNurbsCurve(static_cast<const QxNurbsCurve&>(*element)), figure.getMaterial());
    curve->radius = static_cast<float>(element->getRadius());
    out.place(curve);
}

} // namespace

// Tests only types and visibility. A lone untrimmed surface therefore enables the command, which
// then ends with its message that nothing was decomposed.
bool onUpdateDecomposeFigures(const CMy3DViewDoc& document) {
    for (int type : decomposableTypes())
        if (visibleFigureCount(document, type) != 0)
            return true;
    return false;
}

void onDecomposeFigures(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = wholeFiguresRequest(decomposableTypes(), u"分解");
    std::vector<int> targets;
    // Ending here, or at the dialog below, leaves the document as it was, since the edit is opened
    // only after both.
    if (!takeCommandTargets(document, request, decomposeFiguresCommandId, targets))
        return;

    // Gathering: the first text, or the first part holding parts, asks how
    // to go on; the dialog is shown at most once.
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    QxDecomposeTextFigureForm form;
    bool dialogShown = false;
    std::vector<int> gathered;
    for (int index : targets) {
        const QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        // Figures in bone groups are dropped before the dialog test, so a text in such a group
        // does not bring up the dialog.
        if (isBoneGroup(figure->getGroup()))
            continue;
        const int type = figure->getType();
        if (!dialogShown &&
            (type == kFigureText || (type == kFigurePart && partHoldsPartFigure(*figure)))) {
            dialogShown = true;
            if (!runCommandForm(form))
                return;
        }
        gathered.push_back(index);
    }
    if (gathered.empty()) {
        showCommandMessage(document, u"ボーンに属している図形の頂点は編集できません。");
        return;
    }
    // If no dialog was shown, no gathered part holds a part figure and expansion makes no
    // difference. If a text brought it up, its setting for nested parts applies to the gathered
    // parts as well.
    const bool expandNested = !dialogShown || form.decomposeNestedParts;
    // The limit for the nesting depth in decomposePartFigure().
    const std::size_t partCount = document.getPartList().size();

    QxWaitCursorScope waiting(document.prompts());
    QxCommandEdit edit(document);
    std::vector<int> decomposed;
    for (int index : gathered) {
        // New figures are appended behind: the source stays at its index.
        const QxModelFigure& figure = *document.getFigureList()[static_cast<std::size_t>(index)];
        DecomposeOutput out(edit, figure.getGroup());
        // Only a surface without trim entries, or a type outside the switch, turns this off and so
        // keeps its source from being removed.
        bool taken = true;
        switch (figure.getType()) {
        case kFigureTriangleMesh:
            decomposeMesh(static_cast<const QxTriangleMeshFigure&>(figure), out);
            break;
        case kFigurePolyline:
            decomposePolyline(static_cast<const QxPolylineFigure&>(figure), out);
            break;
        case kFigureNurbsSurface:
            taken = decomposeTrimmedSurface(static_cast<const QxNurbsSurfaceFigure&>(figure), out);
            break;
        case kFigureSDivSurface:
            decomposeSDivSurface(static_cast<const QxSDivSurfaceFigure&>(figure), out);
            break;
        case kFigurePart:
            decomposePartFigure(static_cast<const QxPartFigure&>(figure), expandNested, partCount,
                                out);
            break;
        case kFigureText:
            decomposeText(static_cast<const QxTextFigure&>(figure), form.textDecomposeMode, out);
            break;
        case kFigureMetaCurve:
            decomposeMetaCurve(static_cast<const QxMetaCurveFigure&>(figure), out);
            break;
        default:
            taken = false;
            break;
        }
        if (taken)
            decomposed.push_back(index);
    }
    // Without a taken source there is nothing to remove or commit, so the edit is abandoned and
    // only the message remains.
    if (decomposed.empty()) {
        edit.showAfterRelease(u"分解された図形はありません。");
        edit.abandon();
        return;
    }
    // Removal has to wait until the loop is over: with sources 2 and 5, removing 2 at once would
    // move the other to index 4 and the next round would read the wrong figure.
    edit.removeSources(decomposed);
    edit.commit(u"分解");
}
