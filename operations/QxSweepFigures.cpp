/*
 * Turns source figures into swept figures and puts the results into the document. addSweptFigures
 * walks the chosen indices and hands each existing figure to its callback, which can use
 * sweepFigure to pick the builder that fits the figure's type. Ownership passes from the builder's
 * unique_ptr to the document, and one undo record collects the positions of the new figures.
 */
#include "operations/QxSweepFigures.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxArc.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxNurbsCurve.h"

// The static casts rely on getType naming the real class. A builder must be set for each source
// type that can arrive here, since calling an empty std::function throws.
std::unique_ptr<QxModelFigure> sweepFigure(const QxModelFigure& source,
                                           const QxSweepBuilders& builders) {
    std::unique_ptr<QxModelFigure> built;
    switch (source.getType()) {
    case kFigurePoint:
        built = builders.point(static_cast<const QxPointFigure&>(source));
        break;
    case kFigureLineSegment:
        built = builders.segment(static_cast<const QxLineSegmentFigure&>(source));
        break;
    case kFigurePolyline:
        built = builders.polyline(static_cast<const QxPolylineFigure&>(source));
        break;
    case kFigureNurbsCurve: {
        const QxNurbsCurve* curve = static_cast<const QxNurbsCurveFigure&>(source).getCurve();
        if (curve == nullptr)
            return nullptr;
        // Returns at once, because the curve builder receives the group itself; the group step at
        // the end is for the other builders, which are not given one.
        return builders.curve(*curve, source.getGroup());
    }
    case kFigureArc: {
        const QxArc* arc = static_cast<const QxArcFigure&>(source).getArc();
        if (arc == nullptr)
            return nullptr;
        // This curve lives only until the return, so the builder must not keep a reference to it.
        QxNurbsCurve curve;
        if (!makeArcCurve(arc->getStartVector(), curve, arc->getCentre(), arc->getNormal(),
                          arc->getAngle()))
            return nullptr;
        elevateCurveDegree(curve, 1);
        return builders.curve(curve, source.getGroup());
    }
    default:
        return nullptr;
    }
    // The group is given the plain pointer; the caller still owns the figure.
    if (built && source.getGroup() != nullptr)
        source.getGroup()->addMember(built.get(), false);
    return built;
}

int addSweptFigures(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                    const char16_t* undoName,
                    const std::function<std::unique_ptr<QxModelFigure>(const QxModelFigure&,
                                                                       QxMaterial*)>& sweepOne) {
    // Held until the function returns, so it covers all the additions and the undo record.
    QxDrawingLock lock(document.viewManager());
    auto record = std::make_unique<QxFigureListUndoRecord>(&document);
    record->name = undoName;
    QxMaterial* surfaceMaterial =
        document.getMaterialList().empty() ? nullptr : document.getMaterialList().front();
    int added = 0;
    for (const int index : figureIndices) {
        // The list is fetched anew on each pass because addFigure changes it.
        if (index < 0 || static_cast<std::size_t>(index) >= document.getFigureList().size())
            continue;
        const QxModelFigure* source = document.getFigureList()[static_cast<std::size_t>(index)];
        if (source == nullptr)
            continue;
        std::unique_ptr<QxModelFigure> built = sweepOne(*source, surfaceMaterial);
        if (!built)
            continue;
        document.addFigure(built.release());
        // Relies on addFigure appending. With 10 figures and the indices 2, 40 and 4, index 40 is
        // skipped, the results are recorded at 10 and 11, and 2 is returned.
        record->recordAddedFigure(static_cast<int>(document.getFigureList().size()) - 1);
        ++added;
    }
    document.addUndoRecord(record.release());
    document.setModified();
    document.setSceneChanged();
    return added;
}
