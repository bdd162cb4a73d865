/*
 * Reorders a captured view into a plain top-down RGB picture and hands it to whichever clipboard
 * is installed. One pointer, shared by the install, query and copy functions, holds that
 * clipboard.
 */
#include "view/QxViewPicture.h"

#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxImageBuffer.h"

#include <cstddef>

namespace {

QxViewPictureClipboard*& viewPictureClipboardSlot() {
    // Starts as null on first use; a caller that installs a clipboard must keep it alive until it
    // is replaced or uninstalled.
    static QxViewPictureClipboard* clipboard = nullptr;
    return clipboard;
}

} // namespace

bool makeViewPicture(const QxImageBuffer& capture, QxViewPicture& picture) {
    const int width = capture.width();
    const int height = capture.height();
    if (capture.isEmpty() || width <= 0 || height <= 0)
        return false;
    // Widening before the multiplication keeps large sizes out of int overflow. A width of 5 needs
    // 15 bytes; with a stride of 16 the last byte of each row is padding and is skipped.
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    const auto stride = static_cast<std::size_t>(capture.stride());
    if (stride < rowBytes)
        return false;
    std::vector<std::uint8_t> rgb(rowBytes * static_cast<std::size_t>(height));
    const std::uint8_t* source = capture.pixels();
    for (int row = 0; row < height; ++row) {
        // Capture row 0 is the bottom one.
        const std::uint8_t* in = source + static_cast<std::size_t>(height - 1 - row) * stride;
        std::uint8_t* out = rgb.data() + static_cast<std::size_t>(row) * rowBytes;
        for (std::size_t x = 0; x < rowBytes; x += 3) {
            // Swaps the outer two of each three bytes, blue and red; green stays in place.
            out[x] = in[x + 2];
            out[x + 1] = in[x + 1];
            out[x + 2] = in[x];
        }
    }
    picture.width = width;
    picture.height = height;
    picture.rgb = std::move(rgb);
    return true;
}

void installViewPictureClipboard(QxViewPictureClipboard* clipboard) {
    viewPictureClipboardSlot() = clipboard;
}

QxViewPictureClipboard* installedViewPictureClipboard() { return viewPictureClipboardSlot(); }

void copyViewPicture(QxViewManagerServices& views, QxDocumentPrompts* prompts) {
    QxViewPicture picture;
    if (!makeViewPicture(views.captureMainView(), picture)) {
        if (prompts != nullptr)
            prompts->showError(viewCaptureFailedMessage);
        return;
    }
    // Without an installed clipboard the picture is dropped silently.
    if (QxViewPictureClipboard* clipboard = installedViewPictureClipboard())
        clipboard->put(picture);
}
