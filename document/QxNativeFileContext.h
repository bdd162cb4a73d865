#pragma once
// What the writers and readers of the native document's chunks share.
//
// Writing: QxNativeWriteContext numbers the objects that records refer to
// (materials, textures and parts from 1 in the order they are written, groups
// by their number, figures by their place among the written figures).
//
// Reading: QxNativeReadBatch receives everything a file holds. The loader
// thread fills it without touching the document; the user-interface thread
// appends it to the document in one step when the read succeeded, or drops it
// (a damaged, truncated or cancelled file changes nothing). What the readers
// consult of the document comes in as copies or read-only pointers made
// before the loader starts.

#include "document/QxAnimationSettings.h"
#include "document/QxDocumentSettingsChunks.h"
#include "document/QxPendingMemberRecords.h"
#include "document/QxReadBudget.h"
#include "document/QxReadTextureCache.h"
#include "document/QxRenderSettings.h"
#include "document/QxSkippedElements.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "figures/core/QxExtraDataStore.h"
#include "geometry/QxImageBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxPart;
class QxTexture;

struct QxNativeWriteContext {
    // 1-based numbers of the written materials, textures and parts; 0 (and
    // absent) means none.
    std::unordered_map<const QxMaterial*, std::int32_t> materialNumbers;
    std::unordered_map<const QxTexture*, std::int32_t> textureNumbers;
    std::unordered_map<const QxPart*, std::int32_t> partNumbers;
    // The number of each written group node (0: the figure joins no group).
    std::unordered_map<const QxGroupNode*, std::int32_t> groupNumbers;
    // 0-based place of each written figure among the figures the reader will
    // rebuild (bone bindings and member curves refer to it).
    std::unordered_map<const QxModelFigure*, std::int32_t> figurePositions;
    // The selection writer writes no extra data for part definitions.
    bool selectionWriter = false;

    std::int32_t materialNumber(const QxMaterial* m) const;
    std::int32_t textureNumber(const QxTexture* t) const;
    std::int32_t partNumber(const QxPart* p) const;
    std::int32_t groupNumber(const QxGroupNode* g) const;
    // -1 when the figure is not written.
    std::int32_t figurePosition(const QxModelFigure* f) const;
};

// A message the user-interface thread shows after a successful read.
struct QxReadMessage {
    std::u16string text;
};

struct QxNativeReadBatch {
    // ---- Inputs, set before the loader starts ----
    // True when a whole document is opened (memo, thumbnail flag and settings
    // are taken); false for import, paste and drop.
    bool applySettings = false;
    // Textures are merged by name with those the document has (imports).
    bool mergeTextures = false;
    // The document's material 0: what a material reference of 0 (or a
    // missing one where the kind carries a material) gives.
    QxMaterial* defaultMaterial = nullptr;
    // The document's textures by name, for merging (read-only).
    std::vector<std::pair<std::u16string, QxTexture*>> documentTextures;
    // The document's materials by name, in list order (read-only; filled for
    // every read).
    std::vector<std::pair<std::u16string, QxMaterial*>> documentMaterials;
    // Copies of the document's settings the settings chunks read into (only
    // used when applySettings).
    QxRenderSettings renderSettings;
    QxAnimationSettings animationSettings;
    QxDocumentSettingsState documentSettings;
    // The groups the document has, by name, in list order (read-only; the
    // exchange readers feed existing groups of a layer's name).
    std::vector<std::pair<std::u16string, QxGroupNode*>> documentGroups;
    // The box of the document's figures (maximum x, y, z, then minimum x, y,
    // z) when it has any, and its animation position: copies the exchange
    // readers measure and pose against.
    bool hasDocumentBox = false;
    double documentBox[6] = {0, 0, 0, 0, 0, 0};
    float documentAnimationPosition = 0.0f;
    // Stopped reading: checked by QxWqzFileIO after every read.

