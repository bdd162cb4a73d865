// The commands of the render window's menus and tool bar: saving the image,
// its mask and depth, copying it, clearing it, partial rendering, the zoom,
// the image size and setup dialogs and the render itself; their enabled and
// checked states.

#include "app/render/QxRenderWndFrame.h"

#include "app/render/QxRenderImageView.h"
#include "app/render/QxRenderWndDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "geometry/QxException.h"
#include "geometry/QxMemoryBudget.h"
#include "materials/textures/QxImageFile.h"
#include "render/window/QxRenderImageExport.h"
#include "render/window/QxRenderWnd.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>

#include <algorithm>
#include <cstring>

namespace {

// Pairs a zoom command's id with its factor, where 1.0 is 100%.
struct QxZoomCommand {
    int id;
    double zoom;
};

// Read both for the check marks and for running the commands. A new entry also needs its action in
// buildMenus, or updateCommandStates throws when it looks the id up.
constexpr QxZoomCommand zoomCommands[] = {
    {QxRenderWndFrame::zoom50Command, 0.5},  {QxRenderWndFrame::zoom100Command, 1.0},
    {QxRenderWndFrame::zoom200Command, 2.0}, {QxRenderWndFrame::zoom400Command, 4.0},
    {QxRenderWndFrame::zoom800Command, 8.0},
};

// The slash is kept, so "a/b.png" gives "a/"; a bare "b.png" gives an empty string.
std::string folderOfImagePath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The colour image upright in Qt's form (its rows are stored bottom-up,
// blue, green, red).
QImage clipboardImageOf(const QxImageBuffer& image) {
    QImage upright(image.width(), image.height(), QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        // Rows are read from the far end: with a height of 3, target row 0 comes from source row
        // 2. The stride is used because source rows may be longer than their pixels.
        const std::uint8_t* source =
            image.pixels() + static_cast<std::size_t>(image.height() - 1 - y) * image.stride();
        // Qt pads its rows to 4 bytes as well, so the row start has to come from scanLine and not
        // from 3 * width * y.
        std::uint8_t* target = upright.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return upright;
}

} // namespace

// Derives the states afresh from the core and the layout, so it can be called at any time once the
// menus are built. Before that, at() would throw.
void QxRenderWndFrame::updateCommandStates() {
    const bool busy = isBusy();
    const bool idle = !busy;
    for (const int id : {saveImageCommand, saveMaskCommand, saveDepthCommand, renderCommand,
                         partialRenderCommand, clearImageCommand})
        actions_.at(id)->setEnabled(idle);
    // Copying has its own rule, which also takes the image's size into account.
    actions_.at(copyImageCommand)
        ->setEnabled(isRenderImageCopyEnabled(busy, core_->imageWidth(), core_->imageHeight()));
    // Both dialog commands need the registered dialogs; without them the items are greyed out even
    // when the window is idle.
    QxRenderWndDialogs* dialogs = getRenderWndDialogs();
    actions_.at(imageSizeCommand)->setEnabled(idle && dialogs != nullptr);
    actions_.at(setupCommand)->setEnabled(idle && dialogs != nullptr);

    // The automatic fit and the zoom steps get only their check marks here and are not disabled,
    // so the view can still be scaled during a render.
    const QxRenderImageLayout& layout = core_->imageLayout();
    actions_.at(partialRenderCommand)->setChecked(layout.partialMode == 1);
    actions_.at(autoFitCommand)->setChecked(layout.autoFit);
    for (const QxZoomCommand& zoom : zoomCommands)
        actions_.at(zoom.id)->setChecked(layout.isZoomChecked(zoom.zoom));
}

void QxRenderWndFrame::runCommand(int id) {
    // Refreshed first because the enabled flags tested below may be out of date when the call does
    // not come from a freshly opened menu. An unknown id has no action and is dropped by the same
    // test.
    updateCommandStates();
    const QAction* action = commandAction(id);
    if (action == nullptr || !action->isEnabled())
        return;
    switch (id) {
    case saveImageCommand: onSaveImage(); break;
    case saveMaskCommand: onSaveMask(); break;
    case saveDepthCommand: onSaveDepth(); break;
    case copyImageCommand: onCopyImage(); break;
    case renderCommand: onRender(); break;
    case partialRenderCommand: onPartialRender(); break;
    case clearImageCommand: onClearImage(); break;
    case imageSizeCommand: onImageSize(); break;
    case setupCommand: onRenderSetup(); break;
    case autoFitCommand: onAutoFit(); break;
    default:
        // Zoom ids are looked up in the table: zoom50Command calls onZoom(0.5). An id found
        // nowhere does nothing.
        for (const QxZoomCommand& zoom : zoomCommands)
            if (zoom.id == id)
                onZoom(zoom.zoom);
        break;
    }
    // The command may have started a render or changed the layout, and the check mark that Qt
    // flipped on the click has to be put right.
    updateCommandStates();
}

std::optional<std::string> QxRenderWndFrame::chooseImagePath(
    const std::u16string& defaultExtension, int filterIndex) {
    // Without a chooser the result is the same as a cancelled dialog, so callers have one case to
    // handle.
    if (!host_.chooseImagePath)
        return std::nullopt;
    QxRenderImagePathRequest request;
    request.defaultExtension = defaultExtension;
    request.startFolder = host_.lastFolder ? host_.lastFolder() : std::string();
    request.filter = kRenderImageSaveFilter;
    request.filterIndex = filterIndex;
    request.owner = this;
    // A guarded pointer, because the dialog runs events and the focused widget may be deleted
    // meanwhile; it then reads as null.
    QPointer<QWidget> focus = QApplication::focusWidget();
    std::optional<std::string> path = host_.chooseImagePath(request);
    // Once the dialog is gone the window manager gives the focus to a window
    // of its choosing (the main window, whose views would then take this
    // window's keys): the window keeps the focus it had.
    if (isVisible()) {
        activateWindow();
        if (focus != nullptr && focus->window() == this)
            focus->setFocus(Qt::OtherFocusReason);
    }
    // The folder is remembered only when a path was chosen, so cancelling keeps the previous one.
    if (path && host_.setLastFolder)
        host_.setLastFolder(folderOfImagePath(*path));
    return path;
}

namespace {

// The bytes of a picture of the window's size, `channels` bytes a pixel in
// rows of whole 4-byte words.
std::uint64_t renderPlaneBytes(const QxRenderWnd& core, int channels) {
    // Rounds a row up to whole words: 5 pixels of 3 bytes are 15, and (15 + 3) / 4 * 4 gives 16.
    // Negative sizes count as 0, and the widening comes before the multiplication so that it
    // cannot overflow an int.
    const std::uint64_t row =
        (static_cast<std::uint64_t>(std::max(core.imageWidth(), 0)) * static_cast<std::uint64_t>(channels) + 3) /
        4 * 4;
    return QxMemoryBudget::bytesFor(row, static_cast<std::uint64_t>(std::max(core.imageHeight(), 0)));
}

} // namespace

bool QxRenderWndFrame::saveFits(const std::string& path, std::uint64_t planeBytes) {
    // The extra picture and the file coder's needs are added up, since both are held during the
    // save. A request exactly as large as the available memory is accepted.
    const std::uint64_t asked =
        planeBytes + imageFileWriteBytes(path, core_->imageWidth(), core_->imageHeight());
    const std::uint64_t available = QxMemoryBudget::availableBytes();
    if (asked <= available)
        return true;
    // The save is refused even if there is no way to show the message.
    if (host_.showError)
        host_.showError(QxMemoryBudget::refusalMessage(asked, available));
    return false;
}

bool QxRenderWndFrame::writeImage(const std::string& path, const QxImageBuffer& image,
                                  const QxGrayImage& alpha, bool greyscale) {
    // Failures end here as a message and a false result. The program's own exception carries a
    // text for the user; a standard one is replaced by a general sentence.
    try {
        writeImageFile(path, image, alpha, greyscale);
        return true;
    } catch (const QxException<int>& error) {
        if (host_.showError)
            host_.showError(error.message());
    } catch (const std::exception&) {
        if (host_.showError)
            host_.showError(u"ファイルを保存できませんでした。");
    }
    return false;
}

void QxRenderWndFrame::onSaveImage() {
    const std::u16string& extension = core_->defaultFileExtension;
    // The chooser wants the extension without its dot, so ".png" becomes "png" in this copy, while
    // the filter lookup takes the stored form.
    std::u16string bare = extension;
    if (!bare.empty() && bare.front() == u'.')
        bare.erase(0, 1);
    const std::optional<std::string> path =
        chooseImagePath(bare, renderImageFilterIndex(extension));
    if (!path)
        return;
    // The chosen type becomes the next default even if the save below is refused or fails. The
    // reference taken at the top names this same string, so it reads the new value from here on.
    core_->defaultFileExtension =
        renderImageExtensionOf(QString::fromStdString(*path).toStdU16String());
    const int width = core_->imageWidth();
    const int height = core_->imageHeight();
    // Asked before the alpha plane is made, since that plane is part of the memory being asked
    // for: one byte a pixel, or nothing when alpha is not kept.
    if (!saveFits(*path, core_->settings().preserveAlphaImage ? renderPlaneBytes(*core_, 1) : 0))
        return;
    // An empty plane stands for an image without alpha.
    const QxGrayImage alpha = core_->settings().preserveAlphaImage
                                  ? makeRenderAlphaPlane(core_->pixelInfos(), width, height)
                                  : QxGrayImage();
    writeImage(*path, core_->colorImage(), alpha, false);
}

void QxRenderWndFrame::onSaveMask() {
    // The mask is offered as bmp each time and, unlike the colour image, its chosen type does not
    // change the default extension.
    const std::optional<std::string> path = chooseImagePath(u"bmp", 1);
    if (!path || !saveFits(*path, renderPlaneBytes(*core_, 3)))
        return;
    // Built only after the budget check, which counted it as 3 bytes a pixel; the last argument of
    // writeImage marks the picture as greyscale.
    const QxImageBuffer mask =
        makeRenderMaskImage(core_->pixelInfos(), core_->imageWidth(), core_->imageHeight());
    writeImage(*path, mask, QxGrayImage(), true);
}

void QxRenderWndFrame::onSaveDepth() {
    const std::optional<std::string> path = chooseImagePath(u"bmp", 1);
    if (!path || !saveFits(*path, renderPlaneBytes(*core_, 3)))
        return;
    // Takes the same route as the mask, but the picture is made from the depths in the pixel
    // records.
    const QxImageBuffer depth =
        makeRenderDepthImage(core_->pixelInfos(), core_->imageWidth(), core_->imageHeight());
    writeImage(*path, depth, QxGrayImage(), true);
}

void QxRenderWndFrame::onCopyImage() {
    // Qt opens and empties the clipboard itself: none of the clipboard's
    // failures can happen here.
    QGuiApplication::clipboard()->setImage(clipboardImageOf(core_->colorImage()));
}

void QxRenderWndFrame::onClearImage() { core_->clearImage(); }

void QxRenderWndFrame::onPartialRender() {
    // This only switches the mode. The render itself starts when the user has drawn a region and
    // the view reports it through regionChosen.
    core_->imageLayout().startPartialMode();
    view_->refreshCursor();
}

void QxRenderWndFrame::onAutoFit() {
    QxRenderImageLayout& layout = core_->imageLayout();
    const QSize client = view_->clientArea();
    // The layout gets the view's present size before the mode is toggled, and the view takes over
    // the result last.
    layout.setClientSize(client.width(), client.height());
    layout.toggleAutoFit();
    view_->applyLayout();
}

void QxRenderWndFrame::onZoom(double zoom) {
    QxRenderImageLayout& layout = core_->imageLayout();
    const QSize client = view_->clientArea();
    // Same order as in onAutoFit: size, change, then apply.
    layout.setClientSize(client.width(), client.height());
    layout.setZoom(zoom);
    view_->applyLayout();
}

void QxRenderWndFrame::onRender() { core_->startRender(); }

void QxRenderWndFrame::onImageSize() {
    QxRenderWndDialogs* dialogs = getRenderWndDialogs();
    if (dialogs == nullptr)
        return;
    // Taken before the dialog opens, to tell afterwards whether the size really changed.
    const int width = core_->imageWidth();
    const int height = core_->imageHeight();
    const bool keepAspect = core_->settings().keepViewAspect;
    std::optional<QxRenderImageSizeChoice> choice;
    {
        // The editing views are held and the main frame is disabled while the
        // dialog is open.
        manager_.beginUpdate();
        // The main frame is this window's parent, and disabling a widget disables its children
        // too. That is why this window is enabled again right after, or the dialog's owner would
        // not respond.
        if (mainFrame_ != nullptr)
            mainFrame_->setEnabled(false);
        setEnabled(true);
        choice = dialogs->runImageSizeDialog(width, height, keepAspect, &manager_, this);
        if (mainFrame_ != nullptr)
            mainFrame_->setEnabled(true);
        // Pairs with beginUpdate above; a return added between the two would leave the views held.
        manager_.endUpdate();
    }
    // Cancelling or confirming the old size leaves both the image and the document untouched.
    if (!choice || (choice->width == width && choice->height == height))
        return;
    // The window's own keep-aspect flag goes with the new size.
    if (core_->setImageSize(choice->width, choice->height, keepAspect, false) ==
        QxImageSizeResult::OutOfMemory) {
        // The old image stays, and the user is told why the size did not take.
        if (host_.showError)
            host_.showError(outOfMemoryMessage);
        return;
    }
    // Reached only when the new size was taken, so a failed change does not mark the document as
    // modified.
    if (CMy3DViewDoc* document = core_->getDocument())
        document->setModified(true);
    // The main view needs redrawing only if it shows the render frame, whose shape follows the
    // image size.
    if (Qx3DView* main = manager_.getMainView(); main != nullptr && main->showRenderFrame)
        main->redrawNow();
}

void QxRenderWndFrame::onRenderSetup() {
    QxRenderWndDialogs* dialogs = getRenderWndDialogs();
    if (dialogs == nullptr)
        return;
    bool accepted = false;
    {
        manager_.beginUpdate();
        if (mainFrame_ != nullptr)
            mainFrame_->setEnabled(false);
        // Needed for the same reason as in onImageSize: the main frame's disabling reaches this
        // window as well.
        setEnabled(true);
        accepted = dialogs->runSetupSheet(*core_, this);
        if (mainFrame_ != nullptr)
            mainFrame_->setEnabled(true);
        manager_.endUpdate();
    }
    // A cancelled sheet neither marks the document as modified nor redraws the views.
    if (!accepted)
        return;
    if (CMy3DViewDoc* document = core_->getDocument())
        document->setModified(true);
    manager_.redraw(false);
}
