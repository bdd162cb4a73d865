/*
 * Stores the texture list as one chunk with a record for each texture, and reads such a chunk back
 * into a batch. One table, textureEntries, drives both directions: writeTexture walks it in order,
 * while readTextureRecord looks up each sub-chunk by its tag. Plain values go through member
 * pointers, the name, pictures and displacement through functions of their own. A record is first
 * gathered in a RecordRead, since its alpha plane and name are settled only after its last
 * sub-chunk. A texture's place in the list is its number, so each record read adds exactly one
 * entry to textureByNumber.
 */
#include "document/QxTexturesChunk.h"

#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"
#include "figures/materials/QxTexture.h"

#include <algorithm>
#include <array>
#include <memory>
#include <variant>

namespace {

// A texture record's sub-chunks in file order. Plain entries list the fields
// their body holds; the others read and write their body themselves.
using Texture = QxTextureImage;
struct Rgb {
    std::uint8_t (Texture::*field)[3];
};
using Value = std::variant<std::monostate, bool Texture::*, double Texture::*, Rgb>;

// What a record collects before the texture is settled.
struct RecordRead {
    // Must be set before readTextureRecord runs, because the readers dereference it unchecked.
    std::unique_ptr<QxTexture> texture;
    // Kept apart from the texture because readTexturesChunk first compares it with the names
    // already in the document.
    std::u16string name;
    // Size of the last colour image chunk; the alpha plane must match it.
    bool imageSeen = false;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::unique_ptr<QxGrayImage> alpha;
};

using WriteCondition = bool (*)(const QxTexture&);
using WriteSpecial = void (*)(QxWqzFileIO&, const QxTexture&);
using ReadSpecial = void (*)(QxWqzFileIO&, RecordRead&);

// An entry has either values or a pair of special functions. Setting only one of the pair would
// send the other direction through the empty values. A null condition means the sub-chunk is
// written for every texture.
struct Entry {
    std::uint16_t tag;
    std::array<Value, 2> values;
    WriteCondition condition = nullptr;
    WriteSpecial writeSpecial = nullptr;
    ReadSpecial readSpecial = nullptr;
};

// An unused slot of an entry holds std::monostate, matches no branch and writes nothing.
void writeValue(QxWqzFileIO& io, const QxTexture& t, const Value& v) {
    if (auto b = std::get_if<bool Texture::*>(&v))
        io.writeBool(t.**b);
    else if (auto d = std::get_if<double Texture::*>(&v))
        io.writeFloat(static_cast<float>(t.**d));
    else if (auto c = std::get_if<Rgb>(&v))
        io.writeColor((t.*(c->field))[0], (t.*(c->field))[1], (t.*(c->field))[2]);
}

// `ok` starts as true so that an unused slot passes without reading.
void readValue(QxWqzFileIO& io, QxTexture& t, const Value& v) {
    bool ok = true;
    if (auto b = std::get_if<bool Texture::*>(&v)) {
        ok = io.readBool(t.**b);
    } else if (auto d = std::get_if<double Texture::*>(&v)) {
        // The file holds a float and the field is a double, so the value goes through a local. A
        // strength of 0.1 comes back as about 0.1000000015.
        float value = 0.0f;
        ok = io.readFloat(value);
        t.**d = value;
    } else if (auto c = std::get_if<Rgb>(&v)) {
        std::uint8_t* rgb = t.*(c->field);
        ok = io.readColor(rgb[0], rgb[1], rgb[2]);
    }
    if (!ok)
        QxWqzFileIO::throwDamaged();
}

void writeName(QxWqzFileIO& io, const QxTexture& t) {
    io.writeString(t.name);
}
void readName(QxWqzFileIO& io, RecordRead& r) {
    if (!io.readString(r.name))
        QxWqzFileIO::throwDamaged();
}

// An empty picture is stored as 0 × 0 without a pixel block (a pixel block
// always holds at least one pixel).
void writeImage(QxWqzFileIO& io, const QxTexture& t) {
    const QxImageBuffer& image = t.getImage();
    const bool empty = image.isEmpty();
    io.writeUInt32(empty ? 0u : static_cast<std::uint32_t>(image.width()));
    io.writeUInt32(empty ? 0u : static_cast<std::uint32_t>(image.height()));
    if (!empty)
        io.writeImagePixels(image);
}
void readImage(QxWqzFileIO& io, RecordRead& r) {
    std::uint32_t width = 0, height = 0;
    if (!io.readUInt32(width) || !io.readUInt32(height))
        QxWqzFileIO::throwDamaged();
    // Set for a 0 × 0 picture too, so an alpha chunk after it is accepted and reads no pixels.
    r.imageSeen = true;
    r.width = width;
    r.height = height;
    QxImageBuffer image;
    if (width != 0 || height != 0)
        io.readImagePixels(image, width, height);
    r.texture->getImage() = std::move(image);
    // The picture was replaced directly through getImage, so the display copy is released rather
    // than left from the earlier picture.
    r.texture->releaseDisplayCopy();
}

// A plane without a colour picture is not written: the picture would be stored as 0 × 0, and
// readAlpha would then expect no pixel block. The null test must come first.
bool hasAlphaPlane(const QxTexture& t) {
    return t.getAlphaPlane() && !t.getAlphaPlane()->isEmpty() && !t.getImage().isEmpty();
}
void writeAlpha(QxWqzFileIO& io, const QxTexture& t) {
    io.writeGrayImagePixels(*t.getAlphaPlane());
}
// Decoded at the size of the last colour image; whether it becomes the alpha
// plane is settled when the record ends, against the final colour image.
void readAlpha(QxWqzFileIO& io, RecordRead& r) {
    // The alpha chunk is decoded with the picture's size, so one that comes before any picture
    // counts as damage.
    if (!r.imageSeen)
        QxWqzFileIO::throwDamaged();
    auto alpha = std::make_unique<QxGrayImage>();
    if (r.width != 0 || r.height != 0)
        io.readGrayImagePixels(*alpha, r.width, r.height);
    r.alpha = std::move(alpha);
}

// The displacement chunk is written only when the flag is on, which is why writeDisplacement can
// write a constant true. Without the chunk a texture keeps the value it was created with.
bool displaces(const QxTexture& t) {
    return t.bumpDisplacement;
}
void writeDisplacement(QxWqzFileIO& io, const QxTexture&) {
    io.writeBool(true);
}
void readDisplacement(QxWqzFileIO& io, RecordRead& r) {
    if (!io.readBool(r.texture->bumpDisplacement))
        QxWqzFileIO::throwDamaged();
}

// The image entry must stay ahead of the alpha entry, as readAlpha needs the size first. Within an
// entry, values are written and read in the listed order, such as the transparency switch before
// its colour.
const Entry textureEntries[] = {
    {wqzChunkTextureName, {}, nullptr, writeName, readName},
    {wqzChunkTextureImage, {}, nullptr, writeImage, readImage},
    {wqzChunkTextureAlpha, {}, hasAlphaPlane, writeAlpha, readAlpha},
    {wqzChunkTextureInterpolation, {&Texture::interpolation}},
    {wqzChunkTextureTransparentColor,
     {&Texture::transparentColorOn, Rgb{&Texture::transparentColor}}},
    {wqzChunkTextureClipColor, {&Texture::clipColorOn, Rgb{&Texture::clipColor}}},
    {wqzChunkTextureStrength, {&Texture::strength}},
    {wqzChunkTextureDisplacement, {}, displaces, writeDisplacement, readDisplacement},
};

void writeTexture(QxWqzFileIO& io, const QxTexture& texture) {
    io.beginChunk(wqzChunkTexture);
    for (const Entry& entry : textureEntries) {
        if (entry.condition && !entry.condition(texture))
            continue;
        io.beginChunk(entry.tag);
        if (entry.writeSpecial) {
            entry.writeSpecial(io, texture);
        } else {
            for (const Value& value : entry.values)
                writeValue(io, texture, value);
        }
        io.endChunk();
    }
    io.writeExtraData(texture.getExtraData());
    io.endChunk();
}

void readTextureRecord(QxWqzFileIO& io, RecordRead& r) {
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        // Extra data has no entry in the table and would otherwise be skipped as unknown;
        // readExtraData gets the header itself, without enterChunk.
        if (sub.tag == wqzChunkExtraData) {
            r.texture->setExtraDataStore(io.readExtraData(sub));
            continue;
        }
        const auto entry = std::find_if(std::begin(textureEntries), std::end(textureEntries),
                                        [&](const Entry& e) { return e.tag == sub.tag; });
        if (entry == std::end(textureEntries)) {
            io.skipChunk(sub);
            continue;
        }
        io.enterChunk(sub);
        if (entry->readSpecial) {
            entry->readSpecial(io, r);
        } else {
            for (const Value& value : entry->values)
                readValue(io, *r.texture, value);
        }
        io.leaveChunk();
    }
    // setImage keeps the plane only when it has the colour image's size.
    if (r.alpha)
        r.texture->setImage(*r.alpha);
}

} // namespace

