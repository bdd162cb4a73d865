// The VRML 1.0 export command.

#include "exchange/vrml/QxVrmlExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/vrml/QxVrmlWriteDocument.h"

const char16_t* const vrmlExportFilter = u"VRML(v1.0)ファイル (*.wrl)|*.wrl||";

void writeVrmlFile(CMy3DViewDoc& document, QxExportOutput& out, const std::string& path) {
    const QxExchangeOptions::Wrl& options = document.exchangeOptions.wrl;
    // The options are read when the writer runs, inside the frame's callback, not when the command
    // starts.
    QxVrmlWriteContext context(document, out, path, options.outputTopZtoY,
                               options.outputSDivSurfaceByLattice);
    // The tags must be in place first: the context is all that writeVrmlDocument receives.
    context.textureTags = makeVrmlTextureTags(document);
    writeVrmlDocument(context);
}

void OnExportVrml(CMy3DViewDoc& document) {
    const QxExportRequest request{vrmlExportFilter, u"wrl", QxExportOptionDialog::vrml, true};
    runExportFrameWithImages(document, request, [&](QxExportOutput& out, const std::string& path) {
        writeVrmlFile(document, out, path);
    });
}

bool OnUpdateExportVrml(CMy3DViewDoc& document) {
    // An eye position alone is enough, so a document without figures can still be exported.
    return !document.getFigureList().empty() || !document.getEyePositions().empty();
}
