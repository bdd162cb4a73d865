// The renderingManager family: the render window's image size, its
// synchronous render, the colour image with its per-pixel alpha and depth,
// and the render settings the window renders with. The exports take no
// handles; they work on the program's one render window.

#include "api/exports/QxExportSupport.h"

#include "api/QxApiManagerServices.h"
#include "document/QxRenderSettings.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxTextConversion.h"
#include "materials/textures/QxImageFile.h"
#include "render/window/QxRenderWnd.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>

using namespace kmApiExport;

namespace {

// Null has two causes here: the context has no manager services, or the services have no render
// window. Callers test the one pointer and need not tell the two apart.
QxRenderWnd* renderApiWindow(const QxApiContext& context) {
    return context.managerServices != nullptr ? context.managerServices->renderWindow() : nullptr;
}

// The settings the render window renders with: its own (the view manager's
// copy in the program), else the view manager's.
QxRenderSettings* renderApiSettings(const QxApiContext& context) {
    // The window's settings come first, so a write through the API reaches what the next render
    // reads. The fallback keeps the setting exports working while there is no render window; null
    // is left only when both sources are missing.
    if (QxRenderWnd* window = renderApiWindow(context))
        return &window->settings();
    return context.viewManager() != nullptr ? &context.viewManager()->renderSettings() : nullptr;
}

// Reads a setting; `failure` without settings.
template <class Result, class Read> Result renderApiGet(Result failure, Read&& read) noexcept {
    // The same `failure` goes to run and is returned when there are no settings, so a caller sees
    // one value for both. A getter whose failure is 0 therefore cannot tell a stored 0 from
    // missing settings.
    return run<Result>(failure, [&](QxApiContext& context) -> Result {
        const QxRenderSettings* settings = renderApiSettings(context);
        return settings != nullptr ? read(*settings) : failure;
    });
}

// Writes a setting under the drawing lock; `write` answers the result.
template <class Write> km_bool renderApiSet(Write&& write) noexcept {
    // The settings are looked up first and the lock is taken only when there is something to
    // write. A 0 means either no settings or that `write` refused the value.
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderSettings* settings = renderApiSettings(context);
        if (settings == nullptr)
            return 0;
        // The lock has to be a named object: it then lives to the end of the lambda and covers the
        // call to `write`. An unnamed temporary would be released before the write began.
        const QxDrawingLock drawing(context.viewManager());
        return write(*settings) ? 1 : 0;
    });
}

// One setting as the export's type.
template <class Result, class Member>
Result renderApiGetMember(Member QxRenderSettings::*member) noexcept {
    // Result{} is the zero of the export's type, so without settings a switch reads as off, a
    // count as 0 and a strength as 0.0.
    return renderApiGet<Result>(
        Result{}, [&](const QxRenderSettings& s) { return static_cast<Result>(s.*member); });
}

// Member is deduced from the field, so the value is converted to the field's own type whatever
// type the export takes. There is no range check on this path; callers that need one do it before
// the call or use the strength and count helpers below.
template <class Member, class Value>
void renderApiSetMember(Member QxRenderSettings::*member, Value value) noexcept {
    // The comma makes this two steps: the assignment, then true as the lambda's result. Without it
    // the lambda would answer the stored value, and storing 0 or false would count as a refusal.
    renderApiSet([&](QxRenderSettings& s) { return s.*member = static_cast<Member>(value), true; });
}

// A strength; a negative one is refused.
template <class Member>
km_bool renderApiSetStrength(Member QxRenderSettings::*member, double strength) noexcept {
    // Zero is accepted and stored. For -0.5 the lambda answers false, the old strength stays and
    // the export returns 0.
    return renderApiSet([&](QxRenderSettings& s) {
        // A NaN compares false here and would be stored, so the exports check allFinite before
        // they call this helper. Keep that order when adding another strength.
        if (strength < 0.0)
            return false;
        s.*member = static_cast<Member>(strength);
        return true;
    });
}

