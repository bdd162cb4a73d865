// The 3DS read: the file, its editor chunk, named objects, lights and cameras.

#include "exchange/threeds/Qx3dsReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxMeshConversion.h"
#include "document/QxNativeFileContext.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxException.h"

#include <cmath>

namespace {

inline constexpr double k3dsDegreesToRadians = 0.0174532925199433;
inline constexpr std::uint32_t k3dsWhite = 0xFFFFFF;

// The three reads are separate statements because the evaluation order of function arguments is
// unspecified, and y could otherwise be read before x.
Qx3DPoint readPoint3ds(Qx3dsInputFile& input) {
    const float x = input.readFloat();
    const float y = input.readFloat();
    const float z = input.readFloat();
    return Qx3DPoint(x, y, z);
}

// Red goes in the low byte, the layout Qx3dsOutputBuffer::write3dsColorChunk takes apart again:
// 255, 128, 0 gives 0x0080FF.
std::uint32_t packColour3ds(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b) << 16;
}

// "chunk 0x4101": how the skipped list names a chunk kind.
std::string chunkKindText3ds(std::uint16_t id) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "chunk 0x";
    // Takes the highest hex digit first and always gives four, so 0x0011 keeps its leading zeros.
    for (int shift = 12; shift >= 0; shift -= 4)
        text.push_back(digits[(id >> shift) & 0xF]);
    return text;
}

// The lengths of the batch's lists when a read starts: what a failed read
// takes back.
struct Qx3dsBatchMark {
    // Has to be built before the reader appends anything, since only the list lengths are kept.
    explicit Qx3dsBatchMark(const QxNativeReadBatch& batch)
        : figures(batch.figures.size()), groups(batch.groups.size()),
          materials(batch.materials.size()), textures(batch.textures.size()) {}
    // Cuts each list back to its marked length, so entries of earlier reads stay. The std::min
    // keeps resize from ever growing a list, which would append empty entries.
    void rollBack(QxNativeReadBatch& batch) const {
        // Figures first: they refer to the groups, materials and textures.
        batch.figures.resize(std::min(figures, batch.figures.size()));
        batch.groups.resize(std::min(groups, batch.groups.size()));
        batch.materials.resize(std::min(materials, batch.materials.size()));
        if (batch.textures.size() > textures)
            // The cache must not name a texture taken back.
            batch.textureCache.files.clear();
        batch.textures.resize(std::min(textures, batch.textures.size()));
    }
    std::size_t figures, groups, materials, textures;
};

} // namespace

// 0.5 gives 128, while 1.0 gives 256 and is held to 255.
std::uint8_t floatColourByte(float f) {
    const double scaled = std::trunc(static_cast<double>(f) * 256.0);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends as 0
    // and never reaches the cast.
    if (!(scaled > 0.0))
        return 0;
    return scaled > 255.0 ? 255 : static_cast<std::uint8_t>(scaled);
}

// The figure count is taken here, before anything is read, so that turnYUpToZUp can tell this
// read's figures from those already in the batch.
Qx3dsReader::Qx3dsReader(QxFileReadContext& context, Qx3dsReadResult& result)
    : context_(context), result_(result), input_(context),
      firstFigure_(context.batch.figures.size()) {}

// Checks the leading id, then walks the main chunk, which appends figures to the batch and cameras
// to the result. The axis turn comes last because it works on everything appended.
void Qx3dsReader::parse3dsFile() {
    // The message is empty, so read3dsFile fails without reporting anything.
    if (!input_.open(context_.path))
        throw QxException<int>(u"", k3dsCancelCode);
    // The size test comes first so that readWord is not asked for two bytes a shorter file does
    // not have.
    if (input_.size() < 2 || input_.readWord() != Qx3dsChunk::main)
        throw QxException<int>(k3dsNotA3dsMessage, 0);
    // Back to the start, because nextSubChunk reads the whole header, including the id just looked
    // at.
    input_.seek(0);
    // The file is the main chunk's parent: a main chunk longer than the file
    // is damage.
    const Qx3dsChunkSpan file{0, 0, input_.size()};
    Qx3dsChunkSpan mainChunk;
    if (!input_.nextSubChunk(file, mainChunk))
        Qx3dsInputFile::failDamaged();
    read3dsMainChunk(mainChunk);
    turnYUpToZUp();
}

