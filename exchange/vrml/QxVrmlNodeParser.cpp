// The VRML node parser: keywords, DEF and USE, group bodies and the body
// routine of every record kind.

#include "exchange/vrml/QxVrmlNodeParser.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/vrml/QxVrmlTokenizer.h"
#include "geometry/QxTransforms.h"

#include <cmath>
#include <strings.h>

namespace {

bool vrmlIs(const std::string& word, const char* name) {
    return strcasecmp(word.c_str(), name) == 0;
}

// Nodes with geometry that are passed over where children stand: groups of
// kinds not read (their children with them), inlined files, and geometry
// kinds of other versions and extensions.
constexpr const char* vrmlGeometryNotRead[] = {
    "Anchor",         "WWWAnchor",          "LOD",           "Inline",
    "WWWInline",      "Box",                "ElevationGrid", "Extrusion",
    "Text",           "NurbsSurface",       "NurbsCurve",    "IndexedNurbsSurface",
    "TrimmedSurface", "QuadMesh",           "FaceSet",       "LineSet",
    "TriangleStripSet", "IndexedTriangleStripSet", "IndexedTriangleSet", "TriangleSet",
    "IndexedTriangleFanSet", "TriangleFanSet", "GeoElevationGrid"};

// Counts a node passed over in the read's skipped elements.
void noteVrmlNodeNotRead(QxVrmlParseContext& context, const std::string& word) {
    if (context.read != nullptr)
        context.read->batch.skipped.add(word);
}

void requireVrmlBrace(QxVrmlParseContext& context) {
    if (!acceptVrmlBrace(context))
        throwVrmlSyntaxError();
}
void requireVrmlBracket(QxVrmlParseContext& context) {
    if (!acceptVrmlBracket(context))
        throwVrmlSyntaxError();
}
std::string requireVrmlWord(QxVrmlParseContext& context) {
    std::string word;
    if (!scanVrmlToken(context, word))
        throwVrmlSyntaxError();
    return word;
}
void needVrmlFloat(QxVrmlParseContext& context, float& value) {
    if (!readVrmlFloat(context, value))
        throwVrmlSyntaxError();
}
void needVrmlInt(QxVrmlParseContext& context, std::int32_t& value) {
    if (!readVrmlInt(context, value))
        throwVrmlSyntaxError();
}
void needVrmlBool(QxVrmlParseContext& context, bool& value) {
    if (!readVrmlBool(context, value))
        throwVrmlSyntaxError();
}
void needVrmlFloat2(QxVrmlParseContext& context, std::array<float, 2>& v) {
    if (!readVrmlFloat2(context, v))
        throwVrmlSyntaxError();
}
void needVrmlFloat3(QxVrmlParseContext& context, std::array<float, 3>& v) {
    if (!readVrmlFloat3(context, v))
        throwVrmlSyntaxError();
}
void needVrmlFloat4(QxVrmlParseContext& context, std::array<float, 4>& v) {
    if (!readVrmlFloat4(context, v))
        throwVrmlSyntaxError();
}
void needVrmlString(QxVrmlParseContext& context, std::string& out) {
    if (!readVrmlQuotedString(context, out))
        throwVrmlSyntaxError();
}

void registerVrmlDef(QxVrmlParseContext& context, const std::string& name, QxVrmlNode* record) {
    context.defTable[name] = record;
}

// A node field (appearance, material, texture, coord, fontStyle): DEF, USE
// or a keyword that is not examined, then the body of kind T. Returns the
// record appended to the holder's children.
template <typename T, typename Body>
QxVrmlNode* readVrmlNodeField(QxVrmlNode& holder, QxVrmlParseContext& context, Body body) {
    const std::string word = requireVrmlWord(context);
    if (word == "USE") {
        const std::string name = requireVrmlWord(context);
        auto reference = std::make_unique<T>(&holder);
        reference->isReference = true;
        if (const auto found = context.defTable.find(name);
            found != context.defTable.end() && found->second->type == reference->type)
            reference->target = found->second;
        return holder.adopt(std::move(reference));
    }
    std::string name;
    if (word == "DEF") {
        name = requireVrmlWord(context);
        requireVrmlWord(context); // the keyword, not examined
    }
    auto record = std::make_unique<T>(&holder);
    body(*record, context);
    T* raw = holder.adopt(std::move(record));
    if (!name.empty())
        registerVrmlDef(context, name, raw);
    return raw;
}

// The geometry of a Shape: the keyword chooses the kind.
QxVrmlNode* readVrmlGeometryField(QxVrmlShape& shape, QxVrmlParseContext& context) {
    std::string word = requireVrmlWord(context);
    if (word == "USE") {
        const std::string name = requireVrmlWord(context);
        auto reference = std::make_unique<QxVrmlNode>(vrmlReference, &shape);
        reference->isReference = true;
        if (const auto found = context.defTable.find(name);
            found != context.defTable.end() && isVrmlGeometryType(found->second))
            reference->target = found->second;
        return shape.adopt(std::move(reference));
    }
    std::string name;
    if (word == "DEF") {
        name = requireVrmlWord(context);
        word = requireVrmlWord(context);
    }
    std::unique_ptr<QxVrmlNode> record;
    const auto make = [&](auto kind, auto body) {
        auto r = std::make_unique<decltype(kind)>(&shape);
        body(*r, context);
        record = std::move(r);
    };
    if (vrmlIs(word, "PointSet"))
        make(QxVrmlPointSet(nullptr), parseVrmlPointSetBody);
    else if (vrmlIs(word, "IndexedLineSet"))
        make(QxVrmlIndexedLineSet(nullptr), parseVrmlIndexedLineSetBody);
    else if (vrmlIs(word, "IndexedFaceSet"))
        make(QxVrmlIndexedFaceSet(nullptr), parseVrmlIndexedFaceSetBody);
    else if (vrmlIs(word, "Cube"))
        make(QxVrmlBox(nullptr), parseVrmlCubeBody);
    else if (vrmlIs(word, "Box"))
        make(QxVrmlBox(nullptr), parseVrmlBoxBody);
    else if (vrmlIs(word, "Cone"))
        make(QxVrmlCone(nullptr), parseVrmlConeBody);
    else if (vrmlIs(word, "Cylinder"))
        make(QxVrmlCylinder(nullptr), parseVrmlCylinderBody);
    else if (vrmlIs(word, "ElevationGrid"))
        make(QxVrmlElevationGrid(nullptr), parseVrmlElevationGridBody);
    else if (vrmlIs(word, "Extrusion"))
        make(QxVrmlExtrusion(nullptr), parseVrmlExtrusionBody);
    else if (vrmlIs(word, "Sphere"))
        make(QxVrmlSphere(nullptr), parseVrmlSphereBody);
    else if (vrmlIs(word, "Text"))
        make(QxVrmlText(nullptr), parseVrmlTextBody);
    if (record == nullptr) {
        // Any node here is geometry; NULL is none.
        if (!vrmlIs(word, "NULL"))
            noteVrmlNodeNotRead(context, word);
        skipVrmlValue(context);
        return nullptr;
    }
    QxVrmlNode* raw = shape.adopt(std::move(record));
    if (!name.empty())
        registerVrmlDef(context, name, raw);
    return raw;
}

// Words up to the closing brace or bracket, each parsed as a child node.
void parseVrmlChildWords(QxVrmlNode& group, QxVrmlParseContext& context) {
    std::string word;
    while (scanVrmlToken(context, word))
        if (auto child = parseVrmlNode(&group, word, context))
            group.adopt(std::move(child));
}

void parseVrmlGroupBody(QxVrmlNode& group, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (group.type == vrmlBillboard && vrmlIs(word, "axisOfRotation")) {
            needVrmlFloat3(context, static_cast<QxVrmlBillboard&>(group).axisOfRotation);
        } else if (group.type == vrmlCollision && vrmlIs(word, "collide")) {
            needVrmlBool(context, static_cast<QxVrmlCollision&>(group).collide);
        } else if (auto child = parseVrmlNode(&group, word, context)) {
            group.adopt(std::move(child));
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlSwitchBody(QxVrmlSwitch& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "whichChoice")) {
            needVrmlInt(context, record.whichChoice);
        } else if (vrmlIs(word, "choice")) {
            requireVrmlBracket(context);
            parseVrmlChildWords(record, context);
            requireVrmlBracket(context);
        } else {
            skipVrmlValue(context);
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlChildrenList(QxVrmlNode& record, QxVrmlParseContext& context) {
    if (acceptVrmlBracket(context)) {
        parseVrmlChildWords(record, context);
        requireVrmlBracket(context);
        return;
    }
    parseVrmlChildWords(record, context);
}

// A rotation matrix from axis and angle, when both are usable.
bool makeVrmlRotation(Qx3DTMatrix& m, const std::array<float, 4>& r) {
    const bool axisUsable =
        std::fabs(r[0]) > 1e-6f || std::fabs(r[1]) > 1e-6f || std::fabs(r[2]) > 1e-6f;
    if (!axisUsable || !(std::fabs(r[3]) > 1e-6f))
        return false;
    Qx3DTMatrix rotation;
    if (!makeAxisRotationMatrix(rotation, r[3], Qx3DPoint(r[0], r[1], r[2])))
        return false;
    m = rotation;
    return true;
}

void parseVrmlSingleTransformBody(QxVrmlNode& record, const std::string& keyword,
                                  QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    scanVrmlToken(context, word); // the field name, not examined
    if (vrmlIs(keyword, "Rotation")) {
        std::array<float, 4> r{};
        needVrmlFloat4(context, r);
        makeVrmlRotation(record.matrix, r);
    } else {
        std::array<float, 3> v{};
        needVrmlFloat3(context, v);
        if (vrmlIs(keyword, "Translation"))
            makeTranslationMatrix(record.matrix, v[0], v[1], v[2]);
        else
            makeScaleMatrix(record.matrix, v[0], v[1], v[2]);
    }
    requireVrmlBrace(context);
}

void parseVrmlBindingBody(QxVrmlMaterialBinding& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    scanVrmlToken(context, word);
    record.value = requireVrmlWord(context);
    requireVrmlBrace(context);
}

template <typename Record, typename Body>
std::unique_ptr<QxVrmlNode> makeVrmlRecord(QxVrmlNode* parent, QxVrmlParseContext& context,
                                           Body body) {
    auto record = std::make_unique<Record>(parent);
    body(*record, context);
    return record;
}

} // namespace

std::unique_ptr<QxVrmlNode> parseVrmlNode(QxVrmlNode* parent, const std::string& keyword,
                                          QxVrmlParseContext& context) {
    QxVrmlNestingGuard nesting(context);
    const std::string& k = keyword;
    if (k == "DEF") {
        std::string name, inner;
        if (!scanVrmlToken(context, name) || !scanVrmlToken(context, inner))
            return nullptr;
        auto record = parseVrmlNode(parent, inner, context);
        if (record != nullptr)
            registerVrmlDef(context, name, record.get());
        return record;
    }
    if (k == "USE") {
        std::string name;
        if (!scanVrmlToken(context, name))
            return nullptr;
        const auto found = context.defTable.find(name);
        if (found == context.defTable.end())
            return nullptr;
        auto reference = std::make_unique<QxVrmlNode>(vrmlReference, parent);
        reference->isReference = true;
        reference->target = found->second;
        return reference;
    }
    if (vrmlIs(k, "NavigationInfo"))
        return makeVrmlRecord<QxVrmlNavigationInfo>(parent, context, parseVrmlNavigationInfoBody);
    if (vrmlIs(k, "WorldInfo"))
        return makeVrmlRecord<QxVrmlWorldInfo>(parent, context, parseVrmlWorldInfoBody);
    if (vrmlIs(k, "Shape"))
        return makeVrmlRecord<QxVrmlShape>(parent, context, parseVrmlShapeBody);
    if (vrmlIs(k, "Viewpoint"))
        return makeVrmlRecord<QxVrmlViewpoint>(parent, context, parseVrmlViewpointBody);
    if (vrmlIs(k, "PointLight"))
        return makeVrmlRecord<QxVrmlPointLight>(parent, context, parseVrmlPointLightBody);
    if (vrmlIs(k, "DirectionalLight"))
        return makeVrmlRecord<QxVrmlDirectionalLight>(parent, context,
                                                      parseVrmlDirectionalLightBody);
    if (vrmlIs(k, "SpotLight"))
        return makeVrmlRecord<QxVrmlSpotLight>(parent, context, parseVrmlSpotLightBody);
    if (vrmlIs(k, "Transform")) {
        auto record = std::make_unique<QxVrmlNode>(vrmlTransform, parent);
        parseVrmlTransformBody(*record, context);
        return record;
    }
    if (vrmlIs(k, "MatrixTransform")) {
        auto record = std::make_unique<QxVrmlNode>(vrmlMatrixRecord, parent);
        parseVrmlMatrixTransformBody(*record, context);
        return record;
    }
    if (vrmlIs(k, "children")) {
        auto record = std::make_unique<QxVrmlNode>(vrmlChildren, parent);
        parseVrmlChildrenList(*record, context);
        return record;
    }
    if (vrmlIs(k, "separator") || vrmlIs(k, "Group") || vrmlIs(k, "TransformSeparator")) {
        const std::int32_t type = vrmlIs(k, "separator") ? vrmlSeparator
                                  : vrmlIs(k, "Group")   ? vrmlGroup
                                                         : vrmlTransformSeparator;
        auto record = std::make_unique<QxVrmlNode>(type, parent);
        parseVrmlGroupBody(*record, context);
        return record;
    }
    if (vrmlIs(k, "billboard"))
        return makeVrmlRecord<QxVrmlBillboard>(parent, context, parseVrmlGroupBody);
    if (vrmlIs(k, "Collision"))
        return makeVrmlRecord<QxVrmlCollision>(parent, context, parseVrmlGroupBody);
    if (vrmlIs(k, "Switch"))
        return makeVrmlRecord<QxVrmlSwitch>(parent, context, parseVrmlSwitchBody);
    if (vrmlIs(k, "background"))
        return makeVrmlRecord<QxVrmlBackground>(parent, context, parseVrmlBackgroundBody);
    if (vrmlIs(k, "Translation") || vrmlIs(k, "Scale") || vrmlIs(k, "Rotation")) {
        auto record = std::make_unique<QxVrmlNode>(vrmlMatrixRecord, parent);
        parseVrmlSingleTransformBody(*record, k, context);
        return record;
    }
    if (vrmlIs(k, "MaterialBinding"))
        return makeVrmlRecord<QxVrmlMaterialBinding>(parent, context, parseVrmlBindingBody);
    if (vrmlIs(k, "Material"))
        return makeVrmlRecord<QxVrmlMaterial>(parent, context, parseVrmlMaterialBody);
    if (vrmlIs(k, "Coordinate3"))
        return makeVrmlRecord<QxVrmlCoordinate>(parent, context, parseVrmlCoordinateBody);
    if (vrmlIs(k, "PointSet"))
        return makeVrmlRecord<QxVrmlPointSet>(parent, context, parseVrmlPointSetBody);
    if (vrmlIs(k, "IndexedLineSet"))
        return makeVrmlRecord<QxVrmlIndexedLineSet>(parent, context, parseVrmlIndexedLineSetBody);
    if (vrmlIs(k, "IndexedFaceSet"))
        return makeVrmlRecord<QxVrmlIndexedFaceSet>(parent, context, parseVrmlIndexedFaceSetBody);
    if (vrmlIs(k, "Cube"))
        return makeVrmlRecord<QxVrmlBox>(parent, context, parseVrmlCubeBody);
    if (vrmlIs(k, "Cone"))
        return makeVrmlRecord<QxVrmlCone>(parent, context, parseVrmlConeBody);
    if (vrmlIs(k, "Cylinder"))
        return makeVrmlRecord<QxVrmlCylinder>(parent, context, parseVrmlCylinderBody);
    if (vrmlIs(k, "Sphere"))
        return makeVrmlRecord<QxVrmlSphere>(parent, context, parseVrmlSphereBody);
    if (vrmlIs(k, "AsciiText"))
        return makeVrmlRecord<QxVrmlText>(parent, context, parseVrmlTextBody);
    if (vrmlIs(k, "FontStyle"))
        return makeVrmlRecord<QxVrmlFontStyle>(parent, context, parseVrmlFontStyleBody);
    if (vrmlIs(k, "Texture2"))
        return makeVrmlRecord<QxVrmlTexture>(parent, context, parseVrmlTexture2Body);
    if (vrmlIs(k, "textureCoordinate2"))
        return makeVrmlRecord<QxVrmlTextureCoordinate>(parent, context,
                                                       parseVrmlTextureCoordinateBody);
    // ShapeHints, Info, sensors, interpolators, ROUTE and every other word,
    // and the VRML97 kinds that only stand in fields, are passed over; those
    // with geometry are named after the read.
    for (const char* kind : vrmlGeometryNotRead)
        if (vrmlIs(k, kind)) {
            noteVrmlNodeNotRead(context, k);
            break;
        }
    skipVrmlValue(context);
    return nullptr;
}

void parseVrmlMaterialBody(QxVrmlMaterial& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        const bool bracket = peekVrmlBracket(context) && acceptVrmlBracket(context);
        std::array<QxVrmlFloats, 3>* colour = vrmlIs(word, "ambientColor")    ? &record.ambientColor
                                              : vrmlIs(word, "diffuseColor")  ? &record.diffuseColor
                                              : vrmlIs(word, "specularColor") ? &record.specularColor
                                              : vrmlIs(word, "emissiveColor") ? &record.emissiveColor
                                                                              : nullptr;
        QxVrmlFloats* scalar = vrmlIs(word, "ambientIntensity") ? &record.ambientIntensity
                               : vrmlIs(word, "shininess")      ? &record.shininess
                               : vrmlIs(word, "transparency")   ? &record.transparency
                                                                : nullptr;
        if (colour != nullptr) {
            std::array<float, 3> rgb{};
            while (readVrmlColor(context, rgb)) {
                for (int c = 0; c < 3; ++c)
                    (*colour)[static_cast<std::size_t>(c)].push_back(rgb[static_cast<std::size_t>(c)]);
                if (!bracket)
                    break;
            }
        } else if (scalar != nullptr) {
            float value = 0.0f;
            while (readVrmlFloat(context, value)) {
                scalar->push_back(value);
                if (!bracket)
                    break;
            }
        }
        if (bracket)
            acceptVrmlBracket(context);
    }
    requireVrmlBrace(context);
}

void parseVrmlTexture2Body(QxVrmlTexture& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "fileName")) {
            readVrmlStringList(context, record.fileNames);
        } else if (vrmlIs(word, "wrapS") || vrmlIs(word, "wrapT")) {
            QxVrmlStrings unused;
            readVrmlStringList(context, unused);
        } else {
            skipVrmlValue(context);
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlImageTextureBody(QxVrmlTexture& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "url")) {
            readVrmlStringList(context, record.fileNames);
        } else if (vrmlIs(word, "repeatS") || vrmlIs(word, "repeatT")) {
            bool unused = false;
            needVrmlBool(context, unused);
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlTextureTransformBody(QxVrmlTextureTransform& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "center"))
            needVrmlFloat2(context, record.center);
        else if (vrmlIs(word, "scale"))
            needVrmlFloat2(context, record.scale);
        else if (vrmlIs(word, "translation"))
            needVrmlFloat2(context, record.translation);
        else if (vrmlIs(word, "rotation"))
            needVrmlFloat(context, record.rotation);
        else
            skipVrmlValue(context);
    }
    requireVrmlBrace(context);
}

