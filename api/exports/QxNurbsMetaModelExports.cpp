// The model family's make exports for NURBS curves and surfaces, height
// fields and the eight metaball kinds: new figures outside the model, owned
// by their unregistered handles.

#include "api/exports/QxNurbsMetaExportSupport.h"

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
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
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <memory>
#include <vector>

using namespace kmApiExport;

namespace {

// Builds new figures with default shapes and gives each back as a handle. An export makes its
// figure inside run, takes the first material of the document's list, or null when the list is
// empty, and ends in nurbsMetaHandOver, which moves ownership from the local unique_ptr to the
// handle. The metaball exports differ only in figure type and element, so they share
// metaMakeFigure and pass it a lambda that makes the element. The handles are made unregistered,
// so nurbsMetaMarkChanged passes over them.
QxMaterial* nurbsMetaFirstMaterial(const QxApiContext& context) {
    const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
    return materials.empty() ? nullptr : materials.front();
}

// Lists the new figure behind an unregistered handle (the handle owns it).
km_handle nurbsMetaHandOver(QxApiContext& context, std::unique_ptr<QxModelFigure> figure) {
    context.watchMaterial(figure->getMaterial());
    // The handle gets the bare pointer while the unique_ptr still holds the figure. Releasing
    // comes only after make has given a handle; on null the figure is still held here and is
    // deleted on return, so a failed hand-over leaks nothing.
    const km_handle value = make(context, std::make_unique<QxFigureHandle>(figure.get(), false));
    if (value != nullptr)
        figure.release();
    return value;
}

// The metaball defaults: weight 1, softness 1, centre at the origin, lengths
// 1, angles 0, corners 0.5, no warp; the element's colour and the figure's
// material are the first material's.
struct QxMetaMakeDefaults {
    // White stays in force when the document has no material; material is then null as well.
    unsigned char red = 255;
    unsigned char green = 255;
    unsigned char blue = 255;
    QxMaterial* material = nullptr;
};

// Reads the first material once, so that the element's colour and the figure's material come from
// the same one.
QxMetaMakeDefaults metaMakeDefaults(const QxApiContext& context) {
    QxMetaMakeDefaults defaults;
    defaults.material = nurbsMetaFirstMaterial(context);
    if (defaults.material != nullptr) {
        // The diffuse colour is packed with red in the lowest byte: 0x0040C0FF gives red 255,
        // green 192 and blue 64. Bits above the lowest 24 are dropped.
        const std::uint32_t rgb = defaults.material->getDiffuse();
        defaults.red = static_cast<unsigned char>(rgb & 0xffu);
        defaults.green = static_cast<unsigned char>((rgb >> 8) & 0xffu);
        defaults.blue = static_cast<unsigned char>((rgb >> 16) & 0xffu);
    }
    return defaults;
}

// Figure is named by the caller; makeElement gets the defaults and the new figure as owner and
// returns a bare element made with new, which goes straight to setShape.
template <class Figure, class MakeElement>
km_handle metaMakeFigure(QxApiContext& context, MakeElement&& makeElement) {
    const QxMetaMakeDefaults defaults = metaMakeDefaults(context);
    // The figure has to exist before its element, since the element's constructor takes the figure
    // as its owner.
    auto figure = std::make_unique<Figure>();
    figure->setShape(makeElement(defaults, figure.get()));
    figure->setMaterial(defaults.material);
    return nurbsMetaHandOver(context, std::move(figure));
}

// Must stay above metaMakePlacement, which is initialised from it: objects of one source file are
// set up in the order they are written.
const Qx3DPoint metaMakeOrigin(0, 0, 0);
// At the origin, unturned, weight and softness 1.
const QxMetaTurnedValues metaMakePlacement{metaMakeOrigin};

} // namespace

// The curve starts as a default-constructed QxNurbsCurve with no points or knots given here.
KM_API km_handle km_model_makeNurbsCurve(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        // Shape and material go in through the constructor here, where the surface figure takes
        // them through setters.
        auto figure = std::make_unique<QxNurbsCurveFigure>(new QxNurbsCurve(),
                                                           nurbsMetaFirstMaterial(context));
        return nurbsMetaHandOver(context, std::move(figure));
    });
}

// Gives a figure with a default-constructed QxNurbsSurface. The shape is set even though it has no
// data yet, because the surface exports refuse a figure whose getSurface() is null;
// km_nurbsSurface_init and km_nurbsSurface_initBezier then fill it.
KM_API km_handle km_model_makeNurbsSurface(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto figure = std::make_unique<QxNurbsSurfaceFigure>();
        figure->setShape(new QxNurbsSurface());
        figure->setMaterial(nurbsMetaFirstMaterial(context));
        return nurbsMetaHandOver(context, std::move(figure));
    });
}