// A null pointer is written as a blank texture. In a list of A, null and B, leaving out the null
// would move B from third place to second, and figures would refer to the wrong texture.
void writeTexturesChunk(QxWqzFileIO& io, const std::vector<QxTexture*>& textures,
                        const QxNativeWriteContext&) {
    io.beginChunk(wqzChunkTextures);
    const QxTexture blank;
    for (const QxTexture* texture : textures) {
        // A record per entry keeps the numbers figure records refer to.
        writeTexture(io, texture ? *texture : blank);
    }
    io.endChunk();
}

void readTexturesChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch) {
    io.enterChunk(header);
    QxChunkHeader record;
    while (io.readChunkHeader(record)) {
        io.enterChunk(record);
        RecordRead r;
        r.texture = std::make_unique<QxTexture>();
        // A record without an interpolation chunk is thus read as having it off, whatever a new
        // QxTexture starts with.
        r.texture->interpolation = false;
        readTextureRecord(io, r);
        io.leaveChunk();

        QxTexture* existing = nullptr;
        // When merging, a record takes the first document texture of the same name. Only
        // documentTextures is searched, so two records of one name in the chunk do not merge with
        // each other.
        if (batch.mergeTextures) {
            const auto same =
                std::find_if(batch.documentTextures.begin(), batch.documentTextures.end(),
                             [&](const auto& named) { return named.first == r.name; });
            if (same != batch.documentTextures.end())
                existing = same->second;
        }
        if (existing) {
            // The number now leads to the document's texture; the one just read is freed with `r`.
            batch.textureByNumber.push_back(existing);
            continue;
        }
        r.texture->name = std::move(r.name);
        // The pointer is taken before the move, after which r.texture is null. The texture itself
        // stays where it is, so the pointer remains valid while batch.textures owns it.
        batch.textureByNumber.push_back(r.texture.get());
        batch.textures.push_back(std::move(r.texture));
    }
    io.leaveChunk();
}
