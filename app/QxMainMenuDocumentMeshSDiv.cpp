/*
 * Lists one command directly in the figure-edit menu, one in its mesh-parts submenu and the rest
 * in the subdivision menu.
 */
#include "app/QxMainMenuDocumentMeshSDiv.h"

std::vector<QxMenuPlacement> documentMeshSDivMenuPlacements() {
    const std::u16string figureEdit = u"図形編集(&Z)";
    const std::vector<std::u16string> meshParts{figureEdit, u"三角形メッシュの部分(&S)"};
    // A path of one element puts the command directly in a top menu. The separators before 33176
    // and 33174 divide these rows into groups of two, five and one.
    const std::vector<std::u16string> sdiv{u"細分割曲面(&D)"};
    using Bar = QxToolBarTheme;
    // Conversions; the edits of the control mesh; the holes.
    return {
        {32862, {figureEdit}, Bar::none, false},
        {33082, meshParts, Bar::none, false},
        {33168, sdiv, Bar::none, false},
        {33169, sdiv, Bar::none, false},
        {33176, sdiv, Bar::none, true},
        {33177, sdiv, Bar::none, false},
        {33178, sdiv, Bar::none, false},
        {33182, sdiv, Bar::none, false},
        {33691, sdiv, Bar::none, false},
        {33174, sdiv, Bar::none, true},
    };
}
