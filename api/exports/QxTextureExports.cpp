// The texture family and the model's texture collection: reading and
// painting pictures, backing textures up into the extension's command, and
// adding and erasing document textures.

#include "api/QxMaterialTextureExtraData.h"
#include "api/QxTextureHandles.h"
#include "api/exports/QxExportSupport.h"

#include "commands/document/QxFigureTextureSnapshot.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxHeightFieldTextureUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxSurfaceTextureUndoRecord.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"
#include "figures/materials/QxTextureCreation.h"
#include "figures/materials/QxTextureListRecord.h"
#include "figures/materials/QxTexturePixelsUndoRecord.h"
#include "figures/materials/QxTextureUsers.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "geometry/QxTextConversion.h"
#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxImageFileSupport.h"
#include "mesh/QxFigureTextureUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivSurfaceTexCoordUndoRecord.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace kmApiExport;

namespace {

// After the picture changed: the drawing copies go and, for a document
// texture, the views learn of it.
void textureExportPictureChanged(QxApiContext& context, const QxTextureHandle& handle) {
    // The picture's bytes have changed at this point, so a display copy made earlier would show
    // the old ones. A texture that is not in the document's list needs no further notice.
    handle.texture->releaseDisplayCopy();
    if (handle.registeredInDB)
        context.document().setTexturesChanged();
}

bool textureExportInside(const QxTexture& texture, std::uint32_t x, std::uint32_t y) {
    // Emptiness is tested first, so the casts to unsigned see the dimensions of a real picture.
    // The upper bounds are exclusive: in a picture 64 wide, x = 63 is inside and x = 64 is not.
    const QxImageBuffer& image = texture.getImage();
    return !image.isEmpty() && x < static_cast<std::uint32_t>(image.width()) &&
           y < static_cast<std::uint32_t>(image.height());
}

// The picture as rows of width * 3 bytes, red, green, blue; false (nothing
// written) for a null buffer or, when checked, a short one.
bool textureExportReadBitmap(const QxTexture& texture, std::uint8_t* pixels, std::uint64_t capacity,
                             bool checked) {
    const QxImageBuffer& image = texture.getImage();
    // Tested before emptiness, so a null buffer fails even for an empty picture, which would need
    // no bytes.
    if (pixels == nullptr)
        return false;
    // Clamping at zero keeps a negative dimension from turning into a huge unsigned one. With both
    // sides limited to the int range, width * height * 3 fits in 64 bits.
    const std::uint64_t width = static_cast<std::uint64_t>(std::max(image.width(), 0));
    const std::uint64_t height = static_cast<std::uint64_t>(std::max(image.height(), 0));
    // A picture of 4 by 2 needs 4 * 2 * 3 = 24 bytes, so a capacity of 23 is refused before
    // anything is written.
    if (checked && width * height * 3 > capacity)
        return false;
    if (image.isEmpty())
        return true;
    const std::uint8_t* rows = image.pixels();
    for (std::uint64_t y = 0; y < height; ++y) {
        // Source and target rows advance differently: the stored picture by its stride, the
        // caller's buffer by exactly width * 3. For width 5 the target rows start at 0, 15 and 30,
        // whatever the stride is.
        const std::uint8_t* source = rows + y * static_cast<std::uint64_t>(image.stride());
        std::uint8_t* target = pixels + y * width * 3;
        for (std::uint64_t x = 0; x < width; ++x) {
            // Stored pixels run blue, green, red, so the outer two bytes change places: stored 10,
            // 20, 30 comes out as 30, 20, 10.
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return true;
}

// Replaces the picture by rows of width * 3 bytes taken in the stored order
// (blue, green, red). Refused, the old picture kept, for an empty or
// oversized picture, a null or (when checked) short source, and when memory
// runs out.
bool textureExportWriteBitmap(QxApiContext& context, QxTextureHandle& handle, std::uint32_t width,
                              std::uint32_t height, const std::uint8_t* pixels, std::uint64_t size,
                              bool checked) {
    if (width == 0 || height == 0 || pixels == nullptr)
        return false;
    // Has to come before the casts to int and the size arithmetic below, which rely on dimensions
    // that passed this limit.
    if (!imageSizeAllowed(width, height))
        return false;
    const std::uint64_t rowBytes = std::uint64_t{width} * 3;
    // Only the checked variant knows the source length. The unchecked one passes size 0, which
    // would fail this test for any picture.
    if (checked && rowBytes * height > size)
        return false;
    const int stride = QxImageBuffer::bytesPerRow(static_cast<int>(width));
    if (stride < 0)
        return false;
    // Built completely in a separate buffer before the lock is taken, so running out of memory
    // here leaves the texture as it was and drawing is not held up by the copying. Bytes of a row
    // beyond width * 3 stay zero.
    QxImageBuffer::Storage rows(static_cast<std::size_t>(stride) * height, 0);
    // Rows are copied one at a time because the source is packed and the stored rows are stride
    // bytes apart. No channel is swapped, so the source has to be in stored order already.
    for (std::uint64_t y = 0; y < height; ++y)
        std::memcpy(rows.data() + y * static_cast<std::uint64_t>(stride), pixels + y * rowBytes,
                    static_cast<std::size_t>(rowBytes));
    const QxDrawingLock drawing(context.viewManager());
    QxTexture& texture = *handle.texture;
    // The buffer moves into the picture. On failure the function leaves before the alpha plane is
    // touched and before any view is notified.
    if (!texture.getImage().attach(static_cast<int>(width), static_cast<int>(height), std::move(rows)))
        return false;
    // An alpha plane of the old size no longer fits the picture.
    if (const QxGrayImage* alpha = texture.getAlphaPlane();
        alpha != nullptr && (alpha->width() != static_cast<int>(width) ||
                             alpha->height() != static_cast<int>(height)))
        texture.setImage(QxGrayImage());
    textureExportPictureChanged(context, handle);
    return true;
}

QxTextureHandle* textureExportHandle(QxApiContext& context, km_handle texture) {
    return findApiTextureHandle(context, texture);
}

// One of the picture's key colours (clip or transparent): its switch and
// its red, green and blue.
struct QxTextureKeyColor {
    // Pointers to members, so one getter and one setter serve both key colours. They name members
    // of QxTextureImage and are applied to a QxTexture, so this works only while QxTexture derives
    // from that class.
    bool QxTextureImage::*on;
    std::uint8_t (QxTextureImage::*rgb)[3];
};

constexpr QxTextureKeyColor textureClipColor{&QxTextureImage::clipColorOn,
                                             &QxTextureImage::clipColor};
constexpr QxTextureKeyColor textureTransColor{&QxTextureImage::transparentColorOn,
                                              &QxTextureImage::transparentColor};

// Nothing is written unless every output is given.
void textureExportGetKeyColor(km_handle texture, const QxTextureKeyColor& key, km_bool* enabled,
                              uint8_t* r, uint8_t* g, uint8_t* b) noexcept {
    runVoid([&](QxApiContext& context) {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // A dead handle also leaves the outputs untouched. The export returns nothing, so callers
        // who must notice that have to preset their variables.
        if (handle == nullptr || enabled == nullptr || r == nullptr || g == nullptr || b == nullptr)
            return;
        const QxTexture& picture = *handle->texture;
        *enabled = picture.*key.on ? 1 : 0;
        *r = (picture.*key.rgb)[0];
        *g = (picture.*key.rgb)[1];
        *b = (picture.*key.rgb)[2];
    });
}

// The handle when the colour was set; null for a dead handle.
QxTextureHandle* textureExportSetKeyColor(QxApiContext& context, km_handle texture,
                                          const QxTextureKeyColor& key, km_bool enabled, uint8_t r,
                                          uint8_t g, uint8_t b) {
    QxTextureHandle* handle = textureExportHandle(context, texture);
    if (handle == nullptr)
        return nullptr;
    // The switch and the three channels change under one lock, so drawing cannot come in between
    // with a half-set colour.
    const QxDrawingLock drawing(context.viewManager());
    QxTexture& picture = *handle->texture;
    // Any nonzero value switches the key on. The colour is stored even when the key is switched
    // off, so it can be read back later.
    picture.*key.on = enabled != 0;
    (picture.*key.rgb)[0] = r;
    (picture.*key.rgb)[1] = g;
    (picture.*key.rgb)[2] = b;
    // Handed back so that the caller can see whether the texture belongs to the document without
    // looking the handle up again.
    return handle;
}

} // namespace

// ---- model: the texture collection ----

KM_API int32_t km_model_getTextureCount(void) noexcept {
    // Valid indices for km_model_getTexture and km_model_eraseTexture run from 0 to this count
    // minus 1. Adding or erasing a texture changes the range.
    return run<int32_t>(0, [](QxApiContext& context) {
        return static_cast<int32_t>(context.document().getTextureList().size());
    });
}

KM_API km_handle km_model_getTexture(uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const std::vector<QxTexture*>& textures = context.document().getTextureList();
        if (index >= textures.size())
            return nullptr;
        // The texture is put under watch before a handle to it exists. Each call makes a new
        // handle, so asking twice for one index gives two handles to the same texture.
        context.watchTexture(textures[index]);
        return make(context, std::make_unique<QxTextureHandle>(textures[index], true));
    });
}

