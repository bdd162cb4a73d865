// Saving and opening a large native document: a mesh of 10^6 triangles, a
// 4096 × 4096 texture and 10,000 small figures. That document's load is the
// one mesh and the one texture; a mixed document (many mid-size meshes, some
// with per-triangle texture coordinates and materials, NURBS surfaces and
// curves, subdivision surfaces, small figures, a few small textures) is
// loaded beside it against its own peer. Save reports file bytes and
// uncompressed stream bytes per second; load reads the file into a batch on
// the calling thread (as the loader thread does), beside inflating the file's
// blocks alone and the blocks with the pixel streams inside them (the floors a
// load is measured against), and the apply step appends
// such a batch to an empty document. Every benchmark also reports the peak
// resident memory of its timed work and its growth over the memory held
// before.

#include "document/CMy3DViewDoc.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBatch.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxTexturesChunk.h"
#include "document/QxWqzDocumentChunks.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/groups/QxPart.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxLargeBlockCache.h"
#include "geometry/QxParallelTeam.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include "bench_busy_cores.h"
#include "bench_mixed_document.h"
#include "bench_small_torus.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int ringCount = 1000; // around the torus
constexpr int tubeCount = 500;  // around the tube: 2 x 1000 x 500 = 10^6 triangles
constexpr int textureSide = 4096;
constexpr int smallFigureCount = 10000;

// ---- Memory -----------------------------------------------------------------

// A "Vm...:" line of /proc/self/status in KiB; -1 when unreadable.
long long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0)
            return std::atoll(line.c_str() + n);
    }
    return -1;
}

// Resets the kernel's peak resident size to the current one, so that VmHWM
// afterwards is the peak of the work in between. Not every kernel allows it;
// the peak then covers the whole process so far.
bool resetPeakResidentSize() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// Peak memory of the timed part of a benchmark, in MiB: the peak itself and
// its growth over the resident size at the start.
class PeakMemory {
public:
    PeakMemory() {
        resetPeakResidentSize();
        startKiB_ = statusKiB("VmRSS:");
    }
    void report(benchmark::State& state) const {
        const long long peak = statusKiB("VmHWM:");
        if (peak < 0 || startKiB_ < 0)
            return;
        state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
        state.counters["rss_growth_MiB"] = static_cast<double>(peak - startKiB_) / 1024.0;
    }

private:
    long long startKiB_ = -1;
};

// Minor and major page faults of this process so far.
long long pageFaultsNow() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return static_cast<long long>(usage.ru_minflt) + static_cast<long long>(usage.ru_majflt);
}

// ---- Scratch folder -----------------------------------------------------------

// A private folder for the documents and autosave backups, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = temporaryDirectory() + "/km-bench-save-load-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool isValid() const { return !path_.empty(); }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

const ScratchFolder& scratch() {
    static const ScratchFolder folder;
    return folder;
}

// ---- The scene ------------------------------------------------------------------

QxTriangleMeshFigure* makeTorusFigure(QxMaterial* material) {
    const BenchTorusLists t = benchTorusLists(ringCount, tubeCount);
    auto mesh = std::make_unique<QxTriangleMesh>();
    std::vector<bool> accepted;
    mesh->build(accepted, t.points, t.c0, t.c1, t.c2);
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh.release());
    figure->setMaterial(material);
    return figure;
}

// A photograph-like texture: smooth gradients with a little grain, so that
// the pixel blocks compress as real pictures do rather than to nothing.
QxTexture* makeTexture() {
    auto* texture = new QxTexture();
    texture->name = u"bench";
    QxImageBuffer& image = texture->getImage();
    image.create(textureSide, textureSide);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> grain(0, 7);
    for (int y = 0; y < textureSide; ++y) {
        std::uint8_t* row = image.pixels() + static_cast<std::size_t>(y) * image.stride();
        for (int x = 0; x < textureSide; ++x) {
            row[x * 3] = static_cast<std::uint8_t>((x / 16 + grain(random)) & 0xff);
            row[x * 3 + 1] = static_cast<std::uint8_t>((y / 16 + grain(random)) & 0xff);
            row[x * 3 + 2] = static_cast<std::uint8_t>(((x + y) / 32) & 0xff);
        }
    }
    return texture;
}

