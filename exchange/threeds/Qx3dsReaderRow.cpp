// The ".3ds" row of the loader: the read on the loader thread and its
// finishing step on the user-interface thread.

#include "exchange/threeds/Qx3dsFileReader.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxViewManagerServices.h"
#include "exchange/options/QxReadErrorImageNames.h"
#include "exchange/threeds/Qx3dsCameraStep.h"

#include <utility>

bool read3dsFileRow(QxFileReadContext& context) {
    Qx3dsReadResult result;
    if (!read3dsFile(context, result))
        return false;
    context.batch.finishHasWork = !result.cameras.empty();
    context.readerData = std::move(result);
    return true;
}

void finish3dsFileRead(QxReadFinishContext& finish) {
    Qx3dsReadResult* result = std::any_cast<Qx3dsReadResult>(&finish.readerData);
    if (result == nullptr)
        return;
    CMy3DViewDoc& document = finish.document;
    if (!document.getTextureList().empty()) {
        if (QxViewManagerServices* views = document.viewManager())
            views->setTextureDrawing(true);
        document.setTexturesChanged();
    }
    apply3dsCameras(document, finish.figures, result->cameras);
    // The maps that could not be read, in name order.
    if (result->reportErrors && !result->unreadableImages.empty())
        showReadErrorImageNames(std::vector<std::u16string>(result->unreadableImages.begin(),
                                                            result->unreadableImages.end()));
}
