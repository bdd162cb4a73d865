// The STL reader: the binary rule, the two reading paths and the figure.

#include "exchange/stl/QxStlReader.h"

#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "document/QxMeshConversion.h"
#include "document/QxNativeFileContext.h"
#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "document/QxWqzFileIO.h"
#include "exchange/stl/QxStlAddTrianglesJob.h"
#include "exchange/stl/QxStlAsciiFacetScan.h"
#include "exchange/stl/QxStlBinaryBlocks.h"
#include "exchange/stl/QxStlFacetCheck.h"
#include "exchange/stl/QxStlReadBuffer.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxUninitialisedVector.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>

namespace {

// Records read from the file at once on the binary path: one by one below
// kStlSoupTriangles, and converted on all threads in the bulk path.
constexpr std::size_t kStlRecordsPerRead = 8192;
constexpr std::uint64_t kStlProgressStride = 5'000'000;
// From this many triangles on, the file's triangles are gathered and welded
// at once (QxTriangleMesh::addTriangleSoup), which matches the sides in
// parallel; smaller files add them one by one as they are read.
constexpr std::uint64_t kStlSoupTriangles = std::uint64_t{1} << 17;
// The fewest bytes an ASCII facet can take (seven one-letter or vertex lines
// of "v 0 0 0" with LF ends): a smaller file cannot reach kStlSoupTriangles,
// so it keeps the worker that adds the triangles while the parser reads on.
constexpr std::uint64_t kStlSmallestAsciiFacetBytes = 32;

struct StlFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using StlFile = std::unique_ptr<std::FILE, StlFileCloser>;

std::u16string stlDecimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The dialog's text and bar, rebuilt only every 5,000,000 bytes.
class StlProgress {
public:
    StlProgress(QxFileProgressSink* sink, std::uint64_t fileSize) : sink_(sink), size_(fileSize) {}

    void at(std::uint64_t position) {
        if (sink_ == nullptr || position <= kStlProgressStride * step_)
            return;
        ++step_;
        sink_->setText(stlDecimal(position) + u" / " + stlDecimal(size_) + u"バイト");
        if (size_ > 0)
            sink_->setProgress(static_cast<int>(std::min<std::uint64_t>(position * 100 / size_, 100)));
    }

private:
    QxFileProgressSink* sink_;
    std::uint64_t size_;
    std::uint64_t step_ = 0;
};

Qx3DPoint stlCornerAt(const unsigned char* p) {
    return {stlFloatAt(p), stlFloatAt(p + 4), stlFloatAt(p + 8)};
}

// Hands every record's triangle to `take`; false when stopped. A record the
// file no longer holds (it shrank since it was measured) ends the reading.
template <typename Take>
bool forEachStlBinaryRecord(std::FILE* file, std::uint64_t count, QxFileReadContext& context,
                            StlProgress& progress, Take take) {
    std::vector<unsigned char> block(kStlRecordsPerRead * kStlRecordBytes);
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kStlRecordsPerRead));
        const std::size_t got = std::fread(block.data(), kStlRecordBytes, wanted, file);
        for (std::size_t r = 0; r < got; ++r) {
            const unsigned char* record = block.data() + r * kStlRecordBytes;
            take(Qx3DTriangle(stlCornerAt(record + 12), stlCornerAt(record + 24),
                              stlCornerAt(record + 36)));
            ++done;
            progress.at(kStlHeaderBytes + kStlRecordBytes * done);
            if (context.stopped())
                return false;
        }
        if (got < wanted)
            break;
    }
    return true;
}

// Reads the records into the mesh, merging corners within 1e-08; false when
// stopped (also while the triangles were welded). `cut` tells that the file
// held fewer records than its count promised (it shrank while being read).
// `facets` counts the records offered to the mesh; those that make no
// triangle go to `dropped` instead. `fans` gets what the bulk weld knows of
// the corner fans it left, for buildTopology.
bool readStlBinaryRecords(std::FILE* file, std::uint64_t count, QxTriangleMesh& mesh,
                          QxFileReadContext& context, StlProgress& progress, bool& cut,
                          std::uint64_t& facets, QxStlDroppedFacets& dropped, QxSoupFans& fans) {
    constexpr double tolerance = 1e-08;
    if (count < kStlSoupTriangles) {
        mesh.reserve(static_cast<int>(count));
        std::uint64_t taken = 0;
        const bool read = forEachStlBinaryRecord(file, count, context, progress, [&](const Qx3DTriangle& t) {
            ++taken;
            if (!dropped.keep(t))
                return;
            mesh.addTriangle(t, tolerance);
            ++facets;
        });
        cut = read && taken < count;
        return read;
    }
    QxUninitialisedVector<QxFloatTriangle> triangles;
    std::uint64_t records = 0;
    const bool read = readStlBinaryBlocks(
        file, count, triangles,
        [&](std::uint64_t bytesRead) {
            progress.at(bytesRead);
            return context.stopped();
        },
        &dropped, &records);
    if (!read)
        return false;
    cut = records < count;
    if (cut)
        return true;
    facets = triangles.size();
    mesh.addTriangleSoup(triangles, tolerance, &fans);
    return !context.stopped();
}

