// The top level of the native document on the writing side: the whole
// document and a selection of figures with what they need.

#include "document/CMy3DViewDoc.h"
#include "document/QxCoordinateSystemsChunk.h"
#include "document/QxDocumentSettingsChunks.h"
#include "document/QxEyePositionsChunk.h"
#include "document/QxFigureRecords.h"
#include "document/QxGroupsChunk.h"
#include "document/QxMaterialsChunk.h"
#include "document/QxPartsChunk.h"
#include "document/QxTexturesChunk.h"
#include "document/QxViewManagerServices.h"
#include "document/QxWqzFileIO.h"
#include "document/QxWqzDocumentChunks.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"

#include <algorithm>
#include <new>
#include <unordered_set>

namespace {

// Writes the native document as a run of chunks, either the whole document or selected figures
// with the things they refer to. Both public entry points call beginWriting, emit the chunks and
// call finishWriting with the path; an exception from the chunks or from finishing leads to
// abandonWriting and is thrown on. Both paths first number the objects in a QxNativeWriteContext,
// which the chunk writers then share, so numbering has to be complete before the first chunk. A
// selection is first closed over its part definitions by markSelection and carries no settings,
// preview, memo or animation.
void writeTitleChunks(QxWqzFileIO& io) {
    io.beginChunk(wqzChunkTitle);
    io.writeString(wqzProductName);
    io.endChunk();
    io.beginChunk(wqzChunkVersion);
    // The reader requires both integers to be present but ignores their values; dropping one would
    // make the file count as damaged.
    io.writeInt32(1);
    io.writeInt32(2);
    io.endChunk();
}

bool isJoint(const QxModelFigure* figure) { return figure->getType() == kFigureJoint; }

// A type without a record kind is not written; a kind without its own isWritten test is written
// unconditionally.
bool isWrittenFigure(const QxModelFigure* figure) {
    const QxFigureRecordKind* kind = findFigureRecordKindByType(figure->getType());
    return kind != nullptr && (kind->isWritten == nullptr || kind->isWritten(*figure));
}

// Numbers the figures of the figures chunk as the reader will find them
// after the joint figures: 0, 1, ... among those actually written.
void numberFigures(const std::vector<QxModelFigure*>& figures, QxNativeWriteContext& context) {
    // Skipped figures use up no position: for joint, A, an unwritten figure and C, A gets 0 and C
    // gets 1, and the other two get no entry.
    std::int32_t position = 0;
    for (const QxModelFigure* figure : figures)
        if (!isJoint(figure) && isWrittenFigure(figure))
            context.figurePositions[figure] = position++;
}

// Numbers follow list order from 1, so three items get 1, 2 and 3 and none gets 0. Should a
// pointer occur twice, the later number replaces the earlier.
template <typename T, typename Map>
void numberFromOne(const std::vector<T*>& list, Map& numbers) {
    std::int32_t n = 0;
    for (const T* item : list)
        numbers[item] = ++n;
}

// Looks at the type alone, not at isWrittenFigure, so a list whose only non-joint figure is an
// unwritten one still gets a figures chunk.
bool hasNonJointFigure(const std::vector<QxModelFigure*>& figures) {
    return std::any_of(figures.begin(), figures.end(),
                       [](const QxModelFigure* f) { return !isJoint(f); });
}

// The camera path's place in the figure list the reader rebuilds: the joint
// figures the groups chunk makes (one per written joint node) come first,
// then the written figures.
std::int32_t cameraPathPosition(const std::vector<QxModelFigure*>& figures,
                                const std::vector<QxGroupNode*>& writtenGroups,
                                const QxModelFigure* cameraPath,
                                const QxNativeWriteContext& context) {
    if (cameraPath == nullptr || cameraPath->getType() != kFigureCameraPath)
        return -1;
    // A camera path that is not in the document's own list has no place in the file, so the answer
    // is -1.
    if (std::find(figures.begin(), figures.end(), cameraPath) == figures.end())
        return -1;
    const std::int32_t place = context.figurePosition(cameraPath);
    if (place < 0)
        return -1;
    // Any node whose kind is not 0 counts as a joint node.
    const auto joints = std::count_if(writtenGroups.begin(), writtenGroups.end(),
                                      [](const QxGroupNode* g) { return g->getKind() != 0; });
    // With two joint nodes and a camera path at written position 3, the result is 5.
    return static_cast<std::int32_t>(joints) + place;
}

// Lends the document's model extra data to the settings record for the
// write and gives it back whatever happens.
class LentExtraData {
public:
    LentExtraData(std::unique_ptr<QxExtraDataStore>& owner, QxDocumentSettingsState& state)
        : owner_(owner), state_(state) {
        state_.modelExtraData = std::move(owner_);
    }
    ~LentExtraData() { owner_ = std::move(state_.modelExtraData); }
    // A copy's destructor would run after the first had returned the data, move an empty pointer
    // into the owner and so destroy the extra data.
    LentExtraData(const LentExtraData&) = delete;
    LentExtraData& operator=(const LentExtraData&) = delete;

private:
    std::unique_ptr<QxExtraDataStore>& owner_;
    QxDocumentSettingsState& state_;
};

void writeSettings(QxWqzFileIO& io, QxViewManagerServices* views, CMy3DViewDoc& document) {
    // Stands in when there are no views. The state keeps only a pointer to it, so it has to live
    // until the settings chunk is written.
    QxRenderSettings defaults;
    QxDocumentSettingsState state;
    if (views != nullptr)
        views->getEditLight(state.editLightAngle1, state.editLightAngle2, state.headlight);
    state.voxelSizePresent = true;
    state.voxelSize = document.getMetaballVoxelSize();
    state.backgroundStretch = document.backgroundStretch;
    state.render.settings = views != nullptr ? &views->renderSettings() : &defaults;
    state.render.backgroundInterpolation = document.backgroundInterpolation;
    state.render.skySphereShown = document.skySphereShown;
    for (const QxFunctionalBackground& plugin : state.render.settings->backgroundPlugins) {
        const std::uint8_t* bytes = plugin.data.get();
        // A null block or a size of zero or less gives an empty parameter list; a size of -1 would
        // otherwise convert to a huge count.
        const std::size_t size =
            bytes != nullptr && plugin.size > 0 ? static_cast<std::size_t>(plugin.size) : 0;
        state.render.backgroundPlugins.push_back(
            {plugin.identifier, std::vector<std::uint8_t>(bytes, bytes + size)});
    }
    if (document.skySphereImage != nullptr && !document.skySphereImage->isEmpty()) {
        // The callback holds the document by reference and is kept in the local state, so it does
        // not outlast this call. It is set only for an image with content.
        state.render.writeSkySphere = [&document](QxWqzFileIO& w) {
            writeSkySphereImageContent(w, *document.skySphereImage, document.skySphereStart,
                                       document.skySphereCount, document.skySphereInterpolated,
                                       document.skySphereReflected);
        };
    }
    // Declared after the state so that it is destroyed first: the destructor moves the extra data
    // out of a state that still exists. Until then the document's own pointer is empty.
    LentExtraData lent(document.modelExtraData, state);
    writeDocumentSettingsChunk(io, state);
}

void writeDocumentChunks(QxWqzFileIO& io, QxViewManagerServices* views, CMy3DViewDoc& document) {
    std::vector<QxModelFigure*>& figures = document.getFigureList();
    std::vector<QxGroupNode*>& groups = document.getGroupList();
    std::vector<QxPart*>& parts = document.getPartList();
    std::vector<QxMaterial*>& materials = document.getMaterialList();
    std::vector<QxTexture*>& textures = document.getTextureList();

    // Every number a record refers to, before any chunk is written.
    QxNativeWriteContext context;
    numberFromOne(materials, context.materialNumbers);
    numberFromOne(textures, context.textureNumbers);
    numberFromOne(parts, context.partNumbers);
    numberFromOne(groups, context.groupNumbers);
    numberFigures(figures, context);

    writeTitleChunks(io);
    if (document.savePreview && views != nullptr) {
        // A picture the view cannot draw for want of memory is left out: the
        // document is saved without its preview.
        QxImageBuffer preview;
        try {
            preview = views->captureMainView();
        } catch (const std::bad_alloc&) {
            // The empty buffer still goes to writeThumbnail, so saving carries on from there.
            preview = QxImageBuffer();
        }
        io.writeThumbnail(preview);
    }
    // The reader sets memoPresent only on meeting this chunk, so an empty memo is not reported as
    // present.
    if (!document.memo.empty()) {
        io.beginChunk(wqzChunkMemo);
        io.writeString(document.memo);
        io.endChunk();
    }
    writeSettings(io, views, document);
    if (document.backgroundImage != nullptr && !document.backgroundImage->isEmpty())
        writeBackgroundImageChunk(io, *document.backgroundImage);

    QxAnimationSettings defaultAnimation;
    QxAnimationSettingsState animation;
    animation.animationPosition = document.getAnimationPosition();
    animation.animation = views != nullptr ? &views->animationSettings() : &defaultAnimation;
    // Relies on numberFigures having run, since the position comes from the context. All groups
    // are passed because the whole group list is written below.
    animation.cameraPathPosition =
        cameraPathPosition(figures, groups, animation.animation->cameraPath, context);
    writeAnimationSettingsChunk(io, animation);

    // Written even when the list is empty, unlike the chunks that follow and unlike the selection.
    writeMaterialsChunk(io, materials, context);
    if (!textures.empty())
        writeTexturesChunk(io, textures, context);
    if (!groups.empty())
        writeGroupsChunk(io, groups, context);
    if (!parts.empty())
        writePartsChunk(io, parts, context);
    const auto& systems = document.getUserCoordinateSystems();
    // One system alone gets no chunk; with two, both are written, the first included.
    if (systems.size() > 1) {
        std::vector<QxUserCoordinateSystem*> list;
        for (const auto& system : systems)
            list.push_back(system.get());
        writeCoordinateSystemsChunk(io, list);
    }
    if (hasNonJointFigure(figures))
        writeFiguresChunk(io, figures, context);
    if (!document.getEyePositions().empty())
        writeEyePositionsChunk(io, document.getEyePositions());
}

// What a selection needs: the part definitions reached through part
// figures, and the materials, textures and groups of every figure concerned.
struct SelectionMarks {
    // Each list keeps the order of the list it was filtered from, and that order decides the
    // numbers numberFromOne gives. The pointers are borrowed.
    std::vector<QxPart*> parts;
    std::vector<QxMaterial*> materials;
    std::vector<QxTexture*> textures;
    std::vector<QxGroupNode*> groups;
};

// Follows part figures to their definitions, and on through part figures inside those, then
// filters the given lists by what the collected figures use. A part, material, texture or group
// absent from the given lists is left out even if a figure uses it.
SelectionMarks markSelection(const std::vector<QxModelFigure*>& figures,
                             const std::vector<QxGroupNode*>& groups,
                             const std::vector<QxMaterial*>& materials,
                             const std::vector<QxTexture*>& textures,
                             const std::vector<QxPart*>& parts) {
    std::unordered_set<const QxPart*> markedParts;
    std::vector<const QxModelFigure*> pending(figures.begin(), figures.end());
    // Grows with every member reached, while pending shrinks to nothing; the filters below need
    // the full set.
    std::vector<const QxModelFigure*> concerned(figures.begin(), figures.end());
    while (!pending.empty()) {
        const QxModelFigure* figure = pending.back();
        pending.pop_back();
        if (figure->getType() != kFigurePart)
            continue;
        const QxPart* part = static_cast<const QxPartFigure*>(figure)->getPart();
        // A part is expanded only the first time it is met, so parts that contain each other
        // cannot loop forever. Two part figures of one part with members a and b give four
        // concerned figures, not six.
        if (part == nullptr || !markedParts.insert(part).second)
            continue;
        for (const QxModelFigure* member : part->figures) {
            pending.push_back(member);
            concerned.push_back(member);
        }
    }

    SelectionMarks marks;
    for (QxPart* part : parts)
        if (markedParts.count(part) != 0)
            marks.parts.push_back(part);
    for (QxMaterial* material : materials)
        if (std::any_of(concerned.begin(), concerned.end(),
                        [&](const QxModelFigure* f) { return f->usesMaterial(material); }))
            marks.materials.push_back(material);
    for (QxTexture* texture : textures)
        if (std::any_of(concerned.begin(), concerned.end(),
                        [&](const QxModelFigure* f) { return f->usesTexture(texture); }))
            marks.textures.push_back(texture);
    // Only the group a figure names directly is collected; figures without a group add nothing.
    std::unordered_set<const QxGroupNode*> usedGroups;
    for (const QxModelFigure* figure : concerned)
        if (figure->getGroup() != nullptr)
            usedGroups.insert(figure->getGroup());
    for (QxGroupNode* group : groups)
        if (usedGroups.count(group) != 0)
            marks.groups.push_back(group);
    return marks;
}

void writeSelectionChunks(QxWqzFileIO& io, const std::vector<QxModelFigure*>& figures,
                          const SelectionMarks& marks) {
    QxNativeWriteContext context;
    context.selectionWriter = true;
    // Numbers count within the marked lists, not the document: if only the document's seventh
    // material is used, it becomes 1 here.
    numberFromOne(marks.materials, context.materialNumbers);
    numberFromOne(marks.textures, context.textureNumbers);
    numberFromOne(marks.parts, context.partNumbers);
    numberFromOne(marks.groups, context.groupNumbers);
    // Only the selected figures themselves get positions; members reached through parts are not
    // numbered here.
    numberFigures(figures, context);

    writeTitleChunks(io);
    if (!marks.materials.empty())
        writeMaterialsChunk(io, marks.materials, context);
    if (!marks.textures.empty())
        writeTexturesChunk(io, marks.textures, context);
    if (!marks.groups.empty())
        writeGroupsChunk(io, marks.groups, context);
    if (!marks.parts.empty())
        writePartsChunk(io, marks.parts, context);
    if (hasNonJointFigure(figures))
        writeFiguresChunk(io, figures, context);
}

} // namespace