void fillScene(CMy3DViewDoc& document) {
    auto* red = new QxMaterial(u"赤");
    document.getMaterialList().push_back(red);
    QxMaterial* standard = document.getMaterialList().front();
    document.getTextureList().push_back(makeTexture());
    auto& figures = document.getFigureList();
    figures.push_back(makeTorusFigure(standard));
    for (int i = 0; i < smallFigureCount; ++i) {
        const double x = (i % 100) * 0.5;
        const double y = (i / 100) * 0.5;
        QxMaterial* material = i % 3 == 0 ? red : standard;
        if (i % 2 == 0)
            figures.push_back(new QxPointFigure(Qx3DPoint(x, y, 0.25), material));
        else
            figures.push_back(new QxLineSegmentFigure(
                Qx3DSegment(Qx3DPoint(x, y, 0), Qx3DPoint(x + 0.3, y + 0.1, 0.2)), material));
    }
}

// A document without views (the writer then leaves out the thumbnail).
std::unique_ptr<CMy3DViewDoc> makeSceneDocument(const char* autosaveName) {
    auto document = std::make_unique<CMy3DViewDoc>(scratch().file(autosaveName));
    fillScene(*document);
    return document;
}

// The scenes' files, written once for the loading benchmarks.
const std::string& sceneFile() {
    static const std::string path = [] {
        const std::string p = scratch().file("scene.kme");
        auto document = makeSceneDocument("autosave-scene");
        QxWqzFileIO(true).writeDocument(p, nullptr, *document);
        return p;
    }();
    return path;
}

const std::string& mixedSceneFile() {
    static const std::string path = [] {
        const std::string p = scratch().file("mixed.kme");
        auto document = makeMixedDocument(scratch().file("autosave-mixed"));
        QxWqzFileIO(true).writeDocument(p, nullptr, *document);
        return p;
    }();
    return path;
}

// The argument of the loading rows: the number of threads, and whether the
// mixed scene is read.
const std::string& loadedFile(const benchmark::State& state) {
    return state.range(1) != 0 ? mixedSceneFile() : sceneFile();
}

void setByteRates(benchmark::State& state, double fileBytes, double streamBytes) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["stream_MB"] = streamBytes / 1e6;
    state.counters["file_MB/s"] =
        benchmark::Counter(fileBytes * iterations / 1e6, benchmark::Counter::kIsRate);
    state.counters["stream_MB/s"] =
        benchmark::Counter(streamBytes * iterations / 1e6, benchmark::Counter::kIsRate);
}

// ---- Benchmarks ---------------------------------------------------------------------

// zlib's compress (level 6) on every block and pixel stream, one call each:
// the peer of the writer's own compressors on the same blocks.
int zlibLevel6(unsigned char* destination, unsigned long* destinationLength,
               const unsigned char* source, unsigned long sourceLength) {
    uLongf length = *destinationLength;
    const int result = compress(destination, &length, source, sourceLength);
    *destinationLength = length;
    return result;
}

