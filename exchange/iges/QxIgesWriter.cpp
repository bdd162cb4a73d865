// The IGES file as a whole: sections, the part walk and the figure walk.

#include "exchange/iges/QxIgesWriter.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "exchange/common/QxAxisSwapScope.h"
#include "exchange/common/QxCodePageText.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/iges/QxIgesWriteFigures.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "metaball/QxMetaballDocument.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// Turns a document into IGES text. The Start and Global sections go straight to the output, while
// directory and parameter lines grow side by side in two scratch files that are copied behind them
// once their final length is known. Part definitions are written before the figures, because part
// figures find their definition through the shared map from part to entity pointer. After each
// figure that fits, a checkpoint records how far both scratch files reach. On overflow they are
// cut back to it, and the Terminate line reports the checkpoint's line counts.
const std::string kIgesOutEightBlanks(8, ' ');

// A nameless read-write file beside the destination.
QxUniqueFd igesOutOpenParameterScratch(const std::string& path) {
    // A path without a slash uses the current folder, and a file directly under the root gives an
    // empty folder part, so the pattern is still "/.kmigesXXXXXX".
    const std::size_t slash = path.rfind('/');
    std::string pattern = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) +
                          "/.kmigesXXXXXX";
    // mkostemp replaces the X characters in place, so it needs a writable, null-terminated copy of
    // the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    QxUniqueFd fd(::mkostemp(buffer.data(), O_CLOEXEC));
    // The name goes as soon as the file is open. The data lives until the descriptor closes, so no
    // return path has a file to delete.
    if (fd.isValid())
        ::unlink(buffer.data());
    return fd;
}

std::string igesOutFileNameBytes(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return igesCodePageText(decodeUtf8OrCodePage(name));
}

// Fields are identified by their position alone, so the order of these calls is the format. The
// line count goes back to the caller because the Terminate line has to state it.
void igesOutWriteGlobalSection(QxExportOutput& out, const QxExchangeOptions::Iges& options,
                            const std::string& path, std::time_t now, int& lineCount) {
    QxIgesSectionWriter g(out, 'G');
    appendGlobalString(g, ",");
    appendGlobalString(g, ";");
    appendGlobalString(g, kIgesOutEightBlanks);
    appendGlobalString(g, igesOutFileNameBytes(path));
    appendGlobalString(g, kIgesOutEightBlanks);
    appendGlobalString(g, kIgesOutEightBlanks);
    for (const int v : {32, 38, 6, 308, 15})
        appendGlobalInteger(g, v);
    appendGlobalString(g, kIgesOutEightBlanks);
    appendGlobalReal(g, 1.0);
    // Flag and name come from the same option, so they cannot name different units.
    appendGlobalInteger(g, igesUnitFlag(options.outputUnit));
    appendGlobalString(g, igesUnitName(options.outputUnit));
    appendGlobalInteger(g, 1);
    appendGlobalReal(g, 1.0);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024, 07:08:09 UTC has 124 and 2 there
    // and gives "20240305.070809".
    char date[32];
    std::snprintf(date, sizeof date, "%4d%02d%02d.%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    appendGlobalString(g, date);
    appendGlobalReal(g, 1e-8);
    appendGlobalReal(g, 0.0);
    appendGlobalString(g, kIgesOutEightBlanks);
    appendGlobalString(g, kIgesOutEightBlanks);
    appendGlobalInteger(g, 11);
    appendGlobalInteger(g, 1);
    endGlobalSection(g);
    lineCount = g.lineCount();
}

// Lists direct placements only, once per part figure, so a part placed twice appears twice. Part
// figures without a part are skipped.
std::vector<const QxPart*> igesOutPlacedParts(const QxPart& part) {
    std::vector<const QxPart*> placed;
    for (const QxModelFigure* figure : part.figures)
        if (figure != nullptr && figure->getType() == kFigurePart)
            if (const QxPart* other = static_cast<const QxPartFigure*>(figure)->getPart())
                placed.push_back(other);
    return placed;
}

// Subfigure Definitions, each after the parts it places. A part that
// places itself, directly or through others, has no depth and is not
// written; its part figures point nowhere (0).
void igesOutWritePartDefinitions(const std::vector<QxPart*>& parts, QxIgesWriters& w,
                              const QxExchangeOptions::Iges& options,
                              std::unordered_map<const QxPart*, int>& definitions) {
    // -1 means that the depth is not known yet. Each pass settles the parts whose placed parts are
    // all settled, and the loop ends with the first pass that settles none. A part on a cycle
    // stays at -1, and so does a part that places one.
    std::unordered_map<const QxPart*, int> depth;
    for (const QxPart* part : parts)
        if (part != nullptr)
            depth.emplace(part, -1);
    for (bool progress = true; progress;) {
        progress = false;
        for (const QxPart* part : parts) {
            if (part == nullptr || depth[part] >= 0)
                continue;
            int deepest = -1;
            bool resolved = true;
            for (const QxPart* placed : igesOutPlacedParts(*part)) {
                const auto found = depth.find(placed);
                if (found == depth.end())
                    continue; // not a part of the document: placed nowhere
                if (found->second < 0) {
                    resolved = false;
                    break;
                }
                deepest = std::max(deepest, found->second);
            }
            if (resolved) {
                // A part that places no other gets -1 + 1 = 0; one that places parts of depth 0
                // and 2 gets 3.
                depth[part] = deepest + 1;
                progress = true;
            }
        }
    }

    // The context points at the map that the loop below fills, so a part's members see the
    // definitions finished before it.
    const QxIgesFigureContext context{.turnToYUp = false,
                                      .subdivisionByLattice = options.outputSDivSurfaceByLattice,
                                      .partDefinitions = &definitions};
    for (bool progress = true; progress;) {
        progress = false;
        for (QxPart* part : parts) {
            if (part == nullptr || depth[part] < 0 || definitions.contains(part))
                continue;
            // Placed parts outside the document's list do not hold a part back, since they never
            // get a definition. The others must already be in the map.
            bool ready = true;
            for (const QxPart* placed : igesOutPlacedParts(*part))
                ready = ready && (!depth.contains(placed) || definitions.contains(placed));
            if (!ready)
                continue;
            // The members are written first because the 308 record lists their pointers.
            std::vector<int> members;
            for (QxModelFigure* figure : part->figures)
                if (figure != nullptr)
                    writeIgesFigure(*figure, false, w, members, context);
            QxIgesEntityRecord e(w, 308);
            e.integer(depth[part]);
            e.field(igesHollerith(igesCodePageText(part->name)));
            e.integer(static_cast<int>(members.size()));
            for (const int member : members)
                e.integer(member);
            // Entering the pointer here makes the parts that place this one ready, possibly still
            // in the same pass.
            definitions[part] = e.finish(0, false, true, false);
            progress = true;
        }
    }
}

// Writing left the file offset at the end, hence the rewind. A read broken off by a signal is
// repeated; another read error gives false, with part of the section possibly already in the
// output.
bool igesOutCopySection(int fd, QxExportOutput& out) {
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.write(buffer.data(), static_cast<std::size_t>(n));
    }
}

} // namespace