void parseVrmlAppearanceBody(QxVrmlAppearance& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "material")) {
            record.material =
                readVrmlNodeField<QxVrmlMaterial>(record, context, parseVrmlMaterialBody);
        } else if (vrmlIs(word, "texture")) {
            record.texture =
                readVrmlNodeField<QxVrmlTexture>(record, context, parseVrmlImageTextureBody);
        } else if (vrmlIs(word, "textureTransform")) {
            requireVrmlWord(context);
            auto transform = std::make_unique<QxVrmlTextureTransform>(&record);
            parseVrmlTextureTransformBody(*transform, context);
            record.textureTransform = record.adopt(std::move(transform));
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlShapeBody(QxVrmlShape& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "appearance"))
            record.appearance =
                readVrmlNodeField<QxVrmlAppearance>(record, context, parseVrmlAppearanceBody);
        else if (vrmlIs(word, "geometry"))
            record.geometry = readVrmlGeometryField(record, context);
        else
            skipVrmlValue(context);
    }
    requireVrmlBrace(context);
}

void parseVrmlCoordinateBody(QxVrmlCoordinate& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    if (!scanVrmlToken(context, word) || !vrmlIs(word, "point"))
        return; // the rest, brace included, belongs to the enclosing body
    requireVrmlBracket(context);
    for (;;) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        if (!readVrmlFloat(context, x) || !readVrmlFloat(context, y))
            break;
        needVrmlFloat(context, z);
        record.points.emplace_back(x, y, z);
    }
    requireVrmlBracket(context);
    requireVrmlBrace(context);
}

