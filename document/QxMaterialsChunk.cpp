/*
 * Writes the document's materials as nested chunks and reads them back. One table,
 * materialEntries, drives both directions for the plain values: the writer walks it in order, and
 * the reader looks each tag up and skips those it does not find. Animation curves and effects have
 * functions of their own. The reader collects them in a MaterialRead and applies them after the
 * whole record is read: the material's curves first, then the ambient link of older files, then
 * the effects with their curves. Truncated values count as damage, while curve counts that do not
 * fit together give an empty curve.
 */
#include "document/QxMaterialsChunk.h"

#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <memory>
#include <string_view>
#include <variant>

namespace {

// ---- Animation lists (the material's own parameters and each effect's) ----

// One animated parameter as the file stores it: its component curves and the
// one display range every component gets.
struct StoredParameter {
    // Taken from the file unchecked; whoever uses it as an index has to test its range first.
    std::uint32_t number = 0;
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    float maximum = 1.0f;
    float minimum = 0.0f;
};

// What the writer hands over for one parameter; a null curve is written as an
// empty one.
struct ParameterToWrite {
    // The parameter's index in the material or effect, so the order of parameters there is part of
    // the file format.
    std::uint32_t number = 0;
    int componentCount = 1;
    // Borrowed from the material, which must stay unchanged until the list is written. Slots from
    // componentCount on are not written.
    std::array<const QxBSplineCurve*, 3> curves{};
    float maximum = 1.0f;
    float minimum = 0.0f;
};

// Writes degree, keys and knots as three sub-chunks of one component record.
void writeComponentCurve(QxWqzFileIO& io, const QxBSplineCurve* curve) {
    // Writing a record even for a null curve keeps the positions: a parameter with only its third
    // component animated still reads back with that curve third.
    static const QxBSplineCurve emptyCurve;
    const QxBSplineCurve& c = curve ? *curve : emptyCurve;
    io.beginChunk(wqzChunkAnimationComponent);
    io.beginChunk(wqzChunkAnimationCurveDegree);
    io.writeUInt32(static_cast<std::uint32_t>(c.getDegree()));
    io.endChunk();
    io.beginChunk(wqzChunkAnimationKeys);
    io.writeUInt32(static_cast<std::uint32_t>(c.getControlPointCount()));
    for (const Qx3DVector& p : c.getControlPoints()) {
        // Control points are homogeneous, with the weight in z, while the file holds plain time
        // and value: (6, 4, 2) is written as 3 and 2. A zero weight counts as 1 to avoid dividing
        // by zero. The weight itself is not stored.
        const double w = p.z != 0.0 ? p.z : 1.0;
        io.beginChunk(wqzChunkAnimationKey);
        io.writeFloat(static_cast<float>(p.x / w));
        io.writeFloat(static_cast<float>(p.y / w));
        io.endChunk();
    }
    io.endChunk();
    io.beginChunk(wqzChunkAnimationCurveKnots);
    io.writeUInt32(static_cast<std::uint32_t>(c.getKnotCount()));
    for (double knot : c.getKnotVector())
        io.writeFloat(static_cast<float>(knot));
    io.endChunk();
    io.endChunk();
}

void writeAnimationList(QxWqzFileIO& io, const std::vector<ParameterToWrite>& parameters) {
    // Without animated parameters the whole list chunk is left out.
    if (parameters.empty())
        return;
    io.beginChunk(wqzChunkAnimationList);
    for (const ParameterToWrite& p : parameters) {
        io.beginChunk(wqzChunkAnimatedParameter);
        io.writeUInt32(p.number);
        io.writeUInt32(static_cast<std::uint32_t>(p.componentCount));
        for (int c = 0; c < p.componentCount; ++c)
            writeComponentCurve(io, p.curves[c]);
        io.endChunk();
        // The range is a sibling of the parameter chunk, not nested in it. It must follow
        // directly, because the reader takes the next chunk as the range.
        io.beginChunk(wqzChunkAnimationRange);
        // Minimum before maximum, the reverse of the order of the struct's members.
        io.writeFloat(p.minimum);
        io.writeFloat(p.maximum);
        io.endChunk();
    }
    io.endChunk();
}

// Reads an element count and passes the least number of bytes those elements need to
// requireInChunk before the caller reserves memory for them. 1000 keys of 14 bytes need 14000
// bytes. The product is 64-bit, so even the largest count cannot overflow it with the small sizes
// used here.
std::uint32_t readCount(QxWqzFileIO& io, std::uint64_t elementSize) {
    std::uint32_t n = 0;
    if (!io.readUInt32(n))
        QxWqzFileIO::throwDamaged();
    io.requireInChunk(elementSize * n);
    return n;
}

// A component record: degree 3 when 0x5430 is missing; counts that do not
// make a curve give an empty curve, not damage.
std::unique_ptr<QxBSplineCurve> readComponentCurve(QxWqzFileIO& io) {
    // Kept unsigned and unchecked until the whole record is read, since the degree can only be
    // judged against the number of points.
    std::uint32_t degree = 3;
    std::vector<Qx3DVector> points;
    std::vector<double> knots;
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        io.enterChunk(sub);
        if (sub.tag == wqzChunkAnimationCurveDegree) {
            if (!io.readUInt32(degree))
                QxWqzFileIO::throwDamaged();
        } else if (sub.tag == wqzChunkAnimationKeys) {
            // Each key is a 6-byte chunk header and two floats.
            const std::uint32_t n = readCount(io, 14);
            // A repeated key chunk replaces the earlier points instead of adding to them.
            points.clear();
            points.reserve(n);
            for (std::uint32_t i = 0; i < n; ++i) {
                QxChunkHeader key;
                if (!io.readChunkHeader(key))
                    QxWqzFileIO::throwDamaged();
                io.enterChunk(key);
                float time = 0.0f, value = 0.0f;
                // The tag is tested first, so no floats are read from a foreign chunk. Inside the
                // counted keys another tag is damage, unlike at the level above, where unknown
                // sub-chunks are passed over.
                if (key.tag != wqzChunkAnimationKey || !io.readFloat(time) || !io.readFloat(value))
                    QxWqzFileIO::throwDamaged();
                io.leaveChunk();
                // Weight 1 matches the writer, which has already divided the weight out.
                points.emplace_back(time, value, 1.0);
            }
        } else if (sub.tag == wqzChunkAnimationCurveKnots) {
            const std::uint32_t m = readCount(io, 4);
            knots.clear();
            knots.reserve(m);
            for (std::uint32_t i = 0; i < m; ++i) {
                float knot = 0.0f;
                if (!io.readFloat(knot))
                    QxWqzFileIO::throwDamaged();
                knots.push_back(knot);
            }
        }
        io.leaveChunk();
    }
    // 64-bit, so that adding a degree near the 32-bit limit cannot wrap.
    const std::uint64_t n = points.size();
    // A curve needs more points than its degree and exactly points + degree + 1 knots: degree 3
    // with 4 points takes 8 knots. The first test also catches a curve without points.
    if (degree >= n || knots.size() != n + degree + 1)
        return std::make_unique<QxBSplineCurve>();
    return std::make_unique<QxBSplineCurve>(std::move(knots), std::move(points),
                                            static_cast<int>(degree), false);
}

