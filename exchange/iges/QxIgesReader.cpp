// The IGES read as a file: sections, Global, directory passes, matrices,
// colours, progress, and the parts and instances made once the pool has
// finished.

#include "exchange/iges/QxIgesReader.h"

#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "geometry/QxParallelTeam.h"
#include "document/QxMeshConversion.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "exchange/common/QxCodePageText.h"
#include "exchange/iges/QxIgesFileReader.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxThreadPool.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <thread>

namespace {

// Zero stands for no limit. The static lives inside the function, so it is initialised on first
// use, whichever caller comes first.
std::atomic<unsigned>& igesPoolWorkerLimit() {
    static std::atomic<unsigned> limit{0};
    return limit;
}

// Workers of the surface pool: the parallel layer's team (the processors of
// the affinity mask, the cgroup quota, KM_THREADS), at most 100, at least 1,
// and no more than a set limit.
unsigned igesPoolWorkerCount() {
    unsigned n = std::clamp(static_cast<unsigned>(QxParallelTeam::largestSize()), 1u, 100u);
    if (const unsigned limit = igesPoolWorkerLimit().load(std::memory_order_relaxed); limit != 0)
        n = std::min(n, limit);
    return n;
}

Qx3DTMatrix igesIdentityMatrix() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

} // namespace

// The pool is sized in the reader's constructor, so a new limit reaches only readers constructed
// after this call. Passing 0 lifts the limit.
void setIgesReadWorkerLimit(unsigned limit) {
    igesPoolWorkerLimit().store(limit, std::memory_order_relaxed);
}

unsigned igesReadWorkerCount() {
    return igesPoolWorkerCount();
}

// The batch may already hold figures when the read starts. figureMark_ keeps their count, so that
// the axis turn and the removal of dropped instances touch only the figures added after it. The
// byte size is capped at the signed maximum before the cast, because positions in the file are
// signed.
QxIgesReader::QxIgesReader(QxFileReadContext& context, std::FILE* file)
    : context_(context), file_(file),
      totalSize_(static_cast<std::int64_t>(
          std::min<std::uint64_t>(context.byteSize, std::numeric_limits<std::int64_t>::max()))),
      figureMark_(context.batch.figures.size()),
      pool_(std::make_unique<QxThreadPool>(igesPoolWorkerCount(), 100)) {}

QxIgesReader::~QxIgesReader() {
    // Every surface task ends before any figure it shapes can be deleted.
    pool_.reset();
}

// Charges the figures and as many triangles as the entity has parameter tokens, and ends the read
// by an exception when either charge is refused. The figures are charged first, and a refusal
// there leaves the triangle charge untried.
void QxIgesReader::reserveMemberUse(const QxIgesTokens& tokens, std::uint64_t figures) {
    QxReadBudget& budget = context_.batch.budget;
    if (!budget.reserveFigures(figures) || !budget.reserveTriangles(tokens.size()))
        throwIgesRefused(readBudgetMessage(budget));
}

// Counts entities that are left out under a readable kind: type 108 is added as "IGES 108 plane",
// a type without a name here just as "IGES" and its number.
void QxIgesReader::skipEntity(int type, std::uint64_t count) {
    const char* name = nullptr;
    switch (type) {
    case 104: name = " conic arc"; break;
    case 108: name = " plane"; break;
    case 114: name = " parametric spline surface"; break;
    case 140: name = " offset surface"; break;
    case 186: name = " solid"; break;
    case 192: name = " cylinder"; break;
    case 194: name = " cone"; break;
    case 196: name = " sphere"; break;
    default: break;
    }
    std::string kind = "IGES " + std::to_string(type);
    if (name != nullptr)
        kind += name;
    context_.batch.skipped.add(kind, count);
}

void QxIgesReader::checkStopped() const {
    if (context_.stopped())
        throwIgesCancelled();
}

// ---- records -----------------------------------------------------------------

