// The top level of the native document on the reading side: the chunk loop
// that fills a read batch. Nothing of the document is touched here; the
// user-interface thread applies the batch once the read has succeeded.

#include "document/QxCoordinateSystemsChunk.h"
#include "document/QxDeferredFigureBuilds.h"
#include "document/QxDocumentSettingsChunks.h"
#include "document/QxEyePositionsChunk.h"
#include "document/QxFigureRecords.h"
#include "document/QxGroupsChunk.h"
#include "document/QxMaterialsChunk.h"
#include "document/QxPartsChunk.h"
#include "document/QxReadBudget.h"
#include "document/QxTexturesChunk.h"
#include "document/QxUndrawableFigures.h"
#include "document/QxWqzDocumentChunks.h"
#include "document/QxWqzFileIO.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxParallelTeam.h"

#include <exception>
#include <new>

namespace {

inline constexpr char16_t unknownBackgroundMessage[] = u"Unknown background name.";

void readRequiredInt(QxWqzFileIO& io) {
    std::int32_t ignored = 0;
    if (!io.readInt32(ignored))
        QxWqzFileIO::throwDamaged();
}

// Binds the background plug-ins the settings named and appends them to the
// read render settings; an identifier no registered plug-in has is dropped
// with a message, and reading goes on.
void bindBackgroundPlugins(QxNativeReadBatch& batch) {
    auto& plugins = batch.documentSettings.render.backgroundPlugins;
    for (const QxStoredBackgroundPlugin& plugin : plugins) {
        QxFunctionalBackground binding;
        if (QxFunctionalBackground::bindById(plugin.identifier, binding)) {
            binding.setParameterBlock(plugin.parameters.data(),
                                      static_cast<int>(plugin.parameters.size()));
            batch.renderSettings.backgroundPlugins.push_back(std::move(binding));
        } else {
            batch.messages.push_back({unknownBackgroundMessage});
        }
    }
    plugins.clear();
}

void readSettings(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch) {
    QxDocumentSettingsState& state = batch.documentSettings;
    state.render.settings = &batch.renderSettings;
    // The file's plug-ins replace those the settings had.
    batch.renderSettings.backgroundPlugins.clear();
    state.render.readSkySphere = [&batch](QxWqzFileIO& r, const QxChunkHeader&) {
        auto image = std::make_unique<QxImageBuffer>();
        readSkySphereImageContent(r, *image, batch.skySphereStart, batch.skySphereCount,
                                  batch.skySphereInterpolated, batch.skySphereReflected);
        batch.skySphereImage = std::move(image);
    };
    readDocumentSettingsChunk(io, header, state);
    state.render.readSkySphere = nullptr;
    batch.settingsPresent = true;
    bindBackgroundPlugins(batch);
}

void readAnimation(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch) {
    QxAnimationSettingsState state;
    state.animation = &batch.animationSettings;
    state.animationPosition = batch.animationPosition;
    readAnimationSettingsChunk(io, header, state);
    batch.animationPosition = state.animationPosition;
    batch.cameraPathPosition = state.cameraPathPosition;
    batch.animationSettingsPresent = true;
}

// The meshes' builds are made once every figure is read, across the figures
// (the subdivided surfaces and the NURBS surfaces' triangles by their first
// reader).
void readFigures(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch) {
    io.enterChunk(header);
    QxDeferredFigureBuilds deferred;
    deferred.leaveBuilds = QxParallelTeam::size() > 1;
    readFigureRecords(io, batch, batch.figures, &deferred);
    finishDeferredFigureBuilds(deferred, batch.figures, io.stopFlag());
    io.pollStop();
    io.leaveChunk();
}

void readTopLevelChunks(QxWqzFileIO& io, QxNativeReadBatch& batch) {
    const bool settings = batch.applySettings;
    QxChunkHeader header;
    while (io.readChunkHeader(header)) {
        switch (header.tag) {
        case wqzChunkTitle: {
            io.enterChunk(header);
            std::u16string ignored;
            io.readString(ignored);
            io.leaveChunk();
            break;
        }
        case wqzChunkVersion:
            io.enterChunk(header);
            readRequiredInt(io);
            readRequiredInt(io);
            io.leaveChunk();
            break;
        case wqzChunkThumbnail:
            if (settings)
                batch.thumbnailPresent = true;
            io.skipChunk(header);
            break;
        case wqzChunkMemo:
            if (settings) {
                io.enterChunk(header);
                if (!io.readString(batch.memo))
                    QxWqzFileIO::throwDamaged();
                batch.memoPresent = true;
                io.leaveChunk();
            } else {
                io.skipChunk(header);
            }
            break;
        case wqzChunkSettings:
            if (settings)
                readSettings(io, header, batch);
            else
                io.skipChunk(header);
            break;
        case wqzChunkBackgroundImage:
            if (settings) {
                auto image = std::make_unique<QxImageBuffer>();
                readBackgroundImageChunk(io, header, *image);
                batch.backgroundImage = std::move(image);
            } else {
                io.skipChunk(header);
            }
            break;
        case wqzChunkAnimationSettings:
            if (settings)
                readAnimation(io, header, batch);
            else
                io.skipChunk(header);
            break;
        case wqzChunkMaterials:
            readMaterialsChunk(io, header, batch);
            break;
        case wqzChunkTextures:
            readTexturesChunk(io, header, batch);
            break;
        case wqzChunkGroups:
            readGroupsChunk(io, header, batch);
            break;
        case wqzChunkParts:
            readPartsChunk(io, header, batch);
            break;
        case wqzChunkCoordinateSystems:
            readCoordinateSystemsChunk(io, header, batch);
            break;
        case wqzChunkFigures:
            readFigures(io, header, batch);
            break;
        case wqzChunkEyePositions:
            readEyePositionsChunk(io, header, batch.eyePositions);
            break;
        default:
            io.skipChunk(header);
            break;
        }
    }
}

} // namespace

void readBackgroundImageChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxImageBuffer& image) {
    io.enterChunk(header);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!io.readInt32(width) || !io.readInt32(height))
        QxWqzFileIO::throwDamaged();
    io.readImagePixels(image, width, height);
    io.leaveChunk();
}

void readSkySphereImageContent(QxWqzFileIO& io, QxImageBuffer& image, float& start, float& count,
                               bool& interpolated, bool& reflected) {
    QxChunkHeader pixels;
    if (!io.readChunkHeader(pixels) || pixels.tag != wqzChunkSkySphereImagePixels)
        QxWqzFileIO::throwDamaged();
    readBackgroundImageChunk(io, pixels, image);
    if (!io.readFloat(start) || !io.readFloat(count) || !io.readBool(interpolated) ||
        !io.readBool(reflected))
        QxWqzFileIO::throwDamaged();
}

void QxWqzFileIO::read(const std::string& path, QxNativeReadBatch& batch) {
    // Opening, magic and version errors keep their own messages.
    openDocumentForReading(path);
    // Running out of memory and a refusal by the read's budget keep their
    // own messages.
    std::exception_ptr kept;
    try {
        readTopLevelChunks(*this, batch);
        // Every figure is read: bone bindings and member curves can name them.
        installPendingMemberRecords(batch);
        // Figures the file describes but no view could draw leave with a word.
        if (const QxDroppedFigures dropped = dropUndrawableFigures(batch); dropped.total() != 0)
            batch.messages.push_back({undrawableFiguresMessage(dropped.surfaces, dropped.curves)});
        closeReading();
        return;
    } catch (const std::bad_alloc&) {
        kept = std::current_exception();
    } catch (const QxReadRefusal&) {
        kept = std::current_exception();
    } catch (const std::exception&) {
        // Damage of any kind, a decompression error or the stop request.
    }
    closeReading();
    batch.boneBindings.clear();
    batch.memberCurves.clear();
    if (stopFlag_ != nullptr && stopFlag_->load())
        throw QxException<int>(u"", 5);
    if (kept)
        std::rethrow_exception(kept);
    throwDamaged();
}
