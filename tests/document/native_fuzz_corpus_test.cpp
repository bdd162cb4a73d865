// A fixed, seeded corpus of damaged native documents made from the round-trip
// scene: every count, index, reference and chunk length the writer put down is
// set to boundary values, the stream is cut short and bytes are flipped (each
// variant re-wrapped in a sound container), and the container itself is
// damaged. Every variant goes through the loader road, opened and merged into
// a document that holds a scene already: it either loads, or fails with the
// standard message and leaves the document as it was. Every variant also goes
// through the file dialog's preview, which must never throw and never show
// more than a thumbnail.

#include "document/QxDocumentLoader.h"
#include "document/QxReadBatch.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "tests/document/document_test_support.h"
#include "tests/document/native_roundtrip_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct FuzzVariant {
    std::string description;
    std::vector<std::uint8_t> file;
};

std::vector<std::uint8_t> streamOf(const std::vector<std::uint8_t>& container) {
    std::vector<std::uint8_t> stream;
    for (const std::vector<std::uint8_t>& block : containerBlocks(container))
        stream.insert(stream.end(), block.begin(), block.end());
    return stream;
}

void putLe32At(std::vector<std::uint8_t>& bytes, std::uint64_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offsets of the compressed blocks' length fields in a "kme" container.
std::vector<std::size_t> blockLengthOffsets(const std::vector<std::uint8_t>& file) {
    std::vector<std::size_t> offsets;
    std::size_t offset = 12;
    while (offset + 4 <= file.size()) {
        offsets.push_back(offset);
        offset += 4 + getLe32(file.data() + offset);
    }
    return offsets;
}

// What the document holds, by identity, plus the settings a load may take.
struct DocumentSnapshot {
    std::vector<const void*> figures, groups, parts, materials, textures, eyes, systems;
    const void* background = nullptr;
    const void* sky = nullptr;
    std::u16string memo;
    bool savePreview = false;
    float voxelSize = 0;
    float animationPosition = 0;
    int currentSystem = 0;

    bool operator==(const DocumentSnapshot&) const = default;
};

template <typename List> std::vector<const void*> identities(const List& list) {
    std::vector<const void*> out;
    for (const auto& item : list)
        out.push_back(&*item);
    return out;
}

DocumentSnapshot snapshot(CMy3DViewDoc& document) {
    DocumentSnapshot s;
    s.figures = identities(document.getFigureList());
    s.groups = identities(document.getGroupList());
    s.parts = identities(document.getPartList());
    s.materials = identities(document.getMaterialList());
    s.textures = identities(document.getTextureList());
    s.eyes = identities(document.getEyePositions());
    s.systems = identities(document.getUserCoordinateSystems());
    s.background = document.backgroundImage.get();
    s.sky = document.skySphereImage.get();
    s.memo = document.memo;
    s.savePreview = document.savePreview;
    s.voxelSize = document.getMetaballVoxelSize();
    s.animationPosition = document.getAnimationPosition();
    s.currentSystem = document.getCurrentUserCoordinateSystemIndex();
    return s;
}

// A document holding the round-trip scene, wired to its own fakes.
struct TargetDocument {
    explicit TargetDocument(const std::string& autosave) : document(autosave) {
        document.setViewManager(&views);
        document.setPrompts(&prompts);
        fillRoundTripScene(document, views);
        prompts.failOnUnscripted = false;
    }
    FakeViewManager views;
    FakeDocumentPrompts prompts;
    CMy3DViewDoc document;
};

class NativeFuzzCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.setViewManager(&sourceViews);
        fillRoundTripScene(source, sourceViews);
        // A thumbnail and a memo, so that the preview has something to read.
        sourceViews.capture = QxImageBuffer(40, 30);
        sourceViews.capture.fillRect(0, 0, 19, 29, 200, 40, 10);
        source.savePreview = true;
        source.memo = u"fuzz";
        const std::string path = root.file("scene.kme");
        QxWqzFileIO io(true);
        io.setFieldRecorder(&fields);
        io.writeDocument(path, &sourceViews, source);
        container = readWholeFile(path);
        stream = streamOf(container);
        expected.setViewManager(&expectedViews);
        fillRoundTripScene(expected, expectedViews);
    }

    // Reads one variant directly, then opens and merges it through the loader
    // road into scene documents, which must stay as they were when it fails.
    void check(const FuzzVariant& variant, int index) {
        SCOPED_TRACE("variant " + std::to_string(index) + ": " + variant.description);
        const std::string path = root.file("variant.kme");
        writeWholeFile(path, variant.file);

        try {
            std::unique_ptr<QxImageBuffer> image;
            std::unique_ptr<std::u16string> memo;
            if (QxWqzFileIO(true).readPreview(path, image, memo) && image) {
                EXPECT_LE(image->width(), 256);
                EXPECT_LE(image->height(), 256);
            }
        } catch (...) {
            ADD_FAILURE() << "the preview threw";
        }

        for (const bool open : {true, false}) {
            SCOPED_TRACE(open ? "open" : "merge");
            // The reader's own verdict: success, or exactly the standard errors.
            bool readable = true;
            {
                TargetDocument target(root.file("autosave-direct"));
                QxNativeReadBatch batch = prepareReadBatch(target.document, open, !open);
                try {
                    QxWqzFileIO(true).read(path, batch);
                } catch (const QxException<int>& e) {
                    readable = false;
                    EXPECT_EQ(e.code(), 1);
                    EXPECT_TRUE(e.message() == wqzDamagedMessage ||
                                e.message() == wqzVersionMessage);
                } catch (const std::exception& e) {
                    readable = false;
                    ADD_FAILURE() << "unexpected exception: " << e.what();
                }
            }
            TargetDocument target(root.file("autosave-target"));
            const DocumentSnapshot before = snapshot(target.document);
            bool loaded = false;
            try {
                loaded = open ? openDocumentWithProgress(path, target.document, true)
                              : importFilesWithProgress(true, target.document, path,
                                                        target.document.getFigureList());
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the loader road threw: " << e.what();
                continue;
            }
            EXPECT_EQ(loaded, readable);
            if (loaded)
                continue;
            EXPECT_TRUE(target.prompts.errors.empty());
            ASSERT_EQ(target.prompts.messages.size(), 1u);
            const std::u16string& message = target.prompts.messages.front();
            EXPECT_TRUE(message == wqzDamagedMessage || message == wqzVersionMessage);
            EXPECT_TRUE(snapshot(target.document) == before);
            EXPECT_TRUE(sameScene(expected, expectedViews, target.document, target.views));
        }
    }

    WqzTestFolder root;
    FakeViewManager sourceViews;
    CMy3DViewDoc source{root.file("autosave-source")};
    FakeViewManager expectedViews;
    CMy3DViewDoc expected{root.file("autosave-expected")};
    std::vector<QxWrittenField> fields;
    std::vector<std::uint8_t> container;
    std::vector<std::uint8_t> stream;
};