void QxIgesReader::scanSections() {
    std::string global;
    // The section index only moves forward, one step at a time. Each record must carry the letter
    // of the current section or of the next one; a skipped section or a return to an earlier one
    // is damage.
    int section = igesStart;
    sectionSeen_[igesStart] = true;
    std::int64_t offset = 0;
    // Eighty columns and CR LF make 82 bytes, the longest record expected.
    char buffer[82];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file_);
        if (got == 0)
            break;
        // Blank line ends after the last record end the file.
        if (std::all_of(buffer, buffer + got, [](char c) { return c == '\r' || c == '\n'; }) &&
            got < sizeof buffer)
            break;
        std::size_t used = got;
        // When byte 82 is no line feed, the line end was a single byte and the last byte read
        // already belongs to the next record. It is handed back, and the record counts as 81
        // bytes, so the second record of such a file starts at offset 81 instead of 82.
        if (got == sizeof buffer && buffer[81] != '\n') {
            used = 81;
            if (fseeko(file_, -1, SEEK_CUR) != 0)
                throwIgesDamaged();
        }
        // The last record may lack its line end, so 80 bytes are enough. A zero byte within the
        // columns means the file is not text.
        if (got < igesRecordColumns ||
            std::find(buffer, buffer + igesRecordColumns, '\0') != buffer + igesRecordColumns)
            throwIgesDamaged();
        const char letter = buffer[igesSectionLetterColumn];
        if (letter != igesSectionLetters[section]) {
            ++section;
            if (section > igesTerminate || letter != igesSectionLetters[section])
                throwIgesDamaged();
            // Section starts are record indices, not byte offsets. The record itself is appended
            // only further down, so the present size is its index.
            sectionStart_[section] = static_cast<std::int64_t>(recordPositions_.size());
            sectionSeen_[section] = true;
            // The Global text is complete once the first Directory record appears. Parsing it here
            // sets the delimiters before any parameter data is split.
            if (section == igesDirectory)
                parseGlobal(global);
        }
        recordPositions_.push_back(offset);
        if (section == igesGlobal)
            global.append(buffer, igesGlobalColumns);
        offset += static_cast<std::int64_t>(used);
        if (got < sizeof buffer)
            break;
    }
    // A file must reach its parameter data.
    if (!sectionSeen_[igesDirectory] || !sectionSeen_[igesParameter])
        throwIgesDamaged();
    // Without a Terminate section, the end of the file closes the parameter data. The other
    // methods can then use this start as the end of that section in both cases.
    if (!sectionSeen_[igesTerminate])
        sectionStart_[igesTerminate] = static_cast<std::int64_t>(recordPositions_.size());
}

void QxIgesReader::parseGlobal(const std::string& text) {
    // A Global section that opens with "1H,,1H;," names the comma at index 2 and the semicolon at
    // index 6. If the text does not have this form, the delimiters keep the values they had. They
    // must be set before splitParameters below, which uses them.
    if (text.size() >= 3 && text[0] == '1' && text[1] == 'H') {
        parameterDelimiter_ = text[2];
        if (text.size() >= 7 && text[4] == '1' && text[5] == 'H')
            recordDelimiter_ = text[6];
    }
    QxIgesTokens tokens;
    splitParameters(text, tokens);
    // Tokens count from zero, so this is the nineteenth Global parameter. A short section or an
    // empty field leaves resolution_ as it was.
    if (tokens.size() > 18 && !tokens[18].empty())
        resolution_ = igesReal(tokens[18]);
}

// The index counts records from 0 over the whole file, across sections. position_ is set along
// with the file position, because readRecord advances it for the progress display.
void QxIgesReader::seekRecord(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(recordPositions_.size()))
        throwIgesDamaged();
    position_ = recordPositions_[static_cast<std::size_t>(index)];
    if (fseeko(file_, position_, SEEK_SET) != 0)
        throwIgesDamaged();
}

void QxIgesReader::readRecord(std::string& record) {
    checkStopped();
    char buffer[82];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file_);
    if (got < igesRecordColumns)
        throwIgesDamaged();
    // A full record with CR LF is assumed first and taken back by one below when the line end is a
    // single byte, just as in scanSections. The two must agree, or consecutive reads would drift
    // from the recorded positions.
    position_ += 82;
    if (position_ > nextProgressStep_ * 10000)
        updateProgress();
    if (got == sizeof buffer && buffer[81] != '\n') {
        --position_;
        if (fseeko(file_, -1, SEEK_CUR) != 0)
            throwIgesDamaged();
    }
    record.assign(buffer, igesRecordColumns);
}