KM_API km_handle km_model_makeTexture(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto texture = std::make_unique<QxTexture>();
        // The flag false on the handle means that the texture is not in the document's list.
        // km_model_addTexture requires that state, and the backup exports refuse it.
        context.watchTexture(texture.get());
        return make(context, std::make_unique<QxTextureHandle>(texture.release(), false));
    });
}

KM_API km_handle km_model_makeTextureFromBmpFile(const char16_t* path) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        if (path == nullptr)
            return nullptr;
        // The reader takes a UTF-8 path. Text that cannot be converted gives a null handle before
        // any file is opened.
        const std::optional<std::string> utf8 = convertToUtf8(path);
        if (!utf8)
            return nullptr;
        QxImageBuffer colour;
        QxGrayImage alpha;
        readImageFile(*utf8, colour, alpha);
        // The alpha plane is passed on only if reading filled it; otherwise the texture is created
        // from colour alone.
        std::unique_ptr<QxTexture> texture =
            createTextureImage(colour, alpha.isEmpty() ? nullptr : &alpha);
        if (!texture)
            return nullptr;
        // The unique_ptr still owns the texture here and gives it up only on the next line, when
        // the handle is built.
        context.watchTexture(texture.get());
        return make(context, std::make_unique<QxTextureHandle>(texture.release(), false));
    });
}

