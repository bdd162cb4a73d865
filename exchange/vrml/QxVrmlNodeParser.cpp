// The VRML node parser: keywords, DEF and USE, group bodies and the body
// routine of every record kind.

#include "exchange/vrml/QxVrmlNodeParser.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/vrml/QxVrmlFieldTable.h"
#include "exchange/vrml/QxVrmlTokenizer.h"
#include "geometry/QxTransforms.h"

#include <cmath>
#include <span>

namespace {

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
    // Without a read there is no batch to count in, and the node is passed over silently.
    if (context.read != nullptr)
        context.read->batch.skipped.add(word);
}

void registerVrmlDef(QxVrmlParseContext& context, const std::string& name, QxVrmlNode* record) {
    // A repeated name replaces the earlier record, so a USE gets the latest DEF before it.
    // References already made keep their old target.
    context.defTable[name] = record;
}

// A node field (appearance, material, texture, coord, fontStyle): DEF, USE
// or a keyword that is not examined, then the body of kind T. Returns the
// record appended to the holder's children.
template <typename T, typename Body>
QxVrmlNode* readVrmlNodeField(QxVrmlNode& holder, QxVrmlParseContext& context, Body body) {
    const std::string word = requireVrmlWord(context);
    // DEF and USE are compared with exact case, while node and field names elsewhere are matched
    // without regard to case.
    if (word == "USE") {
        const std::string name = requireVrmlWord(context);
        // The reference is a full record of kind T, so its type code is that of the field and can
        // be compared with the named record.
        auto reference = std::make_unique<T>(&holder);
        reference->isReference = true;
        // A name that is unknown, or that belongs to another kind, leaves target null. The field
        // then still holds a reference record and the parse goes on.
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
    // While the body is read the record belongs to this unique_ptr, so a syntax error thrown from
    // the body frees it.
    auto record = std::make_unique<T>(&holder);
    body(*record, context);
    T* raw = holder.adopt(std::move(record));
    // The name is entered after the body is complete. A USE of the same name inside the body
    // therefore cannot reach the record being read and form a loop.
    if (!name.empty())
        registerVrmlDef(context, name, raw);
    return raw;
}

// Makes the record of one node kind and reads its body.
using QxVrmlRecordMaker = std::unique_ptr<QxVrmlNode> (*)(QxVrmlNode* parent,
                                                          QxVrmlParseContext& context);
// The body routine is a template argument, so each combination becomes a plain function whose
// address fits the keyword tables below. The record is freed if the body throws.
template <typename Record, auto Body>
std::unique_ptr<QxVrmlNode> makeVrmlRecord(QxVrmlNode* parent, QxVrmlParseContext& context) {
    auto record = std::make_unique<Record>(parent);
    Body(*record, context);
    return record;
}
// The same for the kinds kept as a plain record of their type.
template <std::int32_t Type, auto Body>
std::unique_ptr<QxVrmlNode> makeVrmlPlainRecord(QxVrmlNode* parent, QxVrmlParseContext& context) {
    // The type comes from the template argument because the plain record has no constructor that
    // sets it.
    auto record = std::make_unique<QxVrmlNode>(Type, parent);
    Body(*record, context);
    return record;
}

// One row of a keyword table: the word in the file and the function that makes and fills its
// record.
struct QxVrmlNodeKind {
    const char* keyword;
    QxVrmlRecordMaker make;
};

// Takes the first row that matches without regard to case; null means the kind is not read.
QxVrmlRecordMaker findVrmlNodeKind(std::span<const QxVrmlNodeKind> kinds, const std::string& word) {
    for (const QxVrmlNodeKind& kind : kinds)
        if (vrmlIs(word, kind.keyword))
            return kind.make;
    return nullptr;
}

// The kinds the geometry field of a Shape reads.
constexpr QxVrmlNodeKind vrmlGeometryKinds[] = {
    {"PointSet", makeVrmlRecord<QxVrmlPointSet, parseVrmlPointSetBody>},
    {"IndexedLineSet", makeVrmlRecord<QxVrmlIndexedLineSet, parseVrmlIndexedLineSetBody>},
    {"IndexedFaceSet", makeVrmlRecord<QxVrmlIndexedFaceSet, parseVrmlIndexedFaceSetBody>},
    {"Cube", makeVrmlRecord<QxVrmlBox, parseVrmlCubeBody>},
    {"Box", makeVrmlRecord<QxVrmlBox, parseVrmlBoxBody>},
    {"Cone", makeVrmlRecord<QxVrmlCone, parseVrmlConeBody>},
    {"Cylinder", makeVrmlRecord<QxVrmlCylinder, parseVrmlCylinderBody>},
    {"ElevationGrid", makeVrmlRecord<QxVrmlElevationGrid, parseVrmlElevationGridBody>},
    {"Extrusion", makeVrmlRecord<QxVrmlExtrusion, parseVrmlExtrusionBody>},
    {"Sphere", makeVrmlRecord<QxVrmlSphere, parseVrmlSphereBody>},
    {"Text", makeVrmlRecord<QxVrmlText, parseVrmlTextBody>}};

// The geometry of a Shape: the keyword chooses the kind.
QxVrmlNode* readVrmlGeometryField(QxVrmlShape& shape, QxVrmlParseContext& context) {
    std::string word = requireVrmlWord(context);
    if (word == "USE") {
        const std::string name = requireVrmlWord(context);
        // The kind of geometry is not known until the name is found, so this reference has the
        // general code rather than that of one geometry kind.
        auto reference = std::make_unique<QxVrmlNode>(vrmlReference, &shape);
        reference->isReference = true;
        // A name that stands for something other than geometry, such as a material, leaves the
        // target null.
        if (const auto found = context.defTable.find(name);
            found != context.defTable.end() && isVrmlGeometryType(found->second))
            reference->target = found->second;
        return shape.adopt(std::move(reference));
    }
    std::string name;
    if (word == "DEF") {
        name = requireVrmlWord(context);
        // The word after the name is kept, unlike in readVrmlNodeField, because it chooses the
        // body to read.
        word = requireVrmlWord(context);
    }
    const QxVrmlRecordMaker make = findVrmlNodeKind(vrmlGeometryKinds, word);
    // Makes and reads the record in one step. Null here means that the keyword is not in the
    // table, since the makers either return a record or throw.
    std::unique_ptr<QxVrmlNode> record = make != nullptr ? make(&shape, context) : nullptr;
    if (record == nullptr) {
        // Any node here is geometry; NULL is none.
        if (!vrmlIs(word, "NULL"))
            noteVrmlNodeNotRead(context, word);
        // Passes over what follows the keyword so that the Shape's loop goes on behind it. A DEF
        // name in front of it is not registered, and a later USE of that name finds no geometry.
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
    // Stops at the closing brace or bracket without consuming it; the caller checks for the one it
    // expects. Words that yield no record, such as unread kinds, add no child.
    while (scanVrmlToken(context, word))
        if (auto child = parseVrmlNode(&group, word, context))
            group.adopt(std::move(child));
}

// Shared by Separator, Group, TransformSeparator, Billboard and Collision. The kind's own field is
// tried first, and any other word is taken as a child node.
void parseVrmlGroupBody(QxVrmlNode& group, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (group.type == vrmlBillboard && vrmlIs(word, "axisOfRotation")) {
            // The cast is valid because the keyword table makes records of this type code as
            // QxVrmlBillboard; the collision case below rests on the same pairing.
            needVrmlValue(context, static_cast<QxVrmlBillboard&>(group).axisOfRotation);
        } else if (group.type == vrmlCollision && vrmlIs(word, "collide")) {
            needVrmlValue(context, static_cast<QxVrmlCollision&>(group).collide);
        } else if (auto child = parseVrmlNode(&group, word, context)) {
            group.adopt(std::move(child));
        }
    }
    // The loop also ends at a closing bracket or at the end of the text; this turns both into a
    // syntax error.
    requireVrmlBrace(context);
}

void parseVrmlSwitchBody(QxVrmlSwitch& record, QxVrmlParseContext& context) {
    static constexpr QxVrmlField<QxVrmlSwitch> fields[] = {
        {"whichChoice", &QxVrmlSwitch::whichChoice}};
    // The nodes of choice become direct children of the switch, in file order. Other unknown
    // fields are passed over together with their values.
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue,
                    [&](const std::string& word) {
                        if (!vrmlIs(word, "choice"))
                            return QxVrmlFieldRead::notAField;
                        // One function accepts brackets of both directions, so the same call opens
                        // the list here and closes it two lines below.
                        requireVrmlBracket(context);
                        parseVrmlChildWords(record, context);
                        requireVrmlBracket(context);
                        return QxVrmlFieldRead::read;
                    });
}

