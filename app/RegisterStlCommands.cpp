/*
 * Registers two commands on the same document, the STL export and the texture over all faces, each
 * with its own enable check and never shown as checked.
 */
#include "app/RegisterStlCommands.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/QxTextureOverAllFaces.h"
#include "exchange/stl/QxStlExportCommand.h"
#include "view/QxCommandRegistry.h"

void registerStlExchangeCommands(QxCommandRegistry& registry, CMy3DViewDoc& document) {
    // The four lambdas copy this pointer, so the document must outlive both commands.
    CMy3DViewDoc* doc = &document;
    registry.add({kFileExportStlCommand, u"STL(&S)...", u"シーンの面をSTLファイルに書き出します。",
                  u"STL書き出し", "", [doc] { OnFileExportStl(*doc); },
                  [doc] { return QxCommandState{OnUpdateFileExportStl(*doc), false}; }});
    registry.add({kTextureOverAllFacesCommand, u"テクスチャ（全面に）(&V)...",
                  u"すべての三角形と三角形メッシュに一枚のテクスチャを貼ります。",
                  u"テクスチャ（全面に）", "", [doc] { OnTextureOverAllFaces(*doc); },
                  [doc] { return QxCommandState{canLayTextureOverAllFaces(*doc), false}; }});
}
