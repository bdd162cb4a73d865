// The DXF export command.

#include "exchange/dxf/QxDxfExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/common/QxFileCommandGuards.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/dxf/QxDxfWriter.h"

// Label and pattern are separated by one bar, and two bars end the list.
const char16_t* const dxfExportFilter = u"dxfファイル (*.dxf)|*.dxf||";

void exportDxfFile(CMy3DViewDoc& document) {
    QxWaitCursorScope waitCursor(document.prompts());
    const QxExportRequest request{.filter = dxfExportFilter,
                                  .defaultExtension = u"dxf",
                                  .optionDialog = QxExportOptionDialog::dxf};
    // The callback reads the DXF options when it runs, not when the request is built, so options
    // stored by then are the ones written. It holds the document by reference and ignores the
    // string it is given.
    runExportFrame(document, request, [&document](QxExportOutput& out, const std::string&) {
        writeDxfFile(document, document.exchangeOptions.dxf, out);
        return QxExportWriteResult::written;
    });
}

bool OnUpdateFileExportDxf(CMy3DViewDoc& document) {
    return !document.getFigureList().empty();
}
