/*
 * Adds one command to the registry that hands the document to the DXF exporter.
 */
#include "app/RegisterDxfExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/dxf/QxDxfExportCommand.h"
#include "view/QxCommandRegistry.h"

void registerDxfExportCommand(QxCommandRegistry& registry, CMy3DViewDoc& document) {
    // Both lambdas copy this pointer, so the document must outlive the registry's command.
    CMy3DViewDoc* doc = &document;
    registry.add({kFileExportDxfCommand, u"DXF(&D)...", u"シーンの図形をDXFファイルに書き出します。",
                  u"DXF書き出し", "", [doc] { exportDxfFile(*doc); },
                  [doc] { return QxCommandState{OnUpdateFileExportDxf(*doc), false}; }});
}
