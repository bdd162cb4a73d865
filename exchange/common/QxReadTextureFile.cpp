#include "exchange/common/QxReadTextureFile.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureCreation.h"
#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxImageFileSupport.h"

#include <filesystem>

#include <sys/stat.h>

namespace {

// The picture's file name, as a refusal lists it.
std::u16string pictureFileName(const std::string& path) {
    return std::filesystem::path(path).filename().u16string();
}

} // namespace

QxReadTextureResult readTextureOnce(QxFileReadContext& context, const std::string& path,
                                    const std::u16string& name) {
    if (context.stopped())
        return {QxReadTextureStatus::stopped, nullptr};
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {QxReadTextureStatus::unreadable, nullptr};
    QxNativeReadBatch& batch = context.batch;
    const QxReadTextureCache::FileKey key{static_cast<std::uint64_t>(info.st_dev),
                                          static_cast<std::uint64_t>(info.st_ino)};
    if (const auto found = batch.textureCache.files.find(key); found != batch.textureCache.files.end())
        return {found->second != nullptr ? QxReadTextureStatus::read : QxReadTextureStatus::unreadable,
                found->second};

    QxImageReadControl control;
    control.stop = context.stopRequested;
    control.admitSize = [&batch](int width, int height) {
        return batch.budget.reserveTexturePixels(static_cast<std::uint64_t>(width) *
                                                 static_cast<std::uint64_t>(height));
    };
    QxImageBuffer colour;
    QxGrayImage alpha;
    bool decoded = false;
    ++batch.textureCache.decodes;
    try {
        readImageFile(path, colour, alpha, control);
        decoded = !colour.isEmpty();
    } catch (...) {
        // Any failure of the picture (unknown format, damage, memory) only
        // makes it unreadable.
        decoded = false;
    }
    if (batch.textureCache.afterDecode)
        batch.textureCache.afterDecode();
    if (control.stopped || context.stopped())
        return {QxReadTextureStatus::stopped, nullptr};
    // A refusal names this picture after those the budget holds.
    if (control.refused) {
        batch.budget.addTextureName(pictureFileName(path));
        return {QxReadTextureStatus::overBudget, nullptr};
    }
    // The readers without a say before their allocation are paid for after it.
    if (decoded && !control.admitted &&
        !batch.budget.reserveTexturePixels(static_cast<std::uint64_t>(colour.width()) *
                                           static_cast<std::uint64_t>(colour.height()))) {
        batch.budget.addTextureName(pictureFileName(path));
        return {QxReadTextureStatus::overBudget, nullptr};
    }
    std::unique_ptr<QxTexture> texture =
        decoded ? createTextureFromPixels(std::move(colour), std::move(alpha)) : nullptr;
    if (texture == nullptr) {
        batch.textureCache.files.emplace(key, nullptr);
        return {QxReadTextureStatus::unreadable, nullptr};
    }
    texture->name = name;
    batch.budget.addTextureName(pictureFileName(path));
    QxTexture* made = texture.get();
    batch.textures.push_back(std::move(texture));
    batch.textureCache.files.emplace(key, made);
    return {QxReadTextureStatus::read, made};
}
