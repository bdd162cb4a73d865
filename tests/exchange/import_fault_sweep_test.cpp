// The Import command under memory and thread faults swept across the whole
// read: at every point the program goes on, and either the import is whole
// (one history entry, the read's figures) or the document, its figures and
// its history are as before and a message with text says why. A point where
// nothing is added and nothing is said is the fault this catches.

#include "tests/exchange/unreadable_import_support.h"

#include "document/QxResourceShortage.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxParallelTeam.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/exchange/collada_read_test_support.h"
#include "tests/exchange/dxf_test_support.h"
#include "tests/exchange/iges_test_file.h"
#include "tests/exchange/stl_test_support.h"
#include "tests/exchange/threeds_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/support/command_boundary.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using fault_injection::AllocationFault;
using fault_injection::ThreadStartFault;

struct ImportCase {
    const char* name;
    const char* fileName;
    std::function<std::string()> bytes;
    // The large inputs, whose reads run their passes on the team, are
    // sampled; the small ones are swept at every point.
    fault_injection::SweepShape shape = {};
    // The team's size for the whole sweep; 0 leaves the program's own. A
    // team of one takes the reads' one-thread paths (the STL soup's weld in
    // a single sweep among them).
    int threads = 0;
};

// Large enough that the reader's passes and the figure's build run on the
// team (far past the parallel layer's thresholds).
constexpr int largeTriangles = 12000;
constexpr fault_injection::SweepShape largeShape{0, 24, 10};

std::string smallStl() {
    const std::vector<std::uint8_t> bytes = makeBinaryStl(stlStrip(4));
    return std::string(bytes.begin(), bytes.end());
}

std::string smallThreeds() {
    const TdsBytes bytes = tdsFile({tdsObject("Square", TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()),
                                                                         tdsFaces(tdsSquareFaces())}))})
                               .bytes();
    return std::string(bytes.begin(), bytes.end());
}

std::string smallCollada() {
    return colladaTestDocument(
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                            "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" "
                            "offset=\"0\"/><p>0 1 2</p></triangles>") +
        "</library_geometries>" + colladaTestScene(""));
}

std::string smallIges() {
    IgesTestFile f;
    f.add(110, "0.,0.,0.,1.,2.,3.");
    f.add(116, "1.,2.,3.");
    return f.text();
}

// A native document as its writer writes it, of what `fill` puts in.
template <typename Fill> std::string nativeBytes(Fill fill) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("km-sweep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string bytes;
    {
        CMy3DViewDoc source((folder / "autosave").string());
        fill(source);
        const std::string path = (folder / "document.kme").string();
        QxWqzFileIO(true).writeDocument(path, nullptr, source);
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(folder);
    return bytes;
}

// Two points.
std::string smallNative() {
    return nativeBytes([](CMy3DViewDoc& source) {
        source.getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), source.getMaterialList().front()));
        source.getFigureList().push_back(new QxPointFigure(Qx3DPoint(4, 5, 6), source.getMaterialList().front()));
    });
}

std::string largeStl() {
    const std::vector<std::uint8_t> bytes = makeBinaryStl(stlStrip(largeTriangles));
    return std::string(bytes.begin(), bytes.end());
}

// A grid of 2 * 257^2 facets, past the reader's bulk size (2^17 triangles):
// the binary file's soup is read in blocks and welded at once, in a run of
// few enough allocations (a couple of hundred) to sweep at every point.
std::string soupStl() {
    constexpr int side = 257;
    std::vector<StlCorners> facets;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const Qx3DPoint a(i, j, 0), b(i + 1, j, 0), c(i + 1, j + 1, 0), d(i, j + 1, 0);
            facets.push_back({a, b, c});
            facets.push_back({a, c, d});
        }
    }
    const std::vector<std::uint8_t> bytes = makeBinaryStl(facets);
    return std::string(bytes.begin(), bytes.end());
}

std::string largeObj() {
    std::string text;
    for (int i = 0; i <= largeTriangles; ++i)
        text += "v " + std::to_string(i) + " 0 0\nv " + std::to_string(i) + " 1 0\n";
    for (int i = 0; i < largeTriangles; ++i) {
        const int a = 2 * i + 1;
        text += "f " + std::to_string(a) + " " + std::to_string(a + 2) + " " + std::to_string(a + 1) + "\n";
    }
    return text;
}

// A grid mesh past largeTriangles and a texture whose pixel stream is packed
// in several pieces.
std::string largeNative() {
    return nativeBytes([](CMy3DViewDoc& source) {
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(makeGrid(78, [](int i, int j) { return Qx3DPoint(i, j, (i * j) % 7 * 0.1); }));
        mesh->setMaterial(source.getMaterialList().front());
        source.getFigureList().push_back(mesh);
        QxImageBuffer image(1100, 1100);
        std::uint32_t state = 1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                image.setPixel(x, y, static_cast<std::uint8_t>(x / 3 + (state >> 30)),
                               static_cast<std::uint8_t>(y / 5), static_cast<std::uint8_t>(x + y));
            }
        auto* texture = new QxTexture(image, nullptr);
        texture->name = u"T";
        source.getTextureList().push_back(texture);
    });
}

