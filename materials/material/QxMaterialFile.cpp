// Writing and reading material files. The reader works on the file's bytes in
// memory and checks every length against the bytes its chunk has left, so a
// damaged file can neither make it read outside the file nor allocate more
// than the file holds.

#include "materials/material/QxMaterialFile.h"

#include "document/QxTemporaryFiles.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxException.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The decoder compares these bytes before it reads a chunk; a file shorter than three bytes
// already fails in take().
constexpr std::uint8_t kmmMagic[3] = {0x4D, 0x54, 0x1A};

// Nesting matters: shininess is looked for only inside the specular chunk, emission power only
// inside the emission chunk, and an effect's identifier and block only inside a kmmEffect. The
// same tag at another level is skipped as unknown. A sub-chunk tag used in the specular or
// emission body must not equal kmmTypeColor, because one 16-bit value there tells a colour from a
// sub-chunk.
enum KmmTag : std::uint16_t {
    kmmVersion = 0x0001,
    kmmName = 0x0005,
    kmmAmbient = 0x0010,
    kmmDiffuse = 0x0020,
    kmmSpecular = 0x0030,
    kmmShininess = 0x0040,
    kmmEmission = 0x0050,
    kmmEmissionPower = 0x0051,
    kmmOpacity = 0x0060,
    kmmReflectance = 0x0070,
    kmmReflectionColor = 0x0078,
    kmmRefraction = 0x0080,
    kmmRoughness = 0x0090,
    kmmShadow = 0x0100,
    kmmEffects = 0x1000,
    kmmEffect = 0x1010,
    kmmEffectId = 0x1011,
    kmmEffectBlock = 0x1012,
};

// Marker in front of a colour, string or byte block. Floats, the version number and the shadow
// byte carry none; their chunk body is just the value.
enum KmmValueType : std::uint16_t { kmmTypeColor = 1, kmmTypeString = 2, kmmTypeBlock = 3 };

// ---- Writing ----

class KmmByteWriter {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + n);
    }
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) u8(static_cast<std::uint8_t>(v >> shift));
    }
    // Narrows to float and writes its bit pattern: 1.0 has the bits 0x3F800000 and goes out as 00
    // 00 80 3F.
    void f32(double v) {
        const float f = static_cast<float>(v);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        u32(bits);
    }
    // Lowest byte first, and the top byte of the packed value is dropped: 0x00332211 becomes 01 00
    // 11 22 33, five bytes with the marker.
    void color(std::uint32_t packed) {
        u16(kmmTypeColor);
        u8(static_cast<std::uint8_t>(packed));
        u8(static_cast<std::uint8_t>(packed >> 8));
        u8(static_cast<std::uint8_t>(packed >> 16));
    }
    // The length counts bytes, not characters: three UTF-16 units give 6. No terminator is
    // written.
    void wideString(const std::u16string& text) {
        u16(kmmTypeString);
        const std::size_t start = openLength();
        for (char16_t c : text) u16(static_cast<std::uint16_t>(c));
        closeLength(start);
    }
    // Null data or a size of zero or less still writes the marker and a zero length, so the reader
    // finds a complete value.
    void block(const std::uint8_t* data, int size) {
        u16(kmmTypeBlock);
        const std::size_t start = openLength();
        if (data && size > 0) bytes(data, static_cast<std::size_t>(size));
        closeLength(start);
    }
    // The length is not known yet, so its place goes on the open_ stack. Chunks may nest but must
    // be closed innermost first, with one closeChunk for each openChunk.
    void openChunk(std::uint16_t tag) {
        u16(tag);
        open_.push_back(openLength());
    }
    void closeChunk() {
        closeLength(open_.back());
        open_.pop_back();
    }
    const std::vector<std::uint8_t>& data() const { return out_; }