// The content of a 0x2530 whose header was just read: 0x2531 groups, each
// directly followed by its 0x2535 range.
std::vector<StoredParameter> readAnimationList(QxWqzFileIO& io, const QxChunkHeader& header) {
    // Enters and leaves the list chunk itself, so callers must hand over the header without
    // entering the chunk.
    std::vector<StoredParameter> parameters;
    io.enterChunk(header);
    QxChunkHeader group;
    while (io.readChunkHeader(group)) {
        if (group.tag != wqzChunkAnimatedParameter) {
            io.skipChunk(group);
            continue;
        }
        StoredParameter p;
        io.enterChunk(group);
        if (!io.readUInt32(p.number))
            QxWqzFileIO::throwDamaged();
        // Every component record needs at least its chunk header.
        const std::uint32_t count = readCount(io, 6);
        // Components carry no number of their own; their order in the file is their index.
        for (std::uint32_t c = 0; c < count; ++c) {
            QxChunkHeader component;
            if (!io.readChunkHeader(component))
                QxWqzFileIO::throwDamaged();
            io.enterChunk(component);
            p.curves.push_back(readComponentCurve(io));
            io.leaveChunk();
        }
        io.leaveChunk();

        QxChunkHeader range;
        // A missing range, or another chunk in its place, is damage: the defaults of
        // StoredParameter do not stand in for it.
        if (!io.readChunkHeader(range) || range.tag != wqzChunkAnimationRange)
            QxWqzFileIO::throwDamaged();
        io.enterChunk(range);
        if (!io.readFloat(p.minimum) || !io.readFloat(p.maximum))
            QxWqzFileIO::throwDamaged();
        io.leaveChunk();
        parameters.push_back(std::move(p));
    }
    io.leaveChunk();
    return parameters;
}