// A count from 1 to `most`; others are refused.
km_bool renderApiSetCount(int QxRenderSettings::*member, uint32_t count, uint32_t most) noexcept {
    // The test runs on the unsigned count, before the cast to the int field. With `most` at 10,
    // counts 1 and 10 are stored, while 0 and 11 are refused and leave the old value; nothing is
    // clamped.
    return renderApiSet([&](QxRenderSettings& s) {
        if (count < 1 || count > most)
            return false;
        s.*member = static_cast<int>(count);
        return true;
    });
}

// Red takes the lowest byte, green the next and blue the third; the top byte stays 0. For example
// r = 0x12, g = 0x34, b = 0x56 gives 0x563412. renderApiUnpack relies on this same order, so the
// two must change together.
std::uint32_t renderApiPacked(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

// Undoes renderApiPacked: 0x563412 comes back as 0x12, 0x34, 0x56, and the top byte is ignored.
// All three pointers are needed; if one is null, none of the others is written.
void renderApiUnpack(std::uint32_t colour, uint8_t* r, uint8_t* g, uint8_t* b) {
    if (r == nullptr || g == nullptr || b == nullptr)
        return;
    *r = static_cast<std::uint8_t>(colour & 0xFFu);
    *g = static_cast<std::uint8_t>((colour >> 8) & 0xFFu);
    *b = static_cast<std::uint8_t>((colour >> 16) & 0xFFu);
}

// The pixel's record when (x, y) lies inside the image; null otherwise.
QxPixelInfo* renderApiRecord(QxRenderWnd& window, uint32_t x, uint32_t y) {
    // Both sides are widened to 64 bits so that the index below is computed without overflow,
    // whatever x and y the caller sends.
    const std::uint64_t width = static_cast<std::uint64_t>(window.imageWidth());
    const std::uint64_t height = static_cast<std::uint64_t>(window.imageHeight());
    // x needs its own test, since an x beyond the width would otherwise land on a pixel of a later
    // row and still pass the size test below.
    if (x >= width || y >= height)
        return nullptr;
    const std::span<QxPixelInfo> records = window.pixelInfos();
    // Records lie row by row. With a width of 640, the pixel (5, 2) has index 2 × 640 + 5 = 1285.
    const std::uint64_t index = static_cast<std::uint64_t>(y) * width + x;
    // The record array is tested by its own size as well, so an array shorter than the image gives
    // null and not a read past its end. The pointer leads into the window's own array, which is
    // what lets the pixel setters write through it.
    return index < records.size() ? &records[index] : nullptr;
}

// width × height × `perPixel` in 64 bits.
std::uint64_t renderApiCount(const QxRenderWnd& window, std::uint64_t perPixel) {
    // Counts elements, not bytes. An image of 1920 × 1080 gives 6,220,800 for the three colour
    // bytes per pixel and 2,073,600 for one double per pixel. Each factor is widened before the
    // multiplication, so the product is not cut to an int.
    return static_cast<std::uint64_t>(window.imageWidth()) *
           static_cast<std::uint64_t>(window.imageHeight()) * perPixel;
}

// Writes the rows without gaps, three bytes per pixel, so the caller needs width × height × 3
// bytes. The function has no way to check the room; km_renderingManager_getImage_n compares the
// capacity before calling it.
bool renderApiCopyImage(QxRenderWnd& window, uint8_t* pixels) {
    if (pixels == nullptr)
        return false;
    // A shared hold lets several readers copy at once but keeps out whoever takes this lock
    // exclusively until the last row is done.
    const std::shared_lock lock(window.imageWriteLock());
    const QxImageBuffer& image = window.colorImage();
    const std::size_t row = static_cast<std::size_t>(image.width()) * 3u;
    // The rows are copied one at a time because the image's stride may be larger than its used
    // bytes. With a width of 5 and a stride of 16, row 2 is read from byte 32 and written at byte
    // 30. One copy of the whole block would carry the padding along and shift each row after the
    // first.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels + static_cast<std::size_t>(y) * row,
                    image.pixels() + static_cast<std::size_t>(y) * image.stride(), row);
    return true;
}

