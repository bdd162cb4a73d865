#pragma once
// What the metaball families share: the metaball type codes, the typed
// element of a figure, the bracket that keeps an element out of the field
// while it changes, and the kind families' read and change steps.

#include "api/exports/QxNurbsMetaExportSupport.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxMetaballFigureTypes.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaWarp.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace kmApiExport {


// The ratio of an element's visible radius to its nominal one: where the
// falloff (1 - r^2)^3 meets the iso-level 0.5.
inline constexpr double metaExportsSurfaceRatio = 0.454202018947407;


// The live figure handle and, when it is a metaball, its figure.
struct QxMetaExportTarget {
    QxFigureHandle* handle = nullptr;
    QxMetaFigure* figure = nullptr;
};

inline QxMetaExportTarget metaExportsTarget(const QxApiContext& context, km_handle value) {
    QxMetaExportTarget target;
    target.handle = find<QxFigureHandle>(context, value, KM_KIND_FIGURE);
    if (target.handle != nullptr && target.handle->figure != nullptr &&
        isMetaballFigureType(target.handle->figure->getType()))
        target.figure = static_cast<QxMetaFigure*>(target.handle->figure);
    return target;
}

// The element changes while out of the field; it joins again afterwards
// when it was in it (also when the change throws). Reports whether it was.
template <class Change>
inline bool metaExportsBracket(QxApiContext& context, QxMetaFigure& figure, Change&& change) {
    const QxDrawingLock drawing(context.viewManager());
    struct QxMetaExportRejoin {
        QxMetaFigure& figure;
        bool wasInField;
        ~QxMetaExportRejoin() {
            if (wasInField)
                figure.unlockSurfaceCalculation();
        }
    } rejoin{figure, figure.lockSurfaceCalculation()};
    change();
    if (rejoin.wasInField)
        context.document().setSceneChanged();
    return rejoin.wasInField;
}

// Calls `visit` with the figure's element of its own kind; false without one.
template <class Visit> bool metaExportsVisitElement(QxMetaFigure& figure, Visit&& visit) {
    auto call = [&](auto* element) {
        if (element == nullptr)
            return false;
        visit(*element);
        return true;
    };
    switch (figure.getType()) {
    case kFigureMetaBall:
        return call(static_cast<QxMetaBallFigure&>(figure).getElement());
    case kFigureMetaEllipsoid:
        return call(static_cast<QxMetaEllipsoidFigure&>(figure).getElement());
    case kFigureMetaLine:
        return call(static_cast<QxMetaLineFigure&>(figure).getElement());
    case kFigureMetaBox:
        return call(static_cast<QxMetaBoxFigure&>(figure).getElement());
    case kFigureMetaTorus:
        return call(static_cast<QxMetaTorusFigure&>(figure).getElement());
    case kFigureMetaCylinder:
        return call(static_cast<QxMetaCylinderFigure&>(figure).getElement());
    case kFigureMetaPyramid:
        return call(static_cast<QxMetaPyramidFigure&>(figure).getElement());
    case kFigureMetaCone:
        return call(static_cast<QxMetaConeFigure&>(figure).getElement());
    case kFigureMetaCurve:
        return call(static_cast<QxMetaCurveFigure&>(figure).getElement());
    default:
        return false;
    }
}

// The figure of one kind with its element; both null otherwise.
template <class Figure> struct QxMetaKindTarget {
    QxFigureHandle* handle = nullptr;
    Figure* figure = nullptr;
    decltype(std::declval<Figure&>().getElement()) element = nullptr;
    explicit operator bool() const { return element != nullptr; }
};

template <class Figure>
QxMetaKindTarget<Figure> metaExportsKind(const QxApiContext& context, km_handle value, int type) {
    QxMetaKindTarget<Figure> target;
    QxFigureHandle* handle = nullptr;
    Figure* figure = figureOfType<Figure>(context, value, type, &handle);
    if (figure == nullptr || figure->getElement() == nullptr)
        return target;
    target.handle = handle;
    target.figure = figure;
    target.element = figure->getElement();
    return target;
}

template <class... Out> bool metaExportsOutputs(Out*... out) { return ((out != nullptr) && ...); }

inline void metaExportsWrite(const Qx3DPoint& p, double* x, double* y, double* z) {
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

template <class Element> void metaExportsWriteAngles(const Element& e, double* x, double* y, double* z) {
    *x = e.getAngleX();
    *y = e.getAngleY();
    *z = e.getAngleZ();
}

// Whether the figure is one of the document's figures (only those may
// join the metaball field).
inline bool metaExportsInDocument(const QxApiContext& context, const QxModelFigure* figure) {
    const std::vector<QxModelFigure*>& figures = context.document().getFigureList();
    return std::find(figures.begin(), figures.end(), figure) != figures.end();
}



// Runs a shape change of the kind's figure inside the bracket.
template <class Figure, class Change>
inline bool metaKindChange(km_handle value, int type, Change&& change) noexcept {
    return run<bool>(false, [&](QxApiContext& context) -> bool {
        QxMetaKindTarget<Figure> target = metaExportsKind<Figure>(context, value, type);
        if (!target)
            return false;
        metaExportsBracket(context, *target.figure, [&] { change(*target.figure, *target.element); });
        return true;
    });
}

// Reads the kind's element.
template <class Figure, class Read> bool metaKindRead(km_handle value, int type, Read&& read) noexcept {
    return run<bool>(false, [&](QxApiContext& context) -> bool {
        QxMetaKindTarget<Figure> target = metaExportsKind<Figure>(context, value, type);
        if (!target)
            return false;
        read(*target.element);
        return true;
    });
}



} // namespace kmApiExport