void parseVrmlChildrenList(QxVrmlNode& record, QxVrmlParseContext& context) {
    // With a bracket the list ends at its closing partner. Without one, the words up to the
    // enclosing brace all become children of this record, and that brace is left for the enclosing
    // body.
    if (acceptVrmlBracket(context)) {
        parseVrmlChildWords(record, context);
        requireVrmlBracket(context);
        return;
    }
    parseVrmlChildWords(record, context);
}

// A rotation matrix from axis and angle, when both are usable.
bool makeVrmlRotation(Qx3DTMatrix& m, const std::array<float, 4>& r) {
    // One component beyond the tolerance is enough for a direction; an axis of 0 0 0 has none.
    const bool axisUsable =
        std::fabs(r[0]) > 1e-6f || std::fabs(r[1]) > 1e-6f || std::fabs(r[2]) > 1e-6f;
    // The angle test is written as a negated comparison so that a NaN angle is refused too. An
    // angle near zero also returns false, and m keeps what it had.
    if (!axisUsable || !(std::fabs(r[3]) > 1e-6f))
        return false;
    // Built in a local matrix so that a failure leaves the caller's matrix untouched.
    Qx3DTMatrix rotation;
    if (!makeAxisRotationMatrix(rotation, r[3], Qx3DPoint(r[0], r[1], r[2])))
        return false;
    m = rotation;
    return true;
}

