// The VRML 1.0 export command.

#include "exchange/vrml/QxVrmlExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/vrml/QxVrmlWriteDocument.h"
#include "geometry/QxException.h"

const char16_t* const vrmlExportFilter = u"VRML(v1.0)ファイル (*.wrl)|*.wrl||";

void writeVrmlFile(CMy3DViewDoc& document, QxExportOutput& out, const std::string& path) {
    const QxExchangeOptions::Wrl& options = document.exchangeOptions.wrl;
    QxVrmlWriteContext context(document, out, path, options.outputTopZtoY,
                               options.outputSDivSurfaceByLattice);
    context.textureTags = makeVrmlTextureTags(document);
    writeVrmlDocument(context);
}

void OnExportVrml(CMy3DViewDoc& document) {
    std::u16string imageError;
    const QxExportRequest request{vrmlExportFilter, u"wrl", QxExportOptionDialog::vrml, true};
    runExportFrame(document, request, [&](QxExportOutput& out, const std::string& path) {
        try {
            writeVrmlFile(document, out, path);
        } catch (const QxException<int>& e) {
            // A texture image that cannot be written: the image writer's
            // own message, shown once the views draw again.
            std::u16string message;
            e.getMessage(message);
            imageError = message.empty() ? std::u16string(exportCannotWriteMessage) : message;
            return QxExportWriteResult::failedReported;
        }
        return QxExportWriteResult::written;
    });
    if (!imageError.empty())
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showError(imageError);
}

bool OnUpdateExportVrml(CMy3DViewDoc& document) {
    return !document.getFigureList().empty() || !document.getEyePositions().empty();
}