// The curves of one parameter with its range given to every component.
void splitStored(StoredParameter& p, int componentCount,
                 std::vector<std::unique_ptr<QxBSplineCurve>>& curves, std::vector<float>& maxima,
                 std::vector<float>& minima) {
    // Surplus curves are dropped and missing ones are not made up: three stored curves for a
    // one-component parameter give one, while one stored curve for three components stays one.
    const std::size_t n =
        std::min<std::size_t>(p.curves.size(), static_cast<std::size_t>(componentCount));
    // The caller moves these vectors away after each use. Clearing and assigning give them a known
    // content again, so they can serve the next parameter.
    curves.clear();
    // The curves move out of p, so a parameter can be split only once.
    for (std::size_t c = 0; c < n; ++c)
        curves.push_back(std::move(p.curves[c]));
    maxima.assign(n, p.maximum);
    minima.assign(n, p.minimum);
}

// ---- The material record's value table ----

// Accessors of one value of a sub-chunk; the alternative gives the layout.
struct Colour {
    // Packed with red in the lowest byte, then green, then blue.
    std::uint32_t (*get)(const QxMaterial&);
    void (*set)(QxMaterial&, std::uint32_t);
};
struct Float {
    double (*get)(const QxMaterial&);
    void (*set)(QxMaterial&, double); // null: read and dropped
};
struct Flag {
    bool (*get)(const QxMaterial&);
    // Called without a null test by readValue, so an entry may leave it null only when it has a
    // readSpecial.
    void (*set)(QxMaterial&, bool);
};
struct Byte {
    int (*get)(const QxMaterial&);
    void (*set)(QxMaterial&, int);
};
struct Text {
    // Returns a reference, so the getter has to name a string that lives in the material, not a
    // temporary.
    const std::u16string& (*get)(const QxMaterial&);
    void (*set)(QxMaterial&, std::u16string);
};
using Value = std::variant<std::monostate, Colour, Float, Flag, Byte, Text>;

// An effect waiting to be attached; its curves can be set only once the material holds the effect.
struct EffectRead {
    std::unique_ptr<QxFunctionalMaterial> binding;
    std::vector<StoredParameter> parameters;
};

// What reading one material record gathers. It lives for that record only, except that
// missingPlugins points to a list shared by all records of the chunk.
struct MaterialRead {
    QxMaterial& material;
    // Whether 0x2201 was seen; older files lack it.
    bool separateAmbientSeen = false;
    std::vector<StoredParameter> parameters;
    // The effects, in file order.
    std::vector<EffectRead> effects;
    // Identifiers of effects whose plug-in is not installed, each once.
    std::vector<std::u16string>* missingPlugins = nullptr;
};

using WriteCondition = bool (*)(const QxMaterial&);
using ReadSpecial = void (*)(QxWqzFileIO&, MaterialRead&);

// One sub-chunk of a material record. The order of `values` is the byte layout; unused slots hold
// monostate, which neither writes nor reads anything.
struct Entry {
    std::uint16_t tag;
    std::array<Value, 3> values;
    // Null means the entry is written for every material. Reading does not ask it.
    WriteCondition condition = nullptr;
    // Replaces the plain reading of `values`.
    ReadSpecial readSpecial = nullptr;
};

void writeValue(QxWqzFileIO& io, const QxMaterial& m, const Value& v) {
    if (auto c = std::get_if<Colour>(&v)) {
        const std::uint32_t packed = c->get(m);
        io.writeColor(static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                      static_cast<std::uint8_t>(packed >> 16));
    } else if (auto f = std::get_if<Float>(&v)) {
        io.writeFloat(static_cast<float>(f->get(m)));
    } else if (auto b = std::get_if<Flag>(&v)) {
        io.writeBool(b->get(m));
    } else if (auto y = std::get_if<Byte>(&v)) {
        // Only the low eight bits reach the file.
        const std::uint8_t byte = static_cast<std::uint8_t>(y->get(m));
        io.writeBytes(&byte, 1);
    } else if (auto t = std::get_if<Text>(&v)) {
        io.writeString(t->get(m));
    }
}