// Reads the nodes that hold one transform field, such as Translation { translation 1 2 3 }. The
// keyword decides how many numbers follow: four for a rotation, three for the others.
void parseVrmlSingleTransformBody(QxVrmlNode& record, const std::string& keyword,
                                  QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    scanVrmlToken(context, word); // the field name, not examined
    if (vrmlIs(keyword, "Rotation")) {
        std::array<float, 4> r{};
        needVrmlValue(context, r);
        // The result is not needed: an unusable axis or angle leaves the record at the identity it
        // was made with.
        makeVrmlRotation(record.matrix, r);
    } else {
        std::array<float, 3> v{};
        needVrmlValue(context, v);
        // The caller passes three keywords only, so what remains for the else branch is Scale.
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
    // The binding is a bare word such as OVERALL. The field name before it is read and not
    // examined.
    record.value = requireVrmlWord(context);
    requireVrmlBrace(context);
}

// The kinds read where children stand.
constexpr QxVrmlNodeKind vrmlNodeKinds[] = {
    {"NavigationInfo", makeVrmlRecord<QxVrmlNavigationInfo, parseVrmlNavigationInfoBody>},
    {"WorldInfo", makeVrmlRecord<QxVrmlWorldInfo, parseVrmlWorldInfoBody>},
    {"Shape", makeVrmlRecord<QxVrmlShape, parseVrmlShapeBody>},
    {"Viewpoint", makeVrmlRecord<QxVrmlViewpoint, parseVrmlViewpointBody>},
    {"PointLight", makeVrmlRecord<QxVrmlPointLight, parseVrmlPointLightBody>},
    {"DirectionalLight", makeVrmlRecord<QxVrmlDirectionalLight, parseVrmlDirectionalLightBody>},
    {"SpotLight", makeVrmlRecord<QxVrmlSpotLight, parseVrmlSpotLightBody>},
    {"Transform", makeVrmlPlainRecord<vrmlTransform, parseVrmlTransformBody>},
    {"MatrixTransform", makeVrmlPlainRecord<vrmlMatrixRecord, parseVrmlMatrixTransformBody>},
    {"children", makeVrmlPlainRecord<vrmlChildren, parseVrmlChildrenList>},
    {"separator", makeVrmlPlainRecord<vrmlSeparator, parseVrmlGroupBody>},
    {"Group", makeVrmlPlainRecord<vrmlGroup, parseVrmlGroupBody>},
    {"TransformSeparator", makeVrmlPlainRecord<vrmlTransformSeparator, parseVrmlGroupBody>},
    {"billboard", makeVrmlRecord<QxVrmlBillboard, parseVrmlGroupBody>},
    {"Collision", makeVrmlRecord<QxVrmlCollision, parseVrmlGroupBody>},
    {"Switch", makeVrmlRecord<QxVrmlSwitch, parseVrmlSwitchBody>},
    {"background", makeVrmlRecord<QxVrmlBackground, parseVrmlBackgroundBody>},
    {"MaterialBinding", makeVrmlRecord<QxVrmlMaterialBinding, parseVrmlBindingBody>},
    {"Material", makeVrmlRecord<QxVrmlMaterial, parseVrmlMaterialBody>},
    {"Coordinate3", makeVrmlRecord<QxVrmlCoordinate, parseVrmlCoordinateBody>},
    {"PointSet", makeVrmlRecord<QxVrmlPointSet, parseVrmlPointSetBody>},
    {"IndexedLineSet", makeVrmlRecord<QxVrmlIndexedLineSet, parseVrmlIndexedLineSetBody>},
    {"IndexedFaceSet", makeVrmlRecord<QxVrmlIndexedFaceSet, parseVrmlIndexedFaceSetBody>},
    {"Cube", makeVrmlRecord<QxVrmlBox, parseVrmlCubeBody>},
    {"Cone", makeVrmlRecord<QxVrmlCone, parseVrmlConeBody>},
    {"Cylinder", makeVrmlRecord<QxVrmlCylinder, parseVrmlCylinderBody>},
    {"Sphere", makeVrmlRecord<QxVrmlSphere, parseVrmlSphereBody>},
    {"AsciiText", makeVrmlRecord<QxVrmlText, parseVrmlTextBody>},
    {"FontStyle", makeVrmlRecord<QxVrmlFontStyle, parseVrmlFontStyleBody>},
    {"Texture2", makeVrmlRecord<QxVrmlTexture, parseVrmlTexture2Body>},
    {"textureCoordinate2",
     makeVrmlRecord<QxVrmlTextureCoordinate, parseVrmlTextureCoordinateBody>}};

} // namespace

