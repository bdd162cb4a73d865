#include "app/QxMainMenuDocumentCurvesShaping.h"

std::vector<QxMenuPlacement> documentCurvesShapingMenuPlacements() {
    const std::u16string curveSurface = u"曲線/曲面(&C)";
    using Bar = QxToolBarTheme;
    // Knots and spans; corners and creases; the surfaces from a subdivision
    // surface (the tool bar's pop-up item) at the end.
    return {
        {33139, {curveSurface}, Bar::none, true},
        {33114, {curveSurface}, Bar::none, false},
        {33162, {curveSurface}, Bar::none, true},
        {33166, {curveSurface}, Bar::none, false},
        {33167, {curveSurface}, Bar::none, false},
        {33639, {curveSurface}, Bar::none, true},
    };
}