// Starts from a flat field: two rows of two heights, all 0, with a size of 1 by 1.
KM_API km_handle km_model_makeHeightField(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto field = std::make_unique<QxHeightField>();
        field->setData(QxHeightRows(2, std::vector<float>(2, 0.0f)));
        field->setSize(1.0f, 1.0f);
        auto figure = std::make_unique<QxHeightFieldFigure>();
        // Up to this point the unique_ptr frees the field if a step throws; release passes it on
        // to the figure.
        figure->setShape(field.release());
        figure->setMaterial(nurbsMetaFirstMaterial(context));
        return nurbsMetaHandOver(context, std::move(figure));
    });
}

// The ball has no turn, so its shape takes the bare origin instead of metaMakePlacement.
KM_API km_handle km_model_makeMetaBall(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        return metaMakeFigure<QxMetaBallFigure>(
            context, [](const QxMetaMakeDefaults& d, QxModelFigure* owner) {
                return new QxMetaBallElement(QxMetaBallShape{metaMakeOrigin, 1.0},
                                             {d.red, d.green, d.blue}, owner);
            });
    });
}

KM_API km_handle km_model_makeMetaEllipsoid(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        return metaMakeFigure<QxMetaEllipsoidFigure>(
            context, [](const QxMetaMakeDefaults& d, QxModelFigure* owner) {
                // Exponents 1, which the element raises to its minimum.
                return new QxMetaEllipsoidElement(
                    QxMetaEllipsoidShape{metaMakePlacement, {1.0, 1.0, 1.0}, {1, 1, 1}},
                    {d.red, d.green, d.blue}, owner);
            });
    });
}

// Both lengths of the torus are 1, on top of the shared placement.
KM_API km_handle km_model_makeMetaTorus(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        return metaMakeFigure<QxMetaTorusFigure>(
            context, [](const QxMetaMakeDefaults& d, QxModelFigure* owner) {
                return new QxMetaTorusElement(QxMetaTorusShape{metaMakePlacement, 1.0, 1.0},
                                              {d.red, d.green, d.blue}, owner);
            });
    });
}

// The three lengths are 1 and the corner value is 0.5; the pyramid uses the same shape type with
// the same numbers.
KM_API km_handle km_model_makeMetaBox(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        return metaMakeFigure<QxMetaBoxFigure>(context, [](const QxMetaMakeDefaults& d,
                                                           QxModelFigure* owner) {
            return new QxMetaBoxElement(QxMetaBlockShape{metaMakePlacement, {1.0, 1.0, 1.0}, 0.5},
                                        {d.red, d.green, d.blue}, owner);
        });
    });
}

// Shares QxMetaAxialShape and its numbers with the cone, but the cylinder's element takes two more
// flags, both set here.
KM_API km_handle km_model_makeMetaCylinder(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        return metaMakeFigure<QxMetaCylinderFigure>(
            context, [](const QxMetaMakeDefaults& d, QxModelFigure* owner) {
                return new QxMetaCylinderElement(QxMetaAxialShape{metaMakePlacement, 1.0, 1.0, 0.5},
                                                 true, true, {d.red, d.green, d.blue}, owner);
            });
    });
}

// Differs from the box only in its element and figure types.
KM_API km_handle km_model_makeMetaPyramid(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        return metaMakeFigure<QxMetaPyramidFigure>(
            context, [](const QxMetaMakeDefaults& d, QxModelFigure* owner) {
                return new QxMetaPyramidElement(
                    QxMetaBlockShape{metaMakePlacement, {1.0, 1.0, 1.0}, 0.5},
                    {d.red, d.green, d.blue}, owner);
            });
    });
}

// Takes the cylinder's axial shape values without the two flags.
KM_API km_handle km_model_makeMetaCone(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        return metaMakeFigure<QxMetaConeFigure>(
            context, [](const QxMetaMakeDefaults& d, QxModelFigure* owner) {
                return new QxMetaConeElement(QxMetaAxialShape{metaMakePlacement, 1.0, 1.0, 0.5},
                                             {d.red, d.green, d.blue}, owner);
            });
    });
}

// Both end points are the origin, so the new line has no extent until its ends are moved apart.
KM_API km_handle km_model_makeMetaLine(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        return metaMakeFigure<QxMetaLineFigure>(context, [](const QxMetaMakeDefaults& d,
                                                            QxModelFigure* owner) {
            return new QxMetaLineElement(QxMetaLineShape{metaMakeOrigin, metaMakeOrigin, 1.0, 1.0},
                                         {d.red, d.green, d.blue}, owner);
        });
    });
}