// Reads one node whose keyword the caller has already scanned, and returns it without adding it to
// the parent. Null means there is nothing to keep: an unknown USE, an unread kind or a word that
// is no node. The body routines for groups call back into this function for their children.
std::unique_ptr<QxVrmlNode> parseVrmlNode(QxVrmlNode* parent, const std::string& keyword,
                                          QxVrmlParseContext& context) {
    // Stays alive for the whole call, so it covers the children read inside as well; without such
    // a count the nesting of the file would set the depth of the recursion.
    QxVrmlNestingGuard nesting(context);
    const std::string& k = keyword;
    if (k == "DEF") {
        std::string name, inner;
        // Text that stops after DEF yields no record rather than a syntax error at this point.
        if (!scanVrmlToken(context, name) || !scanVrmlToken(context, inner))
            return nullptr;
        // The word after the name goes through the same function, so every kind accepted among
        // children can be named, and an inner USE can be too.
        auto record = parseVrmlNode(parent, inner, context);
        // Registered after the node is complete, so a USE inside it cannot refer to it. The plain
        // pointer stays good when the returned unique_ptr is moved into a children list.
        if (record != nullptr)
            registerVrmlDef(context, name, record.get());
        return record;
    }
    if (k == "USE") {
        std::string name;
        if (!scanVrmlToken(context, name))
            return nullptr;
        const auto found = context.defTable.find(name);
        // An unknown name adds nothing to the tree. This differs from fields, where a reference
        // without a target is kept.
        if (found == context.defTable.end())
            return nullptr;
        auto reference = std::make_unique<QxVrmlNode>(vrmlReference, parent);
        reference->isReference = true;
        reference->target = found->second;
        return reference;
    }
    // These are handled before the table because their shared body needs the keyword. The match
    // ignores case, so bodies with a field called translation, scale or rotation must test for it
    // before they call this function.
    if (vrmlIs(k, "Translation") || vrmlIs(k, "Scale") || vrmlIs(k, "Rotation")) {
        auto record = std::make_unique<QxVrmlNode>(vrmlMatrixRecord, parent);
        parseVrmlSingleTransformBody(*record, k, context);
        return record;
    }
    if (const QxVrmlRecordMaker make = findVrmlNodeKind(vrmlNodeKinds, k))
        return make(parent, context);
    // ShapeHints, Info, sensors, interpolators, ROUTE and every other word,
    // and the VRML97 kinds that only stand in fields, are passed over; those
    // with geometry are named after the read.
    for (const char* kind : vrmlGeometryNotRead)
        if (vrmlIs(k, kind)) {
            // Counts the node under the word as the file spells it. Words not in the list are
            // passed over uncounted, since no geometry is lost with them.
            noteVrmlNodeNotRead(context, k);
            break;
        }
    skipVrmlValue(context);
    return nullptr;
}

// Has its own loop instead of a field table because each value may be a single item or a bracketed
// list, and colours are split into component lists.
void parseVrmlMaterialBody(QxVrmlMaterial& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        // Remembers whether a list was opened, which decides below whether one value or several
        // are read.
        const bool bracket = peekVrmlBracket(context) && acceptVrmlBracket(context);
        std::array<QxVrmlFloats, 3>* colour =
            vrmlIs(word, "ambientColor")    ? &record.ambientColor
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
            // For diffuseColor [ 1 0 0 0 1 0 ] the three lists become {1, 0}, {0, 1} and {0, 0}.
            // Without a bracket the loop stops after one colour, so the next field's name is not
            // tried as a number.
            while (readVrmlColor(context, rgb)) {
                for (int c = 0; c < 3; ++c)
                    (*colour)[static_cast<std::size_t>(c)].push_back(
                        rgb[static_cast<std::size_t>(c)]);
                if (!bracket)
                    break;
            }
        } else if (scalar != nullptr) {
            float value = 0.0f;
            // Values are appended, so a field given twice in one material lengthens its list.
            while (readVrmlFloat(context, value)) {
                scalar->push_back(value);
                if (!bracket)
                    break;
            }
        }
        // Takes the closing bracket if it stands here; its absence is not reported at this point.
        if (bracket)
            acceptVrmlBracket(context);
    }
    requireVrmlBrace(context);
}

// Body of the VRML 1.0 texture node.
void parseVrmlTexture2Body(QxVrmlTexture& record, QxVrmlParseContext& context) {
    static constexpr QxVrmlField<QxVrmlTexture> fields[] = {
        {"fileName", &QxVrmlTexture::fileNames}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue,
                    [&](const std::string& word) {
                        if (!vrmlIs(word, "wrapS") && !vrmlIs(word, "wrapT"))
                            return QxVrmlFieldRead::notAField;
                        // The wrap modes are consumed so that their words are not taken for
                        // fields, and then dropped.
                        QxVrmlStrings unused;
                        readVrmlStringList(context, unused);
                        return QxVrmlFieldRead::read;
                    });
    // Collects the name that getTexture will try, without opening the file. The same name is
    // listed again for each texture that uses it.
    if (!record.fileNames.empty())
        context.textureFileNames.push_back(record.fileNames.front());
}

// Body of the VRML97 texture node. It fills the same record as Texture2, with url in the place of
// fileName, so later stages need not know which version was read.
void parseVrmlImageTextureBody(QxVrmlTexture& record, QxVrmlParseContext& context) {
    static constexpr QxVrmlField<QxVrmlTexture> fields[] = {{"url", &QxVrmlTexture::fileNames}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord,
                    [&](const std::string& word) {
                        if (!vrmlIs(word, "repeatS") && !vrmlIs(word, "repeatT"))
                            return QxVrmlFieldRead::notAField;
                        // The repeat flags have to be present and are dropped; a missing value is
                        // a syntax error.
                        bool unused = false;
                        needVrmlValue(context, unused);
                        return QxVrmlFieldRead::read;
                    });
    if (!record.fileNames.empty())
        context.textureFileNames.push_back(record.fileNames.front());
}

// Fields that do not appear keep the record's initial values, which together give an identity
// matrix.
void parseVrmlTextureTransformBody(QxVrmlTextureTransform& record, QxVrmlParseContext& context) {
    using T = QxVrmlTextureTransform;
    static constexpr QxVrmlField<T> fields[] = {{"center", &T::center},
                                                {"scale", &T::scale},
                                                {"translation", &T::translation},
                                                {"rotation", &T::rotation}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue);
}