private:
    // Writes a placeholder length; returns where it stands.
    std::size_t openLength() {
        const std::size_t at = out_.size();
        u32(0);
        return at;
    }
    // Overwrites the placeholder with the number of bytes written after it. For the version chunk
    // the length stands at offset 5 and the buffer ends at 13, so 13 - 5 - 4 = 4 is stored. The
    // place is kept as an index because out_ may move as it grows.
    void closeLength(std::size_t at) {
        const std::size_t length = out_.size() - at - 4;
        if (length > std::numeric_limits<std::uint32_t>::max()) throwMaterialFileError();
        for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }

    std::vector<std::uint8_t> out_;
    std::vector<std::size_t> open_;
};

void kmmWriteFloatChunk(KmmByteWriter& w, std::uint16_t tag, double value) {
    w.openChunk(tag);
    w.f32(value);
    w.closeChunk();
}

void kmmWriteColorChunk(KmmByteWriter& w, std::uint16_t tag, std::uint32_t color) {
    w.openChunk(tag);
    w.color(color);
    w.closeChunk();
}

std::vector<std::uint8_t> kmmEncodeMaterial(const QxMaterial& m) {
    KmmByteWriter w;
    w.bytes(kmmMagic, sizeof kmmMagic);
    w.openChunk(kmmVersion);
    w.u32(1);
    w.closeChunk();
    w.openChunk(kmmName);
    w.wideString(m.name);
    w.closeChunk();
    kmmWriteColorChunk(w, kmmAmbient, m.getAmbient());
    kmmWriteColorChunk(w, kmmDiffuse, m.getDiffuse());
    // The shininess chunk is opened before the specular one is closed, so it lies in the same
    // body: 5 bytes of colour and a 10-byte sub-chunk give a length of 15. Emission is built
    // alike.
    w.openChunk(kmmSpecular);
    w.color(m.getSpecular());
    kmmWriteFloatChunk(w, kmmShininess, m.getShininess());
    w.closeChunk();
    w.openChunk(kmmEmission);
    w.color(m.getEmission());
    kmmWriteFloatChunk(w, kmmEmissionPower, m.getEmissionPower());
    w.closeChunk();
    kmmWriteFloatChunk(w, kmmOpacity, m.getOpacity());
    kmmWriteFloatChunk(w, kmmReflectance, m.getReflection());
    kmmWriteColorChunk(w, kmmReflectionColor, m.getReflectionColor());
    kmmWriteFloatChunk(w, kmmRefraction, m.getRefraction());
    kmmWriteFloatChunk(w, kmmRoughness, m.getRoughness());
    w.openChunk(kmmShadow);
    w.u8(m.getShadowing() ? 1 : 0);
    w.closeChunk();
    // Written even without effects; the body is then empty and the reader's loop ends at once.
    w.openChunk(kmmEffects);
    for (int i = 0; i < m.getEffectCount(); ++i) {
        const QxFunctionalMaterial* effect = m.getEffect(i);
        w.openChunk(kmmEffect);
        // The identifier must precede the block, since the reader gives a block to the identifier
        // it read last.
        w.openChunk(kmmEffectId);
        w.wideString(effect->identifier);
        w.closeChunk();
        w.openChunk(kmmEffectBlock);
        w.block(effect->data.get(), effect->size);
        w.closeChunk();
        w.closeChunk();
    }
    w.closeChunk();
    return w.data();
}

// ---- Reading ----

// A bounded view of the bytes of one chunk body (or of the whole file).
class KmmReader {
public:
    // The view covers pos up to, but not including, end and does not own the bytes. pos must not
    // exceed end, or the unsigned subtraction in left() would wrap to a huge count.
    KmmReader(const std::uint8_t* bytes, std::size_t pos, std::size_t end)
        : bytes_(bytes), pos_(pos), end_(end) {}

    bool atEnd() const { return pos_ >= end_; }
    std::size_t left() const { return end_ - pos_; }
    std::size_t position() const { return pos_; }

