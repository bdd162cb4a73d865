/*
 * Describes the colour, material, attribute and texture commands as rows and lets the shared table
 * code register them. Going by their prompts, 32795, 32864 and 33164 act on the selection and the
 * others on all figures of a kind. Each row spells out its own tool tip, because a short menu text
 * such as "面(&F)..." does not say by itself that a colour is changed.
 */
#include "app/RegisterDocumentMaterialsCommands.h"

#include "app/QxDocumentCommandTable.h"
#include "commands/document/QxAttributeCommand.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxMaterialCommands.h"
#include "commands/document/QxTextureCommands.h"
#include "document/CMy3DViewDoc.h"
#include "view/QxCommandRegistry.h"

#include <string>

namespace {

// In menu order: the menu is built in registration order.
constexpr QxDocumentCommandTextEntry documentMaterialsCommands[] = {
    {32795, u"色の変更...", u"選択された図形の色を変更します。", u"色の変更",
     &onChangeColorOfSelection, &onUpdateMaterialFiguresShown},
    {32864, u"材質の変更...", u"選択された図形の材質を変更します。", u"材質の変更",
     &onChangeMaterialOfSelection, &onUpdateChangeMaterialOfSelection},
    {33164, u"属性(&O)...", u"選択された図形の属性を変更します。", u"属性", &onEditAttributes,
     &onUpdateFiguresShown},
    {32780, u"面(&F)...", u"すべての面の図形の色を一度に変更します。", u"面の色を一度に変更",
     &onSetFaceColorOfAll, &onUpdateSetFaceColorOfAll},
    {32782, u"点(&P)...", u"すべての点の色を一度に変更します。", u"点の色を一度に変更",
     &onSetPointColorOfAll, &onUpdateSetPointColorOfAll},
    {32778, u"線(&L)...", u"すべての線の図形の色を一度に変更します。", u"線の色を一度に変更",
     &onSetLineColorOfAll, &onUpdateSetLineColorOfAll},
    {32798, u"テクスチャをすべて削除", u"すべての図形のテクスチャを削除します。",
     u"テクスチャをすべて削除", &onDeleteAllTextures, &onUpdateDeleteAllTextures},
};

} // namespace

const std::vector<int>& documentMaterialsCommandIds() {
    // The ids come from the table in its own order, so moving a row moves its id here too.
    static const std::vector<int> ids = documentCommandTableIds(documentMaterialsCommands);
    return ids;
}

void registerDocumentMaterialsCommands(QxCommandRegistry& registry, CMy3DViewDoc& document,
                                       QxViewManagerServices&) {
    // The document is all the table code needs; the view manager is left unnamed.
    registerDocumentCommandTable(registry, document, documentMaterialsCommands);
}