void parseVrmlTextureCoordinateBody(QxVrmlTextureCoordinate& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    if (!scanVrmlToken(context, word) || !vrmlIs(word, "point"))
        throwVrmlSyntaxError();
    requireVrmlBracket(context);
    float u = 0.0f, v = 0.0f;
    while (readVrmlFloat(context, u)) {
        needVrmlFloat(context, v);
        record.u.push_back(u);
        record.v.push_back(v);
    }
    requireVrmlBracket(context);
    requireVrmlBrace(context);
}

void parseVrmlPointSetBody(QxVrmlPointSet& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word))
        if (vrmlIs(word, "coord"))
            record.coord =
                readVrmlNodeField<QxVrmlCoordinate>(record, context, parseVrmlCoordinateBody);
    requireVrmlBrace(context);
}

namespace {
QxVrmlNode* readVrmlIndexField(QxVrmlNode& holder, QxVrmlParseContext& context) {
    auto list = std::make_unique<QxVrmlIndexList>(&holder);
    readVrmlIndexList(context, *list);
    return holder.adopt(std::move(list));
}
} // namespace

void parseVrmlIndexedLineSetBody(QxVrmlIndexedLineSet& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "coord"))
            record.coord =
                readVrmlNodeField<QxVrmlCoordinate>(record, context, parseVrmlCoordinateBody);
        else if (vrmlIs(word, "coordIndex"))
            record.coordIndex = readVrmlIndexField(record, context);
    }
    requireVrmlBrace(context);
}