// A texture alone, of more than 4 MiB of pixels: its stream inflates piece
// by piece on the team and its rows unfilter there, in a run small enough to
// sweep at every point.
std::string textureNative() {
    return nativeBytes([](CMy3DViewDoc& source) {
        QxImageBuffer image(1200, 1200);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, static_cast<std::uint8_t>(x / 3), static_cast<std::uint8_t>(y / 5),
                               static_cast<std::uint8_t>((x ^ y) & 0x3f));
        auto* texture = new QxTexture(image, nullptr);
        texture->name = u"T";
        source.getTextureList().push_back(texture);
        source.getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), source.getMaterialList().front()));
    });
}

// A smooth mesh, whose normals a read leaves to the first draw, and a
// subdivision surface, whose refined surface waits likewise.
std::string smoothNative() {
    return nativeBytes([](CMy3DViewDoc& source) {
        auto* mesh = new QxTriangleMeshFigure();
        mesh->smoothShading = true;
        mesh->setShape(makeGrid(6, [](int i, int j) { return Qx3DPoint(i, j, (i * j) % 3 * 0.2); }));
        mesh->setMaterial(source.getMaterialList().front());
        source.getFigureList().push_back(mesh);
        auto control = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
        const std::vector<Qx3DPoint> corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0.5},
                                                {0, 1, 0}, {1, 1, 0.5}, {2, 1, 0}};
        const std::vector<std::vector<std::int32_t>> faces = {{0, 1, 4, 3}, {1, 2, 5, 4}};
        EXPECT_TRUE(control->build(corners, faces, {4, 4}, {}, {}));
        auto* surface = new QxSDivSurfaceFigure();
        surface->setShape(control.release());
        surface->setMaterial(source.getMaterialList().front());
        source.getFigureList().push_back(surface);
    });
}

std::string smallDxf() {
    DxfText line;
    line.raw("0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n2\n31\n3\n");
    return dxfEntities(line);
}