// One double per pixel, alpha or depth, into the caller's array.
template <class Field> bool renderApiCopyRecords(QxRenderWnd& window, double* out, Field field) {
    // The null test and the size test both come before the first write, so the caller's array is
    // either filled completely or left as it was.
    if (out == nullptr)
        return false;
    // as_const picks the window's const access, so this copy gets a read-only view of the records.
    const std::span<const QxPixelInfo> records = std::as_const(window).pixelInfos();
    const std::uint64_t count = renderApiCount(window, 1);
    if (records.size() < count)
        return false;
    // `field` is a pointer to a member of QxPixelInfo, which lets one loop serve both alpha and
    // depth. The records are interleaved structures, so the values have to be picked out one by
    // one and cannot be copied as a block.
    for (std::uint64_t i = 0; i < count; ++i)
        out[i] = static_cast<double>(records[i].*field);
    return true;
}

void renderApiGetColour(std::uint32_t QxRenderSettings::*member, uint8_t* r, uint8_t* g,
                        uint8_t* b) noexcept {
    // Without settings the caller's three bytes keep their old values, and the void export gives
    // no sign of it. Callers should set them beforehand if they need to notice.
    runVoid([&](QxApiContext& context) {
        if (const QxRenderSettings* s = renderApiSettings(context))
            renderApiUnpack(s->*member, r, g, b);
    });
}

// The alpha or depth of one pixel.
km_bool renderApiGetPixelRecord(uint32_t x, uint32_t y, double* out,
                                float QxPixelInfo::*field) noexcept {
    // Covers a missing window, a pixel outside the image and a null `out` with the same 0, and
    // leaves `out` unwritten in each case. It does not look at preserveAlphaImage; only the
    // whole-image export does.
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderWnd* window = renderApiWindow(context);
        const QxPixelInfo* record = window != nullptr ? renderApiRecord(*window, x, y) : nullptr;
        if (record == nullptr || out == nullptr)
            return 0;
        *out = static_cast<double>(record->*field);
        return 1;
    });
}

km_bool renderApiSetPixelRecord(uint32_t x, uint32_t y, double value,
                                float QxPixelInfo::*field) noexcept {
    // A missing window or a pixel outside the image gives 0 before the drawing lock is taken.
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderWnd* window = renderApiWindow(context);
        QxPixelInfo* record = window != nullptr ? renderApiRecord(*window, x, y) : nullptr;
        if (record == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // The record holds a float, so a double loses precision on the way in: 0.1 reads back as
        // about 0.100000001. Callers should not compare a value read back for exact equality.
        record->*field = static_cast<float>(value);
        return 1;
    });
}

// The alpha (only while alpha images are kept) or depth image, bounded by
// `capacity` when there is one.
km_bool renderApiGetRecordImage(double* out, float QxPixelInfo::*field,
                                std::optional<uint64_t> capacity) noexcept {
    // The member pointer itself tells which image is wanted, so the preserveAlphaImage test
    // applies to alpha and never blocks depth. `capacity` counts doubles: a 640 × 480 image needs
    // 307,200. Without a capacity the caller must have made the array large enough, since nothing
    // here can check it.
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderWnd* window = renderApiWindow(context);
        if (window == nullptr ||
            (field == &QxPixelInfo::alpha && !window->settings().preserveAlphaImage) ||
            (capacity && *capacity < renderApiCount(*window, 1)))
            return 0;
        return renderApiCopyRecords(*window, out, field) ? 1 : 0;
    });
}

} // namespace

// ---- image size, render, save ----

KM_API void km_renderingManager_getImageSize(uint32_t* width, uint32_t* height) noexcept {
    // Both pointers are required. If one is null or there is no window, neither is written, so a
    // caller that starts them at 0 can recognise the failure.
    runVoid([&](QxApiContext& context) {
        QxRenderWnd* window = renderApiWindow(context);
        if (window == nullptr || width == nullptr || height == nullptr)
            return;
        *width = static_cast<uint32_t>(window->imageWidth());
        *height = static_cast<uint32_t>(window->imageHeight());
    });
}