void readValue(QxWqzFileIO& io, QxMaterial& m, const Value& v) {
    // Some setters run even after a failed read. That does no lasting harm, as the check at the
    // end abandons the whole material.
    bool ok = true;
    if (auto c = std::get_if<Colour>(&v)) {
        std::uint8_t r = 0, g = 0, b = 0;
        ok = io.readColor(r, g, b);
        c->set(m, r | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16);
    } else if (auto f = std::get_if<Float>(&v)) {
        float value = 0.0f;
        ok = io.readFloat(value);
        // The value has been consumed by now, so a null setter drops it without shifting the
        // values after it.
        if (ok && f->set)
            f->set(m, value);
    } else if (auto b = std::get_if<Flag>(&v)) {
        bool flag = false;
        ok = io.readBool(flag);
        b->set(m, flag);
    } else if (auto y = std::get_if<Byte>(&v)) {
        std::uint8_t byte = 0;
        ok = io.readBytes(&byte, 1);
        y->set(m, byte);
    } else if (auto t = std::get_if<Text>(&v)) {
        std::u16string text;
        ok = io.readString(text);
        t->set(m, std::move(text));
    }
    if (!ok)
        QxWqzFileIO::throwDamaged();
}

// The stored flag replaces the reading default (independent); a linked
// material takes the diffuse colour into the ambient one.
void readSeparateAmbient(QxWqzFileIO& io, MaterialRead& r) {
    bool separate = false;
    if (!io.readBool(separate))
        QxWqzFileIO::throwDamaged();
    // Relies on the material having been set to independent before reading, so a stored true
    // changes nothing and a stored false makes the link.
    if (separate != r.material.isAmbientSeparate()) {
        r.material.setSeparateAmbient(separate);
        if (!separate)
            r.material.linkAmbientDiffuse(false);
    }
    // Keeps settleOlderAmbientLink from guessing a link the file has already decided.
    r.separateAmbientSeen = true;
}

