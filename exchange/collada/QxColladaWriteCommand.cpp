/*
 * Exports the document through the shared export frame, which calls back with an output and the
 * chosen path. The callback gathers the options, builds the whole text in memory and writes it in
 * one call.
 */
#include "exchange/collada/QxColladaWriteCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/collada/QxColladaWriteDocument.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/core/QxApplicationOptions.h"

const char16_t* const colladaExportFilter = u"Colladaファイル (*.dae)|*.dae||";

void OnExportCollada(CMy3DViewDoc& document, int versionMajor, int versionMinor) {
    const QxExportRequest request{.filter = colladaExportFilter,
                                  .defaultExtension = u"dae",
                                  .optionDialog = QxExportOptionDialog::collada};
    runExportFrameWithImages(document, request, [&](QxExportOutput& out, const std::string& path) {
        // Collected inside the callback rather than before the frame runs, so that settings
        // changed in the option dialog take effect in this export.
        QxColladaWriteOptions options;
        options.topZtoY = document.exchangeOptions.dae.outputTopZtoY;
        options.sdivByLattice = document.exchangeOptions.dae.outputSDivSurfaceByLattice;
        options.versionMajor = versionMajor;
        options.versionMinor = versionMinor;
        options.divAngle = QxApplicationOptions::clampDivAngle(getApplicationOptions().arcDivAngle);
        out.write(colladaBuildDocumentText(document, path, options));
    });
}

bool OnUpdateExportCollada(CMy3DViewDoc& document) {
    return !document.getFigureList().empty() || !document.getEyePositions().empty();
}
