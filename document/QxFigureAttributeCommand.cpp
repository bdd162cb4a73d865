#include "document/QxFigureAttributeCommand.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxLineSegmentAttributes.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointAttributes.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineAttributes.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/trimesh/QxTriangleMeshAttributes.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <array>

namespace {

using Figures = std::vector<QxModelFigure*>;
using Routine = bool (*)(const Figures&, CMy3DViewDoc&, QxCompoundUndoRecord&);

// The figures of the list that are of class F, in the list's order.
template <typename F> std::vector<F*> figuresOf(const Figures& figures) {
    std::vector<F*> out;
    for (QxModelFigure* figure : figures)
        if (auto* typed = dynamic_cast<F*>(figure))
            out.push_back(typed);
    return out;
}

// A kind whose static editAttributes takes (figures, compound, document).
template <typename F>
bool editKind(const Figures& figures, CMy3DViewDoc& document, QxCompoundUndoRecord& compound) {
    const std::vector<F*> typed = figuresOf<F>(figures);
    return !typed.empty() && F::editAttributes(typed, compound, document);
}

bool editPoints(const Figures& figures, CMy3DViewDoc& document, QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxPointFigure>(figures);
    return !typed.empty() && editPointAttributes(compound, typed, &document, document);
}

bool editLineSegments(const Figures& figures, CMy3DViewDoc& document,
                      QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxLineSegmentFigure>(figures);
    return !typed.empty() && editLineSegmentAttributes(compound, typed, &document, document);
}

bool editPolylines(const Figures& figures, CMy3DViewDoc& document,
                   QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxPolylineFigure>(figures);
    return !typed.empty() && editPolylineAttributes(typed, compound, &document);
}

bool editTriangleMeshes(const Figures& figures, CMy3DViewDoc& document,
                        QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxTriangleMeshFigure>(figures);
    return !typed.empty() && editAttributes(compound, typed, &document);
}

bool editSurfaces(const Figures& figures, CMy3DViewDoc& document,
                  QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxNurbsSurfaceFigure>(figures);
    return !typed.empty() && QxNurbsSurfaceFigure::editAttributes(compound, typed, &document);
}

bool editSubdivisionSurfaces(const Figures& figures, CMy3DViewDoc& document,
                             QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxSDivSurfaceFigure>(figures);
    return !typed.empty() && QxSDivSurfaceFigure::editAttributes(compound, typed, &document);
}

bool editTexts(const Figures& figures, CMy3DViewDoc& document, QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxTextFigure>(figures);
    return !typed.empty() &&
           QxTextFigure::editAttributes(&compound, typed, &document, &document, &document);
}

bool editTriangles(const Figures& figures, CMy3DViewDoc& document,
                   QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxTriangleFigure>(figures);
    return !typed.empty() && getTriangleAttributeDialog() != nullptr &&
           editTriangleAttributes(compound, typed, &document, getTriangleAttributeDialog(),
                                  &document, &document);
}

bool editCurves(const Figures& figures, CMy3DViewDoc& document, QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxNurbsCurveFigure>(figures);
    return !typed.empty() &&
           QxNurbsCurveFigure::editAttributes(compound, typed, document.getViewManager());
}

// Lights and camera paths change under the drawing lock like every other
// kind: drawing threads read them.
bool editLights(const Figures& figures, CMy3DViewDoc& document, QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxLightFigure>(figures);
    return !typed.empty() && getLightDialogs() != nullptr &&
           QxLightFigure::showInformation(typed, compound, getLightDialogs(),
                                          document.getViewManager());
}

bool editCameraPaths(const Figures& figures, CMy3DViewDoc& document,
                     QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxCameraPathFigure>(figures);
    return !typed.empty() &&
           QxCameraPathFigure::showInformation(compound, typed, document.getViewManager());
}

bool editPartFigures(const Figures& figures, CMy3DViewDoc& document,
                     QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxPartFigure>(figures);
    return !typed.empty() && editPartFigureAttributes(compound, typed, document);
}

bool editArcs(const Figures& figures, CMy3DViewDoc& document, QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxArcFigure>(figures);
    return !typed.empty() && editArcAttributes(compound, typed, document);
}

bool editJoints(const Figures& figures, CMy3DViewDoc& document, QxCompoundUndoRecord& compound) {
    const auto typed = figuresOf<QxJointFigure>(figures);
    return !typed.empty() && QxJointFigure::showInformation(typed, compound, document);
}

struct AttributeRoutine {
    int type;
    Routine edit;
};

// The order in which the type dialogs appear.
constexpr std::array<AttributeRoutine, 24> routines{{
    {kFigurePoint, &editPoints},
    {kFigureLineSegment, &editLineSegments},
    {kFigureTriangle, &editTriangles},
    {kFigurePolyline, &editPolylines},
    {kFigureTriangleMesh, &editTriangleMeshes},
    {kFigureNurbsCurve, &editCurves},
    {kFigureNurbsSurface, &editSurfaces},
    {kFigureMetaBall, &editKind<QxMetaBallFigure>},
    {kFigureMetaEllipsoid, &editKind<QxMetaEllipsoidFigure>},
    {kFigureMetaBox, &editKind<QxMetaBoxFigure>},
    {kFigureMetaCylinder, &editKind<QxMetaCylinderFigure>},
    {kFigureMetaTorus, &editKind<QxMetaTorusFigure>},
    {kFigureMetaLine, &editKind<QxMetaLineFigure>},
    {kFigureMetaPyramid, &editKind<QxMetaPyramidFigure>},
    {kFigureMetaCone, &editKind<QxMetaConeFigure>},
    {kFigureMetaCurve, &editKind<QxMetaCurveFigure>},
    {kFigureLight, &editLights},
    {kFigureCameraPath, &editCameraPaths},
    {kFigureSDivSurface, &editSubdivisionSurfaces},
    {kFigureHeightField, &editKind<QxHeightFieldFigure>},
    {kFigureText, &editTexts},
    {kFigurePart, &editPartFigures},
    {kFigureArc, &editArcs},
    {kFigureJoint, &editJoints},
}};

} // namespace

const std::vector<int>& attributeDialogOrder() {
    static const std::vector<int> order = [] {
        std::vector<int> types;
        for (const AttributeRoutine& routine : routines)
            types.push_back(routine.type);
        return types;
    }();
    return order;
}

bool editAttributesByType(const Figures& figures, CMy3DViewDoc& document,
                          QxCompoundUndoRecord& compound) {
    std::array<Figures, 24> byType;
    for (QxModelFigure* figure : figures) {
        const int type = figure != nullptr ? figure->getType() : -1;
        if (type >= 0 && type < static_cast<int>(byType.size()))
            byType[static_cast<std::size_t>(type)].push_back(figure);
    }
    bool confirmed = false;
    for (const AttributeRoutine& routine : routines) {
        const Figures& list = byType[static_cast<std::size_t>(routine.type)];
        // Cancelling one type's dialog skips only that type.
        if (!list.empty() && routine.edit != nullptr && routine.edit(list, document, compound))
            confirmed = true;
    }
    return confirmed;
}
