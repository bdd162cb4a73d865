// A document read on a team is the same document, to the bit, as the one
// read on one thread: large pixel streams inflate piece by piece across the
// team and their rows unfilter there, and a save of either load writes the
// same stream.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxWqzFileIO.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxParallelTeam.h"
#include "tests/document/document_test_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A photograph-like picture: gradients with a little grain.
QxImageBuffer grainyPicture(int width, int height, std::uint32_t seed) {
    QxImageBuffer image(width, height);
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, static_cast<std::uint8_t>(x / 5 + (state >> 29)),
                           static_cast<std::uint8_t>(y / 3 + (state >> 30)),
                           static_cast<std::uint8_t>((x + y) / 7));
        }
    return image;
}

} // namespace

class ThreadedLoadTest : public DocumentFixture {
protected:
    ThreadedLoadTest() {
        CMy3DViewDoc source(root.file("autosave-source"));
        QxMaterial* material = source.getMaterialList().front();
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(makeGrid(120, [](int i, int j) { return Qx3DPoint(i, j, (i * j) % 5 * 0.1); }));
        mesh->setMaterial(material);
        source.addFigure(mesh);
        // Rows without padding (unfiltered on the team: more than 4 MiB of
        // pixels) and rows with it (moved to their places one by one), each
        // in several pieces.
        pictures.push_back(grainyPicture(1200, 1200, 3));
        pictures.push_back(grainyPicture(1101, 1000, 5));
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            auto* texture = new QxTexture(pictures[i], nullptr);
            texture->name = i == 0 ? u"wide" : u"padded";
            source.getTextureList().push_back(texture);
        }
        path = root.file("scene.kme");
        source.writeWholeDocument(path);
    }

    // Opens the scene on `threads` threads and saves it again; returns the
    // saved stream.
    std::vector<char> openAndSave(int threads) {
        document->clearDocument();
        {
            const QxParallelTeam::ScopedLimit team(threads);
            EXPECT_TRUE(openDocumentWithProgress(path, *document, true)) << threads << " threads";
        }
        const std::vector<QxTexture*>& textures = document->getTextureList();
        EXPECT_EQ(textures.size(), pictures.size());
        for (std::size_t i = 0; i < std::min(textures.size(), pictures.size()); ++i)
            EXPECT_TRUE(samePixels(textures[i]->getImage(), pictures[i]))
                << "texture " << i << " on " << threads << " threads";
        const std::string saved = root.file("saved-" + std::to_string(threads) + ".kme");
        QxWqzFileIO(true).writeDocument(saved, &views, *document);
        return documentStreamBytes(saved);
    }

    std::vector<QxImageBuffer> pictures;
    std::string path;
};

TEST_F(ThreadedLoadTest, ALoadOnATeamSavesTheSameStreamAsALoadOnOneThread) {
    const std::vector<char> one = openAndSave(1);
    ASSERT_FALSE(one.empty());
    for (const int threads : {2, 4}) {
        const std::vector<char> many = openAndSave(threads);
        ASSERT_EQ(many.size(), one.size()) << threads << " threads";
        const auto mismatch = std::mismatch(one.begin(), one.end(), many.begin(), many.end());
        EXPECT_TRUE(mismatch.first == one.end())
            << threads << " threads: first difference at byte " << (mismatch.first - one.begin());
    }
}

// A block after the first that is damaged, cut short or claims too many
// bytes stops the load with the same message whether the blocks are read
// ahead on a team or one by one, and the document stays empty.
TEST_F(ThreadedLoadTest, ALaterBlockThatIsDamagedFailsTheSameOnATeamAsOnOneThread) {
    const std::vector<std::uint8_t> file = readWholeFile(path);
    // Where each block's length word starts, after the 12-byte header.
    std::vector<std::size_t> starts;
    for (std::size_t at = 12; at + 4 <= file.size(); at += 4 + getLe32(file.data() + at))
        starts.push_back(at);
    ASSERT_GE(starts.size(), 6u);
    const std::size_t third = starts[3];
    const std::size_t middle = third + 4 + getLe32(file.data() + third) / 2;
    struct Damage {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Damage> damages;
    std::vector<std::uint8_t> undecodable = file;
    undecodable[middle] ^= 0xff;
    damages.push_back({"undecodable", undecodable});
    damages.push_back({"cut", std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(middle))});
    std::vector<std::uint8_t> tooLong = file;
    tooLong[third + 3] = 0x7f;
    damages.push_back({"too long", tooLong});
    for (const Damage& damage : damages) {
        const std::string damaged = root.file("damaged.kme");
        writeWholeFile(damaged, damage.bytes);
        std::vector<std::u16string> said[2];
        for (const int threads : {1, 4}) {
            document->clearDocument();
            prompts.errors.clear();
            prompts.messages.clear();
            {
                const QxParallelTeam::ScopedLimit team(threads);
                EXPECT_FALSE(openDocumentWithProgress(damaged, *document, true)) << damage.what;
            }
            EXPECT_TRUE(document->getFigureList().empty()) << damage.what;
            EXPECT_TRUE(document->getTextureList().empty()) << damage.what;
            std::vector<std::u16string>& shown = said[threads == 1 ? 0 : 1];
            shown = prompts.errors;
            shown.insert(shown.end(), prompts.messages.begin(), prompts.messages.end());
        }
        EXPECT_FALSE(said[0].empty()) << damage.what;
        EXPECT_EQ(said[0], said[1]) << damage.what;
    }
}