// The flag must match igesUnitName for the same option: 2 goes with "MM", 6 with "M" and 1 with
// "INCH".
int igesUnitFlag(int unitOption) {
    return unitOption == 0 ? 2 : unitOption == 1 ? 6 : 1;
}

const char* igesUnitName(int unitOption) {
    return unitOption == 0 ? "MM" : unitOption == 1 ? "M" : "INCH";
}

bool writeIgesFile(CMy3DViewDoc& document, const QxExchangeOptions::Iges& options,
                   QxExportOutput& out, const std::string& path, std::time_t now,
                   QxIgesLeftOut* leftOut) {
    // The Directory Entry and Parameter Data sections are gathered in
    // nameless files beside the destination, so that a figure that would
    // pass the sections' line limit can be taken back whole.
    const QxUniqueFd directoryScratch = igesOutOpenParameterScratch(path);
    const QxUniqueFd parameterScratch = igesOutOpenParameterScratch(path);
    if (!directoryScratch.isValid() || !parameterScratch.isValid())
        return false;
    // These outputs write through the descriptors above. Being declared later, they are destroyed
    // first, while the descriptors are still open.
    QxExportOutput directoryOut(directoryScratch.get());
    QxExportOutput parameterOut(parameterScratch.get());
    const int maximumLines = leftOut != nullptr ? leftOut->maximumLines : kIgesMaximumSequence;

    // 72 blanks and the eight characters of "S      1" fill the 80 columns. The Terminate line
    // states these two lines as a fixed count, so it has to change if lines are added here.
    const std::string start = std::string(72, ' ');
    out.write(start + "S      1\r\n");
    out.write(start + "S      2\r\n");
    int globalLines = 0;
    igesOutWriteGlobalSection(out, options, path, now, globalLines);

    QxIgesDirectoryWriter directory(directoryOut);
    QxIgesSectionWriter parameters(parameterOut, 'P');
    // Both sections get the same limit, and passing it in either one counts as an overflow.
    directory.setMaximumSequence(maximumLines);
    parameters.setMaximumSequence(maximumLines);
    QxIgesWriters w{directory, parameters};
    const auto overflowed = [&] { return directory.overflowed() || parameters.overflowed(); };

    std::unordered_map<const QxPart*, int> definitions;
    igesOutWritePartDefinitions(document.getPartList(), w, options, definitions);
    if (overflowed()) {
        // Without its part definitions no figure could be written.
        if (leftOut != nullptr)
            leftOut->partDefinitions = true;
        return false;
    }

    // Where the sections stood after the last whole figure.
    struct Checkpoint {
        // The byte counts say where to cut the scratch files, the line counts what the Terminate
        // line reports. They must be taken together.
        std::uint64_t directoryBytes = 0;
        std::uint64_t parameterBytes = 0;
        int directoryLines = 0;
        int parameterLines = 0;
    };
    const auto checkpoint = [&] {
        return Checkpoint{directoryOut.bytesWritten(), parameterOut.bytesWritten(), directory.lineCount(),
                          parameters.lineCount()};
    };
    // Taken after the part definitions, so these stay in the file even when the very first figure
    // does not fit.
    Checkpoint whole = checkpoint();
    std::size_t figuresLeft = 0;

    const QxIgesFigureContext context{.turnToYUp = options.outputTopZtoY,
                                      .subdivisionByLattice = options.outputSDivSurfaceByLattice,
                                      .partDefinitions = &definitions};
    std::vector<int> entities;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr)
            continue;
        // After an overflow the remaining figures are only counted. With figures A, B and C where
        // B passes the limit, the checkpoint stays after A and two figures are left out.
        if (overflowed()) {
            ++figuresLeft;
            continue;
        }
        entities.clear();
        writeIgesFigure(*figure, true, w, entities, context);
        if (overflowed())
            ++figuresLeft;
        else
            whole = checkpoint();
    }

    if (!overflowed())
        if (std::unique_ptr<QxTriangleMeshFigure> metaballs = document.metaballs().makeTriangleMeshFromMetaSurface()) {
            // This mesh does not pass through writeIgesFigure, which turns the listed figures, so
            // it is turned here. The triangles must be read while this scope lives.
            const QxAxisSwapScope turn(*metaballs, options.outputTopZtoY);
            if (const QxTriangleMesh* mesh = metaballs->getMesh()) {
                Qx3DTriangle t;
                // Testing for overflow at each triangle ends a large surface early. The checkpoint
                // moves only after the last triangle, so a surface that does not fit is taken back
                // whole.
                for (int face = 0; face < mesh->getFaceCount() && !overflowed(); ++face) {
                    entities.clear();
                    mesh->getTriangle(face, t);
                    writeIgesTriangle(w, t.getVertex0(), t.getVertex1(), t.getVertex2(), true, entities);
                }
                if (overflowed())
                    ++figuresLeft;
                else
                    whole = checkpoint();
            }
        }

    // The flush has to come before the cut below: bytes still buffered would otherwise reach the
    // files after they were shortened.
    if (!directoryOut.flush() || !parameterOut.flush())
        return false;
    // A section past its sequence numbers would make a corrupt file: the
    // figure that passed them, and every one after it, are taken back.
    if (figuresLeft > 0 &&
        (::ftruncate(directoryScratch.get(), static_cast<off_t>(whole.directoryBytes)) != 0 ||
         ::ftruncate(parameterScratch.get(), static_cast<off_t>(whole.parameterBytes)) != 0))
        return false;
    if (leftOut != nullptr)
        leftOut->figures = figuresLeft;
    if (!igesOutCopySection(directoryScratch.get(), out) || !igesOutCopySection(parameterScratch.get(), out))
        return false;
    // Four counts of 8 columns, 40 blanks and the 8 columns of "T      1" make 80; with CR LF and
    // the closing null that is 83 bytes of the 96.
    char terminate[96];
    // The counts come from the checkpoint, not from the section writers, whose counts may include
    // lines that were cut off again.
    std::snprintf(terminate, sizeof terminate, "S      2G%7dD%7dP%7d%40sT      1\r\n", globalLines,
                  whole.directoryLines, whole.parameterLines, "");
    out.write(terminate);
    return true;
}
