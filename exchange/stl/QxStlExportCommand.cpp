// The STL export command.

#include "exchange/stl/QxStlExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "exchange/common/QxFileCommandGuards.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/stl/QxStlWriter.h"

#include <algorithm>

// The filter text comes in pairs split by bars, a label and then its pattern, and ends with two
// bars.
const char16_t* const stlExportFilter = u"STLファイル (*.stl)|*.stl||";
const char16_t* const stlNoMeshMessage =
    u"三角形メッシュがありません。三角形メッシュを作成してから実行してください。";

void OnFileExportStl(CMy3DViewDoc& document) {
    QxWaitCursorScope waitCursor(document.prompts());
    const std::vector<QxModelFigure*>& figures = document.getFigureList();
    const bool anyVisible = std::any_of(figures.begin(), figures.end(), [](const QxModelFigure* f) {
        return f != nullptr && f->isVisible();
    });
    if (!anyVisible) {
        // The view manager and the prompts may each be null, so each is tested on its own. The
        // return then comes before the export frame is run, so nothing is written.
        if (QxViewManagerServices* views = document.viewManager())
            views->resetInteractionUnlessPersistent();
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(stlNoMeshMessage);
        return;
    }
    const QxExportRequest request{.filter = stlExportFilter,
                                  .defaultExtension = u"stl",
                                  .optionDialog = QxExportOptionDialog::stl};
    // The lambda holds the document by reference, and its STL options are read when the frame
    // calls it, not when the request is built.
    runExportFrame(document, request, [&document](QxExportOutput& out, const std::string& path) {
        // The writer gets the bare name: "/tmp/part.stl" has its last slash at 4 and gives
        // "part.stl". A path with no slash is passed whole.
        const std::size_t slash = path.find_last_of('/');
        const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
        writeStlFile(document, document.exchangeOptions.stl, fileName, out);
        return QxExportWriteResult::written;
    });
}

bool OnUpdateFileExportStl(const CMy3DViewDoc& document) {
    return hasStlExportFigures(document);
}
