/*
 * Lists further curve and surface commands on the same three paths as the basics list.
 */
#include "app/QxMainMenuDocumentCurvesSurfaceEdit.h"

std::vector<QxMenuPlacement> documentCurvesSurfaceEditMenuPlacements() {
    const std::u16string top = u"曲線/曲面(&C)";
    const std::vector<std::u16string> curves{top, u"曲線(&C)"};
    const std::vector<std::u16string> surfaces{top, u"曲面(&S)"};
    using Bar = QxToolBarTheme;
    // These follow the basics entries in the table, so 33096 and 33108 need no separator and
    // continue the group that 33075 opens.
    return {
        {33100, curves, Bar::none, false},
        {33102, curves, Bar::none, false},
        {33140, curves, Bar::none, false},
        {33097, surfaces, Bar::none, false},
        {33099, surfaces, Bar::none, false},
        {33113, surfaces, Bar::none, false},
        {33141, surfaces, Bar::none, false},
        {33096, {top}, Bar::none, false},
        {33108, {top}, Bar::none, false},
    };
}