// The rows are written in this order, but the reader finds them by tag, so records may hold them
// in another order. Slots within a row must keep theirs: the specular chunk is the colour followed
// by the shininess.
const Entry materialEntries[] = {
    {wqzChunkMaterialName,
     {Text{[](const QxMaterial& m) -> const std::u16string& { return m.name; },
           [](QxMaterial& m, std::u16string s) { m.name = std::move(s); }}}},
    {wqzChunkMaterialAmbient,
     {Colour{[](const QxMaterial& m) { return m.getAmbient(); },
             [](QxMaterial& m, std::uint32_t c) { m.setAmbient(c); }}}},
    {wqzChunkMaterialDiffuse,
     {Colour{[](const QxMaterial& m) { return m.getDiffuse(); },
             [](QxMaterial& m, std::uint32_t c) { m.setDiffuse(c); }}}},
    {wqzChunkMaterialSpecular,
     {Colour{[](const QxMaterial& m) { return m.getSpecular(); },
             [](QxMaterial& m, std::uint32_t c) { m.setSpecular(c); }},
      Float{[](const QxMaterial& m) -> double { return m.getShininess(); },
            [](QxMaterial& m, double v) { m.setShininess(static_cast<float>(v)); }}}},
    {wqzChunkMaterialEmission,
     {Colour{[](const QxMaterial& m) { return m.getEmission(); },
             [](QxMaterial& m, std::uint32_t c) { m.setEmission(c); }},
      Float{[](const QxMaterial& m) { return m.getEmissionPower(); },
            [](QxMaterial& m, double v) { m.setEmissionPower(v); }},
      // Reserved: written 0, ignored when read.
      Float{[](const QxMaterial&) { return 0.0; }, nullptr}}},
    {wqzChunkMaterialOpacity,
     {Float{[](const QxMaterial& m) -> double { return m.getOpacity(); },
            [](QxMaterial& m, double v) { m.setOpacity(static_cast<float>(v)); }}}},
    {wqzChunkMaterialReflection,
     {Float{[](const QxMaterial& m) { return m.getReflection(); },
            [](QxMaterial& m, double v) { m.setReflection(v); }}}},
    {wqzChunkMaterialReflectionColor,
     {Colour{[](const QxMaterial& m) { return m.getReflectionColor(); },
             [](QxMaterial& m, std::uint32_t c) { m.setReflectionColor(c); }}}},
    {wqzChunkMaterialRefraction,
     {Float{[](const QxMaterial& m) { return m.getRefraction(); },
            [](QxMaterial& m, double v) { m.setRefraction(v); }}}},
    {wqzChunkMaterialRoughness,
     {Float{[](const QxMaterial& m) { return m.getRoughness(); },
            [](QxMaterial& m, double v) { m.setRoughness(v); }}}},
    {wqzChunkMaterialShadowing,
     {Flag{[](const QxMaterial& m) { return m.getShadowing(); },
           [](QxMaterial& m, bool on) { m.setShadowing(on); }}}},
    {wqzChunkMaterialSeparateAmbient,
     {Flag{[](const QxMaterial& m) { return m.isAmbientSeparate(); }, nullptr}},
     nullptr,
     readSeparateAmbient},
    {wqzChunkMaterialAuxFlag,
     {Flag{[](const QxMaterial& m) { return m.noOutline; },
           [](QxMaterial& m, bool on) { m.noOutline = on; }}}},
    // The setter refuses values below the tolerance; the default stays then.
    {wqzChunkMaterialPreviewRadius,
     {Float{[](const QxMaterial& m) -> double { return m.getPreviewRadius(); },
            [](QxMaterial& m, double v) { m.setPreviewRadius(static_cast<float>(v)); }}}},
    // Written only when not 0; the setter stores values above 2 as 2.
    {wqzChunkMaterialPreviewBackground,
     {Byte{[](const QxMaterial& m) { return m.getPreviewBackground(); },
           [](QxMaterial& m, int v) { m.setPreviewBackground(v); }}},
     [](const QxMaterial& m) { return m.getPreviewBackground() != 0; }},
};

// ---- Writing ----

std::vector<ParameterToWrite> materialParameters(const QxMaterial& m) {
    std::vector<ParameterToWrite> parameters;
    for (int i = 0; i < materialAnimationParameterCount; ++i) {
        // Parameters without animation leave a gap in the numbers, which is why each one stores
        // its own.
        if (!m.isParameterAnimated(i))
            continue;
        ParameterToWrite p;
        p.number = static_cast<std::uint32_t>(i);
        p.componentCount = getMaterialAnimationParameterDimension(i);
        for (int c = 0; c < p.componentCount; ++c)
            p.curves[c] = m.getParameterCurve(i, c);
        // One range per parameter: the last component's.
        m.getParameterRange(i, p.componentCount - 1, p.maximum, p.minimum);
        parameters.push_back(p);
    }
    return parameters;
}

std::vector<ParameterToWrite> effectParameters(const QxMaterial& m, int effect) {
    std::vector<ParameterToWrite> parameters;
    const auto* tracks = m.getEffectTracks(effect);
    if (!tracks)
        return parameters;
    for (std::size_t j = 0; j < tracks->size(); ++j) {
        const QxAnimationTrack* track = (*tracks)[j].get();
        // A track whose curves are all null is treated like no track. Later tracks keep their
        // index j: with tracks 0 and 1 empty, the third is still written as number 2.
        if (!track || std::none_of(track->curves.begin(), track->curves.end(),
                                   [](const auto& curve) { return curve != nullptr; }))
            continue;
        ParameterToWrite p;
        p.number = static_cast<std::uint32_t>(j);
        // Anything but dimension 3 is written as a single component.
        p.componentCount = track->dimension == 3 ? 3 : 1;
        for (int c = 0; c < p.componentCount; ++c)
            p.curves[c] = track->curves[c].get();
        // As for the material's own parameters, the file has room for one range, and the last
        // component supplies it.
        p.maximum = track->rangeMax[p.componentCount - 1];
        p.minimum = track->rangeMin[p.componentCount - 1];
        parameters.push_back(p);
    }
    return parameters;
}

