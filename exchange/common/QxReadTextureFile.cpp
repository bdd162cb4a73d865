/*
 * Turns picture files into textures for one read, with a cache and a pixel budget that both
 * functions reach through the context's batch. A caller may first reserve the pixels of a whole
 * set of paths from their headers; readTextureOnce then spends a file's reservation when it
 * decodes it and asks the budget only for the excess. Files are identified by device and inode, so
 * different paths to one file meet in the same cache entry. The batch owns the finished textures,
 * while the cache and the results hold plain pointers to them.
 */
#include "exchange/common/QxReadTextureFile.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureCreation.h"
#include "materials/textures/QxImageFile.h"
#include "materials/textures/QxImageFileSupport.h"

#include <filesystem>
#include <map>

#include <sys/stat.h>

namespace {

// The picture's file name, as a refusal lists it.
std::u16string pictureFileName(const std::string& path) {
    return std::filesystem::path(path).filename().u16string();
}

// The file at path as the cache knows it; false when it is no regular file.
bool textureFileKey(const std::string& path, QxReadTextureCache::FileKey& key) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // stat follows symbolic links, so a link and its target give the same key, as do two hard
    // links.
    key = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return true;
}

} // namespace

QxReadTextureStatus reserveTexturePixelsAhead(QxFileReadContext& context, const std::vector<std::string>& paths) {
    QxNativeReadBatch& batch = context.batch;
    QxReadTextureCache& cache = batch.textureCache;
    std::map<QxReadTextureCache::FileKey, std::uint64_t> asked;
    std::vector<std::u16string> names;
    std::uint64_t pixels = 0;
    for (const std::string& path : paths) {
        if (context.stopped())
            return QxReadTextureStatus::stopped;
        QxReadTextureCache::FileKey key;
        // A file already decoded, already reserved or listed twice in `paths` is not counted
        // again.
        if (!textureFileKey(path, key) || cache.files.count(key) != 0 || cache.reservedPixels.count(key) != 0 ||
            asked.count(key) != 0)
            continue;
        int width = 0;
        int height = 0;
        if (!readImageFileSize(path, width, height))
            continue;
        const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        asked.emplace(key, count);
        names.push_back(pictureFileName(path));
        pixels += count; // at most the files' count times 2^28: no overflow
    }
    if (asked.empty())
        return QxReadTextureStatus::read;
    // The sum is asked for in one request, so the set is accepted or refused as a whole; after a
    // refusal no reservation is recorded.
    if (!batch.budget.reserveTexturePixels(pixels)) {
        for (const std::u16string& name : names)
            batch.budget.addTextureName(name);
        return QxReadTextureStatus::overBudget;
    }
    cache.reservedPixels.merge(asked);
    return QxReadTextureStatus::read;
}

QxReadTextureResult readTextureOnce(QxFileReadContext& context, const std::string& path,
                                    const std::u16string& name) {
    if (context.stopped())
        return {QxReadTextureStatus::stopped, nullptr};
    QxReadTextureCache::FileKey key;
    if (!textureFileKey(path, key))
        return {QxReadTextureStatus::unreadable, nullptr};
    QxNativeReadBatch& batch = context.batch;
    // A null entry records an earlier failure, so a key that is present with no texture means
    // unreadable, not undecoded.
    if (const auto found = batch.textureCache.files.find(key); found != batch.textureCache.files.end())
        return {found->second != nullptr ? QxReadTextureStatus::read : QxReadTextureStatus::unreadable,
                found->second};

    QxImageReadControl control;
    control.stop = context.stopRequested;
    // Pixels taken ahead from the header are spent first; only what the
    // picture declares beyond them is asked for.
    std::uint64_t reserved = 0;
    if (const auto ahead = batch.textureCache.reservedPixels.find(key);
        ahead != batch.textureCache.reservedPixels.end()) {
        reserved = ahead->second;
        // Erased as it is taken, so a reservation is spent by one decoding only.
        batch.textureCache.reservedPixels.erase(ahead);
    }
    // With 1000000 pixels reserved, a picture of 1000 x 1200 asks the budget for the remaining
    // 200000; one of 1000 x 1000 asks for nothing.
    control.admitSize = [&batch, reserved](int width, int height) {
        const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
        return count <= reserved || batch.budget.reserveTexturePixels(count - reserved);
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
    // Tested before the result of the decoding is used: a picture given up halfway must not be
    // entered in the cache as unreadable. Neither a stop nor a refusal leaves a cache entry.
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
    // The plain pointer is taken before the move empties `texture`; the object itself stays where
    // it is, now owned by the batch.
    QxTexture* made = texture.get();
    batch.textures.push_back(std::move(texture));
    batch.textureCache.files.emplace(key, made);
    return {QxReadTextureStatus::read, made};
}