// A size outside 1 to kMaxImageSide is refused, not clamped, and the current image stays as it is.
KM_API km_bool km_renderingManager_setImageSize(uint32_t width, uint32_t height) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderWnd* window = renderApiWindow(context);
        const auto cap = static_cast<uint32_t>(QxRenderWnd::kMaxImageSide);
        // The sides are compared while still unsigned. Once they are within the cap, the casts to
        // int below cannot turn a huge value into a negative side.
        if (window == nullptr || width == 0 || height == 0 || width > cap || height > cap)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        const QxImageSizeResult result =
            window->setImageSize(static_cast<int>(width), static_cast<int>(height), false, false);
        // Asking for the size the image already has counts as success; the other results give 0.
        return result == QxImageSizeResult::Changed || result == QxImageSizeResult::Unchanged;
    });
}

// The order matters: remember the main frame's state, disable it, let the drawing threads finish,
// show the window, render, wait for the end. The state is given back last, when frameState is
// destroyed at the end of the lambda.
KM_API km_bool km_renderingManager_render(void) noexcept {
    return run<km_bool>(0, [](QxApiContext& context) -> km_bool {
        QxApiManagerServices* services = context.managerServices;
        QxRenderWnd* window = renderApiWindow(context);
        // A window can only come from the manager services, so this test also proves that
        // `services` is not null for the code below.
        if (window == nullptr)
            return 0;
        // The main frame is disabled while the render reads the scene and
        // gets its old state back however the render ends.
        struct RenderApiFrameState {
            // The destructor does the restoring, so an early return or an exception between here
            // and the end also gives the frame its state back.
            QxApiManagerServices& services;
            // The state is read before the frame is disabled. A frame that was already disabled
            // stays disabled afterwards, where a plain enable at the end would switch it on.
            bool enabled;
            ~RenderApiFrameState() { services.setMainFrameEnabled(enabled); }
        } frameState{*services, services->isMainFrameEnabled()};
        services->setMainFrameEnabled(false);
        // Threads that were already drawing are waited for after the frame is disabled and before
        // the render starts.
        if (context.viewManager() != nullptr)
            context.viewManager()->waitForDrawingThreads();
        services->showRenderWindow();
        // The result is kept in a variable because the wait below has to come between the render
        // and the return.
        const bool completed = window->renderSync();
        // This wait also runs when renderSync reports false, and it comes before the main frame
        // gets its state back.
        services->waitForRenderEnd();
        return completed ? 1 : 0;
    });
}

// Writes only the colour image; the alpha and depth records are not passed to the writer. A path
// that cannot be converted to UTF-8 gives 0 before anything is written.
KM_API km_bool km_renderingManager_saveImage(const char16_t* path) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderWnd* window = renderApiWindow(context);
        if (window == nullptr || path == nullptr)
            return 0;
        const std::optional<std::string> file = convertToUtf8(path);
        if (!file)
            return 0;
        try {
            // The image is handed to the writer without a copy, so the lock is held for the whole
            // write. It sits inside the try block and is therefore released before the handler
            // runs.
            const std::shared_lock lock(window->imageWriteLock());
            writeImageFile(*file, window->colorImage(), QxGrayImage(), false);
        } catch (const QxException<int>&) {
            // The writer's message is not shown.
            return 0;
        }
        return 1;
    });
}

// ---- colour image ----

KM_API void km_renderingManager_getImage(uint8_t* pixels) noexcept {
    // Takes no capacity and reports nothing: the caller must provide width × height × 3 bytes,
    // with the size read through km_renderingManager_getImageSize. Without a window the array is
    // left alone.
    runVoid([&](QxApiContext& context) {
        if (QxRenderWnd* window = renderApiWindow(context))
            renderApiCopyImage(*window, pixels);
    });
}