void parseVrmlIndexedFaceSetBody(QxVrmlIndexedFaceSet& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "coord")) {
            record.coord =
                readVrmlNodeField<QxVrmlCoordinate>(record, context, parseVrmlCoordinateBody);
        } else if (vrmlIs(word, "coordIndex")) {
            record.coordIndex = readVrmlIndexField(record, context);
        } else if (vrmlIs(word, "textureCoordIndex") || vrmlIs(word, "texCoordIndex")) {
            record.texCoordIndex = readVrmlIndexField(record, context);
        } else if (vrmlIs(word, "texCoord")) {
            requireVrmlWord(context);
            auto coords = std::make_unique<QxVrmlTextureCoordinate>(&record);
            parseVrmlTextureCoordinateBody(*coords, context);
            record.texCoord = record.adopt(std::move(coords));
        } else if (vrmlIs(word, "materialIndex")) {
            if (!acceptVrmlBracket(context)) {
                // The face set ends here; its brace closes the enclosing group.
                skipVrmlValue(context);
                return;
            }
            auto indices = std::make_unique<QxVrmlMaterialIndex>(&record);
            std::int32_t value = 0;
            while (readVrmlInt(context, value))
                indices->indices.push_back(value);
            requireVrmlBracket(context);
            record.materialIndex = record.adopt(std::move(indices));
        } else if (vrmlIs(word, "solid")) {
            needVrmlBool(context, record.solid);
        } else {
            skipVrmlValue(context);
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlCubeBody(QxVrmlBox& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "width"))
            needVrmlFloat(context, record.width);
        else if (vrmlIs(word, "height"))
            needVrmlFloat(context, record.height);
        else if (vrmlIs(word, "depth"))
            needVrmlFloat(context, record.depth);
    }
    requireVrmlBrace(context);
}