void QxIgesReader::updateProgress() {
    // The next report comes only past the next multiple of 10000 bytes: at position 20500 the step
    // becomes 3, so nothing more is shown until the position exceeds 30000. Seeking back to an
    // earlier record therefore never makes the display run backwards.
    nextProgressStep_ = position_ / 10000 + 1;
    QxFileProgressSink* sink = context_.progress;
    if (sink == nullptr)
        return;
    const std::string text = std::to_string(position_) + " / " + std::to_string(totalSize_);
    // Copying char by char is enough here, as the text holds only digits, spaces and a slash.
    std::u16string wide(text.begin(), text.end());
    wide += u"バイト ";
    const std::string count = std::to_string(surfaceCount_);
    wide.append(count.begin(), count.end());
    wide += u"サーフェス";
    sink->setText(wide);
    int percent = 100;
    // The position can pass the total, since a record is counted as 82 bytes before its real
    // length is known; the percentage is capped at 100. An empty total shows 100 and avoids the
    // division.
    if (totalSize_ > 0)
        percent = static_cast<int>(std::min<double>(
            100.0, static_cast<double>(position_) / static_cast<double>(totalSize_) * 100.0));
    sink->setProgress(percent);
}

void QxIgesReader::splitParameters(std::string_view text, QxIgesTokens& tokens) const {
    splitIgesParameters(text, parameterDelimiter_, recordDelimiter_, tokens);
}

void QxIgesReader::readParameterText(std::int64_t pointer, std::string& text) {
    const std::int64_t first = sectionStart_[igesParameter];
    const std::int64_t end = sectionStart_[igesTerminate];
    // Pointers count the lines of the parameter section from 1, so pointer 1 is the record at
    // sectionStart_ itself. Zero, a negative value or one past the section is damage.
    if (pointer < 1 || pointer > end - first)
        throwIgesDamaged();
    std::int64_t index = first + pointer - 1;
    seekRecord(index);
    text.clear();
    std::string record;
    // Lines are joined until one holds the record delimiter in its parameter columns. The columns
    // behind them, with the directory pointer and the sequence number, are left out so that they
    // do not end up between two parameters. Reaching the end of the section first is damage.
    for (;;) {
        if (index >= end)
            throwIgesDamaged();
        readRecord(record);
        ++index;
        const std::string_view data(record.data(), igesParameterColumns);
        text.append(data);
        if (data.find(recordDelimiter_) != std::string_view::npos)
            break;
    }
}

std::int64_t QxIgesReader::directoryEntryCount() const {
    // An entry has two lines. The division rounds up, so a section of 5 lines counts as 3 entries.
    return (sectionStart_[igesParameter] - sectionStart_[igesDirectory] + 1) / 2;
}

void QxIgesReader::readEntity(std::int64_t number, QxIgesDirectoryEntry& entry,
                              QxIgesTokens& tokens) {
    const std::int64_t records = sectionStart_[igesParameter] - sectionStart_[igesDirectory];
    // An entry is named by the number of its first line, so valid numbers are odd, and the second
    // line must lie in the section too. Number 7 reads the records at offsets 6 and 7 from the
    // start of the section.
    if (number < 1 || number % 2 == 0 || number + 1 > records)
        throwIgesDamaged();
    seekRecord(sectionStart_[igesDirectory] + number - 1);
    std::string first, second;
    readRecord(first);
    readRecord(second);
    decodeIgesDirectoryEntry(first, second, entry);
    std::string text;
    readParameterText(entry.parameterPointer(), text);
    splitParameters(text, tokens);
}

// ---- matrices and colours ------------------------------------------------------