KM_API km_bool km_model_addTexture(km_handle texture) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // A texture already in the list is refused, so adding through the same handle twice cannot
        // enter it twice.
        if (handle == nullptr || handle->registeredInDB)
            return 0;
        CMy3DViewDoc& document = context.document();
        {
            const QxDrawingLock drawing(context.viewManager());
            // A reference to the document's own list, so the push below changes the document
            // directly.
            std::vector<QxTexture*>& list = document.getTextureList();
            list.push_back(handle->texture);
            // Set together with the list entry: from now on changes to the picture are reported to
            // the document, and the texture can be backed up for undo.
            handle->registeredInDB = true;
            // The texture is added even with no command open; it just leaves no undo record then.
            // The record is built after the push, so it sees the list with the new texture at its
            // end.
            if (context.hasOpenUndoCommand())
                context.addToUndoCommand(
                    new QxTextureListRecord(document, list, QxTextureListRecord::kindAdd));
        }
        document.setSceneChanged();
        document.setTexturesChanged();
        document.setModified();
        return 1;
    });
}

KM_API km_bool km_model_eraseTexture(uint32_t index) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        CMy3DViewDoc& document = context.document();
        std::vector<QxTexture*>& list = document.getTextureList();
        if (index >= list.size())
            return 0;
        QxTexture* erased = list[index];
        // Read once and used throughout, because it decides two things that must agree: whether
        // undo records are made and whether the texture object may be deleted at the end.
        const bool recorded = context.hasOpenUndoCommand();
        std::unique_ptr<QxTextureListRecord> listRecord;
        // Collects all affected triangle figures in one shared record, while other figure types
        // get a snapshot each. It is created in any case but handed over only if it holds a
        // figure.
        auto triangles = std::make_unique<QxFigureTextureUndoRecord>();
        {
            const QxDrawingLock drawing(context.viewManager());
            // Built while the list still holds the texture at this index, so it has to stay ahead
            // of the erase below.
            if (recorded)
                listRecord = std::make_unique<QxTextureListRecord>(
                    document, list, QxTextureListRecord::kindErase, index);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
            for (QxModelFigure* figure : collectTextureUserCandidates(document)) {
                // Candidates are only possible users, so each is asked before it is recorded or
                // changed. Figures that do not use the texture add nothing to the undo command.
                if (figure == nullptr || !figure->usesTexture(erased))
                    continue;
                // The backup must precede removeTexture, which strips the very placements that
                // undo has to bring back. A figure for which no snapshot is made still loses the
                // texture.
                if (recorded) {
                    if (figure->getType() == kFigureTriangle)
                        triangles->addFigure(figure);
                    else if (QxUndoRecord* snapshot = makeFigureTextureSnapshot(figure))
                        context.addToUndoCommand(snapshot);
                }
                figure->removeTexture(erased);
            }
        }
        if (recorded) {
            // Without triangle figures the record is not released, and the unique_ptr destroys it
            // on return.
            if (triangles->getFigureCount() > 0)
                context.addToUndoCommand(triangles.release());
            // The list record enters the command last, after all figure records. The texture
            // object is not deleted on this path, since the recorded state still needs it.
            context.addToUndoCommand(listRecord.release());
        } else {
            const QxDrawingLock drawing(context.viewManager());
            // With no undo record the object has no further use. It is out of the list and removed
            // from the using figures by now, so none of those is left pointing at it when it goes.
            delete erased;
        }
        document.setSceneChanged();
        document.setTexturesChanged();
        document.setModified();
        return 1;
    });
}