// Saving the large scene on the number of threads of the first argument;
// with the second argument 1, through zlib (the peer).
void BM_SaveDocument(benchmark::State& state) {
    if (!scratch().isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto document = makeSceneDocument("autosave-save");
    const std::string path = scratch().file("saved.kme");
    const QxParallelTeam::ScopedLimit threads(static_cast<int>(state.range(0)));
    const bool zlibPeer = state.range(1) != 0;
    std::uint64_t streamBytes = 0;
    const PeakMemory memory;
    for (auto _ : state) {
        QxWqzFileIO io(true);
        if (zlibPeer)
            io.setBlockCompressor(zlibLevel6);
        io.writeDocument(path, nullptr, *document);
        streamBytes = io.streamPosition();
    }
    memory.report(state);
    setByteRates(state, static_cast<double>(std::filesystem::file_size(path)),
                 static_cast<double>(streamBytes));
}

void BM_LoadDocument(benchmark::State& state) {
    if (!scratch().isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string& path = loadedFile(state);
    const ThreadCount threads(static_cast<int>(state.range(0)));
    CMy3DViewDoc target(scratch().file("autosave-load"));
    std::uint64_t streamBytes = 0;
    std::size_t figures = 0;
    long long faults = 0;
    const PeakMemory memory;
    for (auto _ : state) {
        const long long faultsBefore = pageFaultsNow();
        auto batch = std::make_unique<QxNativeReadBatch>(prepareReadBatch(target, true, false));
        QxWqzFileIO io(true);
        io.read(path, *batch);
        streamBytes = io.streamPosition();
        figures = batch->figures.size();
        faults += pageFaultsNow() - faultsBefore;
        state.PauseTiming();
        batch.reset();
        // As the loader does after every read: each read starts without kept
        // blocks.
        qx_large_blocks::releaseKept();
        state.ResumeTiming();
    }
    memory.report(state);
    state.counters["figures"] = static_cast<double>(figures);
    // Page faults of the timed reads, per read.
    state.counters["page_faults"] =
        static_cast<double>(faults) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    setByteRates(state, static_cast<double>(std::filesystem::file_size(path)),
                 static_cast<double>(streamBytes));
}

// zlib inflating a document's blocks one by one into one block buffer (read
// with pread as the reader does), without reading any chunk; false when a
// block does not inflate.
bool inflateBlocks(const std::string& path, std::vector<unsigned char>& packed,
                   std::vector<unsigned char>& block, std::uint64_t& blocks) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = fd >= 0;
    blocks = 0;
    // Header: magic, version, random value, block size; then the blocks.
    off_t at = 12;
    unsigned char word[4];
    while (ok && ::pread(fd, word, 4, at) == 4) {
        std::uint32_t length = 0;
        std::memcpy(&length, word, 4);
        ok = length <= packed.size() &&
             ::pread(fd, packed.data(), length, at + 4) == static_cast<ssize_t>(length);
        uLongf out = static_cast<uLongf>(block.size());
        ok = ok && uncompress(block.data(), &out, packed.data(), length) == Z_OK;
        benchmark::DoNotOptimize(block.data());
        at += 4 + static_cast<off_t>(length);
        ++blocks;
    }
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// A compressed pixel stream inside a document's blocks: its packed bytes and
// the size of the filtered rows it inflates to.
struct PixelStream {
    std::vector<unsigned char> packed;
    std::size_t rowBytes = 0;
};

// Reads the packed pixel stream the reader is at (length, then bytes).
PixelStream readPixelStream(QxWqzFileIO& io, std::uint64_t width, std::uint64_t height,
                            int channels) {
    PixelStream stream;
    stream.rowBytes = static_cast<std::size_t>(width * height * static_cast<std::uint64_t>(channels));
    std::uint32_t length = 0;
    if (!io.readUInt32(length))
        QxWqzFileIO::throwDamaged();
    stream.packed.resize(length);
    if (!io.readBytes(stream.packed.data(), length))
        QxWqzFileIO::throwDamaged();
    return stream;
}

// The pixel streams of a document's textures (colour images and alpha
// planes) and of its background image, walked with the program's reader.
std::vector<PixelStream> documentPixelStreams(const std::string& path) {
    std::vector<PixelStream> streams;
    QxWqzFileIO io(true);
    io.openDocumentForReading(path);
    QxChunkHeader top;
    while (io.readChunkHeader(top)) {
        if (top.tag == wqzChunkBackgroundImage) {
            io.enterChunk(top);
            std::int32_t width = 0, height = 0;
            if (!io.readInt32(width) || !io.readInt32(height) || width <= 0 || height <= 0)
                QxWqzFileIO::throwDamaged();
            streams.push_back(readPixelStream(io, static_cast<std::uint64_t>(width),
                                              static_cast<std::uint64_t>(height), 3));
            io.leaveChunk();
            continue;
        }
        if (top.tag != wqzChunkTextures) {
            io.skipChunk(top);
            continue;
        }
        io.enterChunk(top);
        QxChunkHeader record;
        while (io.readChunkHeader(record)) {
            io.enterChunk(record);
            std::uint32_t width = 0, height = 0;
            QxChunkHeader sub;
            while (io.readChunkHeader(sub)) {
                const bool image = sub.tag == wqzChunkTextureImage;
                if (!image && sub.tag != wqzChunkTextureAlpha) {
                    io.skipChunk(sub);
                    continue;
                }
                io.enterChunk(sub);
                if (image && (!io.readUInt32(width) || !io.readUInt32(height)))
                    QxWqzFileIO::throwDamaged();
                if (width != 0 && height != 0)
                    streams.push_back(readPixelStream(io, width, height, image ? 3 : 1));
                io.leaveChunk();
            }
            io.leaveChunk();
        }
        io.leaveChunk();
    }
    io.closeReading();
    return streams;
}

// The peer of loading: zlib inflating the same file's blocks (inflateBlocks).
// The reader's own inflater may be faster than zlib; the peer stays zlib's
// uncompress.
void BM_InflateDocumentBlocks(benchmark::State& state) {
    if (!scratch().isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string& path = loadedFile(state);
    const ThreadCount threads(static_cast<int>(state.range(0)));
    std::vector<unsigned char> packed(compressBound(wqzBlockSize));
    std::vector<unsigned char> block(wqzBlockSize);
    std::uint64_t blocks = 0;
    bool ok = true;
    for (auto _ : state)
        ok = inflateBlocks(path, packed, block, blocks);
    if (!ok)
        state.SkipWithError("the document did not inflate");
    state.counters["blocks"] = static_cast<double>(blocks);
}

// The peer of loading with every compressed byte a load inflates: the file's
// blocks as above, and then each image pixel stream they hold (a texture's
// colour image and alpha plane, the background image: compressed by the
// writer on their own, inside the stream), inflated by zlib's uncompress into
// a buffer of the image's filtered rows. The streams are found once, before
// timing, by walking the document's chunks with the program's reader; the
// row filter is not undone.
void BM_InflateDocumentBlocksAndPixels(benchmark::State& state) {
    if (!scratch().isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string& path = loadedFile(state);
    const ThreadCount threads(static_cast<int>(state.range(0)));
    std::vector<PixelStream> streams;
    try {
        streams = documentPixelStreams(path);
    } catch (const std::exception&) {
        state.SkipWithError("the document's pixel streams could not be read");
        return;
    }
    std::size_t largest = 0;
    double pixelBytes = 0;
    for (const PixelStream& stream : streams) {
        largest = std::max(largest, stream.rowBytes);
        pixelBytes += static_cast<double>(stream.rowBytes);
    }
    std::vector<unsigned char> packed(compressBound(wqzBlockSize));
    std::vector<unsigned char> block(wqzBlockSize);
    std::vector<unsigned char> rows(largest);
    std::uint64_t blocks = 0;
    bool ok = true;
    for (auto _ : state) {
        ok = inflateBlocks(path, packed, block, blocks);
        for (const PixelStream& stream : streams) {
            uLongf out = static_cast<uLongf>(stream.rowBytes);
            ok = ok &&
                 uncompress(rows.data(), &out, stream.packed.data(),
                            static_cast<uLong>(stream.packed.size())) == Z_OK &&
                 out == stream.rowBytes;
            benchmark::DoNotOptimize(rows.data());
        }
    }
    if (!ok)
        state.SkipWithError("the document did not inflate");
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["pixel_streams"] = static_cast<double>(streams.size());
    state.counters["pixel_MB"] = pixelBytes / 1e6;
}

// Appending a read scene to an empty document (the user-interface thread's
// share of opening a file).
void BM_ApplyReadBatch(benchmark::State& state) {
    if (!scratch().isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string& path = sceneFile();
    const PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CMy3DViewDoc>(scratch().file("autosave-apply"));
        QxNativeReadBatch batch = prepareReadBatch(*document, true, false);
        QxWqzFileIO(true).read(path, batch);
        state.ResumeTiming();
        applyReadBatch(*document, batch);
        benchmark::DoNotOptimize(document->getFigureList().data());
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    memory.report(state);
}

BENCHMARK(BM_SaveDocument)
    ->ArgNames({"threads", "zlib"})
    ->ArgsProduct({threadCounts(), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Loading and inflating on one thread and on all (the first argument), the
// large scene and the mixed one (the second, 1).
BENCHMARK(BM_LoadDocument)
    ->ArgNames({"threads", "mixed"})
    ->ArgsProduct({threadCounts(), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_InflateDocumentBlocks)
    ->ArgNames({"threads", "mixed"})
    ->ArgsProduct({threadCounts(), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_InflateDocumentBlocksAndPixels)
    ->ArgNames({"threads", "mixed"})
    ->ArgsProduct({threadCounts(), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Each iteration reads the file untimed first: a few iterations are enough.
BENCHMARK(BM_ApplyReadBatch)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
