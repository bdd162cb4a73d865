// The OBJ reader: lines, groups, faces and the end of a read.

#include "exchange/obj/QxObjReader.h"

#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxSDivConversion.h"
#include "exchange/common/QxCodePageText.h"
#include "exchange/obj/QxMtlReader.h"
#include "exchange/obj/QxObjFaceCleanup.h"
#include "exchange/obj/QxObjFigureBuilder.h"
#include "exchange/obj/QxObjLineBlocks.h"
#include "exchange/obj/QxObjLineSource.h"
#include "exchange/options/QxReadErrorImageNames.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxException.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

namespace {

inline constexpr char16_t objCannotOpenMessage[] = u"ファイルが開けません。";
inline constexpr char16_t objWideTextMessage[] =
    u"このファイルはUTF-16で書かれているため読み込めません。UTF-8かShift_JISで保存し直してください。";
// The loader's code of a stop request (given up silently).
inline constexpr int objStopCode = 5;
// A refusal whose message is already queued.
inline constexpr int objRefusedCode = 6;

std::u16string objDecimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// One corner index as written: below 0 relative to the `count` items read
// so far, otherwise 1-based. -1 means none: 0, an empty field, a value beyond
// the int range (which reads 0) and a relative index before the first item.
std::int32_t objResolvedCorner(std::int64_t written, std::int64_t count) {
    const std::int64_t index = written < 0 ? written + count : written - 1;
    if (index < 0 || index > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(index);
}

template <typename View>
std::int32_t objCornerIndex(View field, std::int64_t count) {
    const std::int64_t written = objInteger(field);
    const std::int64_t index = written < 0 ? written + count : written - 1;
    if (index < 0 || index > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(index);
}

// Field `k` (0-based) of a corner token split at '/', empty fields kept;
// empty when the token has fewer fields.
template <typename View>
View objCornerField(View token, int k) {
    for (int i = 0; i < k; ++i) {
        const std::size_t slash = token.find('/');
        if (slash == View::npos)
            return {};
        token.remove_prefix(slash + 1);
    }
    return token.substr(0, token.find('/'));
}

// Whether the file's text is UTF-16: a byte-order mark, or ASCII text whose
// every other byte is NUL, at its start.
bool isObjWideText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char bytes[4096];
    in.read(bytes, sizeof bytes);
    const auto size = static_cast<std::size_t>(in.gcount()) & ~std::size_t{1};
    if (size < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
        return true;
    std::size_t evenZeros = 0;
    std::size_t oddZeros = 0;
    for (std::size_t i = 0; i < size; i += 2) {
        evenZeros += bytes[i] == 0 ? 1 : 0;
        oddZeros += bytes[i + 1] == 0 ? 1 : 0;
    }
    // Nine in ten characters in one byte's range, none of them NUL.
    const std::size_t pairs = size / 2;
    return (oddZeros * 10 >= pairs * 9 && evenZeros == 0) ||
           (evenZeros * 10 >= pairs * 9 && oddZeros == 0);
}

// Room for `more` items past the size, at least doubling the capacity, so
// that appending a run's items item by item never reallocates on the way.
template <typename T>
void reserveObjItems(std::vector<T>& items, std::size_t more) {
    const std::size_t needed = items.size() + more;
    if (needed > items.capacity())
        items.reserve(std::max(needed, 2 * items.capacity()));
}

// Room for the geometry that a run's blocks hold (as read from the file).
void reserveObjRun(const std::vector<QxObjLineBlock>& run, QxObjVertexLists& lists,
                   QxObjGroupFaces& faces) {
    std::size_t positions = 0;
    std::size_t points = 0;
    std::size_t faceCount = 0;
    std::size_t corners = 0;
    for (const QxObjLineBlock& block : run) {
        positions += block.positions.size();
        points += block.texturePoints.size();
        faceCount += block.cornerCounts.size();
        corners += block.writtenVertices.size();
    }
    reserveObjItems(lists.positions, positions);
    reserveObjItems(lists.texturePoints, points);
    reserveObjItems(faces.cornerCounts, faceCount);
    reserveObjItems(faces.vertexIndices, corners);
    reserveObjItems(faces.texturePointIndices, corners);
}

bool isObjGeometryKeyword(std::string_view keyword) {
    return keyword == "v" || keyword == "vt" || keyword == "vn" || keyword == "f";
}

class QxObjFileReader {
public:
    explicit QxObjFileReader(QxFileReadContext& context) : context_(context) {}

    bool read();

private:
    // Where a block's geometry records are taken up to.
    struct QxObjBlockPosition {
        std::size_t vertex = 0;
        std::size_t texturePoint = 0;
        std::size_t face = 0;
        std::size_t corner = 0;
    };

    // Takes the file's lines block by block; false, with the offset of a
    // line longer than a run, when the line source must read on from it.
    bool readBlocks(std::uint64_t& streamFrom);
    void addBlockFace(const QxObjLineBlock& block, QxObjBlockPosition& at);
    // A line the blocks left to the line source's rules; false when it ends
    // reading.
    bool handleBlockLine(const QxObjBlockLine& line);
    // The rest of the file line by line.
    void readPieces();
    // False when the line ends reading.
    bool handleLine();
    // A "v", "vt", "vn" or "f" line of narrow or wide tokens; false when it
    // ends reading.
    template <typename View>
    bool handleGeometryLine(const std::vector<View>& tokens);
    template <typename View>
    void addFace(const std::vector<View>& tokens);
    void readLibrary(std::u16string_view name);
    void closeRange();
    // `last` after the whole file: the vertex lists then go with the
    // group's faces before its surface is built.
    void finishGroup(bool last = false);
    void startGroup(std::u16string_view name);

    QxFileReadContext& context_;
    QxObjLineBlocks blocks_;
    std::vector<QxObjLineBlock> run_;
    std::string folded_;
    QxObjLineSource source_;
    std::u16string piece_;
    std::vector<std::u16string_view> tokens_;
    std::vector<std::string_view> narrowTokens_;
    QxObjProgress progress_;

    QxObjVertexLists lists_;
    QxObjGroupFaces faces_;
    QxObjMaterialTable materials_;
    QxObjImageCache images_;
    std::u16string currentMaterial_;
    QxGroupNode* currentGroup_ = nullptr;
};

bool QxObjFileReader::read() {
    if (!blocks_.open(context_.path)) {
        if (context_.reportErrors)
            context_.messages.push_back({objCannotOpenMessage, true});
        return false;
    }
    if (isObjWideText(context_.path)) {
        if (context_.reportErrors)
            context_.messages.push_back({objWideTextMessage, true});
        return false;
    }
    try {
        std::uint64_t streamFrom = 0;
        const bool blocksToEnd = readBlocks(streamFrom);
        // The runs are taken: their text and blocks go before the figures
        // are built.
        run_ = std::vector<QxObjLineBlock>();
        blocks_.close();
        // A line longer than a run hands the rest of the file to the line
        // source (a file that can no longer be opened ends there).
        if (!blocksToEnd && source_.open(context_.path)) {
            source_.skipTo(streamFrom);
            readPieces();
        }
        finishGroup(true);
        // Groups that hold no figure of a read that made none are no model:
        // the read gave nothing, and the loader says so.
        if (context_.batch.figures.empty())
            context_.batch.groups.clear();
    } catch (const QxException<int>& e) {
        // The stop request and the program's own errors: the batch is
        // dropped by the loader.
        if (!e.message().empty() && e.code() != objStopCode && context_.reportErrors)
            context_.messages.push_back({e.message(), false});
        return false;
    }

    // Listed in sorted order by the row's finishing step.
    if (!images_.failed.empty() && context_.reportErrors)
        context_.readerData = QxReadImageErrors{
            std::vector<std::u16string>(images_.failed.begin(), images_.failed.end())};
    return true;
}

bool QxObjFileReader::readBlocks(std::uint64_t& streamFrom) {
    const bool topYtoZ = context_.options.obj.inputTopYtoZ;
    while (blocks_.next(topYtoZ, run_)) {
        reserveObjRun(run_, lists_, faces_);
        for (const QxObjLineBlock& block : run_) {
            QxObjBlockPosition at;
            for (const QxObjBlockLine& line : block.lines) {
                if (line.kind == QxObjLineKind::tooLong) {
                    streamFrom = line.fileOffset;
                    return false;
                }
                if (line.kind == QxObjLineKind::other) {
                    if (!handleBlockLine(line))
                        return true;
                    continue;
                }
                progress_.charactersRead += line.pieceSize();
                reportObjProgress(context_, progress_);
                switch (line.kind) {
                case QxObjLineKind::vertex:
                    lists_.positions.push_back(block.positions[at.vertex++]);
                    break;
                case QxObjLineKind::texturePoint:
                    lists_.texturePoints.push_back(block.texturePoints[at.texturePoint++]);
                    break;
                case QxObjLineKind::normal:
                    ++lists_.normalCount;
                    break;
                case QxObjLineKind::face:
                    addBlockFace(block, at);
                    break;
                case QxObjLineKind::stop:
                    return true;
                default:
                    break;
                }
            }
        }
    }
    return true;
}

void QxObjFileReader::addBlockFace(const QxObjLineBlock& block, QxObjBlockPosition& at) {
    const auto vertexCount = static_cast<std::int64_t>(lists_.positions.size());
    const auto pointCount = static_cast<std::int64_t>(lists_.texturePoints.size());
    const std::int32_t count = block.cornerCounts[at.face++];
    for (std::int32_t k = 0; k < count; ++k, ++at.corner) {
        faces_.vertexIndices.push_back(objResolvedCorner(block.writtenVertices[at.corner], vertexCount));
        faces_.texturePointIndices.push_back(
            objResolvedCorner(block.writtenTexturePoints[at.corner], pointCount));
    }
    faces_.cornerCounts.push_back(count);
}

bool QxObjFileReader::handleBlockLine(const QxObjBlockLine& line) {
    // The piece the line source would give: the line with its LF, widened
    // when plain ASCII, else decoded as UTF-8 or CP932.
    folded_.assign(line.content);
    if (line.lineFeed)
        folded_ += '\n';
    if (isObjPlainAscii(folded_))
        piece_.assign(folded_.begin(), folded_.end());
    else
        piece_ = decodeUtf8OrCodePage(folded_);
    progress_.charactersRead += folded_.size();
    reportObjProgress(context_, progress_);
    if (!piece_.empty() && piece_.front() == u'#')
        return true;
    splitObjTokens(piece_, tokens_);
    if (tokens_.empty())
        return true;
    return handleLine();
}

void QxObjFileReader::readPieces() {
    for (;;) {
        std::string_view narrow;
        const QxObjLineSource::PieceKind kind = source_.nextPiece(narrow, piece_);
        if (kind == QxObjLineSource::PieceKind::end)
            return;
        if (kind == QxObjLineSource::PieceKind::narrow) {
            progress_.charactersRead += narrow.size();
            reportObjProgress(context_, progress_);
            if (!narrow.empty() && narrow.front() == '#')
                continue;
            splitObjTokens(narrow, narrowTokens_);
            if (narrowTokens_.empty())
                continue;
            if (isObjGeometryKeyword(narrowTokens_.front())) {
                if (!handleGeometryLine(narrowTokens_))
                    return;
                continue;
            }
            // Names and other lines take the wide path.
            piece_.assign(narrow.begin(), narrow.end());
        } else {
            progress_.charactersRead += piece_.size();
            reportObjProgress(context_, progress_);
        }
        if (!piece_.empty() && piece_.front() == u'#')
            continue;
        splitObjTokens(piece_, tokens_);
        if (tokens_.empty())
            continue;
        if (!handleLine())
            return;
    }
}

bool QxObjFileReader::handleLine() {
    const std::u16string_view keyword = tokens_.front();
    const std::size_t count = tokens_.size();
    if (keyword == u"v" || keyword == u"vt" || keyword == u"vn" || keyword == u"f") {
        return handleGeometryLine(tokens_);
    } else if (keyword == u"mtllib") {
        if (count >= 2)
            readLibrary(tokens_[1]);
    } else if (keyword == u"usemtl") {
        if (!faces_.empty())
            closeRange();
        if (count >= 2)
            currentMaterial_.assign(tokens_[1]);
    } else if (keyword == u"g") {
        finishGroup();
        startGroup(count >= 2 ? tokens_[1] : std::u16string_view());
    } else if (keyword == u"l" || keyword == u"p") {
        // Line and point elements make no figure: said after the read.
        context_.batch.skipped.add(keyword == u"l" ? "l" : "p");
    }
    return true;
}

template <typename View>
bool QxObjFileReader::handleGeometryLine(const std::vector<View>& tokens) {
    const View keyword = tokens.front();
    const std::size_t count = tokens.size();
    const auto is = [&](const char* name) {
        return keyword.size() == std::char_traits<char>::length(name) &&
               std::equal(keyword.begin(), keyword.end(), name);
    };
    if (is("v")) {
        if (count < 4)
            return false;
        const float x = objFloat(tokens[1]);
        const float y = objFloat(tokens[2]);
        const float z = objFloat(tokens[3]);
        // "上方向をＹ軸からＺ軸に変更" turns (x, y, z) into (z, x, y) as the
        // vertex is read: the same exact values as turning the built figures,
        // without building each surface a second time.
        if (context_.options.obj.inputTopYtoZ)
            lists_.positions.push_back({z, x, y});
        else
            lists_.positions.push_back({x, y, z});
    } else if (is("vt")) {
        if (count < 3)
            return false;
        lists_.texturePoints.push_back({objFloat(tokens[1]), objFloat(tokens[2])});
    } else if (is("vn")) {
        if (count < 4)
            return false;
        ++lists_.normalCount;
    } else if (is("f")) {
        if (count < 4)
            return false;
        addFace(tokens);
    }
    return true;
}

template <typename View>
void QxObjFileReader::addFace(const std::vector<View>& tokens) {
    const auto vertexCount = static_cast<std::int64_t>(lists_.positions.size());
    const auto pointCount = static_cast<std::int64_t>(lists_.texturePoints.size());
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        faces_.vertexIndices.push_back(objCornerIndex(objCornerField(tokens[k], 0), vertexCount));
        faces_.texturePointIndices.push_back(
            objCornerIndex(objCornerField(tokens[k], 1), pointCount));
        // The normal index (field 3) names nothing a figure keeps.
    }
    faces_.cornerCounts.push_back(static_cast<std::int32_t>(tokens.size() - 1));
}

void QxObjFileReader::readLibrary(std::u16string_view name) {
    const std::string path = objReferencedFile(context_.folder, name);
    if (!path.empty())
        readMtlFile(context_, path, materials_, images_);
}

void QxObjFileReader::closeRange() {
    faces_.ranges.push_back({currentMaterial_, faces_.faceCount()});
}

void QxObjFileReader::finishGroup(bool last) {
    if (faces_.empty())
        return;
    closeRange();
    const QxObjFaceCleanup dropped = cleanObjFaces(lists_.positions, faces_, [this] {
        if (context_.stopped())
            stopObjRead();
    });
    if (dropped.degenerate > 0)
        context_.batch.skipped.add("degenerate faces", dropped.degenerate);
    if (dropped.missingVertex > 0)
        context_.batch.skipped.add("faces without vertices", dropped.missingVertex);
    if (faces_.empty()) {
        faces_.clear();
        return;
    }
    // The group's figure and the triangles its faces fan into are paid for
    // before it is built.
    std::uint64_t triangles = 0;
    for (const std::int32_t corners : faces_.cornerCounts)
        triangles += static_cast<std::uint64_t>(std::max(corners - 2, 1));
    QxReadBudget& budget = context_.batch.budget;
    if (!budget.reserveFigures(1) || !budget.reserveTriangles(triangles))
        refuseObjRead(context_);
    std::unique_ptr<QxModelFigure> figure;
    if (context_.options.obj.inputPolygonsByTMesh)
        figure = buildObjMeshFigure(context_.firstMaterial, lists_, faces_, materials_);
    else {
        // The group's lists go once read, before the mesh's records are
        // made (and here when the group makes no mesh).
        const auto freeLists = [this, last] {
            faces_ = QxObjGroupFaces();
            if (last)
                lists_ = QxObjVertexLists();
        };
        QxObjControlMesh control =
            buildObjControlMesh(context_.firstMaterial, lists_, faces_, materials_, freeLists);
        freeLists();
        figure = makeObjFigure(std::move(control));
    }
    // A group whose figure cannot be built adds no figure; its node stays.
    if (figure != nullptr) {
        if (currentGroup_ != nullptr)
            currentGroup_->addMember(figure.get(), true);
        context_.batch.figures.push_back(std::move(figure));
    }
    faces_.clear();
}

void QxObjFileReader::startGroup(std::u16string_view name) {
    auto node = std::make_unique<QxGroupNode>(std::u16string(name), 0);
    currentGroup_ = node.get();
    context_.batch.groups.push_back(std::move(node));
}

} // namespace

bool readObjFile(QxFileReadContext& context) {
    QxObjFileReader reader(context);
    return reader.read();
}

void stopObjRead() {
    throw QxException<int>(std::u16string(), objStopCode);
}

void refuseObjRead(QxFileReadContext& context) {
    if (context.reportErrors)
        context.messages.push_back({readBudgetMessage(context.batch.budget), true});
    throw QxException<int>(std::u16string(), objRefusedCode);
}

void reportObjProgress(QxFileReadContext& context, QxObjProgress& progress) {
    if (context.stopped())
        stopObjRead();
    if (progress.charactersRead <= 10000 * progress.nextStep)
        return;
    progress.nextStep = progress.charactersRead / 10000 + 1;
    if (context.progress == nullptr)
        return;
    // A CR LF counts as one character: the count never passes the file.
    const std::uint64_t shown = std::min(progress.charactersRead, context.byteSize);
    context.progress->setText(objDecimal(shown) + u" / " +
                              objDecimal(context.byteSize) + u"バイト");
    if (context.byteSize > 0)
        context.progress->setProgress(static_cast<int>(
            std::min<std::uint64_t>(shown * 100 / context.byteSize, 100)));
}