// `capacity` is in bytes here, one per colour component. An array of exactly the needed size is
// accepted, a larger one is filled only at its start, and a smaller one gets nothing.
KM_API km_bool km_renderingManager_getImage_n(uint8_t* pixels, uint64_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderWnd* window = renderApiWindow(context);
        if (window == nullptr || capacity < renderApiCount(*window, 3))
            return 0;
        return renderApiCopyImage(*window, pixels) ? 1 : 0;
    });
}

KM_API km_bool km_renderingManager_getPixel(uint32_t x, uint32_t y, uint8_t* red, uint8_t* green,
                                            uint8_t* blue) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderWnd* window = renderApiWindow(context);
        // getPixel takes int coordinates. Without the INT_MAX tests an x of 4,294,967,295 would
        // turn into -1 in the cast.
        if (window == nullptr || red == nullptr || green == nullptr || blue == nullptr ||
            x > static_cast<uint32_t>(INT_MAX) || y > static_cast<uint32_t>(INT_MAX))
            return 0;
        // Whether the pixel lies inside the image is left to getPixel, whose answer becomes the
        // export's result.
        return window->colorImage().getPixel(static_cast<int>(x), static_cast<int>(y), *red, *green,
                                             *blue)
                   ? 1
                   : 0;
    });
}

// Changes the colour only. The alpha and depth of the same pixel live in separate records and have
// their own setters.
KM_API km_bool km_renderingManager_setPixel(uint32_t x, uint32_t y, uint8_t red, uint8_t green,
                                            uint8_t blue) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxRenderWnd* window = renderApiWindow(context);
        if (window == nullptr || x > static_cast<uint32_t>(INT_MAX) ||
            y > static_cast<uint32_t>(INT_MAX))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        return window->colorImage().setPixel(static_cast<int>(x), static_cast<int>(y), red, green,
                                             blue)
                   ? 1
                   : 0;
    });
}

// ---- alpha and depth ----

KM_API km_bool km_renderingManager_isPreserveAlphaImage(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::preserveAlphaImage);
}

// The other switches here take any nonzero value as on, but this one turns off for 2 or 255. While
// it is off, the whole-image alpha exports return 0.
KM_API void km_renderingManager_setPreserveAlphaImage(km_bool keep) noexcept {
    // Only the byte 1 means on.
    renderApiSetMember(&QxRenderSettings::preserveAlphaImage, keep == 1);
}

KM_API km_bool km_renderingManager_getAlphaImage(double* alpha) noexcept {
    return renderApiGetRecordImage(alpha, &QxPixelInfo::alpha, std::nullopt);
}

// `capacity` counts doubles, not bytes. For 640 × 480 the caller passes 307,200, although the
// array takes 2,457,600 bytes.
KM_API km_bool km_renderingManager_getAlphaImage_n(double* alpha, uint64_t capacity) noexcept {
    return renderApiGetRecordImage(alpha, &QxPixelInfo::alpha, capacity);
}

KM_API km_bool km_renderingManager_getAlphaPixel(uint32_t x, uint32_t y, double* alpha) noexcept {
    return renderApiGetPixelRecord(x, y, alpha, &QxPixelInfo::alpha);
}

// NaN and infinities are refused before the pixel is looked up. A finite value is not limited to 0
// to 1 here.
KM_API km_bool km_renderingManager_setAlphaPixel(uint32_t x, uint32_t y, double alpha) noexcept {
    if (!allFinite(alpha))
        return 0;
    return renderApiSetPixelRecord(x, y, alpha, &QxPixelInfo::alpha);
}

// Unlike the alpha image, this does not depend on a setting; it needs a window, an array and
// enough records.
KM_API km_bool km_renderingManager_getDepthImage(double* depth) noexcept {
    return renderApiGetRecordImage(depth, &QxPixelInfo::depth, std::nullopt);
}

KM_API km_bool km_renderingManager_getDepthImage_n(double* depth, uint64_t capacity) noexcept {
    return renderApiGetRecordImage(depth, &QxPixelInfo::depth, capacity);
}