// ---- texture ----

KM_API km_bool km_texture_backupForCommand(km_handle texture) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // All three conditions are needed: a live handle, a texture in the document, and a command
        // that can take the record. Call this before changing the picture, within the open
        // command.
        if (handle == nullptr || !handle->registeredInDB || !context.hasOpenUndoCommand())
            return 0;
        auto record = std::make_unique<QxTextureChangeUndoRecord>(&context.document());
        record->addTexture(handle->texture);
        // Ownership of the record passes to the command here; until then the unique_ptr cleans it
        // up if something throws.
        context.addToUndoCommand(record.release(), handle->texture);
        return 1;
    });
}

KM_API km_bool km_texture_backupPartForCommand(km_handle texture, uint32_t x, uint32_t y,
                                               uint32_t width, uint32_t height) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        if (handle == nullptr || !handle->registeredInDB || !context.hasOpenUndoCommand())
            return 0;
        QxTexture& picture = *handle->texture;
        // The start must lie inside the picture, which also proves that it is not empty. So width
        // - 1 and height - 1 below cannot go under zero, and right and bottom are never less than
        // x and y.
        if (!textureExportInside(picture, x, y) || width == 0 || height == 0)
            return 0;
        const QxImageBuffer& image = picture.getImage();
        // Both ends included; the sum is taken in 64 bits.
        const std::uint64_t right =
            std::min<std::uint64_t>(std::uint64_t{x} + width, static_cast<std::uint64_t>(image.width()) - 1);
        // Clamped to the last row just as right is to the last column. In a picture 64 wide, x =
        // 60 and width = 10 give min(70, 63) = 63, so columns 60 to 63 are saved.
        const std::uint64_t bottom =
            std::min<std::uint64_t>(std::uint64_t{y} + height, static_cast<std::uint64_t>(image.height()) - 1);
        const std::size_t count = static_cast<std::size_t>((right - x + 1) * (bottom - y + 1));
        // One plane per channel, filled row by row from the top left of the rectangle. The pixels
        // are read now, so the backup holds the state at the time of the call and has to come
        // before the painting.
        std::vector<std::uint8_t> red(count), green(count), blue(count);
        std::size_t at = 0;
        for (std::uint64_t row = y; row <= bottom; ++row)
            for (std::uint64_t column = x; column <= right; ++column, ++at)
                image.getPixel(static_cast<int>(column), static_cast<int>(row), red[at], green[at],
                               blue[at]);
        // Right and bottom are the last column and row saved, not one past them. They must match
        // the count of the planes: 60 to 63 is four columns.
        QxTexturePixelsUndoRecord::Rectangle rectangle;
        rectangle.left = static_cast<int>(x);
        rectangle.top = static_cast<int>(y);
        rectangle.right = static_cast<int>(right);
        rectangle.bottom = static_cast<int>(bottom);
        auto record = std::make_unique<QxTexturePixelsUndoRecord>(&context.document());
        // If the region is refused, the record is destroyed on return and the command stays as it
        // was.
        if (!record->addRegion(&picture, std::move(red), std::move(green), std::move(blue), rectangle))
            return 0;
        context.addToUndoCommand(record.release(), &picture);
        return 1;
    });
}

