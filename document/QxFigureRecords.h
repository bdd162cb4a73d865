#pragma once
// Figure records of the native document: one chunk per figure whose tag names
// the kind. The common attributes (material, group, hidden, extra data) are
// shared; each kind family supplies its writers and readers through a table
// of QxFigureRecordKind rows, and the dispatcher here walks the figures
// chunk (0x5000) and the members of part definitions with them.

#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QxModelFigure;
struct QxDeferredFigureBuilds;

enum : std::uint16_t {
    wqzChunkFigures = 0x5000,
    wqzChunkWarp = 0x0600,
};

// What the common chunks of one record said; the kind reader passes every
// sub-chunk header it does not know to readCommonChunk.
class QxFigureRecordCommon {
public:
    explicit QxFigureRecordCommon(QxNativeReadBatch& batch) : batch(batch) {}
    // Consumes 0x5010, 0x5020, 0x5028 and 0x0520 whose header was just read
    // (the content follows); false, with nothing read, for any other tag.
    bool readCommonChunk(QxWqzFileIO& io, const QxChunkHeader& header);
    // The material of the record: the reference resolved through the batch,
    // the document's default material for 0 or a missing chunk. Raises the
    // damaged-file error for a reference out of range.
    QxMaterial* material() const;

    QxNativeReadBatch& batch;
    std::optional<std::int32_t> materialReference;
    std::int32_t groupReference = 0;
    bool hidden = false;
    std::unique_ptr<QxExtraDataStore> extraData;
    // When set, a kind whose figure can be finished later (an untrimmed
    // surface's triangles, a triangle mesh's build, a subdivision surface's
    // subdivided surface) leaves that work undone and lists it here.
    QxDeferredFigureBuilds* deferred = nullptr;
};

// Writes the material (when withMaterial), group and hidden chunks of a
// figure, in that order, as most kinds begin their records.
void writeFigureCommonChunks(QxWqzFileIO& io, const QxModelFigure& figure,
                             const QxNativeWriteContext& context, bool withMaterial);

struct QxFigureRecordKind {
    int typeCode;
    std::uint16_t tag;
    // Whether the record carries a material (the figure gets one on reading).
    bool hasMaterial;
    // False for figures that are not written (an empty polyline, mesh, camera
    // path or subdivision surface); null means always written.
    bool (*isWritten)(const QxModelFigure& figure);
    // Writes the record's content after its header: common chunks (with
    // writeFigureCommonChunks or in the kind's own order), the kind's
    // sub-chunks and, for metaballs, the warp. The dispatcher adds the extra
    // data chunk and closes the record.
    void (*write)(QxWqzFileIO& io, const QxModelFigure& figure,
                  const QxNativeWriteContext& context);
    // Reads the record's content (the record chunk is entered; reading stops
    // at its end) and returns the figure, or null when the record gives none
    // (an empty polyline). Common chunks go to `common`; the dispatcher then
    // applies material, group, visibility and extra data.
    std::unique_ptr<QxModelFigure> (*read)(QxWqzFileIO& io, QxFigureRecordCommon& common);
};

// The rows of each kind family.
std::span<const QxFigureRecordKind> basicFigureRecordKinds();     // points … part figures
std::span<const QxFigureRecordKind> shapeFigureRecordKinds();     // curves, surfaces, meshes, subdivision
std::span<const QxFigureRecordKind> metaballFigureRecordKinds();  // the nine metaball kinds

// The row of a type code or record tag; null when there is none (joint
// figures, unknown tags).
const QxFigureRecordKind* findFigureRecordKindByType(int typeCode);
const QxFigureRecordKind* findFigureRecordKindByTag(std::uint16_t tag);
// Whether writeFigureRecord writes a record for the figure (false for joint
// figures and empty shapes): what the figure numbering of the writer counts.
bool isFigureRecordWritten(const QxModelFigure& figure);

// One record, or nothing when the figure is not written (joint figures,
// empty shapes).
void writeFigureRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                       const QxNativeWriteContext& context);
// The figures chunk 0x5000 with every figure of the list that is written.
void writeFiguresChunk(QxWqzFileIO& io, const std::vector<QxModelFigure*>& figures,
                       const QxNativeWriteContext& context);

// Reads every record of the current chunk (the figures chunk or a part's
// member list, already entered) and appends the figures to `out`; unknown
// record tags are skipped. Records refer to the batch's materials, groups,
// textures and parts.
// With `deferred`, the work its records leave (finishDeferredFigureBuilds)
// is listed there, and so are the group memberships, given by that pass.
void readFigureRecords(QxWqzFileIO& io, QxNativeReadBatch& batch,
                       std::vector<std::unique_ptr<QxModelFigure>>& out,
                       QxDeferredFigureBuilds* deferred = nullptr);