KM_API km_bool km_renderingManager_getDepthPixel(uint32_t x, uint32_t y, double* depth) noexcept {
    return renderApiGetPixelRecord(x, y, depth, &QxPixelInfo::depth);
}

KM_API km_bool km_renderingManager_setDepthPixel(uint32_t x, uint32_t y, double depth) noexcept {
    if (!allFinite(depth))
        return 0;
    return renderApiSetPixelRecord(x, y, depth, &QxPixelInfo::depth);
}

// The call is accepted so that callers can use it like its alpha counterpart, but it changes
// nothing, and km_renderingManager_isPreserveDepthImage does not reflect it.
KM_API void km_renderingManager_setPreserveDepthImage(km_bool keep) noexcept {
    // Depths are always kept.
    (void)keep;
}

// Answers without looking at the window or the settings, so a 1 does not mean that there is a
// depth image to read.
KM_API km_bool km_renderingManager_isPreserveDepthImage(void) noexcept {
    return run<km_bool>(0, [](QxApiContext&) -> km_bool { return 1; });
}

// ---- settings ----

KM_API km_bool km_renderingManager_isEditLightEnabled(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::editLight);
}

KM_API void km_renderingManager_enableEditLight(km_bool enable) noexcept {
    renderApiSetMember(&QxRenderSettings::editLight, enable != 0);
}

KM_API double km_renderingManager_getEditLightStrength(void) noexcept {
    return renderApiGetMember<double>(&QxRenderSettings::editLightStrength);
}

// The finite check cannot be left to the helper, whose test for negative values lets NaN through.
// A result of 0 means the old strength is still in place.
KM_API km_bool km_renderingManager_setEditLightStrength(double strength) noexcept {
    if (!allFinite(strength))
        return 0;
    return renderApiSetStrength(&QxRenderSettings::editLightStrength, strength);
}

KM_API void km_renderingManager_getAmbientColor(uint8_t* red, uint8_t* green,
                                                uint8_t* blue) noexcept {
    renderApiGetColour(&QxRenderSettings::ambientColor, red, green, blue);
}

KM_API void km_renderingManager_setAmbientColor(uint8_t red, uint8_t green, uint8_t blue) noexcept {
    renderApiSetMember(&QxRenderSettings::ambientColor, renderApiPacked(red, green, blue));
}

// Answers 0.0 both for a stored strength of zero and when there are no settings.
KM_API double km_renderingManager_getAmbientStrength(void) noexcept {
    return renderApiGetMember<double>(&QxRenderSettings::ambientStrength);
}

KM_API km_bool km_renderingManager_setAmbientStrength(double strength) noexcept {
    if (!allFinite(strength))
        return 0;
    return renderApiSetStrength(&QxRenderSettings::ambientStrength, strength);
}

KM_API int32_t km_renderingManager_getAreaLightPrecision(void) noexcept {
    return renderApiGetMember<int32_t>(&QxRenderSettings::areaLightPrecision);
}

// The number is stored as given, with no range applied here. The same holds for the ray level and
// for the reflection blur, transparency blur and antialiasing precisions.
KM_API void km_renderingManager_setAreaLightPrecision(int32_t precision) noexcept {
    renderApiSetMember(&QxRenderSettings::areaLightPrecision, precision);
}

KM_API void km_renderingManager_getBackgroundColor(uint8_t* red, uint8_t* green,
                                                   uint8_t* blue) noexcept {
    renderApiGetColour(&QxRenderSettings::backgroundColor, red, green, blue);
}

KM_API void km_renderingManager_setBackgroundColor(uint8_t red, uint8_t green,
                                                   uint8_t blue) noexcept {
    renderApiSetMember(&QxRenderSettings::backgroundColor, renderApiPacked(red, green, blue));
}

KM_API km_bool km_renderingManager_isShadowing(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::shadowing);
}

KM_API void km_renderingManager_setShadowing(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::shadowing, on != 0);
}