void Qx3dsReader::read3dsMainChunk(const Qx3dsChunkSpan& chunk) {
    Qx3dsChunkSpan sub;
    while (input_.nextSubChunk(chunk, sub)) {
        if (sub.id == Qx3dsChunk::editor)
            read3dsEditorChunk(sub);
        // Moves to the sub-chunk's end whether or not it was read, so chunks of other kinds are
        // passed over and the next header is found.
        input_.seek(sub.end);
    }
    input_.seek(chunk.end);
}

void Qx3dsReader::read3dsEditorChunk(const Qx3dsChunkSpan& chunk) {
    // Materials must come before the objects that use them.
    reserve3dsPictures(chunk);
    Qx3dsChunkSpan sub;
    // One pass in file order: a material is read before an object only if it stands before it in
    // the file.
    while (input_.nextSubChunk(chunk, sub)) {
        if (sub.id == Qx3dsChunk::material)
            read3dsMaterial(sub);
        else if (sub.id == Qx3dsChunk::namedObject)
            read3dsNamedObject(sub);
        input_.seek(sub.end);
    }
    input_.seek(chunk.end);
}

void Qx3dsReader::read3dsNamedObject(const Qx3dsChunkSpan& chunk) {
    // The name precedes the sub-chunks, so it has to be read first to bring the input to the first
    // sub-chunk's header.
    std::u16string name = input_.readString(chunk);
    // Only the object's first sub-chunk counts.
    Qx3dsChunkSpan sub;
    if (input_.nextSubChunk(chunk, sub)) {
        if (sub.id == Qx3dsChunk::triangleMesh || sub.id == Qx3dsChunk::light) {
            // The group stays even when the object makes no figure.
            auto group = std::make_unique<QxGroupNode>(name, 0);
            // The batch takes ownership on the next line; the raw pointer stays good because
            // moving a unique_ptr leaves the node where it is. The light reader adds its figure to
            // this group.
            currentGroup_ = group.get();
            context_.batch.groups.push_back(std::move(group));
            if (sub.id == Qx3dsChunk::triangleMesh)
                read3dsTriangleMesh(sub);
            else
                read3dsLight(sub);
        } else if (sub.id == Qx3dsChunk::camera) {
            read3dsCamera(sub, std::move(name));
        } else if (sub.end - sub.start > 6) {
            // An object of a kind not known (or a damaged id) that held data.
            context_.batch.skipped.add(chunkKindText3ds(sub.id));
        }
    }
    input_.seek(chunk.end);
}