// Parses the facets of a file too small for kStlSoupTriangles while the
// pool's worker adds them; false when stopped. Rethrows a failure of the
// parser or of a job once the pool is idle.
bool readStlAsciiRecords(std::FILE* file, QxTriangleMesh& mesh, QxFileReadContext& context,
                         StlProgress& progress, bool& damaged, std::uint64_t& facets,
                         QxStlDroppedFacets& dropped) {
    QxStlReadBuffer buffer(file);
    std::atomic<bool> jobFailed{false};
    QxThreadPool pool(1, 1);
    std::uint64_t readFacets = 0;
    const bool read = readStlAsciiFacets(
        buffer,
        [&](std::vector<Qx3DTriangle>&& batch) {
            readFacets += batch.size();
            dropped.filter(batch);
            facets += batch.size();
            pool.addJob(std::make_unique<QxStlAddTrianglesJob>(mesh, std::move(batch),
                                                               context.stopRequested, &jobFailed));
        },
        [&](std::uint64_t consumed) {
            progress.at(consumed);
            return context.stopped();
        },
        &damaged);
    // Every queued job has run before the mesh is touched again.
    pool.wait();
    // Text that gave no facet at all is no STL file.
    damaged = damaged || readFacets == 0;
    return read;
}

// Reads every facet of a file that may hold kStlSoupTriangles (its lines
// counted and parsed on all threads), then adds them at once (welded in bulk
// from that count on); false when stopped.
bool readStlAsciiSoup(std::FILE* file, QxTriangleMesh& mesh, QxFileReadContext& context,
                      StlProgress& progress, bool& damaged, std::uint64_t& facets,
                      QxStlDroppedFacets& dropped) {
    constexpr double tolerance = 0.0;
    std::vector<Qx3DTriangle> triangles;
    if (!scanStlAsciiFacets(
            file, triangles,
            [&](std::uint64_t consumed) {
                progress.at(consumed);
                return context.stopped();
            },
            {}, &damaged))
        return false;
    damaged = damaged || triangles.empty();
    dropped.filter(triangles);
    facets = triangles.size();
    if (triangles.size() >= kStlSoupTriangles) {
        mesh.addTriangleSoup(triangles, tolerance);
    } else {
        mesh.reserve(static_cast<int>(triangles.size()));
        for (const Qx3DTriangle& t : triangles)
            mesh.addTriangle(t, tolerance);
    }
    return !context.stopped();
}

} // namespace

bool isBinaryStlSize(std::uint32_t count, std::uint64_t fileSize) {
    return kStlHeaderBytes + kStlRecordBytes * std::uint64_t{count} == fileSize;
}

bool readStlAsciiFacets(QxStlReadBuffer& buffer,
                        const std::function<void(std::vector<Qx3DTriangle>&&)>& handOver,
                        const std::function<bool(std::uint64_t consumed)>& step, bool* brokenFacet) {
    char line[kStlLineCapacity];
    std::vector<Qx3DTriangle> batch;
    batch.reserve(kStlAsciiBatchTriangles);
    bool broken = false;
    if (buffer.readNonBlankLine(line)) {
        for (;;) {
            // A facet whose first line was read must reach its corners.
            if (!buffer.readFacetLine(line))
                break;
            if (!buffer.readFacetLine(line)) {
                broken = true;
                break;
            }
            Qx3DPoint corners[3];
            bool complete = true;
            for (Qx3DPoint& corner : corners)
                if (!buffer.readVertexLine(corner.x, corner.y, corner.z)) {
                    complete = false;
                    break;
                }
            if (!complete) {
                broken = true;
                break;
            }
            batch.emplace_back(corners[0], corners[1], corners[2]);
            if (batch.size() == kStlAsciiBatchTriangles) {
                handOver(std::move(batch));
                batch = {};
                batch.reserve(kStlAsciiBatchTriangles);
            }
            if (!buffer.readFacetLine(line) || !buffer.readFacetLine(line))
                break;
            if (step(buffer.consumed()))
                return false;
        }
    }
    handOver(std::move(batch));
    if (brokenFacet != nullptr)
        *brokenFacet = broken;
    return true;
}