void writeEffect(QxWqzFileIO& io, const QxMaterial& m, int index) {
    const QxFunctionalMaterial* effect = m.getEffect(index);
    if (!effect)
        return;
    io.beginChunk(wqzChunkMaterialEffect);
    io.beginChunk(wqzChunkEffectIdentifier);
    io.writeString(effect->identifier);
    io.endChunk();
    io.beginChunk(wqzChunkEffectParameters);
    // A missing block or a negative size is written as an empty block.
    const int size = effect->data ? std::max(effect->size, 0) : 0;
    io.writeByteBlock(effect->data.get(), static_cast<std::uint32_t>(size));
    io.endChunk();
    writeAnimationList(io, effectParameters(m, index));
    io.endChunk();
}

void writeMaterial(QxWqzFileIO& io, const QxMaterial& m) {
    io.beginChunk(wqzChunkMaterial);
    for (const Entry& entry : materialEntries) {
        // A skipped entry leaves no chunk, so the reader keeps the default for it.
        if (entry.condition && !entry.condition(m))
            continue;
        io.beginChunk(entry.tag);
        for (const Value& value : entry.values)
            writeValue(io, m, value);
        io.endChunk();
    }
    // The lists come after the values and the effects after the material's own list. Effects carry
    // no number, so their order in the file is their position in the material.
    writeAnimationList(io, materialParameters(m));
    for (int e = 0; e < m.getEffectCount(); ++e)
        writeEffect(io, m, e);
    io.writeExtraData(m.extraData.get());
    io.endChunk();
}

// ---- Reading ----

// Declarations of a missing plug-in's parameters, as far as the stored
// curves tell them, so that the curves are kept and written back as read.
std::vector<QxEffectParameterDeclaration>
declarationsOfStored(const std::vector<StoredParameter>& parameters) {
    // The plug-in interface's own bound of a parameter table.
    constexpr std::uint32_t tableLimit = 1000;
    std::vector<QxEffectParameterDeclaration> declarations;
    for (const StoredParameter& p : parameters) {
        // Bounds the table that the resize below makes. Number 999 gives 1000 entries, while the
        // largest 32-bit number plus one would wrap to 0.
        if (p.number >= tableLimit)
            continue;
        // Numbers may have gaps or come in any order: the table only grows, and numbers that are
        // not stored keep a default declaration.
        if (declarations.size() <= p.number)
            declarations.resize(p.number + 1);
        // Exactly three curves mark a colour. If a number occurs twice, the later one counts.
        declarations[p.number] = {p.curves.size() == 3, p.maximum, p.minimum};
    }
    return declarations;
}

// An effect record. An effect whose plug-in is not installed keeps its
// identifier, parameter block and curves without entry points: nothing
// calls it, a save writes it back, and it works again once the plug-in is
// there. Its identifier joins the list the open names.
void readEffect(QxWqzFileIO& io, const QxChunkHeader& header, MaterialRead& r) {
    // Everything is gathered before the effect is bound, because its sub-chunks may come in any
    // order and the declarations depend on the curves.
    std::u16string identifier;
    std::vector<std::uint8_t> block;
    std::vector<StoredParameter> parameters;
    io.enterChunk(header);
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        if (sub.tag == wqzChunkAnimationList) {
            // Comes before enterChunk, since readAnimationList enters the chunk itself.
            parameters = readAnimationList(io, sub);
            continue;
        }
        io.enterChunk(sub);
        if (sub.tag == wqzChunkEffectIdentifier) {
            if (!io.readString(identifier))
                QxWqzFileIO::throwDamaged();
        } else if (sub.tag == wqzChunkEffectParameters) {
            // The size limit makes the conversion to int further down exact.
            if (!io.readByteBlock(block) || block.size() > INT_MAX)
                QxWqzFileIO::throwDamaged();
        }
        io.leaveChunk();
    }
    io.leaveChunk();

    auto binding = std::make_unique<QxFunctionalMaterial>();
    // The stored identifier goes through currentIdentifier first, so the lookup uses the
    // identifier that function returns.
    if (!QxFunctionalMaterial::bindById(QxFunctionalMaterial::currentIdentifier(identifier),
                                        *binding)) {
        binding->animationParameters = declarationsOfStored(parameters);
        if (r.missingPlugins != nullptr &&
            std::find(r.missingPlugins->begin(), r.missingPlugins->end(), binding->identifier) ==
                r.missingPlugins->end())
            r.missingPlugins->push_back(binding->identifier);
    }
    binding->setParameterBlock(block.data(), static_cast<int>(block.size()));
    // Added whether or not the plug-in was found, so the effects keep their order and number.
    r.effects.push_back({std::move(binding), std::move(parameters)});
}