// The reader takes width and height first and needs them to read the pixels. It uses the same
// function for the sky sphere's pixel chunk, so both layouts must change together.
void writeBackgroundImageChunk(QxWqzFileIO& io, const QxImageBuffer& image) {
    io.beginChunk(wqzChunkBackgroundImage);
    io.writeInt32(image.width());
    io.writeInt32(image.height());
    io.writeImagePixels(image);
    io.endChunk();
}

// The pixels form a nested chunk and the four values follow it bare, so the caller must already
// have a chunk open. The reader refuses the content unless the pixel chunk comes first, then
// expects the values in this order.
void writeSkySphereImageContent(QxWqzFileIO& io, const QxImageBuffer& image, float start,
                                float count, bool interpolated, bool reflected) {
    io.beginChunk(wqzChunkSkySphereImagePixels);
    io.writeInt32(image.width());
    io.writeInt32(image.height());
    io.writeImagePixels(image);
    io.endChunk();
    io.writeFloat(start);
    io.writeFloat(count);
    io.writeBool(interpolated);
    io.writeBool(reflected);
}

void QxWqzFileIO::writeDocument(const std::string& path, QxViewManagerServices* views,
                                CMy3DViewDoc& document) {
    // Outside the try block, so a failure to begin does not call abandonWriting.
    beginWriting();
    try {
        writeDocumentChunks(*this, views, document);
        finishWriting(path);
    } catch (...) {
        abandonWriting();
        throw;
    }
}

void QxWqzFileIO::write(const std::string& path, const std::vector<QxModelFigure*>& figures,
                        const std::vector<QxGroupNode*>& groups,
                        const std::vector<QxMaterial*>& materials,
                        const std::vector<QxTexture*>& textures,
                        const std::vector<QxPart*>& parts) {
    // The outer try also covers beginWriting, so a code 2 from starting, writing or finishing gets
    // the same message. The inner handler has abandoned the write before this one sees the
    // exception.
    try {
        beginWriting();
        try {
            // The marking runs after beginWriting and inside the inner try, so an exception from
            // it, such as running out of memory, abandons the write too.
            writeSelectionChunks(*this, figures,
                                 markSelection(figures, groups, materials, textures, parts));
            finishWriting(path);
        } catch (...) {
            abandonWriting();
            throw;
        }
    } catch (const QxException<int>& e) {
        // Other codes go on unchanged, and exceptions of other types bypass this handler
        // altogether.
        if (e.code() == 2)
            throw QxException<int>(u"QxWqzFileIO::write; can't open file", 2);
        throw;
    }
}