void parseVrmlAppearanceBody(QxVrmlAppearance& record, QxVrmlParseContext& context) {
    // The table is empty because each field holds a node, and those are read by the callback.
    parseVrmlFields(
        record, context, {}, QxVrmlUnknownField::nextWord, [&](const std::string& word) {
            if (vrmlIs(word, "material")) {
                // Accepts a material written out, named by DEF or taken over by USE. In the last
                // case the pointer leads to a reference record.
                record.material =
                    readVrmlNodeField<QxVrmlMaterial>(record, context, parseVrmlMaterialBody);
            } else if (vrmlIs(word, "texture")) {
                record.texture =
                    readVrmlNodeField<QxVrmlTexture>(record, context, parseVrmlImageTextureBody);
            } else if (vrmlIs(word, "textureTransform")) {
                // Takes the node's keyword without examining it; the body's opening brace must
                // follow.
                requireVrmlWord(context);
                auto transform = std::make_unique<QxVrmlTextureTransform>(&record);
                parseVrmlTextureTransformBody(*transform, context);
                record.textureTransform = record.adopt(std::move(transform));
            } else {
                return QxVrmlFieldRead::notAField;
            }
            return QxVrmlFieldRead::read;
        });
}

void parseVrmlShapeBody(QxVrmlShape& record, QxVrmlParseContext& context) {
    // An unknown field is skipped with its value, which may be a whole node in braces. Reading on
    // word by word would take that node's inner fields for fields of the Shape.
    parseVrmlFields(
        record, context, {}, QxVrmlUnknownField::skipValue, [&](const std::string& word) {
            if (vrmlIs(word, "appearance"))
                record.appearance =
                    readVrmlNodeField<QxVrmlAppearance>(record, context, parseVrmlAppearanceBody);
            else if (vrmlIs(word, "geometry"))
                record.geometry = readVrmlGeometryField(record, context);
            else
                return QxVrmlFieldRead::notAField;
            return QxVrmlFieldRead::read;
        });
}

// Used for the VRML 1.0 Coordinate3 node as well as for the coord field of the point, line and
// face sets.
void parseVrmlCoordinateBody(QxVrmlCoordinate& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    if (!scanVrmlToken(context, word) || !vrmlIs(word, "point"))
        return; // the rest, brace included, belongs to the enclosing body
    requireVrmlBracket(context);
    for (;;) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // The list ends where no x or y can be read. For 1 2 3 4 followed by the bracket, one
        // point is stored and the 4 is dropped; for 1 2 3 4 5 the missing z is a syntax error.
        if (!readVrmlFloat(context, x) || !readVrmlFloat(context, y))
            break;
        needVrmlValue(context, z);
        record.points.emplace_back(x, y, z);
    }
    requireVrmlBracket(context);
    requireVrmlBrace(context);
}

void parseVrmlTextureCoordinateBody(QxVrmlTextureCoordinate& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    // Stricter than the coordinate body: a first word other than point, or an empty body, is a
    // syntax error.
    if (!scanVrmlToken(context, word) || !vrmlIs(word, "point"))
        throwVrmlSyntaxError();
    requireVrmlBracket(context);
    float u = 0.0f, v = 0.0f;
    while (readVrmlFloat(context, u)) {
        // A u without its v is an error, and nothing is stored until both are read, which keeps
        // the two lists equally long.
        needVrmlValue(context, v);
        record.u.push_back(u);
        record.v.push_back(v);
    }
    requireVrmlBracket(context);
    requireVrmlBrace(context);
}

namespace {
// Makes a list record for an index field and hands it to the holder. The record belongs to the
// holder before the returned pointer is stored in a field.
QxVrmlNode* readVrmlIndexField(QxVrmlNode& holder, QxVrmlParseContext& context) {
    auto list = std::make_unique<QxVrmlIndexList>(&holder);
    readVrmlIndexList(context, *list);
    return holder.adopt(std::move(list));
}

// The coord and coordIndex fields the point, line and face sets share.
template <typename Set>
QxVrmlFieldRead readVrmlPointFields(Set& record, QxVrmlParseContext& context,
                                    const std::string& word) {
    if (vrmlIs(word, "coord")) {
        record.coord =
            readVrmlNodeField<QxVrmlCoordinate>(record, context, parseVrmlCoordinateBody);
        return QxVrmlFieldRead::read;
    }
    // A point set has no coordIndex member. The branch is then left out at compile time, and the
    // word is reported as no field of the node.
    if constexpr (requires { record.coordIndex; }) {
        if (vrmlIs(word, "coordIndex")) {
            record.coordIndex = readVrmlIndexField(record, context);
            return QxVrmlFieldRead::read;
        }
    }
    return QxVrmlFieldRead::notAField;
}
} // namespace

void parseVrmlPointSetBody(QxVrmlPointSet& record, QxVrmlParseContext& context) {
    // Words that are no fields are passed one at a time, so the value of an unknown field is
    // looked at as words too.
    parseVrmlFields(
        record, context, {}, QxVrmlUnknownField::nextWord,
        [&](const std::string& word) { return readVrmlPointFields(record, context, word); });
}

void parseVrmlIndexedLineSetBody(QxVrmlIndexedLineSet& record, QxVrmlParseContext& context) {
    // Differs from the point set in that its record has a coordIndex member, which turns on the
    // second branch of readVrmlPointFields.
    parseVrmlFields(
        record, context, {}, QxVrmlUnknownField::nextWord,
        [&](const std::string& word) { return readVrmlPointFields(record, context, word); });
}