bool sameCurve(const QxBSplineCurve* a, const QxBSplineCurve* b) {
    // Two missing curves are equal; a missing and a present one are not.
    if (!a || !b)
        return a == b;
    // Compares exactly, without a tolerance: both curves come from stored floats, so curves
    // written from the same values read back identical.
    if (a->getDegree() != b->getDegree() || a->isClosed() != b->isClosed() ||
        a->getKnotVector() != b->getKnotVector())
        return false;
    const auto& pa = a->getControlPoints();
    const auto& pb = b->getControlPoints();
    return std::equal(pa.begin(), pa.end(), pb.begin(), pb.end(),
                      [](const Qx3DVector& p, const Qx3DVector& q) {
                          return p.x == q.x && p.y == q.y && p.z == q.z;
                      });
}

// Older files have no 0x2201: ambient and diffuse that agree (colours and
// curves) were linked.
void settleOlderAmbientLink(QxMaterial& m) {
    // Any difference leaves the material independent, the state it was given before reading.
    if (m.getAmbient() != m.getDiffuse())
        return;
    for (int c = 0; c < 3; ++c)
        if (!sameCurve(m.getParameterCurve(materialAmbient, c),
                       m.getParameterCurve(materialDiffuse, c)))
            return;
    // Undoes the separation set for reading, then makes the link, in the same order as
    // readSeparateAmbient.
    m.setSeparateAmbient(false);
    m.linkAmbientDiffuse(false);
}

void readMaterialRecord(QxWqzFileIO& io, MaterialRead& r) {
    QxMaterial& m = r.material;
    QxChunkHeader sub;
    while (io.readChunkHeader(sub)) {
        // Extra data, animation lists and effects are picked out before the table lookup, because
        // their readers take the header and handle the chunk themselves.
        if (sub.tag == wqzChunkExtraData) {
            m.extraData = io.readExtraData(sub);
            continue;
        }
        if (sub.tag == wqzChunkAnimationList) {
            // A second list replaces what an earlier one gave.
            r.parameters = readAnimationList(io, sub);
            continue;
        }
        if (sub.tag == wqzChunkMaterialEffect) {
            readEffect(io, sub, r);
            continue;
        }
        const auto entry = std::find_if(std::begin(materialEntries), std::end(materialEntries),
                                        [&](const Entry& e) { return e.tag == sub.tag; });
        // A tag without an entry is skipped rather than treated as damage, so records with
        // additional chunks can still be read.
        if (entry == std::end(materialEntries)) {
            io.skipChunk(sub);
            continue;
        }
        io.enterChunk(sub);
        if (entry->readSpecial) {
            entry->readSpecial(io, r);
        } else {
            for (const Value& value : entry->values)
                readValue(io, m, value);
        }
        io.leaveChunk();
    }

    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::vector<float> maxima, minima;
    for (StoredParameter& p : r.parameters) {
        // Numbers outside the known parameters become -1 and are passed over, which also drops
        // their curves.
        const int index =
            p.number < materialAnimationParameterCount ? static_cast<int>(p.number) : -1;
        if (index < 0)
            continue;
        splitStored(p, getMaterialAnimationParameterDimension(index), curves, maxima, minima);
        // Gives up all three vectors; splitStored fills them afresh for the next parameter.
        m.setParameterAnimationCurves(std::move(curves), std::move(maxima), std::move(minima),
                                      index);
    }
    // Has to follow the loop above, as it compares the ambient and diffuse curves set there.
    if (!r.separateAmbientSeen)
        settleOlderAmbientLink(m);

    for (EffectRead& effect : r.effects) {
        // Taken before the effect is added, so it is the index the new effect gets at the end of
        // the list.
        const int position = m.getEffectCount();
        // The reference is bound before the pointer is moved: the move hands over ownership but
        // leaves the object where it is.
        const QxFunctionalMaterial& binding = *effect.binding;
        m.addEffect(std::move(effect.binding));
        for (StoredParameter& p : effect.parameters) {
            // Curves for parameters the effect does not declare are dropped. The test also guards
            // the lookup by index below.
            if (p.number >= static_cast<std::uint32_t>(binding.getAnimationParameterCount()))
                continue;
            const int j = static_cast<int>(p.number);
            splitStored(p, binding.getAnimationParameter(j).isColor ? 3 : 1, curves, maxima,
                        minima);
            m.setEffectParameterAnimationCurves(j, position, std::move(curves), std::move(maxima),
                                                std::move(minima));
        }
    }
}

} // namespace

