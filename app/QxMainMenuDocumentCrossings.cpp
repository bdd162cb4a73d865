/*
 * Lists the line and mesh-edge commands under two submenus of the edit menu, none on a tool bar.
 */
#include "app/QxMainMenuDocumentCrossings.h"

std::vector<QxMenuPlacement> documentCrossingsPlacements() {
    const std::vector<std::u16string> lines{u"編集(&E)", u"線と面(&X)"};
    const std::vector<std::u16string> meshes{u"編集(&E)", u"三角形メッシュ(&N)"};
    // The separator before 33221 splits the line commands into two and one.
    return {
        {33131, lines, QxToolBarTheme::none, false},
        {33212, lines, QxToolBarTheme::none, false},
        {33221, lines, QxToolBarTheme::none, true},
        {33135, meshes, QxToolBarTheme::none, false},
        {33153, meshes, QxToolBarTheme::none, false},
    };
}
