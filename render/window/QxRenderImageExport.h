#pragma once
// The render window's image commands without the dialogs: the save
// dialog's filter index, the enabling rules, and the images written for the
// alpha plane, the mask and the depth. Records are in the colour image's
// storage order (index row · width + x, rows bottom-up).

#include "geometry/QxImageBuffer.h"
#include "render/engine/QxPixelInfo.h"

#include <span>
#include <string>
#include <string_view>

// The save dialog's filter list, in the order of its indices 1..5.
extern const char16_t* const kRenderImageSaveFilter;
// The largest side the clipboard copy takes.
constexpr int kRenderClipboardMaxSide = 2048;

// 1 ".bmp", 2 ".jpg", 3 ".png", 4 ".gif", 5 ".tif", compared without case;
// anything else 1.
int renderImageFilterIndex(std::u16string_view extension);
// The chosen path's text from its last "." to the end (empty without one).
std::u16string renderImageExtensionOf(std::u16string_view path);

// Commands that read or replace the image or the settings run only while no
// render runs; the copy also needs both sides within the clipboard limit.
inline bool isRenderImageCommandEnabled(bool rendering) { return !rendering; }
inline bool isRenderImageCopyEnabled(bool rendering, int width, int height) {
    return !rendering && width <= kRenderClipboardMaxSide && height <= kRenderClipboardMaxSide;
}

// The 8-bit plane saved beside the colour image: floor(alpha × 255.99).
QxGrayImage makeRenderAlphaPlane(std::span<const QxPixelInfo> records, int width, int height);
// The mask as a 24-bit grey image: floor(alpha × 255.99) in all channels.
QxImageBuffer makeRenderMaskImage(std::span<const QxPixelInfo> records, int width, int height);
// The depth as a 24-bit grey image: 1 for the nearest surface … 255 for the
// farthest, 0 where nothing was hit or all depths are equal.
QxImageBuffer makeRenderDepthImage(std::span<const QxPixelInfo> records, int width, int height);