// Reads both the VRML 1.0 form, with textureCoordIndex and materialIndex, and the VRML97 form,
// with texCoord and texCoordIndex. The shared coord fields are tried last, and unknown fields are
// skipped with their values.
void parseVrmlIndexedFaceSetBody(QxVrmlIndexedFaceSet& record, QxVrmlParseContext& context) {
    static constexpr QxVrmlField<QxVrmlIndexedFaceSet> fields[] = {
        {"solid", &QxVrmlIndexedFaceSet::solid}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue,
                    [&](const std::string& word) {
                        if (vrmlIs(word, "textureCoordIndex") || vrmlIs(word, "texCoordIndex")) {
                            record.texCoordIndex = readVrmlIndexField(record, context);
                        } else if (vrmlIs(word, "texCoord")) {
                            // The keyword of the texture coordinate node is consumed but not
                            // examined.
                            requireVrmlWord(context);
                            auto coords = std::make_unique<QxVrmlTextureCoordinate>(&record);
                            parseVrmlTextureCoordinateBody(*coords, context);
                            record.texCoord = record.adopt(std::move(coords));
                        } else if (vrmlIs(word, "materialIndex")) {
                            if (!acceptVrmlBracket(context)) {
                                // The face set ends here; its brace closes the enclosing group.
                                skipVrmlValue(context);
                                // This return leaves the field loop without asking for a closing
                                // brace. Requiring one here would take the brace that the
                                // enclosing group still needs.
                                return QxVrmlFieldRead::endOfNode;
                            }
                            auto indices = std::make_unique<QxVrmlMaterialIndex>(&record);
                            std::int32_t value = 0;
                            // Reading stops at the first thing that is not an integer, and the
                            // bracket required next makes anything but the end of the list an
                            // error.
                            while (readVrmlInt(context, value))
                                indices->indices.push_back(value);
                            requireVrmlBracket(context);
                            record.materialIndex = record.adopt(std::move(indices));
                        } else {
                            return readVrmlPointFields(record, context, word);
                        }
                        return QxVrmlFieldRead::read;
                    });
}

// The VRML 1.0 cube gives its three sizes as separate fields; those left out keep the value 2.
void parseVrmlCubeBody(QxVrmlBox& record, QxVrmlParseContext& context) {
    static constexpr QxVrmlField<QxVrmlBox> fields[] = {
        {"width", &QxVrmlBox::width}, {"height", &QxVrmlBox::height}, {"depth", &QxVrmlBox::depth}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord);
}

// The VRML97 box gives its sizes as one field of three numbers. They go into the same record as
// the cube's, so both are converted alike.
void parseVrmlBoxBody(QxVrmlBox& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        if (!vrmlIs(word, "size"))
            continue;
        // If size has no number after it, the loop ends and the closing brace must follow. Once a
        // width is read, height and depth are required.
        if (!readVrmlFloat(context, record.width))
            break;
        needVrmlValue(context, record.height);
        needVrmlValue(context, record.depth);
    }
    requireVrmlBrace(context);
}

void parseVrmlConeBody(QxVrmlCone& record, QxVrmlParseContext& context) {
    using T = QxVrmlCone;
    static constexpr QxVrmlField<T> fields[] = {{"bottomRadius", &T::bottomRadius},
                                                {"height", &T::height},
                                                {"side", &T::side},
                                                {"bottom", &T::bottom}};
    // Words outside the table, with their values, are read one by one until a known field comes
    // up.
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord);
}

void parseVrmlCylinderBody(QxVrmlCylinder& record, QxVrmlParseContext& context) {
    using T = QxVrmlCylinder;
    // The parts field is wrapped in QxVrmlWordMember because a plain string member would be read
    // as a quoted string, while the file has a bare word such as ALL.
    static constexpr QxVrmlField<T> fields[] = {
        {"height", &T::height}, {"radius", &T::radius}, {"parts", QxVrmlWordMember<T>{&T::parts}}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord);
}

void parseVrmlSphereBody(QxVrmlSphere& record, QxVrmlParseContext& context) {
    // A body without a radius is accepted and leaves the sphere at radius 1.
    static constexpr QxVrmlField<QxVrmlSphere> fields[] = {{"radius", &QxVrmlSphere::radius}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord);
}

void parseVrmlElevationGridBody(QxVrmlElevationGrid& record, QxVrmlParseContext& context) {
    using T = QxVrmlElevationGrid;
    static constexpr QxVrmlField<T> fields[] = {{"height", &T::height},
                                                {"ccw", &T::ccw},
                                                {"colorPerVertex", &T::colorPerVertex},
                                                {"normalPerVertex", &T::normalPerVertex},
                                                {"solid", &T::solid},
                                                {"creaseAngle", &T::creaseAngle},
                                                {"xSpacing", &T::xSpacing},
                                                {"zSpacing", &T::zSpacing},
                                                {"xDimension", &T::xDimension},
                                                {"zDimension", &T::zDimension}};
    // The fields may come in any order, so the number of heights cannot be compared with
    // xDimension and zDimension while they are read.
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue);
}

