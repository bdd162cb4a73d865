/*
 * Adds one command to the registry that hands the document to the IGES exporter.
 */
#include "app/RegisterIgesExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/iges/QxIgesExportCommand.h"
#include "view/QxCommandRegistry.h"

void registerIgesExportCommand(QxCommandRegistry& registry, CMy3DViewDoc& document) {
    // Both lambdas copy this pointer, so the document must outlive the registry's command.
    CMy3DViewDoc* doc = &document;
    registry.add({kFileExportIgesCommand, u"IGES(&I)...", u"シーンの図形をIGESファイルに書き出します。",
                  u"IGES書き出し", "", [doc] { OnFileExportIges(*doc); },
                  [doc] { return QxCommandState{OnUpdateFileExportIges(*doc), false}; }});
}
