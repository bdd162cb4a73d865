/*
 * Reads a DXF file section by section into the loader's batch. A small state machine picks the
 * loop for the current section; a loop returns false once the section has changed and true when
 * the pairs run out, and running out inside a section marks the file as cut short. Layers and
 * block definitions gathered early serve the entities that come later, through the shared read
 * state. A last pass resolves nested blocks, turns the axes if asked, hides the figures of layers
 * that are off and finishes the group memberships.
 */
#include "exchange/dxf/QxDxfFileReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxMeshConversion.h"
#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"
#include "exchange/dxf/QxDxfBlocks.h"
#include "exchange/dxf/QxDxfEntityReader.h"
#include "exchange/dxf/QxDxfLayers.h"
#include "exchange/dxf/QxDxfReadState.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <new>
#include <set>

namespace {

// The state of the read; outside is both the start and the one state in which the file may end
// without being cut short.
enum class QxDxfSection { outside, tables, blocks, entities };

// *MODEL_SPACE and *PAPER_SPACE in any letter case.
bool isDxfLayoutBlock(const std::u16string& name) {
    std::string ascii;
    for (const char16_t c : name) {
        // Tested before the cast, which would narrow a wider character to an unrelated one: U+012A
        // would turn into an asterisk.
        if (c >= 0x80)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    return equalsDxfKeywordIgnoringCase(ascii, "*MODEL_SPACE") ||
           equalsDxfKeywordIgnoringCase(ascii, "*PAPER_SPACE");
}

// One read from the first pair to the end of the file.
class QxDxfFileRead {
public:
    QxDxfFileRead(QxFileReadContext& context, QxDxfLineSource& lines)
        : state_(context, lines), figureMark_(context.batch.figures.size()) {}

    void run();
    // The file ended inside a section: it was cut short.
    bool cutShort() const { return cutShort_; }

private:
    bool readOutside();      // true at the end of the file
    bool readTables();
    bool readTableLoop();
    bool readBlocks();
    bool readBlock();
    bool readEntities();
    void finish();

    QxDxfReadState state_;
    QxDxfSection section_ = QxDxfSection::outside;
    // One entry for each block that readBlock keeps, appended along with the block's part, also
    // when the block refers to no other.
    std::vector<QxDxfBlockNesting> nesting_;
    // Number of figures in the batch before this read; the last pass starts here and leaves
    // earlier figures alone.
    std::size_t figureMark_;
    bool cutShort_ = false;
};

void QxDxfFileRead::run() {
    // The document's groups come first: a layer of such a name feeds them.
    for (const auto& [name, group] : state_.batch.documentGroups)
        state_.layers.try_emplace(name, DxfLayerEntry{group, state_.defaultMaterial(), true});
    for (;;) {
        bool ended = false;
        switch (section_) {
        case QxDxfSection::outside: ended = readOutside(); break;
        case QxDxfSection::tables: ended = readTables(); break;
        case QxDxfSection::blocks: ended = readBlocks(); break;
        case QxDxfSection::entities: ended = readEntities(); break;
        }
        if (ended) {
            // No EOF entry is required: running out of pairs between sections is a proper end,
            // while in any other state the closing ENDSEC never came.
            cutShort_ = section_ != QxDxfSection::outside;
            break;
        }
    }
    finish();
}

// The sections a drawing may hold; TABLES, BLOCKS and ENTITIES are read.
bool isDxfSectionName(const std::string& name) {
    static constexpr const char* names[] = {"HEADER",  "CLASSES",        "TABLES",  "BLOCKS",
                                            "ENTITIES", "OBJECTS", "THUMBNAILIMAGE", "ACDSDATA"};
    for (const char* known : names)
        if (equalsDxfKeywordIgnoringCase(name, known))
            return true;
    return false;
}

// A file's word as a skipped kind: printable ASCII, not too long.
std::string dxfKindText(std::string_view word) {
    // Blanks, control characters and bytes beyond ASCII become question marks, so "A B" gives
    // "A?B". The two comparisons reject high bytes whether char is signed or not.
    std::string text;
    for (const char c : word.substr(0, 40))
        text.push_back(c > 0x20 && c < 0x7f ? c : '?');
    return text;
}

// Looks for a code 0 pair directly followed by a code 2 pair. Returns false once section_ names a
// section to read, true when the pairs run out.
bool QxDxfFileRead::readOutside() {
    QxDxfPair pair;
    // A pair read ahead that may itself open a section.
    bool held = false;
    for (;;) {
        if (!held && !state_.readPair(pair))
            return true;
        held = false;
        if (pair.code != 0)
            continue;
        const bool keyword = pair.value == "SECTION";
        const std::string opener = pair.value;
        if (!state_.readPair(pair))
            return true;
        if (pair.code != 2) {
            // The pair may itself be the code 0 that opens a section, so it is looked at again.
            // After 0 ENDSEC, 0 SECTION, 2 BLOCKS, the SECTION pair is read as the follower of
            // ENDSEC, held, and then opens BLOCKS.
            held = true;
            continue;
        }
        if (keyword) {
            if (equalsDxfKeywordIgnoringCase(pair.value, "TABLES"))
                section_ = QxDxfSection::tables;
            else if (pair.value == "BLOCKS")
                section_ = QxDxfSection::blocks;
            else if (pair.value == "ENTITIES")
                section_ = QxDxfSection::entities;
            // Known sections that are not read, such as HEADER, leave the state at outside, and
            // this same loop runs over their content.
            if (section_ != QxDxfSection::outside)
                return false;
        }
        // A section of a kind not known, or one whose SECTION keyword is
        // damaged, is passed over: named when it held anything.
        const bool unknown = keyword ? !isDxfSectionName(pair.value)
                                     : opener != "EOF" && isDxfSectionName(pair.value);
        // Built before the next read overwrites the pair. An unknown section FOO is named "SECTION
        // FOO"; a damaged keyword SECTIOM before TABLES gives "SECTIOM TABLES".
        const std::string kind =
            keyword ? "SECTION " + dxfKindText(pair.value)
                    : dxfKindText(opener) + " " + dxfKindText(pair.value);
        if (!state_.readPair(pair))
            return true;
        // This pair was read only to tell an empty section from a filled one, so it goes through
        // the loop again.
        held = true;
        if (unknown && !(pair.code == 0 && pair.value == "ENDSEC"))
            state_.batch.skipped.add(kind);
    }
}

// Waits for the first TABLE; readTableLoop then goes through the rest of the section. Any other
// code 0 pair, such as the ENDSEC of an empty section, leads back outside.
bool QxDxfFileRead::readTables() {
    QxDxfPair pair;
    for (;;) {
        if (!state_.readPair(pair))
            return true;
        if (pair.code != 0)
            continue;
        if (pair.value == "TABLE")
            return readTableLoop();
        section_ = QxDxfSection::outside;
        return false;
    }
}

bool QxDxfFileRead::readTableLoop() {
    QxDxfPair pair;
    // Set once a table other than LAYER has been named, and cleared at ENDTAB. Without it the code
    // 2 names of that table's entries would be taken for table names, and a line type called LAYER
    // would start the layer loop.
    bool skipping = false;
    for (;;) {
        if (!state_.readPair(pair))
            return true;
        state_.step();
        if (pair.code == 0) {
            if (pair.value == "ENDTAB") {
                skipping = false;
            } else if (pair.value == "ENDSEC") {
                section_ = QxDxfSection::outside;
                return false;
            }
            continue;
        }
        if (pair.code != 2 || skipping)
            continue;
        if (!equalsDxfKeywordIgnoringCase(pair.value, "LAYER")) {
            skipping = true;
            continue;
        }
        // The entries of the LAYER table up to the pair that ends it.
        for (;;) {
            if (!state_.readPair(pair))
                return true;
            if (pair.code != 0)
                continue;
            if (!equalsDxfKeywordIgnoringCase(pair.value, "LAYER"))
                break;
            if (readDxfLayer(state_))
                return true;
        }
    }
}

bool QxDxfFileRead::readBlocks() {
    QxDxfPair pair;
    for (;;) {
        if (!state_.readPair(pair))
            return true;
        if (pair.code != 0)
            continue;
        state_.step();
        if (pair.value == "ENDSEC") {
            // Resolved at the end of the section, since a block may refer to one that is defined
            // after it.
            resolveDxfBlockNesting(state_, nesting_);
            section_ = QxDxfSection::outside;
            return false;
        }
        if (pair.value == "BLOCK" && readBlock())
            return true;
    }
}

// Reads one block up to ENDBLK and turns it into a part. True means that the file ended first; a
// block dropped on purpose returns false, so that the section goes on.
bool QxDxfFileRead::readBlock() {
    std::u16string name;
    Qx3DPoint base;
    QxDxfFigureList figures;
    QxDxfBlockNesting nesting;
    QxDxfPair pair;
    const auto dropBlock = [&] { state_.discardFigures(figures); };
    for (;;) {
        if (!state_.readPair(pair)) {
            dropBlock();
            return true;
        }
        state_.step();
        if (pair.code != 0) {
            const double v = parseDxfDouble(pair.value);
            // Both codes carry the name, and the one read last stands.
            if (pair.code == 2 || pair.code == 3)
                name = decodeDxfName(pair.value);
            else if (pair.code == 10)
                base.x = v;
            else if (pair.code == 20)
                base.y = v;
            else if (pair.code == 30)
                base.z = v;
            continue;
        }
        bool ended = false;
        // Pairs after ENDBLK that belong to it are left to readBlocks, which passes over
        // everything up to the next code 0.
        if (pair.value == "ENDBLK") {
            break;
        } else if (pair.value == "INSERT") {
            std::u16string referenced;
            // Positions are indices into figures. If it holds 3 figures and an arrayed reference
            // adds 4, positions 3 to 6 are noted with the same name, so the order must not change
            // before the part takes the figures.
            const std::size_t before = figures.size();
            ended = readDxfInsert(state_, figures, referenced, true);
            // Every instance of an arrayed reference is resolved alike.
            for (std::size_t at = before; !ended && at < figures.size(); ++at) {
                nesting.names.push_back(referenced);
                nesting.positions.push_back(at);
            }
        } else {
            ended = readDxfEntity(state_, figures, pair.value);
        }
        if (ended) {
            dropBlock();
            return true;
        }
    }
    if (isDxfLayoutBlock(name)) {
        dropBlock();
        return false;
    }
    // Brings the block's base point to the origin of the part: with base (10, 5, 0), a point at
    // (12, 5, 0) ends at (2, 0, 0).
    const Qx3DPoint back = -base;
    std::vector<QxModelFigure*> owned;
    // Reserving first means that push_back needs no new memory, so it cannot throw after release
    // has given up the figure.
    owned.reserve(figures.size());
    for (auto& figure : figures) {
        figure->move(back);
        owned.push_back(figure.release());
    }
    auto part = std::make_unique<QxPart>();
    part->setFigures(owned, true);
    part->name = name;
    // A plain pointer for lookups; the batch becomes the owner below. Moving the unique_ptr does
    // not move the part, so the pointer stays good.
    state_.blocks.push_back(part.get());
    // The first block of a name keeps it: a later one of the same name still becomes a part, but
    // this map does not lead to it.
    state_.blockNames.try_emplace(name, state_.blocks.size() - 1);
    nesting_.push_back(std::move(nesting));
    state_.batch.parts.push_back(std::move(part));
    return false;
}

bool QxDxfFileRead::readEntities() {
    QxDxfPair pair;
    QxDxfFigureList figures;
    for (;;) {
        if (!state_.readPair(pair))
            return true;
        if (pair.code != 0)
            continue;
        if (pair.value == "ENDSEC") {
            section_ = QxDxfSection::outside;
            return false;
        }
        // After the moves below the list holds only null pointers, which must be gone before the
        // next entity appends its own.
        figures.clear();
        const bool ended = readDxfEntity(state_, figures, pair.value);
        // Marks where this entity's figures begin in the batch, so that the call below can start
        // from them.
        const std::size_t first = state_.batch.figures.size();
        for (auto& figure : figures)
            state_.batch.figures.push_back(std::move(figure));
        // Part figures count what their parts expand to.
        state_.reservePartFigures(state_.batch.figures, first);
        if (ended)
            return true;
        state_.step();
    }
}

void QxDxfFileRead::finish() {
    QxNativeReadBatch& batch = state_.batch;
    // Blocks whose nested references were never resolved (the file ended
    // inside BLOCKS) lose the part figures that stayed without a part.
    resolveDxfBlockNesting(state_, nesting_);
    // Comes after the nesting is resolved and turns the figures placed by this read; the
    // definitions in batch.parts are left as they were read.
    if (state_.context.options.dxf.inputTopYtoZ) {
        Qx3DTMatrix yUpToZUp;
        makeYUpToZUpMatrix(yUpToZUp);
        for (std::size_t i = figureMark_; i < batch.figures.size(); ++i)
            batch.figures[i]->transform(yUpToZUp);
    }
    // The figures of layers that are off, parts' figures included, end
    // hidden and unselected.
    std::set<const QxGroupNode*> hidden;
    // Collected as groups because a figure is asked for its group, not for a layer name. A layer
    // without a group has nothing to match.
    for (const auto& [name, entry] : state_.layers)
        if (!entry.visible && entry.group != nullptr)
            hidden.insert(entry.group);
    if (!hidden.empty()) {
        const auto hide = [&](QxModelFigure* figure) {
            if (figure != nullptr && hidden.count(figure->getGroup()) != 0) {
                figure->select(false);
                figure->setVisible(false);
            }
        };
        for (std::size_t i = figureMark_; i < batch.figures.size(); ++i)
            hide(batch.figures[i].get());
        for (QxPart* part : state_.blocks)
            for (QxModelFigure* figure : part->figures)
                hide(figure);
    }
    state_.finishMemberships();
}

} // namespace

bool readDxfFile(QxFileReadContext& context) {
    QxDxfLineSource lines;
    if (!lines.open(context.path))
        return false;
    // Failures inside the read arrive as exceptions. The handler for bad_alloc has to stand before
    // the general one, which would turn it into a plain false.
    try {
        QxDxfFileRead read(context, lines);
        read.run();
        if (!read.cutShort())
            return true;
        // Whatever came before the cut is not the drawing: nothing is kept.
        if (context.reportErrors)
            context.messages.push_back({wqzDamagedMessage, false});
        return false;
    } catch (const std::bad_alloc&) {
        // The loader drops the batch and says that memory ran out.
        throw;
    } catch (...) {
        // Stopped, refused (its message given) or failed: the loader drops
        // the batch.
        return false;
    }
}