namespace {
// The three overloads let the template below choose the reader by the size of the array.
bool readVrmlFloatArray(QxVrmlParseContext& context, std::array<float, 2>& v) {
    return readVrmlFloat2(context, v);
}
bool readVrmlFloatArray(QxVrmlParseContext& context, std::array<float, 3>& v) {
    return readVrmlFloat3(context, v);
}
bool readVrmlFloatArray(QxVrmlParseContext& context, std::array<float, 4>& v) {
    return readVrmlFloat4(context, v);
}

// `[ v … ]` of N floats each, one list per component.
template <std::size_t N>
void readVrmlComponentLists(QxVrmlParseContext& context, std::array<QxVrmlFloats, N>& lists) {
    // The brackets are required, so a single value without them is a syntax error for the fields
    // read this way.
    requireVrmlBracket(context);
    std::array<float, N> v{};
    // A tuple is split up after it has been read as a whole, which keeps all N lists the same
    // length. A crossSection of [ 1 1 1 -1 ] gives {1, 1} and {1, -1}.
    while (readVrmlFloatArray(context, v))
        for (std::size_t i = 0; i < N; ++i)
            lists[i].push_back(v[i]);
    requireVrmlBracket(context);
}
} // namespace

void parseVrmlExtrusionBody(QxVrmlExtrusion& record, QxVrmlParseContext& context) {
    using T = QxVrmlExtrusion;
    // The scale goes through the table and its list reader; the other three lists are read in the
    // callback, as the table has no type for four component lists.
    static constexpr QxVrmlField<T> fields[] = {{"scale", &T::scale},
                                                {"beginCap", &T::beginCap},
                                                {"endCap", &T::endCap},
                                                {"ccw", &T::ccw},
                                                {"convex", &T::convex},
                                                {"solid", &T::solid},
                                                {"creaseAngle", &T::creaseAngle}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord,
                    [&](const std::string& word) {
                        if (vrmlIs(word, "crossSection"))
                            readVrmlComponentLists(context, record.crossSection);
                        else if (vrmlIs(word, "spine"))
                            readVrmlComponentLists(context, record.spine);
                        else if (vrmlIs(word, "orientation"))
                            readVrmlComponentLists(context, record.orientation);
                        else
                            return QxVrmlFieldRead::notAField;
                        return QxVrmlFieldRead::read;
                    });
}

// Serves both the VRML97 Text geometry and the VRML 1.0 AsciiText node.
void parseVrmlTextBody(QxVrmlText& record, QxVrmlParseContext& context) {
    static constexpr QxVrmlField<QxVrmlText> fields[] = {{"length", &QxVrmlText::length},
                                                         {"string", &QxVrmlText::string}};
    parseVrmlFields(
        record, context, fields, QxVrmlUnknownField::nextWord, [&](const std::string& word) {
            if (!vrmlIs(word, "fontStyle"))
                return QxVrmlFieldRead::notAField;
            // The style may be written out, defined or reused. It becomes a child of the text, and
            // fontStyle points to it.
            record.fontStyle =
                readVrmlNodeField<QxVrmlFontStyle>(record, context, parseVrmlFontStyleBody);
            return QxVrmlFieldRead::read;
        });
}

void parseVrmlFontStyleBody(QxVrmlFontStyle& record, QxVrmlParseContext& context) {
    using T = QxVrmlFontStyle;
    static constexpr QxVrmlField<T> fields[] = {{"justify", &T::justify},
                                                {"language", &T::language},
                                                {"style", &T::style},
                                                {"horizontal", &T::horizontal},
                                                {"leftToRight", &T::leftToRight},
                                                {"topToBottom", &T::topToBottom},
                                                {"size", &T::size},
                                                {"spacing", &T::spacing}};
    // family is read in the callback because it may be one string or a bracketed list of them.
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord,
                    [&](const std::string& word) {
                        if (!vrmlIs(word, "family"))
                            return QxVrmlFieldRead::notAField;
                        std::string text;
                        // Looking ahead first decides between the two forms without consuming
                        // anything from the single string.
                        if (peekVrmlBracket(context)) {
                            acceptVrmlBracket(context);
                            while (readVrmlQuotedString(context, text))
                                record.family.push_back(text);
                            requireVrmlBracket(context);
                        } else {
                            // Outside brackets one string is required, and its absence is a syntax
                            // error.
                            needVrmlValue(context, text);
                            record.family.push_back(text);
                        }
                        return QxVrmlFieldRead::read;
                    });
}

void parseVrmlNavigationInfoBody(QxVrmlNavigationInfo& record, QxVrmlParseContext& context) {
    using T = QxVrmlNavigationInfo;
    // The file's field type is stored in typeNames, since type in the record already holds the
    // record's own code.
    static constexpr QxVrmlField<T> fields[] = {
        {"headlight", &T::headlight}, {"speed", &T::speed}, {"type", &T::typeNames}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue);
}

void parseVrmlWorldInfoBody(QxVrmlWorldInfo& record, QxVrmlParseContext& context) {
    static constexpr QxVrmlField<QxVrmlWorldInfo> fields[] = {{"info", &QxVrmlWorldInfo::info}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue,
                    [&](const std::string& word) {
                        if (!vrmlIs(word, "title"))
                            return QxVrmlFieldRead::notAField;
                        // A title that is not a string is left as it was.
                        std::string text;
                        // The text is read into a local string first, so the record's title
                        // changes only when the reading succeeds.
                        if (readVrmlQuotedString(context, text))
                            record.title = text;
                        return QxVrmlFieldRead::read;
                    });
}

void parseVrmlViewpointBody(QxVrmlViewpoint& record, QxVrmlParseContext& context) {
    using T = QxVrmlViewpoint;
    static constexpr QxVrmlField<T> fields[] = {{"fieldOfView", &T::fieldOfView},
                                                {"jump", &T::jump},
                                                {"orientation", &T::orientation},
                                                {"position", &T::position},
                                                {"description", &T::description}};
    // Fields not given keep the initial view: at 0 0 10 with no rotation.
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue);
}