void parseVrmlBoxBody(QxVrmlBox& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (!vrmlIs(word, "size"))
            continue;
        if (!readVrmlFloat(context, record.width))
            break;
        needVrmlFloat(context, record.height);
        needVrmlFloat(context, record.depth);
    }
    requireVrmlBrace(context);
}

void parseVrmlConeBody(QxVrmlCone& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "bottomRadius"))
            needVrmlFloat(context, record.bottomRadius);
        else if (vrmlIs(word, "height"))
            needVrmlFloat(context, record.height);
        else if (vrmlIs(word, "side"))
            needVrmlBool(context, record.side);
        else if (vrmlIs(word, "bottom"))
            needVrmlBool(context, record.bottom);
    }
    requireVrmlBrace(context);
}

void parseVrmlCylinderBody(QxVrmlCylinder& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "height"))
            needVrmlFloat(context, record.height);
        else if (vrmlIs(word, "radius"))
            needVrmlFloat(context, record.radius);
        else if (vrmlIs(word, "parts"))
            record.parts = requireVrmlWord(context);
    }
    requireVrmlBrace(context);
}

void parseVrmlSphereBody(QxVrmlSphere& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word))
        if (vrmlIs(word, "radius"))
            needVrmlFloat(context, record.radius);
    requireVrmlBrace(context);
}