// Collects position, colour and spot values from the sub-chunks in whatever order they come, and
// builds the figure only after the last one. If several colour chunks are present, the last one
// wins.
void Qx3dsReader::read3dsLight(const Qx3dsChunkSpan& chunk) {
    // Three floats of 4 bytes each, checked before they are read.
    input_.requireBytes(chunk, 12);
    const Qx3DPoint position = readPoint3ds(input_);
    // A light without a colour chunk is white.
    std::uint32_t colour = k3dsWhite;
    bool spot = false;
    Qx3DPoint target;
    float hotspot = 0.0f;
    float falloff = 0.0f;
    Qx3dsChunkSpan sub;
    while (input_.nextSubChunk(chunk, sub)) {
        if (sub.id == Qx3dsChunk::colourFloat) {
            input_.requireBytes(sub, 12);
            const std::uint8_t r = floatColourByte(input_.readFloat());
            const std::uint8_t g = floatColourByte(input_.readFloat());
            const std::uint8_t b = floatColourByte(input_.readFloat());
            colour = packColour3ds(r, g, b);
        } else if (sub.id == Qx3dsChunk::colourBytes) {
            input_.requireBytes(sub, 3);
            const std::uint8_t r = input_.readByte();
            const std::uint8_t g = input_.readByte();
            const std::uint8_t b = input_.readByte();
            colour = packColour3ds(r, g, b);
        } else if (sub.id == Qx3dsChunk::spotlight) {
            // Five floats: the target point, then hotspot and falloff.
            input_.requireBytes(sub, 20);
            target = readPoint3ds(input_);
            hotspot = input_.readFloat();
            falloff = input_.readFloat();
            spot = true;
        }
        input_.seek(sub.end);
    }
    input_.seek(chunk.end);

    // Asked before the figure is built, so a spent budget throws with nothing half added; a light
    // counts as a figure without triangles.
    reserve3dsFigure(0);
    auto figure = std::make_unique<QxLightFigure>(position, colour, 1.0, spot ? kLightSpot : kLightPoint);
    QxLight& light = figure->getLight();
    // Falloff is taken as the width beyond the hotspot: 30 and 15 degrees give an extent of 45
    // degrees, about 0.785 radians. Without a spotlight chunk both are 0.
    light.setSpotExtent((static_cast<double>(hotspot) + falloff) * k3dsDegreesToRadians);
    if (falloff > 5e-05f) {
        light.attenuationEnabled = true;
        light.spotAttenuationEnabled = true;
        // For hotspot 30 and falloff 15 the ratio is 30 / 45, about 0.667.
        // Qx3dsWriter::write3dsLight splits the extent again with this ratio.
        light.spotAttenuationStartRatio =
            static_cast<double>(hotspot) / (static_cast<double>(hotspot) + falloff);
    }
    // The file holds a target point, the light a direction, hence the subtraction; a point light
    // gets straight down.
    light.direction = spot ? target - position : Qx3DPoint(0.0, 0.0, -1.0);
    figure->updateTarget();
    // Lights join the batch like every figure: an import turns, places and
    // undoes them with the rest.
    if (currentGroup_ != nullptr)
        currentGroup_->addMember(figure.get(), true);
    context_.batch.figures.push_back(std::move(figure));
}

void Qx3dsReader::reserve3dsFigure(std::uint64_t triangles) {
    QxReadBudget& budget = context_.batch.budget;
    // The triangles are asked for only once the figure is granted.
    if (!budget.reserveFigures(1) || !budget.reserveTriangles(triangles))
        throw QxException<int>(readBudgetMessage(budget), 0);
}

void Qx3dsReader::read3dsCamera(const Qx3dsChunkSpan& chunk, std::u16string name) {
    // Eight floats: position, target, roll and lens.
    input_.requireBytes(chunk, 32);
    Qx3dsCamera camera;
    camera.name = std::move(name);
    camera.position = readPoint3ds(input_);
    camera.target = readPoint3ds(input_);
    camera.roll = input_.readFloat();
    camera.lens = input_.readFloat();
    result_.cameras.push_back(std::move(camera));
    input_.seek(chunk.end);
}

void Qx3dsReader::turnYUpToZUp() {
    if (!context_.options.threeDs.inputTopYtoZ)
        return;
    Qx3DTMatrix m;
    makeYUpToZUpMatrix(m);
    auto& figures = context_.batch.figures;
    // Starts at this read's first figure; figures of earlier reads in the same batch must not be
    // turned again.
    for (std::size_t i = firstFigure_; i < figures.size(); ++i)
        figures[i]->transform(m);
    // x' = z, y' = x, z' = y.
    const auto turn = [](const Qx3DPoint& p) { return Qx3DPoint(p.z, p.x, p.y); };
    // Cameras are kept in the result, not among the figures, so they need their own turn. Roll and
    // lens do not depend on the axes and stay.
    for (Qx3dsCamera& camera : result_.cameras) {
        camera.position = turn(camera.position);
        camera.target = turn(camera.target);
    }
}

// On success the batch holds the new entries and the result the cameras. On a QxException<int> the
// message is passed on if there is one to report, the batch's lists are cut back and the result is
// emptied.
bool read3dsFile(QxFileReadContext& context, Qx3dsReadResult& result) {
    result = Qx3dsReadResult{};
    result.reportErrors = context.reportErrors;
    const Qx3dsBatchMark mark(context.batch);
    try {
        Qx3dsReader reader(context, result);
        reader.parse3dsFile();
        return true;
    } catch (const QxException<int>& e) {
        // A file that cannot be read is a warning, not a notice.
        if (e.code() != k3dsCancelCode && context.reportErrors && !e.message().empty())
            context.messages.push_back({e.message(), true});
    }
    mark.rollBack(context.batch);
    result = Qx3dsReadResult{};
    return false;
}