void writeMaterialsChunk(QxWqzFileIO& io, const std::vector<QxMaterial*>& materials,
                         const QxNativeWriteContext&) {
    io.beginChunk(wqzChunkMaterials);
    // Takes the place of null entries: for the list A, null, B a default record is written second,
    // and B stays third.
    const QxMaterial blank;
    for (const QxMaterial* material : materials) {
        // A record per entry keeps the numbers figure records refer to.
        writeMaterial(io, material ? *material : blank);
    }
    io.endChunk();
}

void readMaterialsChunk(QxWqzFileIO& io, const QxChunkHeader& header, QxNativeReadBatch& batch) {
    // Shared by all the materials, so a plug-in missing from several of them is named once, in a
    // single message.
    std::vector<std::u16string> missingPlugins;
    io.enterChunk(header);
    QxChunkHeader record;
    while (io.readChunkHeader(record)) {
        auto material = std::make_unique<QxMaterial>();
        // Independent while reading, so the ambient colour does not overwrite
        // the diffuse one; keys are not written into curves being read.
        material->setSeparateAmbient(true);
        material->recordKeys = false;
        // Filled by position, so the order of MaterialRead's members matters here.
        MaterialRead r{*material, false, {}, {}, &missingPlugins};
        io.enterChunk(record);
        readMaterialRecord(io, r);
        io.leaveChunk();
        // Switched back on only after the curves have been applied. If reading throws, the
        // material is destroyed with its unique_ptr and not added to the batch.
        material->recordKeys = true;
        // Records are added in file order, which gives each material the position it was written
        // at.
        batch.materials.push_back(std::move(material));
    }
    io.leaveChunk();
    if (!missingPlugins.empty())
        batch.messages.push_back({missingPluginsMessage(missingPlugins)});
}

namespace {

// The material plug-ins built with the program: a missing one is named as
// the user knows it, by its display name and the file that installs it.
struct ShippedMaterialPlugin {
    // The views point to string literals, which last as long as the program.
    std::u16string_view identifier;
    std::u16string_view displayName;
    std::u16string_view file;
};
constexpr ShippedMaterialPlugin shippedMaterialPlugins[] = {
    {u"km.checker", u"チェック", u"checker.kfm"}, {u"km.lattice", u"格子", u"lattice.kfm"},
    {u"km.wood", u"木目", u"wood.kfm"},           {u"km.cloth", u"布", u"cloth.kfm"},
    {u"km.glare", u"グレア", u"glare.kfm"},       {u"km.vapor", u"蒸気", u"nebulo.kfm"},
    {u"km.angulet", u"angulet", u"angulet.kfm"},
};

} // namespace

// Builds one fixed sentence followed by a line for each identifier, in the order given. The
// identifier km.wood becomes 木目（wood.kfm）.
std::u16string missingPluginsMessage(const std::vector<std::u16string>& identifiers) {
    std::u16string text = u"次のプラグインがインストールされていないため、その効果は使えません。"
                          u"効果の設定は保存時にそのまま残り、プラグインをインストールすると"
                          u"再び使えます。";
    for (const std::u16string& identifier : identifiers) {
        text += u"\n";
        // Matches the whole identifier exactly, so a differently spelled one is shown as it
        // stands.
        const auto* shipped = std::find_if(std::begin(shippedMaterialPlugins), std::end(shippedMaterialPlugins),
                                           [&](const ShippedMaterialPlugin& p) { return p.identifier == identifier; });
        if (shipped == std::end(shippedMaterialPlugins)) {
            // Another author's plug-in: the file knows it only by its key.
            text += identifier;
            continue;
        }
        text += shipped->displayName;
        text += u"（";
        text += shipped->file;
        text += u"）";
    }
    return text;
}