// Field values tried on every chosen count, index, reference and length.
std::vector<std::uint32_t> boundaryValues(std::uint32_t v) {
    std::vector<std::uint32_t> out = {0u, 0xffffffffu, v - 1, v + 1, 0x7fffffffu};
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    out.erase(std::remove(out.begin(), out.end(), v), out.end());
    return out;
}

TEST_F(NativeFuzzCorpusTest, EveryVariantLoadsOrFailsCleanly) {
    ASSERT_FALSE(fields.empty());
    ASSERT_FALSE(stream.empty());
    for (const QxWrittenField& field : fields)
        ASSERT_LE(field.offset + 4, stream.size());
    // The stream re-wrapped as it is loads: the corpus starts from a sound file.
    check({"intact", makeContainer(stream)}, -1);

    std::mt19937 random(20261214u);
    std::vector<FuzzVariant> corpus;
    const auto rewrap = [&](std::string description, std::vector<std::uint8_t> bytes) {
        corpus.push_back({std::move(description), makeContainer(bytes)});
    };

    // Every chunk length, and a seeded sample of the integers.
    std::vector<QxWrittenField> chosen;
    std::vector<QxWrittenField> integers;
    std::vector<QxWrittenField> previewed; // the thumbnail's and the memo's lengths
    for (const QxWrittenField& field : fields) {
        const bool length = field.kind == QxWrittenField::Kind::chunkLength;
        const std::uint16_t tag =
            length && field.offset >= 2
                ? static_cast<std::uint16_t>(stream[field.offset - 2] | stream[field.offset - 1] << 8)
                : 0;
        if (tag == wqzChunkThumbnail || tag == wqzChunkMemo)
            previewed.push_back(field);
        else
            (length ? chosen : integers).push_back(field);
    }
    ASSERT_EQ(previewed.size(), 2u);
    std::shuffle(chosen.begin(), chosen.end(), random);
    chosen.resize(std::min<std::size_t>(chosen.size(), 24));
    chosen.insert(chosen.end(), previewed.begin(), previewed.end());
    std::shuffle(integers.begin(), integers.end(), random);
    integers.resize(std::min<std::size_t>(integers.size(), 20));
    chosen.insert(chosen.end(), integers.begin(), integers.end());
    for (const QxWrittenField& field : chosen)
        for (const std::uint32_t value : boundaryValues(field.value)) {
            std::vector<std::uint8_t> bytes = stream;
            putLe32At(bytes, field.offset, value);
            rewrap((field.kind == QxWrittenField::Kind::chunkLength ? "chunk length at "
                                                                     : "integer at ") +
                       std::to_string(field.offset) + " " + std::to_string(field.value) +
                       " -> " + std::to_string(value),
                   std::move(bytes));
        }

    // Cut short at evenly spread points and just after each chunk length.
    for (int i = 0; i < 12; ++i) {
        const std::size_t at = stream.size() * i / 12;
        rewrap("truncated at " + std::to_string(at),
               std::vector<std::uint8_t>(stream.begin(), stream.begin() + at));
    }
    for (std::size_t i = 0; i < fields.size(); i += 41) {
        const std::size_t at = fields[i].offset + 2;
        rewrap("truncated inside the field at " + std::to_string(fields[i].offset),
               std::vector<std::uint8_t>(stream.begin(), stream.begin() + at));
    }

    // Flips inside the thumbnail's JPEG data, which only the preview decodes.
    {
        const QxWrittenField& thumbnail = previewed.front();
        for (int i = 0; i < 8; ++i) {
            std::vector<std::uint8_t> bytes = stream;
            const std::size_t at = thumbnail.offset + 4 + 3 + random() % (thumbnail.value - 3);
            bytes[at] ^= static_cast<std::uint8_t>(1 + random() % 255);
            rewrap("thumbnail byte " + std::to_string(at) + " flipped", std::move(bytes));
        }
    }

    // Seeded flips of one to four bytes.
    for (int i = 0; i < 24; ++i) {
        std::vector<std::uint8_t> bytes = stream;
        std::string description = "flipped";
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < flips; ++k) {
            const std::size_t at = random() % bytes.size();
            const auto mask = static_cast<std::uint8_t>(1 + random() % 255);
            bytes[at] ^= mask;
            description += " " + std::to_string(at) + "^" + std::to_string(mask);
        }
        rewrap(description, std::move(bytes));
    }

    // Damage to the container around a sound stream.
    const std::vector<std::size_t> lengths = blockLengthOffsets(container);
    ASSERT_FALSE(lengths.empty());
    {
        const std::size_t first = lengths.front();
        const std::uint32_t packed = getLe32(container.data() + first);
        std::vector<std::uint8_t> shortBlock(container.begin(),
                                             container.begin() + first + 4 + packed / 2);
        corpus.push_back({"short block", std::move(shortBlock)});
        corpus.push_back({"length field cut short",
                          std::vector<std::uint8_t>(container.begin(), container.begin() + first + 2)});
        for (const std::uint32_t bad : {0u, 1u, packed - 1, packed + 1, 0x7fffffffu, 0xffffffffu}) {
            std::vector<std::uint8_t> bytes = container;
            putLe32At(bytes, first, bad);
            corpus.push_back({"compressed length " + std::to_string(bad), std::move(bytes)});
        }
        std::vector<std::uint8_t> garbage = container;
        for (std::size_t i = first + 4; i < first + 4 + packed; i += 3)
            garbage[i] ^= 0x5a;
        corpus.push_back({"garbled compressed data", std::move(garbage)});
    }
    for (const std::uint32_t size : {0u, 1u, 0x8ffffu + 1, 0x7fffffffu, 0xffffffffu}) {
        std::vector<std::uint8_t> bytes = container;
        putLe32At(bytes, 8, size);
        corpus.push_back({"block size " + std::to_string(size), std::move(bytes)});
    }
    // Slices larger than the size the header declares.
    {
        std::vector<std::uint8_t> bytes = makeContainer(stream);
        putLe32At(bytes, 8, 64);
        corpus.push_back({"slices larger than the block size", std::move(bytes)});
    }
    corpus.push_back({"small slices", makeContainer(stream, 1000)});
    corpus.push_back({"version 2", makeContainer(stream, 0x8ffff, 2)});
    corpus.push_back({"bad magic", makeContainer(stream, 0x8ffff, 1, "kmx")});
    corpus.push_back({"header only", std::vector<std::uint8_t>(container.begin(), container.begin() + 12)});
    corpus.push_back({"header cut short", std::vector<std::uint8_t>(container.begin(), container.begin() + 6)});
    corpus.push_back({"empty file", {}});

    for (std::size_t i = 0; i < corpus.size(); ++i) {
        check(corpus[i], static_cast<int>(i));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A cancelled open or merge leaves the document as it was and shows nothing.
TEST_F(NativeFuzzCorpusTest, CancelledLoadLeavesTheDocumentAsItWas) {
    const std::string path = root.file("scene-again.kme");
    writeWholeFile(path, container);
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "merge");
        TargetDocument target(root.file("autosave-target"));
        const DocumentSnapshot before = snapshot(target.document);
        target.prompts.cancelNextProgress = true;
        const bool loaded = open ? openDocumentWithProgress(path, target.document, true)
                                 : importFilesWithProgress(true, target.document, path,
                                                           target.document.getFigureList());
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(target.prompts.messages.empty());
        EXPECT_TRUE(target.prompts.errors.empty());
        EXPECT_TRUE(snapshot(target.document) == before);
        EXPECT_TRUE(sameScene(expected, expectedViews, target.document, target.views));
    }
}

} // namespace