KM_API const char16_t* km_texture_getName(km_handle texture) noexcept {
    return run<const char16_t*>(nullptr, [&](QxApiContext& context) -> const char16_t* {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // The pointer leads into the texture's own string, not to a copy. It is good only until
        // the name is set again or the texture goes, so callers who keep it must copy the text.
        return handle != nullptr ? handle->texture->name.c_str() : nullptr;
    });
}

KM_API km_bool km_texture_setName(km_handle texture, const char16_t* name) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        if (handle == nullptr || name == nullptr)
            return 0;
        // Copied before the lock and before the old name is replaced. This also lets a caller pass
        // in the pointer that km_texture_getName returned for the same texture.
        std::u16string text(name);
        const QxDrawingLock drawing(context.viewManager());
        handle->texture->name = std::move(text);
        return 1;
    });
}

KM_API km_bool km_texture_isInterpolation(km_handle texture) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // A dead handle gives 0 as well, so the result alone does not distinguish it from a
        // texture with interpolation off.
        return handle != nullptr && handle->texture->interpolation ? 1 : 0;
    });
}

KM_API void km_texture_setInterpolation(km_handle texture, km_bool interpolation) noexcept {
    runVoid([&](QxApiContext& context) {
        if (QxTextureHandle* handle = textureExportHandle(context, texture)) {
            const QxDrawingLock drawing(context.viewManager());
            handle->texture->interpolation = interpolation != 0;
        }
    });
}

KM_API void km_texture_getClipColor(km_handle texture, km_bool* enabled, uint8_t* r, uint8_t* g,
                                    uint8_t* b) noexcept {
    textureExportGetKeyColor(texture, textureClipColor, enabled, r, g, b);
}

KM_API void km_texture_setClipColor(km_handle texture, km_bool enabled, uint8_t r, uint8_t g,
                                    uint8_t b) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxTextureHandle* handle =
            textureExportSetKeyColor(context, texture, textureClipColor, enabled, r, g, b);
        // The setter returns null for a dead handle, so nothing is reported then. A texture
        // outside the document's list has its colour set without notice to the views.
        if (handle != nullptr && handle->registeredInDB)
            context.document().setTexturesChanged();
    });
}

KM_API void km_texture_getTransColor(km_handle texture, km_bool* enabled, uint8_t* r, uint8_t* g,
                                     uint8_t* b) noexcept {
    textureExportGetKeyColor(texture, textureTransColor, enabled, r, g, b);
}

KM_API void km_texture_setTransColor(km_handle texture, km_bool enabled, uint8_t r, uint8_t g,
                                     uint8_t b) noexcept {
    runVoid([&](QxApiContext& context) {
        textureExportSetKeyColor(context, texture, textureTransColor, enabled, r, g, b);
    });
}

KM_API double km_texture_getStrength(km_handle texture) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // A dead handle also gives 0.0, which is a strength that can be set too; the result alone
        // does not prove that the texture exists.
        return handle != nullptr ? handle->texture->strength : 0.0;
    });
}

KM_API km_bool km_texture_setStrength(km_handle texture, double strength) noexcept {
    // Infinity and NaN are turned away here, before the context is entered. The range test further
    // down then deals with negative numbers; zero is accepted, and there is no upper limit.
    if (!allFinite(strength))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // NaN fails the test as well.
        if (handle == nullptr || !(strength >= 0.0))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        handle->texture->strength = strength;
        return 1;
    });
}

KM_API void km_texture_getSize(km_handle texture, int32_t* width, int32_t* height) noexcept {
    runVoid([&](QxApiContext& context) {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        if (handle == nullptr || width == nullptr || height == nullptr)
            return;
        // An empty picture reports 0 by 0, whatever dimensions the buffer itself holds. The
        // outputs are written together or, if the handle is dead or a pointer is null, not at all.
        const QxImageBuffer& image = handle->texture->getImage();
        *width = image.isEmpty() ? 0 : image.width();
        *height = image.isEmpty() ? 0 : image.height();
    });
}