    // Comparing n with left(), rather than adding it to pos_, cannot overflow. The result points
    // into the file's bytes and is valid only as long as they are.
    const std::uint8_t* take(std::size_t n) {
        if (n > left()) throwMaterialFileError();
        const std::uint8_t* at = bytes_ + pos_;
        pos_ += n;
        return at;
    }
    std::uint8_t u8() { return *take(1); }
    std::uint16_t u16() {
        const std::uint8_t* p = take(2);
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t u32() {
        const std::uint8_t* p = take(4);
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    float f32() {
        const std::uint32_t bits = u32();
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A length field followed by its body: the body's reader. A body longer
    // than what is left here is an error.
    KmmReader body() {
        const std::uint32_t length = u32();
        if (length > left()) throwMaterialFileError();
        KmmReader inner(bytes_, pos_, pos_ + length);
        // The parent passes the whole body at once, so whatever the inner reader leaves unread is
        // skipped and the next tag is still found.
        pos_ += length;
        return inner;
    }
    std::uint32_t color() {
        if (u16() != kmmTypeColor) throwMaterialFileError();
        return colorBytes();
    }
    // For a caller that has already consumed the marker, as kmmReadColorWithScalar does.
    std::uint32_t colorBytes() {
        const std::uint8_t* p = take(3);
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16);
    }
    std::u16string wideString() {
        if (u16() != kmmTypeString) throwMaterialFileError();
        const std::uint32_t length = u32();
        // An odd byte count cannot hold whole UTF-16 units. The length is checked before the
        // string is allocated, so a false one costs no memory.
        if (length % 2 != 0 || length > left()) throwMaterialFileError();
        const std::uint8_t* p = take(length);
        std::u16string text(length / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
        }
        return text;
    }
    // A typed byte block: its bytes (null for length 0) and length.
    const std::uint8_t* block(int& size) {
        if (u16() != kmmTypeBlock) throwMaterialFileError();
        const std::uint32_t length = u32();
        if (length > left() || length > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
            throwMaterialFileError();
        }
        size = static_cast<int>(length);
        return length ? take(length) : nullptr;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t pos_;
    std::size_t end_;
};

// 0x0030 and 0x0050: the colour, then sub-chunks of which one holds a float.
template <typename ColorSetter, typename FloatSetter>
void kmmReadColorWithScalar(KmmReader body, std::uint16_t scalarTag, ColorSetter setColor,
                            FloatSetter setScalar) {
    // Each round starts with a 16-bit value: either the colour marker, followed directly by three
    // bytes and no length, or a sub-chunk tag with length and body. Colour and scalar may come in
    // either order or be absent, and an absent one leaves its setter uncalled.
    while (!body.atEnd()) {
        const std::uint16_t marker = body.u16();
        if (marker == kmmTypeColor) {
            setColor(body.colorBytes());
            continue;
        }
        KmmReader sub = body.body();
        if (marker == scalarTag) setScalar(sub.f32());
    }
}

void kmmReadEffect(KmmReader body, QxMaterial& material) {
    // Effects are collected first and added only after the whole chunk has been read, so an error
    // part-way adds none of this chunk's effects.
    std::vector<std::unique_ptr<QxFunctionalMaterial>> read;
    while (!body.atEnd()) {
        const std::uint16_t tag = body.u16();
        KmmReader sub = body.body();
        if (tag == kmmEffectId) {
            auto binding = std::make_unique<QxFunctionalMaterial>();
            const std::u16string identifier = sub.wideString();
            // An effect whose plug-in is not installed stays, unbound, with
            // its identifier and block.
            QxFunctionalMaterial::bindById(identifier, *binding);
            read.push_back(std::move(binding));
        } else if (tag == kmmEffectBlock) {
            // A block belongs to the identifier before it, so one with no identifier ahead of it
            // is a format error.
            if (read.empty()) throwMaterialFileError();
            int size = 0;
            const std::uint8_t* block = sub.block(size);
            read.back()->setParameterBlock(block, size);
        }
    }
    for (auto& effect : read) material.addEffect(std::move(effect));
}

void kmmReadEffects(KmmReader body, QxMaterial& material) {
    while (!body.atEnd()) {
        const std::uint16_t tag = body.u16();
        KmmReader sub = body.body();
        if (tag == kmmEffect) kmmReadEffect(sub, material);
    }
}

void kmmDecodeMaterial(const std::uint8_t* bytes, std::size_t size, QxMaterial& m) {
    KmmReader file(bytes, 0, size);
    const std::uint8_t* magic = file.take(3);
    if (std::memcmp(magic, kmmMagic, sizeof kmmMagic) != 0) throwMaterialFileError();
    // Chunks may come in any order and none is required: a file of just the magic succeeds and
    // sets nothing. Leftover bytes too few for a tag and a length raise the error.
    while (!file.atEnd()) {
        const std::uint16_t tag = file.u16();
        KmmReader body = file.body();
        switch (tag) {
        case kmmVersion:
            body.u32(); // any version is accepted
            break;
        case kmmName:
            m.name = body.wideString();
            break;
        case kmmAmbient:
            m.setAmbient(body.color());
            break;
        case kmmDiffuse:
            m.setDiffuse(body.color());
            break;
        case kmmReflectionColor:
            m.setReflectionColor(body.color());
            break;
        case kmmSpecular:
            kmmReadColorWithScalar(
                body, kmmShininess, [&](std::uint32_t c) { m.setSpecular(c); },
                [&](float v) { m.setShininess(v); });
            break;
        case kmmEmission:
            kmmReadColorWithScalar(
                body, kmmEmissionPower, [&](std::uint32_t c) { m.setEmission(c); },
                [&](float v) { m.setEmissionPower(v); });
            break;
        case kmmOpacity:
            m.setOpacity(body.f32());
            break;
        case kmmReflectance:
            m.setReflection(body.f32());
            break;
        case kmmRefraction:
            m.setRefraction(body.f32());
            break;
        case kmmRoughness:
            m.setRoughness(body.f32());
            break;
        case kmmShadow:
            // Only 1 turns the shadow on; any other byte turns it off.
            m.setShadowing(body.u8() == 1);
            break;
        case kmmEffects:
            kmmReadEffects(body, m);
            break;
        default:
            break; // unknown chunks are skipped by their length
        }
    }
}

} // namespace

void throwMaterialFileError() { throw QxException<int>(std::u16string(), 2); }

bool writeMaterialFile(const std::string& path, const QxMaterial& material) {
    std::vector<std::uint8_t> bytes;
    try {
        // Encoding finishes before the writer opens, so a body too long for its 32-bit length
        // fails without touching the disk.
        bytes = kmmEncodeMaterial(material);
    } catch (const QxException<int>&) {
        return false;
    }
    QxAtomicFileWriter writer;
    if (!writer.open(path)) return false;
    if (!writeAll(writer.fd(), bytes.data(), bytes.size())) return false;
    return writer.commit();
}

int readMaterialBytes(const std::uint8_t* bytes, std::size_t size, QxMaterial& material) {
    // A format error raised at any depth of the chunk readers becomes one result code here; other
    // exceptions, such as a failed allocation, pass through.
    try {
        kmmDecodeMaterial(bytes, size, material);
    } catch (const QxException<int>&) {
        return materialFileDamaged;
    }
    return materialFileRead;
}

int readMaterialFile(const std::string& path, QxMaterial& material) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return materialFileCannotOpen;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    bool failed = false;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        bytes.insert(bytes.end(), buffer, buffer + n);
        // A short count means either the end or a read error, and ferror, asked before fclose,
        // tells them apart. A file of 70000 bytes takes reads of 65536 and 4464; one of exactly
        // 65536 needs a second read that returns 0.
        if (n < sizeof buffer) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed) return materialFileDamaged;
    // An empty file arrives with size 0 and counts as damaged, since the magic cannot be taken.
    return readMaterialBytes(bytes.data(), bytes.size(), material);
}