KM_API km_bool km_renderingManager_isTransShadow(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::transShadow);
}

KM_API void km_renderingManager_setTransShadow(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::transShadow, on != 0);
}

KM_API km_bool km_renderingManager_isQuasiCaustics(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::quasiCaustics);
}

KM_API void km_renderingManager_setQuasiCaustics(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::quasiCaustics, on != 0);
}

KM_API double km_renderingManager_getQuasiCausticsStrength(void) noexcept {
    return renderApiGetMember<double>(&QxRenderSettings::quasiCausticsStrength);
}

KM_API km_bool km_renderingManager_setQuasiCausticsStrength(double strength) noexcept {
    if (!allFinite(strength))
        return 0;
    return renderApiSetStrength(&QxRenderSettings::quasiCausticsStrength, strength);
}

KM_API int32_t km_renderingManager_getMaxRayLevel(void) noexcept {
    return renderApiGetMember<int32_t>(&QxRenderSettings::maxRayLevel);
}

KM_API void km_renderingManager_setMaxRayLevel(int32_t level) noexcept {
    renderApiSetMember(&QxRenderSettings::maxRayLevel, level);
}

KM_API km_bool km_renderingManager_isFaceDirEnabledOnRefraction(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::faceDirOnRefraction);
}

KM_API void km_renderingManager_enableFaceDirOnRefraction(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::faceDirOnRefraction, on != 0);
}

KM_API km_bool km_renderingManager_isReflectionBlur(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::reflectionBlur);
}

KM_API void km_renderingManager_setReflectionBlur(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::reflectionBlur, on != 0);
}

KM_API int32_t km_renderingManager_getReflectionBlurPrecision(void) noexcept {
    return renderApiGetMember<int32_t>(&QxRenderSettings::reflectionBlurPrecision);
}

KM_API void km_renderingManager_setReflectionBlurPrecision(int32_t precision) noexcept {
    renderApiSetMember(&QxRenderSettings::reflectionBlurPrecision, precision);
}

KM_API km_bool km_renderingManager_isTransparencyBlur(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::transparencyBlur);
}

KM_API void km_renderingManager_setTransparencyBlur(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::transparencyBlur, on != 0);
}

KM_API int32_t km_renderingManager_getTransparencyBlurPrecision(void) noexcept {
    return renderApiGetMember<int32_t>(&QxRenderSettings::transparencyBlurPrecision);
}

KM_API void km_renderingManager_setTransparencyBlurPrecision(int32_t precision) noexcept {
    renderApiSetMember(&QxRenderSettings::transparencyBlurPrecision, precision);
}

KM_API km_bool km_renderingManager_isAntialiasingEnabled(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::antialiasing);
}

KM_API void km_renderingManager_enableAntialiasing(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::antialiasing, on != 0);
}

KM_API int32_t km_renderingManager_getAntialiasingPrecision(void) noexcept {
    return renderApiGetMember<int32_t>(&QxRenderSettings::antialiasingPrecision);
}

KM_API void km_renderingManager_setAntialiasingPrecision(int32_t precision) noexcept {
    renderApiSetMember(&QxRenderSettings::antialiasingPrecision, precision);
}

KM_API double km_renderingManager_getAntialiasingThreshold(void) noexcept {
    return renderApiGetMember<double>(&QxRenderSettings::antialiasingThreshold);
}

// Differs from the strength setters: a negative threshold is raised to 0.0 and stored, not
// refused, so -0.25 becomes 0.0. A NaN or an infinity leaves the old threshold, and since the
// export is void the caller is not told.
KM_API void km_renderingManager_setAntialiasingThreshold(double threshold) noexcept {
    if (!allFinite(threshold))
        return;
    renderApiSetMember(&QxRenderSettings::antialiasingThreshold, threshold < 0.0 ? 0.0 : threshold);
}

KM_API km_bool km_renderingManager_isDepthOfFieldEnabled(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::depthOfField);
}

