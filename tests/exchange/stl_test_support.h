#pragma once
// Helpers of the STL tests: files written by hand (binary records, ASCII
// facets with any line end), a read context over a private batch, and the
// triangles of a mesh figure.

#include "document/CMy3DViewDoc.h"
#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxParallelFor.h"
#include "tests/document/wqz_test_support.h"

#include <any>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>


using StlCorners = std::array<Qx3DPoint, 3>;

// A mesh figure of `faces` in `material`, added to the document's figures.
inline QxTriangleMeshFigure* addStlMesh(CMy3DViewDoc& document, QxMaterial* material,
                                        const std::vector<StlCorners>& faces) {
    auto mesh = std::make_unique<QxTriangleMesh>();
    for (const StlCorners& f : faces)
        mesh->addTriangle(Qx3DTriangle(f[0], f[1], f[2]), 5e-05);
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(material);
    figure->setShape(mesh.release());
    document.getFigureList().push_back(figure);
    return figure;
}

inline void putStlFloat(std::vector<std::uint8_t>& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLe32(out, bits);
}

// A binary file: the 80-byte header (padded with blanks), the count, one
// record per facet (normal 0, attribute 0).
inline std::vector<std::uint8_t> makeBinaryStl(const std::vector<StlCorners>& facets,
                                               const std::string& header = "binary") {
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.resize(80, ' ');
    putLe32(out, static_cast<std::uint32_t>(facets.size()));
    for (const StlCorners& f : facets) {
        for (int i = 0; i < 3; ++i)
            putStlFloat(out, 0.0f);
        for (const Qx3DPoint& p : f) {
            putStlFloat(out, static_cast<float>(p.x));
            putStlFloat(out, static_cast<float>(p.y));
            putStlFloat(out, static_cast<float>(p.z));
        }
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

inline std::string stlNumber(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// An ASCII file with the given line end.
inline std::string makeAsciiStl(const std::vector<StlCorners>& facets, const std::string& eol = "\n") {
    std::string out = "solid test" + eol;
    for (const StlCorners& f : facets) {
        out += "  facet normal 0 0 1" + eol + "    outer loop" + eol;
        for (const Qx3DPoint& p : f)
            out += "      vertex " + stlNumber(p.x) + " " + stlNumber(p.y) + " " + stlNumber(p.z) + eol;
        out += "    endloop" + eol + "  endfacet" + eol;
    }
    out += "endsolid test" + eol;
    return out;
}

inline void writeStlText(const std::string& path, const std::string& text) {
    writeWholeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// n facets on a strip: facet i has the corners (i, 0, 0), (i + 1, 0, 0), (i, 1, 0).
inline std::vector<StlCorners> stlStrip(int n) {
    std::vector<StlCorners> facets;
    for (int i = 0; i < n; ++i)
        facets.push_back({Qx3DPoint(i, 0, 0), Qx3DPoint(i + 1, 0, 0), Qx3DPoint(i, 1, 0)});
    return facets;
}

// Records the progress the reader reports; optionally raises the stop flag
// or runs `atFirst` (say, to cut the file being read) at the first report.
class StlProgressRecorder : public QxFileProgressSink {
public:
    void setText(const std::u16string& text) override {
        texts.push_back(text);
        if (stopAtFirst != nullptr)
            stopAtFirst->store(true);
        if (texts.size() == 1 && atFirst)
            atFirst();
    }
    void setProgress(int percent) override { percents.push_back(percent); }

    std::vector<std::u16string> texts;
    std::vector<int> percents;
    std::atomic<bool>* stopAtFirst = nullptr;
    std::function<void()> atFirst;
};

// One reader call's context over a private batch.
struct StlReadRun {
    explicit StlReadRun(const std::string& path, std::uint64_t size = 0)
        : context{.batch = batch,
                  .path = path,
                  .byteSize = size,
                  .folder = "./",
                  .progress = &progress,
                  .stopRequested = &stop,
                  .reportErrors = true,
                  .messages = messages,
                  .firstMaterial = &material,
                  .options = {},
                  .readerData = readerData} {}

    QxTriangleMeshFigure* figure() const {
        return batch.figures.size() == 1 ? dynamic_cast<QxTriangleMeshFigure*>(batch.figures[0].get())
                                         : nullptr;
    }

    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    std::any readerData;
    std::atomic<bool> stop{false};
    StlProgressRecorder progress;
    QxMaterial material{u"first"};
    QxFileReadContext context;
};

inline std::vector<StlCorners> stlMeshTriangles(const QxTriangleMesh& mesh) {
    std::vector<StlCorners> out;
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        Qx3DTriangle t;
        mesh.getTriangle(i, t);
        out.push_back({t.getVertex0(), t.getVertex1(), t.getVertex2()});
    }
    return out;
}

inline bool sameStlCorners(const std::vector<StlCorners>& a, const std::vector<StlCorners>& b,
                           double tolerance = 1e-6) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 3; ++k)
            if (std::abs(a[i][k].x - b[i][k].x) > tolerance ||
                std::abs(a[i][k].y - b[i][k].y) > tolerance ||
                std::abs(a[i][k].z - b[i][k].z) > tolerance)
                return false;
    return true;
}

// Threads of this process (from /proc). The scheduler starts its workers
// as work first asks for them and keeps them for later passes; a pass that
// holds a piece per thread of the team until all have one (or a while has
// passed) first means every worker is started, so that no pass in between
// adds a thread and a change in the count is a thread the code under test
// left running.
inline int processThreadCount() {
    const int team = QxParallelTeam::size();
    std::atomic<int> members{0};
    QxParallelFor::eachOnTeam(team, team, [&](int) {
        members.fetch_add(1, std::memory_order_relaxed);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (members.load(std::memory_order_relaxed) < team && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
    });
    if (members.load() < 1)
        return -1;
    int count = 0;
    std::error_code ignored;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ignored);
         it != std::filesystem::directory_iterator(); ++it)
        ++count;
    return count;
}