void parseVrmlElevationGridBody(QxVrmlElevationGrid& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "height"))
            readVrmlFloatList(context, record.height);
        else if (vrmlIs(word, "ccw"))
            needVrmlBool(context, record.ccw);
        else if (vrmlIs(word, "colorPerVertex"))
            needVrmlBool(context, record.colorPerVertex);
        else if (vrmlIs(word, "normalPerVertex"))
            needVrmlBool(context, record.normalPerVertex);
        else if (vrmlIs(word, "solid"))
            needVrmlBool(context, record.solid);
        else if (vrmlIs(word, "creaseAngle"))
            needVrmlFloat(context, record.creaseAngle);
        else if (vrmlIs(word, "xSpacing"))
            needVrmlFloat(context, record.xSpacing);
        else if (vrmlIs(word, "zSpacing"))
            needVrmlFloat(context, record.zSpacing);
        else if (vrmlIs(word, "xDimension"))
            needVrmlInt(context, record.xDimension);
        else if (vrmlIs(word, "zDimension"))
            needVrmlInt(context, record.zDimension);
        else
            skipVrmlValue(context);
    }
    requireVrmlBrace(context);
}

void parseVrmlExtrusionBody(QxVrmlExtrusion& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "crossSection")) {
            requireVrmlBracket(context);
            std::array<float, 2> v{};
            while (readVrmlFloat2(context, v))
                for (std::size_t i = 0; i < 2; ++i)
                    record.crossSection[i].push_back(v[i]);
            requireVrmlBracket(context);
        } else if (vrmlIs(word, "spine")) {
            requireVrmlBracket(context);
            std::array<float, 3> v{};
            while (readVrmlFloat3(context, v))
                for (std::size_t i = 0; i < 3; ++i)
                    record.spine[i].push_back(v[i]);
            requireVrmlBracket(context);
        } else if (vrmlIs(word, "orientation")) {
            requireVrmlBracket(context);
            std::array<float, 4> v{};
            while (readVrmlFloat4(context, v))
                for (std::size_t i = 0; i < 4; ++i)
                    record.orientation[i].push_back(v[i]);
            requireVrmlBracket(context);
        } else if (vrmlIs(word, "scale")) {
            readVrmlVec2List(context, record.scale[0], record.scale[1]);
        } else if (vrmlIs(word, "beginCap")) {
            needVrmlBool(context, record.beginCap);
        } else if (vrmlIs(word, "endCap")) {
            needVrmlBool(context, record.endCap);
        } else if (vrmlIs(word, "ccw")) {
            needVrmlBool(context, record.ccw);
        } else if (vrmlIs(word, "convex")) {
            needVrmlBool(context, record.convex);
        } else if (vrmlIs(word, "solid")) {
            needVrmlBool(context, record.solid);
        } else if (vrmlIs(word, "creaseAngle")) {
            needVrmlFloat(context, record.creaseAngle);
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlTextBody(QxVrmlText& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "length")) {
            readVrmlFloatList(context, record.length);
        } else if (vrmlIs(word, "string")) {
            readVrmlStringList(context, record.string);
        } else if (vrmlIs(word, "fontStyle")) {
            record.fontStyle =
                readVrmlNodeField<QxVrmlFontStyle>(record, context, parseVrmlFontStyleBody);
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlFontStyleBody(QxVrmlFontStyle& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "family")) {
            std::string text;
            if (peekVrmlBracket(context)) {
                acceptVrmlBracket(context);
                while (readVrmlQuotedString(context, text))
                    record.family.push_back(text);
                requireVrmlBracket(context);
            } else {
                needVrmlString(context, text);
                record.family.push_back(text);
            }
        } else if (vrmlIs(word, "justify")) {
            needVrmlString(context, record.justify);
        } else if (vrmlIs(word, "language")) {
            needVrmlString(context, record.language);
        } else if (vrmlIs(word, "style")) {
            needVrmlString(context, record.style);
        } else if (vrmlIs(word, "horizontal")) {
            needVrmlBool(context, record.horizontal);
        } else if (vrmlIs(word, "leftToRight")) {
            needVrmlBool(context, record.leftToRight);
        } else if (vrmlIs(word, "topToBottom")) {
            needVrmlBool(context, record.topToBottom);
        } else if (vrmlIs(word, "size")) {
            needVrmlFloat(context, record.size);
        } else if (vrmlIs(word, "spacing")) {
            needVrmlFloat(context, record.spacing);
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlNavigationInfoBody(QxVrmlNavigationInfo& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "headlight"))
            needVrmlBool(context, record.headlight);
        else if (vrmlIs(word, "speed"))
            needVrmlFloat(context, record.speed);
        else if (vrmlIs(word, "type"))
            readVrmlStringList(context, record.typeNames);
        else
            skipVrmlValue(context);
    }
    requireVrmlBrace(context);
}