KM_API void km_renderingManager_enableDepthOfField(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::depthOfField, on != 0);
}

KM_API uint32_t km_renderingManager_getDepthOfFieldPrecision(void) noexcept {
    return renderApiGetMember<uint32_t>(&QxRenderSettings::depthOfFieldPrecision);
}

KM_API void km_renderingManager_setDepthOfFieldPrecision(uint32_t precision) noexcept {
    // 0 is stored as 1; the setting is an int, so values beyond it are capped.
    renderApiSet([&](QxRenderSettings& s) {
        // Two limits are applied in turn: 0 becomes 1, and 3,000,000,000 becomes 2,147,483,647.
        // The second test is made before the cast, which could otherwise give a negative
        // precision.
        const uint32_t stored = precision == 0 ? 1u : precision;
        s.depthOfFieldPrecision =
            stored > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(stored);
        return true;
    });
}

KM_API double km_renderingManager_getDepthOfFieldThreshold(void) noexcept {
    return renderApiGetMember<double>(&QxRenderSettings::depthOfFieldThreshold);
}

// Treats its input like the antialiasing threshold: negative values become 0.0, and values that
// are not finite are dropped without a sign.
KM_API void km_renderingManager_setDepthOfFieldThreshold(double threshold) noexcept {
    if (!allFinite(threshold))
        return;
    renderApiSetMember(&QxRenderSettings::depthOfFieldThreshold, threshold < 0.0 ? 0.0 : threshold);
}

KM_API km_bool km_renderingManager_isNurbsSurfaceDirectRendering(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::nurbsSurfaceDirectRendering);
}

KM_API void km_renderingManager_setNurbsSurfaceDirectRendering(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::nurbsSurfaceDirectRendering, on != 0);
}

KM_API km_bool km_renderingManager_isSDivSurfaceAutoDivision(void) noexcept {
    return renderApiGetMember<km_bool>(&QxRenderSettings::sDivSurfaceAutoDivision);
}

KM_API void km_renderingManager_setSDivSurfaceAutoDivision(km_bool on) noexcept {
    renderApiSetMember(&QxRenderSettings::sDivSurfaceAutoDivision, on != 0);
}

KM_API uint32_t km_renderingManager_getSDivSurfaceAutoDivisionCount(void) noexcept {
    return renderApiGetMember<uint32_t>(&QxRenderSettings::sDivSurfaceAutoDivisionCount);
}

// Accepts 1 to 10. The setting is separate from the switch above, so a count can be stored while
// automatic division is off.
KM_API km_bool km_renderingManager_setSDivSurfaceAutoDivisionCount(uint32_t count) noexcept {
    return renderApiSetCount(&QxRenderSettings::sDivSurfaceAutoDivisionCount, count, 10);
}

KM_API uint32_t km_renderingManager_getTMeshAutoDivisionCount(void) noexcept {
    return renderApiGetMember<uint32_t>(&QxRenderSettings::tMeshAutoDivisionCount);
}

KM_API km_bool km_renderingManager_setTMeshAutoDivisionCount(uint32_t count) noexcept {
    return renderApiSetCount(&QxRenderSettings::tMeshAutoDivisionCount, count, 10);
}

KM_API uint32_t km_renderingManager_getThreadCount(void) noexcept {
    return renderApiGetMember<uint32_t>(&QxRenderSettings::threadCount);
}

// Accepts 1 to 128; there is no value for an automatic choice, as 0 is refused and the old count
// stays.
KM_API km_bool km_renderingManager_setThreadCount(uint32_t count) noexcept {
    return renderApiSetCount(&QxRenderSettings::threadCount, count, 128);
}

// Goes straight to the manager services and does not look for a window first. The pixel and
// setting exports above do not call redrawRenderWindow themselves, so a caller can change many
// pixels and then ask for one redraw.
KM_API void km_renderingManager_redraw(void) noexcept {
    runVoid([](QxApiContext& context) {
        if (context.managerServices != nullptr)
            context.managerServices->redrawRenderWindow();
    });
}