namespace {

bool refuseStlOverBudget(QxFileReadContext& context) {
    if (context.reportErrors)
        context.messages.push_back({readBudgetMessage(context.batch.budget), true});
    return false;
}

} // namespace

bool readStlFile(QxFileReadContext& context) {
    StlFile file(std::fopen(context.path.c_str(), "rb"));
    if (!file)
        return false;
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0)
        return false;
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    try {
        StlProgress progress(context.progress, context.byteSize != 0 ? context.byteSize : fileSize);
        auto mesh = std::make_unique<QxTriangleMesh>();
        unsigned char countBytes[4];
        const bool hasCount = std::fseek(file.get(), 80, SEEK_SET) == 0 &&
                              std::fread(countBytes, 1, 4, file.get()) == 4;
        const std::uint32_t count = hasCount ? static_cast<std::uint32_t>(countBytes[0]) |
                                                   static_cast<std::uint32_t>(countBytes[1]) << 8 |
                                                   static_cast<std::uint32_t>(countBytes[2]) << 16 |
                                                   static_cast<std::uint32_t>(countBytes[3]) << 24
                                             : 0;
        bool read = false;
        bool damaged = false;
        const bool binary = hasCount && isBinaryStlSize(count, fileSize);
        // The file's one figure, and a binary file's triangles as its count
        // says, are paid for before anything is read.
        if (!context.batch.budget.reserveFigures(1) ||
            (binary && !context.batch.budget.reserveTriangles(count)))
            return refuseStlOverBudget(context);
        std::uint64_t facets = 0;
        QxStlDroppedFacets dropped;
        QxSoupFans fans;
        if (binary) {
            read = readStlBinaryRecords(file.get(), count, *mesh, context, progress, damaged, facets,
                                        dropped, fans);
        } else {
            std::rewind(file.get());
            read = fileSize < kStlSoupTriangles * kStlSmallestAsciiFacetBytes
                       ? readStlAsciiRecords(file.get(), *mesh, context, progress, damaged, facets,
                                             dropped)
                       : readStlAsciiSoup(file.get(), *mesh, context, progress, damaged, facets,
                                          dropped);
        }
        if (!read)
            return false;
        if (damaged) {
            // A cut or garbled file: reading on would drop what the cut
            // facets held, or make a figure of nothing.
            if (context.reportErrors)
                context.messages.push_back({wqzDamagedMessage, false});
            return false;
        }
        // Facets whose corners fall together or on one line have no area:
        // the mesh takes them not, and they are named as the OBJ reader
        // names such faces. Facets with a corner that is no point are named
        // apart.
        const auto faces = static_cast<std::uint64_t>(std::max(mesh->getFaceCount(), 0));
        const std::uint64_t degenerate = dropped.collinear + (facets > faces ? facets - faces : 0);
        if (degenerate > 0)
            context.batch.skipped.add("degenerate faces", degenerate);
        dropped.report(context.batch.skipped);
        // A file of no facet (or only collapsed ones) reads as nothing: the
        // loader says the file held no figure.
        if (mesh->getFaceCount() == 0)
            return true;
        if (!binary && !context.batch.budget.reserveTriangles(mesh->getFaceCount()))
            return refuseStlOverBudget(context);
        mesh->buildTopology(fans);
        if (context.options.stl.inputTopYtoZ) {
            Qx3DTMatrix yUpToZUp;
            mesh->transform(makeYUpToZUpMatrix(yUpToZUp));
            mesh->updateBoundingBox();
        }
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        figure->smoothShading = false;
        figure->setMaterial(context.firstMaterial);
        figure->setShape(mesh.release());
        context.batch.figures.push_back(std::move(figure));
        return true;
    } catch (const std::bad_alloc&) {
        // A partial mesh is no success: nothing is appended, and the read
        // says what ran out, as every reader does.
        if (!context.stopped() && context.reportErrors)
            context.messages.push_back({outOfMemoryMessage, false});
        return false;
    } catch (const std::system_error& error) {
        // A thread the read needed could not start: dropped the same way.
        if (!context.stopped() && context.reportErrors)
            context.messages.push_back({isThreadShortage(error) ? threadShortageMessage : wqzDamagedMessage, false});
        return false;
    }
}