const ImportCase importCases[] = {
    {"Collada", "scene.dae", smallCollada},
    {"Vrml", "scene.wrl",
     [] {
         return std::string("#VRML V2.0 utf8\nShape { geometry IndexedFaceSet {\n"
                            "  coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n"
                            "  coordIndex [ 0 1 2 -1 ] } }\n");
     }},
    {"ThreeDs", "square.3ds", smallThreeds},
    {"Obj", "tri.obj", [] { return std::string("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); }},
    {"Stl", "strip.stl", smallStl},
    {"Csv", "points.csv", [] { return std::string("0,0,0,1,0,0,0,1,0\n1,2,3\n"); }},
    {"Iges", "parts.igs", smallIges},
    {"Dxf", "drawing.dxf", smallDxf},
    {"Native", "points.kme", smallNative},
    {"SmoothNative", "smooth.kme", smoothNative},
    {"TextureNative", "texture.kme", textureNative},
    {"LargeStl", "large.stl", largeStl, largeShape},
    {"SoupStl", "soup.stl", soupStl},
    {"SoupStlOneThread", "soup.stl", soupStl, {}, 1},
    {"LargeObj", "large.obj", largeObj, largeShape},
    {"LargeNative", "large.kme", largeNative, largeShape},
};

void PrintTo(const ImportCase& c, std::ostream* out) {
    *out << c.name;
}

class ImportFaultSweepTest : public UnreadableImportTest,
                             public ::testing::WithParamInterface<ImportCase> {
protected:
    std::size_t historyCount() const { return document->undoHistory().historyBox().recordEntryCount(); }

    // The dialogs' answers, given before a fault is armed.
    void answerImport(const std::string& path) {
        prompts.openPaths.push_back({path});
        prompts.placementChoices.emplace_back(1, 0);
    }

    // Import as the main frame's command boundary runs it: a shortage that
    // comes out of the command is said there (kept in `said`, shown once the
    // fault is over).
    void importAsCommand(const char16_t*& said) {
        if (const char16_t* shortage = shortageSaidByBoundary([&] { OnFileImport(*document); }))
            said = shortage;
    }

    // One faulted import: answers, the fault that `arm` makes, the import,
    // then the boundary's message.
    template <class Arm>
    void importUnder(const std::string& path, Arm&& arm) {
        answerImport(path);
        const char16_t* said = nullptr;
        {
            auto fault = arm();
            importAsCommand(said);
        }
        if (said != nullptr)
            prompts.errors.push_back(said);
        prompts.openPaths.clear();
        prompts.placementChoices.clear();
    }

    // One point of the sweep, already armed by the caller's fault; the check
    // runs after the fault is gone. `where` names the point.
    void checkPoint(const std::string& where, std::size_t wholeFigures) {
        std::vector<std::u16string> shown = prompts.errors;
        shown.insert(shown.end(), prompts.messages.begin(), prompts.messages.end());
        prompts.errors.clear();
        prompts.messages.clear();
        const std::size_t figures = document->getFigureList().size();
        if (historyCount() == 1) {
            // Whole: the read's figures and nothing refused.
            EXPECT_EQ(figures, wholeFigures) << where;
            ASSERT_TRUE(document->undoLastEdit()) << where;
            document->undoHistory().clearUndoRecords();
            document->setModified(false);
        } else {
            EXPECT_EQ(historyCount(), 0u) << where;
            EXPECT_EQ(figures, 0u) << where;
            EXPECT_TRUE(document->getGroupList().empty()) << where;
            EXPECT_FALSE(document->isModified()) << where;
            ASSERT_FALSE(shown.empty()) << where << ": nothing read and nothing said";
            for (const std::u16string& text : shown)
                EXPECT_FALSE(text.empty()) << where;
        }
        EXPECT_TRUE(document->getFigureList().empty()) << where;
    }
};

TEST_P(ImportFaultSweepTest, EveryFailurePointRollsBackWithAMessage) {
    const ImportCase& c = GetParam();
    std::optional<QxParallelTeam::ScopedLimit> team;
    if (c.threads > 0)
        team.emplace(c.threads);
    const std::string path = writeExchangeFile(root, c.fileName, c.bytes());

    // The whole import, counted.
    std::uint64_t allocations = 0;
    std::uint64_t threads = 0;
    {
        answerImport(path);
        const char16_t* said = nullptr;
        ThreadStartFault countingThreads(UINT64_MAX);
        allocations = fault_injection::allocationsOf([&] { importAsCommand(said); });
        threads = countingThreads.counted();
        ASSERT_EQ(said, nullptr);
    }
    ASSERT_EQ(historyCount(), 1u) << "the file imports whole: " << ::testing::PrintToString(prompts.errors)
                                  << ::testing::PrintToString(prompts.messages);
    const std::size_t wholeFigures = document->getFigureList().size();
    ASSERT_GT(wholeFigures, 0u);
    checkPoint("unfaulted", wholeFigures);

    for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(allocations, c.shape)) {
        importUnder(path, [&] { return std::make_unique<AllocationFault>(fault.plan()); });
        checkPoint(fault.describe(allocations), wholeFigures);
    }
    for (std::uint64_t point = 1; point <= threads + 1; ++point) {
        importUnder(path, [&] { return std::make_unique<ThreadStartFault>(point); });
        checkPoint("thread start " + std::to_string(point), wholeFigures);
    }
}

// Two saves of the same document: the same bytes past the header's words
// that differ from save to save.
bool sameSave(const std::string& a, const std::string& b) {
    constexpr std::size_t header = 6;
    return a.size() == b.size() && a.size() > header && a.compare(header, std::string::npos, b, header) == 0;
}

// Save over an existing file: at every point the file on disk is the old one
// or the whole new one, and a save that did not happen leaves the document
// changed and says why.
using SaveFaultSweepTest = ImportFaultSweepTest;

TEST_F(SaveFaultSweepTest, EveryFailurePointKeepsTheFileAndSaysWhy) {
    const std::string path = root.file("kept.kme");
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(1, 1, 1), document->getMaterialList().front()));
    document->setPathName(path);
    document->setModified(true);
    const char16_t* said = nullptr;
    const auto save = [&] {
        if (const char16_t* shortage = shortageSaidByBoundary([&] { OnFileSave(*document); }))
            said = shortage;
    };
    const auto bytesOf = [&] {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    save();
    ASSERT_FALSE(document->isModified());
    ASSERT_TRUE(prompts.errors.empty());
    const std::string old = bytesOf();
    ASSERT_FALSE(old.empty());

    // The new content: one more point.
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(2, 2, 2), document->getMaterialList().front()));
    document->setModified(true);
    std::uint64_t allocations = 0;
    allocations = fault_injection::allocationsOf(save);
    ASSERT_FALSE(document->isModified());
    const std::string whole = bytesOf();
    ASSERT_NE(whole, old);

    for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(allocations)) {
        // The old file back, the document changed again.
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << old;
        }
        document->setModified(true);
        prompts.errors.clear();
        prompts.messages.clear();
        said = nullptr;
        {
            AllocationFault refusing(fault.plan());
            save();
        }
        if (said != nullptr)
            prompts.errors.push_back(said);
        const std::string where = fault.describe(allocations);
        const std::string now = bytesOf();
        EXPECT_TRUE(now == old || sameSave(now, whole)) << where << ": the file on disk was damaged";
        if (document->isModified()) {
            EXPECT_EQ(now, old) << where;
            std::vector<std::u16string> shown = prompts.errors;
            shown.insert(shown.end(), prompts.messages.begin(), prompts.messages.end());
            ASSERT_FALSE(shown.empty()) << where << ": not saved and nothing said";
            for (const std::u16string& text : shown)
                EXPECT_FALSE(text.empty()) << where;
        } else {
            EXPECT_TRUE(sameSave(now, whole)) << where;
        }
    }
    document->setModified(false);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportFaultSweepTest, ::testing::ValuesIn(importCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
