#include "exchange/collada/QxColladaWriteCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/collada/QxColladaWriteDocument.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxException.h"

const char16_t* const colladaExportFilter = u"Colladaファイル (*.dae)|*.dae||";

void OnExportCollada(CMy3DViewDoc& document, int versionMajor, int versionMinor) {
    std::u16string imageError;
    const QxExportRequest request{.filter = colladaExportFilter,
                                  .defaultExtension = u"dae",
                                  .optionDialog = QxExportOptionDialog::collada};
    runExportFrame(document, request, [&](QxExportOutput& out, const std::string& path) {
        QxColladaWriteOptions options;
        options.topZtoY = document.exchangeOptions.dae.outputTopZtoY;
        options.sdivByLattice = document.exchangeOptions.dae.outputSDivSurfaceByLattice;
        options.versionMajor = versionMajor;
        options.versionMinor = versionMinor;
        options.divAngle = QxApplicationOptions::clampDivAngle(getApplicationOptions().arcDivAngle);
        try {
            out.write(colladaBuildDocumentText(document, path, options));
        } catch (const QxException<int>& e) {
            // An image that cannot be written: its own message once the views
            // draw again.
            imageError = e.message().empty() ? std::u16string(exportCannotWriteMessage) : e.message();
            return QxExportWriteResult::failedReported;
        }
        return QxExportWriteResult::written;
    });
    if (!imageError.empty())
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showError(imageError);
}

bool OnUpdateExportCollada(CMy3DViewDoc& document) {
    return !document.getFigureList().empty() || !document.getEyePositions().empty();
}
