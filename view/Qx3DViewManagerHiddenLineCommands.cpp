// 33134 "陰線処理(&H)...": the hidden-line image of the primary view to the
// clipboard (a metafile under "image/emf"), a metafile file or a DXF file.
// The computation (view/QxHiddenLineImage.h) runs on the user-interface
// thread behind the progress window; it changes neither the document nor
// the views and takes no drawing lock. A file is written beside its
// destination and renamed over it at the end, so a failed run leaves an
// existing file as it was.

#include "view/Qx3DViewManager.h"

#include "commands/document/QxCommandDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxTemporaryFiles.h"
#include "figures/core/QxModelFigure.h"
#include "view/Qx3DView.h"
#include "view/QxCommandRegistry.h"
#include "view/QxHiddenLineImage.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

#include <cerrno>
#include <unistd.h>

namespace {

// Offers the hidden-line command while a figure of a suitable type is visible, and carries it out
// from the form to the finished image. The destination is chosen and the file opened first, then
// the image is computed into a byte vector, and finally the bytes go to the clipboard or the file.
// The early returns all come before the progress window and the wait cursor, so they have neither
// to undo.
constexpr int hiddenLineImageCommand = 33134;

QxEmfReferenceDevice hiddenLineReferenceDevice() {
    QxEmfReferenceDevice device;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return device;
    const QSize pixels = screen->size();
    const QSizeF millimetres = screen->physicalSize();
    // The four values are taken together or not at all, so pixels and millimetres do not come from
    // different sources. Requiring at least 1 mm keeps the truncated sizes below from becoming 0;
    // 527.9 mm becomes 527.
    if (pixels.width() > 0 && pixels.height() > 0 && millimetres.width() >= 1 &&
        millimetres.height() >= 1) {
        device.widthPixels = pixels.width();
        device.heightPixels = pixels.height();
        device.widthMillimetres = static_cast<std::int32_t>(millimetres.width());
        device.heightMillimetres = static_cast<std::int32_t>(millimetres.height());
    }
    return device;
}

// A write may accept fewer bytes than offered: if the first of 10000 takes 4096, the next starts
// at offset 4096 with 5904 left. An interrupted call is repeated, and an empty vector succeeds
// without a write.
bool hiddenLineWriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

QxCommandState Qx3DViewManager::OnUpdateHiddenLineImage() const {
    const auto& counts = doc->figureStatistics();
    std::uint64_t sum = 0;
    // The visible counts are indexed by figure type from statVisible on. A document whose visible
    // figures are all of other types gives 0, which disables the command.
    for (int type : {kFigureLineSegment, kFigureTriangle, kFigureTriangleMesh, kFigurePolyline,
                     kFigureNurbsCurve, kFigureNurbsSurface})
        sum += counts[static_cast<std::size_t>(CMy3DViewDoc::statVisible + type)];
    return QxCommandState{sum != 0, false};
}

void Qx3DViewManager::OnHiddenLineImage() {
    QxHiddenLineForm form;
    form.destination = hiddenLineRememberedDestination();
    if (!runCommandForm(form))
        return;
    // Stored after the form is accepted, so cancelling it keeps the earlier choice.
    hiddenLineRememberedDestination() = form.destination;
    QxDocumentPrompts* prompts = doc->prompts();

    QxHiddenLineOutput output = QxHiddenLineOutput::clipboardMetafile;
    QxAtomicFileWriter file;
    // Destination 0 is the clipboard and works without prompts; the others need them to ask for a
    // path.
    if (form.destination != 0) {
        if (prompts == nullptr)
            return;
        const std::optional<std::string> path = prompts->chooseSavePath(hiddenLineFileFilter);
        if (!path)
            return;
        output = hiddenLineOutputForPath(*path);
        // Opening before the computation reports an unusable path before the user has waited for
        // the image.
        if (!file.open(*path)) {
            prompts->showMessage(hiddenLineOpenFailure);
            return;
        }
    }

    // With several views the second entry is the primary one, otherwise the main view.
    Qx3DView* primary = viewList.size() > 1 ? viewList[1].get() : getMainView();
    if (primary == nullptr)
        return;
    QxCommandDialogs* dialogs = commandDialogs();
    std::unique_ptr<QxCommandProgress> progress = dialogs ? dialogs->openProgress() : nullptr;
    if (prompts)
        prompts->setWaitCursor(true);

    QxHiddenLineRequest request;
    // The request holds pointers to the figure list, the camera and the progress window, so these
    // must stay alive until the computation returns.
    request.figures = &doc->getFigureList();
    request.camera = &primary->camera();
    request.width = primary->clientWidth();
    request.height = primary->clientHeight();
    request.output = output;
    request.device = hiddenLineReferenceDevice();
    request.progress = progress.get();
    const std::vector<std::uint8_t> bytes = computeHiddenLineImage(request);

    progress.reset();
    if (prompts)
        prompts->setWaitCursor(false);

    if (output == QxHiddenLineOutput::clipboardMetafile) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            auto* mime = new QMimeData;
            // QByteArray copies the bytes here, so the clipboard data does not depend on the local
            // vector.
            mime->setData(QStringLiteral("image/emf"),
                          QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<qsizetype>(bytes.size())));
            clipboard->setMimeData(mime); // the clipboard owns it
        }
        return;
    }
    // A failed write skips the commit, and either failure ends in discard and the same message as
    // a failed open.
    if (!hiddenLineWriteAll(file.fd(), bytes) || !file.commit()) {
        file.discard();
        if (prompts)
            prompts->showMessage(hiddenLineOpenFailure);
    }
}

void Qx3DViewManager::registerViewHiddenLineCommands(QxCommandRegistry& registry) {
    // Both callbacks capture this manager, so the entry must not be used after the manager is
    // gone.
    registry.add({hiddenLineImageCommand, u"陰線処理(&H)...",
                  u"見えない線を隠した陰線処理イメージを作成します。", u"陰線処理", "",
                  [this] { OnHiddenLineImage(); },
                  [this] { return OnUpdateHiddenLineImage(); }});
}