void QxIgesReader::firstDirectoryPass() {
    // Matrices and colours are gathered before other entities are converted, because an entity may
    // point to one that stands later in the directory. All products along the matrix chains are
    // formed here as well, so that matrixFor is a mere lookup.
    const std::int64_t records = sectionStart_[igesParameter] - sectionStart_[igesDirectory];
    std::vector<std::int64_t> chained;
    std::string first, second, text;
    QxIgesDirectoryEntry entry;
    QxIgesTokens tokens;
    for (std::int64_t number = 1; number <= records; number += 2) {
        checkStopped();
        if (number + 1 > records)
            throwIgesDamaged();
        seekRecord(sectionStart_[igesDirectory] + number - 1);
        readRecord(first);
        readRecord(second);
        decodeIgesDirectoryEntry(first, second, entry);
        if (entry.type() != 124 && entry.type() != 314)
            continue;
        readParameterText(entry.parameterPointer(), text);
        splitParameters(text, tokens);
        if (entry.type() == 124) {
            // Token 0 is the entity type, so twelve coefficients need 13 tokens. They fill v[0] to
            // v[11]; the last four values become 0, 0, 0, 1.
            if (tokens.size() < 13)
                throwIgesDamaged();
            double v[16] = {};
            for (int k = 0; k < 12; ++k)
                v[k] = igesReal(tokens[static_cast<std::size_t>(k + 1)]);
            v[15] = 1.0;
            // The index is taken before the matrix is appended. matrices_ and chained grow
            // together, so one index serves both.
            matrixIndexByDirectory_[number] = matrices_.size();
            matrices_.emplace_back(v);
            chained.push_back(entry.matrixPointer());
        } else {
            if (tokens.size() < 4)
                throwIgesDamaged();
            std::uint32_t rgb[3] = {};
            for (int k = 0; k < 3; ++k) {
                const double percent =
                    std::clamp(igesReal(tokens[static_cast<std::size_t>(k + 1)]), 0.0, 99.999);
                const int n = static_cast<int>(percent);
                rgb[k] = static_cast<std::uint32_t>(n * 2.56);
            }
            // Red goes into the low byte, the same order as in the table of getColorMaterial. Pure
            // red at 50 percent gives 128, so the value is 0x000080.
            colorByDirectory_[number] = rgb[0] | rgb[1] << 8 | rgb[2] << 16;
        }
    }
    // The chains: each matrix's parent index, or none.
    const std::size_t count = matrices_.size();
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> parent(count, none);
    for (std::size_t i = 0; i < count; ++i) {
        // A matrix pointer of zero and one that names no matrix entry both end the chain.
        const auto found = chained[i] == 0 ? matrixIndexByDirectory_.end()
                                           : matrixIndexByDirectory_.find(chained[i]);
        if (found != matrixIndexByDirectory_.end())
            parent[i] = found->second;
    }
    // Effective matrix of i: M_last · … · M_parent · M_i along the chain,
    // ending at a matrix without a parent or one met before on the walk. A
    // node off a cycle is its parent's effective matrix times its own; the
    // nodes of a cycle get their products around the cycle.
    std::vector<Qx3DTMatrix> effective(count);
    std::vector<int> state(count, 0); // 0 unknown, 1 on the walk, 2 done
    std::vector<std::size_t> walk;
    for (std::size_t start = 0; start < count; ++start) {
        if (state[start] == 2)
            continue;
        walk.clear();
        std::size_t i = start;
        // Follows the parents until the chain ends, reaches a matrix already finished, or comes
        // back to one on this walk. Each matrix is put on a walk once, so long shared chains are
        // not multiplied again for every matrix that uses them.
        while (i != none && state[i] == 0) {
            state[i] = 1;
            walk.push_back(i);
            i = parent[i];
        }
        std::size_t resolvedEnd = walk.size();
        if (i != none && state[i] == 1) {
            // A cycle: walk[s..] with parent(walk[k]) = walk[k + 1] and the
            // last back to walk[s].
            const std::size_t s =
                static_cast<std::size_t>(std::find(walk.begin(), walk.end(), i) - walk.begin());
            // Only walk[s] onwards lies on the cycle; the entries before s merely lead into it.
            const std::size_t length = walk.size() - s;
            // prefix[k] = M_{k-1} · … · M_0, suffix[k] = M_{L-1} · … · M_k
            // over the cycle's own order.
            std::vector<Qx3DTMatrix> prefix(length + 1, igesIdentityMatrix());
            std::vector<Qx3DTMatrix> suffix(length + 1, igesIdentityMatrix());
            for (std::size_t k = 0; k < length; ++k)
                prefix[k + 1] = matrices_[walk[s + k]] * prefix[k];
            for (std::size_t k = length; k-- > 0;)
                suffix[k] = suffix[k + 1] * matrices_[walk[s + k]];
            // The product for node k starts at its own matrix, runs to the end of the cycle and
            // goes on from its beginning up to k - 1. With two matrices A and B that point to each
            // other, A gets B · A and B gets A · B. The two running products give this for the
            // whole cycle in linear time.
            for (std::size_t k = 0; k < length; ++k) {
                effective[walk[s + k]] = prefix[k] * suffix[k];
                state[walk[s + k]] = 2;
            }
            resolvedEnd = s;
        }
        // Going backwards means that the parent is finished before its child needs it. The last
        // entry has no parent, or one finished on an earlier walk or in the cycle just handled.
        for (std::size_t k = resolvedEnd; k-- > 0;) {
            const std::size_t node = walk[k];
            const std::size_t up = parent[node];
            effective[node] = up == none ? matrices_[node] : effective[up] * matrices_[node];
            state[node] = 2;
        }
    }
    // The raw matrices are replaced only now, since every product above needs them unchanged.
    // Indices stay valid because the order is the same.
    matrices_ = std::move(effective);
}

