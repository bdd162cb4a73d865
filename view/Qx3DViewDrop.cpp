/*
 * Turns files dropped on a view into an opened scene: the drag is accepted only if it carries a
 * local file, then the drop opens the first path and imports the rest into the same document.
 */
#include "view/Qx3DView.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxViewManagerServices.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

namespace {

// Every local file of the drop, whole, in the order of the drop.
std::vector<std::string> droppedFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // Other URLs are skipped, so two files and a web link give two paths; toStdString encodes
        // them as UTF-8.
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

} // namespace

void Qx3DView::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void Qx3DView::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = droppedFiles(event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    CMy3DViewDoc* document = viewManager != nullptr ? viewManager->document() : nullptr;
    if (document == nullptr)
        return;
    // A scene in use is left alone: the files open in another instance.
    if (!document->getFigureList().empty() || document->isModified()) {
        openFilesInNewProcess(paths);
        return;
    }
    // If the first file fails to open, none of the others is imported.
    if (!openDroppedDocument(*document, paths.front()))
        return;
    // Starts at 1 because paths[0] is already open; a failed import leaves the later files
    // untried.
    for (std::size_t i = 1; i < paths.size(); ++i) {
        if (!importFileWithUndo(paths[i], *document))
            return;
    }
}