KM_API km_bool km_texture_getPixel(km_handle texture, uint32_t x, uint32_t y, uint8_t* r, uint8_t* g,
                                   uint8_t* b) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // The coordinates are checked while still unsigned. A negative number from the caller has
        // become a huge one and falls outside, so the casts to int below are harmless.
        if (handle == nullptr || r == nullptr || g == nullptr || b == nullptr ||
            !textureExportInside(*handle->texture, x, y))
            return 0;
        return handle->texture->getImage().getPixel(static_cast<int>(x), static_cast<int>(y), *r, *g, *b)
                   ? 1
                   : 0;
    });
}

KM_API km_bool km_texture_setPixel(km_handle texture, uint32_t x, uint32_t y, uint8_t r, uint8_t g,
                                   uint8_t b) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        if (handle == nullptr || !textureExportInside(*handle->texture, x, y))
            return 0;
        {
            // The pixel and the release of the display copy share one lock, so drawing cannot use
            // the old copy in between. The lock is taken anew for every pixel; for larger areas
            // km_texture_setBitmap_n takes it once.
            const QxDrawingLock drawing(context.viewManager());
            handle->texture->getImage().setPixel(static_cast<int>(x), static_cast<int>(y), r, g, b);
            handle->texture->releaseDisplayCopy();
        }
        if (handle->registeredInDB)
            context.document().setTexturesChanged();
        return 1;
    });
}

KM_API void km_texture_getBitmap(km_handle texture, uint8_t* pixels) noexcept {
    runVoid([&](QxApiContext& context) {
        // The capacity 0 is not looked at here. The caller must provide width * height * 3 bytes,
        // with the dimensions from km_texture_getSize; a null buffer is quietly ignored.
        if (QxTextureHandle* handle = textureExportHandle(context, texture))
            textureExportReadBitmap(*handle->texture, pixels, 0, false);
    });
}

KM_API km_bool km_texture_getBitmap_n(km_handle texture, uint8_t* pixels, uint64_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // An empty picture needs no bytes, so it succeeds with any buffer that is not null and
        // writes nothing.
        return handle != nullptr && textureExportReadBitmap(*handle->texture, pixels, capacity, true)
                   ? 1
                   : 0;
    });
}

KM_API km_bool km_texture_setBitmap(km_handle texture, uint32_t width, uint32_t height,
                                    const uint8_t* pixels) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // The source length is not known here, so the caller vouches for width * height * 3
        // readable bytes. The 0 is only a filler for the size that goes unchecked.
        return handle != nullptr &&
                       textureExportWriteBitmap(context, *handle, width, height, pixels, 0, false)
                   ? 1
                   : 0;
    });
}

KM_API km_bool km_texture_setBitmap_n(km_handle texture, uint32_t width, uint32_t height,
                                      const uint8_t* pixels, uint64_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // With the size given, a short source is refused before any byte is read: 4 by 2 pixels
        // need 24 bytes. Extra bytes at the end are ignored.
        return handle != nullptr &&
                       textureExportWriteBitmap(context, *handle, width, height, pixels, size, true)
                   ? 1
                   : 0;
    });
}

KM_API km_bool km_texture_setExtraData(km_handle texture, const char16_t* name, const void* data,
                                       int32_t size) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        return handle != nullptr &&
                       materialTextureSetExtraData(context, *handle->texture, name, data, size)
                   ? 1
                   : 0;
    });
}

KM_API int32_t km_texture_getExtraDataSize(km_handle texture, const char16_t* name) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // A dead handle yields 0, so a caller that sizes its buffer from this should treat 0 as
        // nothing to read.
        return handle != nullptr ? materialTextureExtraDataSize(*handle->texture, name) : 0;
    });
}

KM_API km_bool km_texture_getExtraData(km_handle texture, const char16_t* name, void* buffer) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // No capacity is compared on this path, so the buffer must be large enough for the whole
        // entry; ask km_texture_getExtraDataSize with the same name first.
        return handle != nullptr &&
                       materialTextureReadExtraData(*handle->texture, name, buffer, 0, false)
                   ? 1
                   : 0;
    });
}

KM_API km_bool km_texture_getExtraData_n(km_handle texture, const char16_t* name, void* buffer,
                                         uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxTextureHandle* handle = textureExportHandle(context, texture);
        // Same read as the variant without a capacity, but the true at the end makes the helper
        // hold the entry against the size given.
        return handle != nullptr &&
                       materialTextureReadExtraData(*handle->texture, name, buffer, capacity, true)
                   ? 1
                   : 0;
    });
}
