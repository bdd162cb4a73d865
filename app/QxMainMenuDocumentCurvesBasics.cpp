/*
 * Lists basic curve and surface commands for two submenus and for the curve menu itself.
 */
#include "app/QxMainMenuDocumentCurvesBasics.h"

std::vector<QxMenuPlacement> documentCurvesBasicsMenuPlacements() {
    const std::u16string top = u"曲線/曲面(&C)";
    const std::vector<std::u16string> curves{top, u"曲線(&C)"};
    const std::vector<std::u16string> surfaces{top, u"曲面(&S)"};
    using Bar = QxToolBarTheme;
    // Only 33075 asks for a separator: it divides the commands placed directly in the top menu
    // from the primitives that makePlacements adds earlier.
    return {
        {33079, curves, Bar::none, false},
        {33093, curves, Bar::none, false},
        {33080, surfaces, Bar::none, false},
        {33094, surfaces, Bar::none, false},
        {33095, surfaces, Bar::none, false},
        {33098, surfaces, Bar::none, false},
        {33075, {top}, Bar::none, true},
        {33086, {top}, Bar::none, false},
        {33088, {top}, Bar::none, false},
    };
}