void parseVrmlWorldInfoBody(QxVrmlWorldInfo& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "title")) {
            std::string text;
            if (readVrmlQuotedString(context, text))
                record.title = text;
        } else if (vrmlIs(word, "info")) {
            readVrmlStringList(context, record.info);
        } else {
            skipVrmlValue(context);
        }
    }
    requireVrmlBrace(context);
}

void parseVrmlViewpointBody(QxVrmlViewpoint& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "fieldOfView"))
            needVrmlFloat(context, record.fieldOfView);
        else if (vrmlIs(word, "jump"))
            needVrmlBool(context, record.jump);
        else if (vrmlIs(word, "orientation"))
            needVrmlFloat4(context, record.orientation);
        else if (vrmlIs(word, "position"))
            needVrmlFloat3(context, record.position);
        else if (vrmlIs(word, "description"))
            needVrmlString(context, record.description);
        else
            skipVrmlValue(context);
    }
    requireVrmlBrace(context);
}

void parseVrmlBackgroundBody(QxVrmlBackground& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "groundAngle"))
            readVrmlFloatList(context, record.groundAngle);
        else if (vrmlIs(word, "skyAngle"))
            readVrmlFloatList(context, record.skyAngle);
        else if (vrmlIs(word, "groundColor"))
            readVrmlVec3List(context, record.groundColor[0], record.groundColor[1],
                             record.groundColor[2]);
        else if (vrmlIs(word, "skyColor"))
            readVrmlVec3List(context, record.skyColor[0], record.skyColor[1], record.skyColor[2]);
        else if (vrmlIs(word, "backUrl"))
            readVrmlStringList(context, record.backUrl);
        else if (vrmlIs(word, "bottomUrl"))
            readVrmlStringList(context, record.bottomUrl);
        else if (vrmlIs(word, "frontUrl"))
            readVrmlStringList(context, record.frontUrl);
        else if (vrmlIs(word, "leftUrl"))
            readVrmlStringList(context, record.leftUrl);
        else if (vrmlIs(word, "rightUrl"))
            readVrmlStringList(context, record.rightUrl);
        else if (vrmlIs(word, "topUrl"))
            readVrmlStringList(context, record.topUrl);
        else
            skipVrmlValue(context);
    }
    requireVrmlBrace(context);
}