    // ---- Exchange reads: the output budget and what was passed over ----
    // What the read may still make; a reader reserves before it builds.
    QxReadBudget budget;
    // The kinds of element the reader passed over, with their counts; the
    // loader reports them after a successful read.
    QxSkippedElements skipped;
    // The pictures this read has decoded, shared by all its readers.
    QxReadTextureCache textureCache;
    // Set by a reader whose finishing step has work to do even when the read
    // gave no figure (the cameras of a 3DS file): such a read is no empty one.
    bool finishHasWork = false;

    // ---- Outputs, owned by the batch until they are applied ----
    // New figures in read order: the joint figures the groups chunk makes,
    // then the figures of the figures chunk.
    std::vector<std::unique_ptr<QxModelFigure>> figures;
    std::vector<std::unique_ptr<QxGroupNode>> groups;
    std::vector<std::unique_ptr<QxPart>> parts;
    std::vector<std::unique_ptr<QxUserCoordinateSystem>> coordinateSystems;
    std::vector<std::unique_ptr<QxMaterial>> materials;
    // Textures new to the document, in file order.
    std::vector<std::unique_ptr<QxTexture>> textures;
    // File texture k (1-based) is textureByNumber[k - 1]: one of `textures`
    // or, after a merge by name, the document's own texture.
    std::vector<QxTexture*> textureByNumber;
    std::vector<std::unique_ptr<QxViewpoint>> eyePositions;
    // Bone bindings and member curves the groups chunk collected; installed
    // once every figure is read.
    std::vector<QxPendingBoneBinding> boneBindings;
    std::vector<QxPendingMemberCurves> memberCurves;
    // Figure number f of group members is figures[figureBase + f - 1]; the
    // base becomes the number of batch figures once the groups chunk is read.
    std::size_t figureBase = 0;
    // Every part figure read, with the part number its record stored (the
    // part figure reader appends them). The parts reader uses them to refer
    // part figures to parts stored later in the same chunk.
    std::vector<std::pair<QxModelFigure*, std::int32_t>> partFigureNumbers;
    // Curve and surface figures whose record the file damaged (a curve its
    // points cannot make, a surface without its points or of no area): the
    // read drops them with the undrawable ones and names them.
    std::vector<const QxModelFigure*> brokenFigures;

    // What the top-level chunks carried (taken only when applySettings).
    bool thumbnailPresent = false;
    bool memoPresent = false;
    std::u16string memo;
    bool settingsPresent = false;
    bool animationSettingsPresent = false;
    float animationPosition = 0.0f;
    std::int32_t cameraPathPosition = -1;
    std::unique_ptr<QxImageBuffer> backgroundImage;
    std::unique_ptr<QxImageBuffer> skySphereImage;
    float skySphereStart = 0.0f;
    float skySphereCount = 1.0f;
    bool skySphereInterpolated = false;
    bool skySphereReflected = false;

    std::vector<QxReadMessage> messages;

    // New figures (also figures inside new parts) that join groups the
    // document already has. The loader thread must not touch those groups:
    // applyReadBatch adds the members inside the drawing lock, and the
    // import's undo record takes them out again.
    std::vector<std::pair<QxGroupNode*, QxModelFigure*>> documentGroupMembers;

    // ---- Reference resolution for the record readers ----
    // Material reference m: 0 gives defaultMaterial; 1..materials.size() the
    // batch's material; anything else raises the damaged-file error.
    QxMaterial* materialForReference(std::int32_t m) const;
    // Texture reference: 0 gives null; out of range is damage.
    QxTexture* textureForReference(std::int32_t t) const;
    // Group reference: 0 gives null; out of range is damage.
    QxGroupNode* groupForReference(std::int32_t g) const;
    // Part reference: 1..parts.size(); anything else is damage.
    QxPart* partForReference(std::int32_t p) const;

    // ---- Material lookups of the exchange readers ----
    // The first material named exactly `name`: the batch's new materials
    // first, then the document's; null when none.
    QxMaterial* findMaterialByName(const std::u16string& name) const;
    // The material of a packed colour (red + 256 × green + 65536 × blue),
    // named "赤r緑g青b" as the document names its colour materials: found by
    // that name, or made (ambient and diffuse the colour) and appended to
    // the batch's materials.
    QxMaterial* getMaterialByColor(std::uint32_t colour);
};