void parseVrmlBackgroundBody(QxVrmlBackground& record, QxVrmlParseContext& context) {
    using T = QxVrmlBackground;
    // The two angle lists are flat, while the colours are split into three component lists. Each
    // side's url may be a single string or a list.
    static constexpr QxVrmlField<T> fields[] = {
        {"groundAngle", &T::groundAngle}, {"skyAngle", &T::skyAngle},
        {"groundColor", &T::groundColor}, {"skyColor", &T::skyColor},
        {"backUrl", &T::backUrl},         {"bottomUrl", &T::bottomUrl},
        {"frontUrl", &T::frontUrl},       {"leftUrl", &T::leftUrl},
        {"rightUrl", &T::rightUrl},       {"topUrl", &T::topUrl}};
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::skipValue);
}

void parseVrmlPointLightBody(QxVrmlPointLight& record, QxVrmlParseContext& context) {
    using T = QxVrmlPointLight;
    static constexpr QxVrmlField<T> fields[] = {{"ambientIntensity", &T::ambientIntensity},
                                                {"intensity", &T::intensity},
                                                {"radius", &T::radius},
                                                {"attenuation", &T::attenuation},
                                                {"color", &T::color},
                                                {"location", &T::location},
                                                {"on", &T::on}};
    // Fields missing from the file keep the record's defaults, which give a white light that is
    // switched on.
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord);
}

void parseVrmlDirectionalLightBody(QxVrmlDirectionalLight& record, QxVrmlParseContext& context) {
    using T = QxVrmlDirectionalLight;
    static constexpr QxVrmlField<T> fields[] = {{"color", &T::color},
                                                {"direction", &T::direction},
                                                {"intensity", &T::intensity},
                                                {"on", &T::on}};
    // Has no location, radius or attenuation field; such words in the body are passed over one by
    // one.
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord);
}

void parseVrmlSpotLightBody(QxVrmlSpotLight& record, QxVrmlParseContext& context) {
    using T = QxVrmlSpotLight;
    static constexpr QxVrmlField<T> fields[] = {{"ambientIntensity", &T::ambientIntensity},
                                                {"beamWidth", &T::beamWidth},
                                                {"cutOffAngle", &T::cutOffAngle},
                                                {"intensity", &T::intensity},
                                                {"radius", &T::radius},
                                                {"attenuation", &T::attenuation},
                                                {"color", &T::color},
                                                {"direction", &T::direction},
                                                {"location", &T::location},
                                                {"on", &T::on}};
    // The angles are stored as the file gives them, without a check of beamWidth against
    // cutOffAngle.
    parseVrmlFields(record, context, fields, QxVrmlUnknownField::nextWord);
}

// Serves the Transform nodes of both versions. Fields and child nodes may be mixed in any order,
// so the parts are gathered first and the matrix is built after the closing brace.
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
        // The field names have to be tested before the word goes to parseVrmlNode, which would
        // take translation, scale and rotation for nodes of those names and expect a brace.
        if (vrmlIs(word, "translation")) {
            needVrmlValue(context, translation);
        } else if (vrmlIs(word, "scale") || vrmlIs(word, "scaleFactor")) {
            // VRML97 calls the field scale and VRML 1.0 calls it scaleFactor.
            needVrmlValue(context, scale);
        } else if (vrmlIs(word, "center")) {
            needVrmlValue(context, center);
        } else if (vrmlIs(word, "rotation")) {
            needVrmlValue(context, r);
            // An unusable axis or angle leaves the rotation as it was, identity unless an earlier
            // rotation field set it.
            makeVrmlRotation(rotation, r);
        } else if (vrmlIs(word, "scaleOrientation")) {
            needVrmlValue(context, r);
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
    // The inverse undoes the turn into the scaling axes. If there is none, identity stands in for
    // it.
    if (!invertMatrix(scaleOrientation, soInverse))
        setIdentityMatrix(soInverse);
    // Acts on a point from right to left: move the centre to the origin, turn into the scaling
    // axes, scale, turn back, rotate, restore the centre, translate. With centre 1, scale 2 and
    // translation 5 along x, the point x = 3 becomes 2, then 4, then 5, and ends at 10.
    record.matrix = t * c * rotation * scaleOrientation * s * soInverse * cInverse;
}

void parseVrmlMatrixTransformBody(QxVrmlNode& record, QxVrmlParseContext& context) {
    requireVrmlBrace(context);
    std::string word;
    while (scanVrmlToken(context, word)) {
        // Other words are passed over one at a time, and child nodes are not read in this body.
        if (!vrmlIs(word, "matrix"))
            continue;
        // All sixteen numbers are read before the record's matrix is touched, so a short list
        // never leaves it half filled.
        float values[16];
        for (float& value : values) {
            if (!readVrmlFloat(context, value)) {
                // A short matrix: identity, and the brace is left to the group.
                setIdentityMatrix(record.matrix);
                return;
            }
        }
        // The file lists the matrix row by row with the translation in the last row, while here it
        // belongs in the last column, so the indices are swapped. The thirteenth number, with i =
        // 3 and j = 0, goes to matrix(0, 3).
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                record.matrix(j, i) = values[i * 4 + j];
    }
    requireVrmlBrace(context);
}