void parseVrmlPointLightBody(QxVrmlPointLight& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "ambientIntensity"))
            needVrmlFloat(context, record.ambientIntensity);
        else if (vrmlIs(word, "intensity"))
            needVrmlFloat(context, record.intensity);
        else if (vrmlIs(word, "radius"))
            needVrmlFloat(context, record.radius);
        else if (vrmlIs(word, "attenuation"))
            needVrmlFloat3(context, record.attenuation);
        else if (vrmlIs(word, "color"))
            needVrmlFloat3(context, record.color);
        else if (vrmlIs(word, "location"))
            needVrmlFloat3(context, record.location);
        else if (vrmlIs(word, "on"))
            needVrmlBool(context, record.on);
    }
    requireVrmlBrace(context);
}

void parseVrmlDirectionalLightBody(QxVrmlDirectionalLight& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "color"))
            needVrmlFloat3(context, record.color);
        else if (vrmlIs(word, "direction"))
            needVrmlFloat3(context, record.direction);
        else if (vrmlIs(word, "intensity"))
            needVrmlFloat(context, record.intensity);
        else if (vrmlIs(word, "on"))
            needVrmlBool(context, record.on);
    }
    requireVrmlBrace(context);
}

void parseVrmlSpotLightBody(QxVrmlSpotLight& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (vrmlIs(word, "ambientIntensity"))
            needVrmlFloat(context, record.ambientIntensity);
        else if (vrmlIs(word, "beamWidth"))
            needVrmlFloat(context, record.beamWidth);
        else if (vrmlIs(word, "cutOffAngle"))
            needVrmlFloat(context, record.cutOffAngle);
        else if (vrmlIs(word, "intensity"))
            needVrmlFloat(context, record.intensity);
        else if (vrmlIs(word, "radius"))
            needVrmlFloat(context, record.radius);
        else if (vrmlIs(word, "attenuation"))
            needVrmlFloat3(context, record.attenuation);
        else if (vrmlIs(word, "color"))
            needVrmlFloat3(context, record.color);
        else if (vrmlIs(word, "direction"))
            needVrmlFloat3(context, record.direction);
        else if (vrmlIs(word, "location"))
            needVrmlFloat3(context, record.location);
        else if (vrmlIs(word, "on"))
            needVrmlBool(context, record.on);
    }
    requireVrmlBrace(context);
}

void parseVrmlTransformBody(QxVrmlNode& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::array<float, 3> translation{0.0f, 0.0f, 0.0f}, scale{1.0f, 1.0f, 1.0f},
        center{0.0f, 0.0f, 0.0f};
    Qx3DTMatrix rotation, scaleOrientation;
    setIdentityMatrix(rotation);
    setIdentityMatrix(scaleOrientation);
    std::string word;
    while (scanVrmlToken(context, word)) {
        std::array<float, 4> r{};
        if (vrmlIs(word, "translation")) {
            needVrmlFloat3(context, translation);
        } else if (vrmlIs(word, "scale") || vrmlIs(word, "scaleFactor")) {
            needVrmlFloat3(context, scale);
        } else if (vrmlIs(word, "center")) {
            needVrmlFloat3(context, center);
        } else if (vrmlIs(word, "rotation")) {
            needVrmlFloat4(context, r);
            makeVrmlRotation(rotation, r);
        } else if (vrmlIs(word, "scaleOrientation")) {
            needVrmlFloat4(context, r);
            makeVrmlRotation(scaleOrientation, r);
        } else if (auto child = parseVrmlNode(&record, word, context)) {
            record.adopt(std::move(child));
        }
    }
    requireVrmlBrace(context);
    Qx3DTMatrix t, c, cInverse, s, soInverse;
    makeTranslationMatrix(t, translation[0], translation[1], translation[2]);
    makeTranslationMatrix(c, center[0], center[1], center[2]);
    makeTranslationMatrix(cInverse, -center[0], -center[1], -center[2]);
    makeScaleMatrix(s, scale[0], scale[1], scale[2]);
    if (!invertMatrix(scaleOrientation, soInverse))
        setIdentityMatrix(soInverse);
    record.matrix = t * c * rotation * scaleOrientation * s * soInverse * cInverse;
}

void parseVrmlMatrixTransformBody(QxVrmlNode& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (!vrmlIs(word, "matrix"))
            continue;
        float values[16];
        for (float& value : values) {
            if (!readVrmlFloat(context, value)) {
                // A short matrix: identity, and the brace is left to the group.
                setIdentityMatrix(record.matrix);
                return;
            }
        }
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                record.matrix(j, i) = values[i * 4 + j];
    }
    requireVrmlBrace(context);
}