const Qx3DTMatrix* QxIgesReader::matrixFor(std::int64_t pointer) const {
    if (pointer == 0)
        return nullptr;
    // Gives null both for pointer 0 and for a number without a matrix entry, so callers treat the
    // two alike. The result points into matrices_ and would dangle if that vector were to grow.
    const auto found = matrixIndexByDirectory_.find(pointer);
    return found == matrixIndexByDirectory_.end() ? nullptr : &matrices_[found->second];
}

QxMaterial* QxIgesReader::getColorMaterial(std::int64_t colorNumber) {
    QxNativeReadBatch& batch = context_.batch;
    QxMaterial* fallback =
        context_.firstMaterial != nullptr ? context_.firstMaterial : batch.defaultMaterial;
    // Windows colour values (red in the low byte) of numbers 1 to 8.
    static constexpr std::uint32_t igesColorTable[9] = {
        0, 0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // Numbers 1 to 8 index the table directly; its entry 0 is only a filler.
    if (colorNumber >= 1 && colorNumber <= 8)
        return batch.getMaterialByColor(igesColorTable[colorNumber]);
    // A negative number is the negated directory number of a colour entry: -15 looks up entry 15.
    // Zero, numbers above 8 and unknown entries get the fallback material.
    if (colorNumber < 0) {
        const auto found = colorByDirectory_.find(-colorNumber);
        if (found != colorByDirectory_.end())
            return batch.getMaterialByColor(found->second);
    }
    return fallback;
}

// ---- the passes --------------------------------------------------------------------

void QxIgesReader::secondDirectoryPass() {
    const std::int64_t records = sectionStart_[igesParameter] - sectionStart_[igesDirectory];
    std::string first, second, text;
    QxIgesDirectoryEntry entry;
    QxIgesTokens tokens;
    std::vector<QxModelFigure*> figures;
    for (std::int64_t number = 1; number + 1 <= records; number += 2) {
        checkStopped();
        // Each entry needs its own seek, because reading the parameter text has moved the file
        // position into another section.
        seekRecord(sectionStart_[igesDirectory] + number - 1);
        readRecord(first);
        readRecord(second);
        decodeIgesDirectoryEntry(first, second, entry);
        const int type = entry.type();
        // The fourth status character is the second digit of the subordinate field. With 1 or 3
        // the entity physically depends on another one and makes no top-level figure of its own.
        // Subfigure definitions are exempt, since they are read here whatever their status.
        const char subordinate = entry.status[3];
        if (type != 308 && (subordinate == '1' || subordinate == '3'))
            continue;
        if (type == 124 || type == 404 || type == 406 || type == 410)
            continue;
        readParameterText(entry.parameterPointer(), text);
        splitParameters(text, tokens);
        if (type == 308) {
            convertSubfigureDefinition(number, entry, tokens);
        } else if (type == 402) {
            convertAssociativity(entry, tokens);
        } else {
            convertEntity(figures, entry, tokens);
            // Every figure an entity makes counts against the read's budget
            // (a composite's members and an instance's expansion were paid
            // for as they were made).
            if (type != 102 && type != 408 && !context_.batch.budget.reserveFigures(figures.size()))
                throwIgesRefused(readBudgetMessage(context_.batch.budget));
            for (QxModelFigure* f : figures)
                addTopLevelFigure(f);
        }
    }
}

void QxIgesReader::read() {
    // The order matters: the scan finds the records and delimiters, the first directory pass fills
    // the matrices and colours, and the second one converts entities that use them.
    scanSections();
    firstDirectoryPass();
    secondDirectoryPass();
    // Every surface has its shape before parts, instances and the axis turn.
    pool_->wait();
    // Must follow both passes, as an instance may name a definition that comes later in the file.
    makePartsAndPlaceInstances();
    QxNativeReadBatch& batch = context_.batch;
    for (auto& part : batch.parts)
        part->updateBoundingBox();
    if (context_.options.iges.inputTopYtoZ) {
        Qx3DTMatrix yUpToZUp;
        makeYUpToZUpMatrix(yUpToZUp);
        // Only the batch's own figures from this read are turned. The figures inside parts keep
        // the coordinates of their part.
        for (std::size_t i = figureMark_; i < batch.figures.size(); ++i)
            batch.figures[i]->transform(yUpToZUp);
    }
}

// ---- figures, parts and instances ---------------------------------------------------

void QxIgesReader::addTopLevelFigure(QxModelFigure* figure) {
    // Ownership passes from ownedFigures_ to the batch.
    context_.batch.figures.push_back(takeFigure(figure));
}

// Until it is taken, a figure is owned by the map and known elsewhere by raw pointer. A second
// request for the same figure finds nothing and gives null, so a figure cannot get two owners.
std::unique_ptr<QxModelFigure> QxIgesReader::takeFigure(QxModelFigure* figure) {
    auto found = ownedFigures_.find(figure);
    if (found == ownedFigures_.end())
        return nullptr;
    std::unique_ptr<QxModelFigure> owned = std::move(found->second);
    ownedFigures_.erase(found);
    return owned;
}

void QxIgesReader::dropInstancesWithoutPart() {
    // Definition graph: an instance inside definition o naming t is an edge
    // o → t. An instance whose target reaches its owner (the two in one
    // strongly connected component) would make a part contain itself and is
    // dropped, as is one naming no definition. One iterative Tarjan walk,
    // linear in definitions and instances, with the stop flag polled.
    const std::size_t count = definitions_.size();
    std::unordered_map<std::int64_t, std::size_t> indexOf;
    indexOf.reserve(count);
    std::vector<QxIgesSubfigureDefinition*> nodes;
    nodes.reserve(count);
    for (auto& [number, definition] : definitions_) {
        indexOf.emplace(number, nodes.size());
        nodes.push_back(&definition);
    }
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    const auto nodeOf = [&](std::int64_t number) {
        const auto found = indexOf.find(number);
        return found == indexOf.end() ? none : found->second;
    };
    // Edges per owner, as instance indices; every instance an owner holds.
    std::vector<std::vector<std::size_t>> edges(count);
    // Counts the instances each definition holds, including those whose target is unknown. Each
    // has a part figure among the definition's figures, and the leaf count below subtracts them.
    std::vector<std::size_t> held(count, 0);
    for (std::size_t i = 0; i < pendingSubfigureInstances_.size(); ++i) {
        const QxIgesSubfigureInstance& r = pendingSubfigureInstances_[i];
        // An owner of 0 marks an instance placed directly in the model. It cannot be part of a
        // cycle and gets no edge.
        const std::size_t owner = r.owner != 0 ? nodeOf(r.owner) : none;
        if (owner == none)
            continue;
        ++held[owner];
        if (nodeOf(r.definition) != none)
            edges[owner].push_back(i);
    }
    std::size_t polls = 0;
    const auto poll = [&] {
        if (++polls % 4096 == 0)
            checkStopped();
    };
    std::vector<std::size_t> order(count, none), low(count, 0), component(count, none);
    std::vector<std::size_t> stack, finished;
    std::vector<bool> onStack(count, false);
    finished.reserve(count);
    // An explicit stack replaces recursion, so deeply nested definitions in a file cannot exhaust
    // the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> walk; // node, next edge
    std::size_t counter = 0;
    for (std::size_t root = 0; root < count; ++root) {
        if (order[root] != none)
            continue;
        walk.assign(1, {root, 0});
        order[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = true;
        while (!walk.empty()) {
            poll();
            // These names refer into the last element of walk. The push_back below may move that
            // element, so k is advanced before it and neither name is used after it.
            auto& [v, k] = walk.back();
            if (k < edges[v].size()) {
                const std::size_t w =
                    nodeOf(pendingSubfigureInstances_[edges[v][k++]].definition);
                if (order[w] == none) {
                    order[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = true;
                    walk.push_back({w, 0});
                } else if (onStack[w]) {
                    // Only a node still on the stack can share a component with v. One that has
                    // left it belongs to a finished component and must not lower the value.
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            // Copied, because v refers to the element that pop_back removes.
            const std::size_t done = v;
            walk.pop_back();
            if (!walk.empty())
                low[walk.back().first] = std::min(low[walk.back().first], low[done]);
            // No edge leads from here to an older open node, so everything above this node on the
            // stack forms its component. A definition outside any cycle is a component by itself.
            if (low[done] == order[done]) {
                std::size_t w = none;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = false;
                    component[w] = done;
                    // Components close in reverse dependency order.
                    finished.push_back(w);
                } while (w != done);
            }
        }
    }

    std::set<QxModelFigure*> dropped;
    std::vector<QxIgesSubfigureInstance> kept;
    std::vector<bool> keptInstance(pendingSubfigureInstances_.size(), false);
    for (std::size_t i = 0; i < pendingSubfigureInstances_.size(); ++i) {
        poll();
        const QxIgesSubfigureInstance& r = pendingSubfigureInstances_[i];
        const std::size_t target = nodeOf(r.definition);
        const std::size_t owner = r.owner != 0 ? nodeOf(r.owner) : none;
        // If A holds an instance of B and B one of A, both share a component and both instances
        // go. An instance of A placed in the model has no owner and stays. A definition that holds
        // an instance of itself is caught too, as target and owner are equal.
        const bool cycle = target != none && owner != none && component[target] == component[owner];
        if (target != none && !cycle) {
            keptInstance[i] = true;
            kept.push_back(r);
        } else {
            dropped.insert(r.figure);
        }
    }

    // Per definition, in dependency order: its nesting depth and the leaf
    // figures its expansion makes (own figures plus each kept instance's
    // definition's, saturating), once each.
    constexpr std::uint64_t saturated = std::numeric_limits<std::uint64_t>::max();
    std::vector<int> depth(count, 0);
    std::vector<std::uint64_t> leaves(count, 0);
    // A definition is finished only after the ones it uses, so depth and leaves of every kept
    // target are final when read here.
    for (const std::size_t d : finished) {
        poll();
        std::uint64_t total = 0;
        int levels = 0;
        for (const std::size_t i : edges[d]) {
            if (!keptInstance[i])
                continue;
            const std::size_t t = nodeOf(pendingSubfigureInstances_[i].definition);
            // A definition without kept instances has depth 0, one that uses it has depth 1, and
            // so on up the nesting.
            levels = std::max(levels, depth[t] + 1);
            // A definition with 3 own figures that is used ten times by one with 2 own figures
            // gives the latter 10 · 3 + 2 = 32 leaves. Nesting multiplies such counts quickly, so
            // the sum stops at the maximum instead of wrapping to a small number that would pass
            // the budget.
            total = leaves[t] > saturated - total ? saturated : total + leaves[t];
        }
        if (levels > maxIgesSubfigureNesting)
            throwIgesRefused(igesNestingMessage);
        // The definition's figures other than its instances' part figures.
        const std::size_t own =
            nodes[d]->figures.size() - std::min(nodes[d]->figures.size(), held[d]);
        total = own > saturated - total ? saturated : total + own;
        depth[d] = levels;
        leaves[d] = total;
    }
    // The expansion of every placed instance, and the placed part figure
    // itself, count against the read's figure budget before any part is
    // made.
    QxReadBudget& budget = context_.batch.budget;
    for (const QxIgesSubfigureInstance& r : kept) {
        // Nested instances are already contained in the leaf counts of their owners, so charging
        // them here would count them twice.
        if (r.owner != 0)
            continue;
        const std::uint64_t expansion = leaves[nodeOf(r.definition)];
        // The definition with 32 leaves costs 33 for each placement. A saturated count gets no
        // addition, as one more would wrap it to 0.
        if (!budget.reserveFigures(expansion == saturated ? saturated : expansion + 1))
            throwIgesRefused(readBudgetMessage(budget));
    }

    pendingSubfigureInstances_ = std::move(kept);
    if (dropped.empty())
        return;
    // Dropped figures are first removed from the definitions and groups that refer to them.
    // Erasing them from the batch destroys them, so it has to come last: the group loop still
    // calls methods on them. Dropped figures that sit in a definition were never moved to the
    // batch and stay in ownedFigures_.
    for (auto& [number, definition] : definitions_)
        std::erase_if(definition.figures, [&](QxModelFigure* f) { return dropped.count(f) != 0; });
    for (QxGroupNode* group : groups_)
        for (QxModelFigure* f : dropped)
            if (f->getGroup() == group)
                group->removeMember(f);
    auto& figures = context_.batch.figures;
    figures.erase(std::remove_if(figures.begin() + static_cast<std::ptrdiff_t>(figureMark_),
                                 figures.end(),
                                 [&](const std::unique_ptr<QxModelFigure>& f) {
                                     return dropped.count(f.get()) != 0;
                                 }),
                  figures.end());
}

void QxIgesReader::makePartsAndPlaceInstances() {
    dropInstancesWithoutPart();
    QxNativeReadBatch& batch = context_.batch;
    // All parts are made before any instance is linked, because an instance may use a definition
    // that comes later in the map.
    for (auto& [number, definition] : definitions_) {
        if (definition.matrix != nullptr)
            for (QxModelFigure* f : definition.figures)
                f->transform(*definition.matrix);
        std::vector<QxModelFigure*> members;
        for (QxModelFigure* f : definition.figures)
            members.push_back(takeFigure(f).release());
        auto part = std::make_unique<QxPart>();
        part->setFigures(members, false);
        part->name = multiByteToWide(definition.name);
        definition.figures.clear();
        // The index is the size before the part is appended. It also allows for parts that the
        // batch held before this read.
        definition.partIndex = static_cast<std::int64_t>(batch.parts.size());
        batch.parts.push_back(std::move(part));
    }
    for (const QxIgesSubfigureInstance& r : pendingSubfigureInstances_) {
        Qx3DTMatrix w;
        makeTranslationMatrix(w, r.x, r.y, r.z);
        if (const Qx3DTMatrix* m = matrixFor(r.matrixPointer))
            w = w * *m;
        const auto image = [&](double x, double y, double z) {
            const double p[4] = {x, y, z, 1.0};
            const auto q = transformHomogeneousPoint(w, p);
            return Qx3DPoint(q[0], q[1], q[2]);
        };
        // The placement is read off the images of the origin and of the three unit points.
        // Subtracting the image of the origin leaves the axes without the shift: if w doubles x
        // and then moves it by 5, the origin goes to 5 and the unit point to 7, so a has length 2,
        // which becomes the x scale.
        const Qx3DPoint o = image(0, 0, 0);
        const Qx3DPoint a = image(1, 0, 0) - o;
        const Qx3DPoint b = image(0, 1, 0) - o;
        const Qx3DPoint c = image(0, 0, 1) - o;
        double ax = 0.0, ay = 0.0, az = 0.0;
        getFrameRotationAngles(a, c, ax, ay, az);
        // The lookup cannot fail, since only instances with a known definition were kept.
        const QxIgesSubfigureDefinition& definition = definitions_.at(r.definition);
        if (definition.partIndex < 0 ||
            definition.partIndex >= static_cast<std::int64_t>(batch.parts.size()))
            continue;
        auto* reference = dynamic_cast<QxPartReference*>(r.figure->getShape());
        if (reference == nullptr)
            continue;
        // The reference gets a plain pointer. The batch holds each part through its own heap
        // allocation, so the address stays valid when batch.parts grows.
        reference->setPart(batch.parts[static_cast<std::size_t>(definition.partIndex)].get());
        reference->updateBoundingBox();
        reference->setPlacement(o.x, o.y, o.z, ax, ay, az, a.length(), b.length(), c.length());
    }
    pendingSubfigureInstances_.clear();
}
