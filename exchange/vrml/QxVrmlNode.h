/*
 * Keeps a parsed VRML scene as a tree of typed records that the parser fills and later stages
 * read. A record is made with its holder as parent, its body is read, and adopt then hands it to
 * the holder; members such as coord or appearance are plain pointers to children owned that way.
 * Since such a pointer may lead to a USE record, readers pass it through resolveVrmlNode.
 * Materials and textures are made from the stored values on first request and then remembered, so
 * a record's fields have to be complete before getMaterial or getTexture is called.
 */
#pragma once
// The record tree of a VRML read: one record kind per node type the parser
// keeps, each owning its children. A USE is a reference record that names
// its target (not owned). Fields and initial values follow the node types.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxMaterial;
class QxTexture;
struct QxVrmlParseContext;

// Type codes (27 and 31 are not used).
enum QxVrmlType : std::int32_t {
    // Given to a USE that stands among children or in a Shape's geometry field. A USE in a field
    // of known kind carries that kind's code instead, so isReference, not this code, is the test
    // for a reference.
    vrmlReference = 0,
    vrmlNavigationInfo = 1,
    vrmlWorldInfo = 2,
    vrmlBackground = 3,
    // The children field of a group is kept as a record of its own, one level between the group
    // and its nodes.
    vrmlChildren = 4,
    vrmlSeparator = 5,
    vrmlTransformSeparator = 6,
    vrmlGroup = 7,
    vrmlBillboard = 8,
    vrmlSwitch = 9,
    vrmlCollision = 10,
    vrmlTransform = 11,
    // Shared by MatrixTransform and by the single Translation, Scale and Rotation nodes; they all
    // come down to the matrix member.
    vrmlMatrixRecord = 12,
    vrmlViewpoint = 13,
    vrmlPointLight = 14,
    vrmlDirectionalLight = 15,
    vrmlSpotLight = 16,
    vrmlShape = 17,
    vrmlAppearance = 18,
    vrmlMaterial = 19,
    vrmlMaterialBinding = 20,
    vrmlMaterialIndex = 21,
    vrmlTexture = 22,
    vrmlTextureTransform = 23,
    vrmlCoordinate = 24,
    vrmlIndexList = 25,
    vrmlTextureCoordinate = 26,
    // From here to the sphere, isVrmlGeometryCode tests the codes as a range, so a code added in
    // between counts as geometry unless it is excluded there as 31 is.
    vrmlPointSet = 28,
    vrmlIndexedLineSet = 29,
    vrmlIndexedFaceSet = 30,
    vrmlBox = 32,
    vrmlCone = 33,
    vrmlCylinder = 34,
    vrmlElevationGrid = 35,
    vrmlExtrusion = 36,
    vrmlSphere = 37,
    vrmlFontStyle = 38,
    vrmlText = 39,
};

using QxVrmlFloats = std::vector<float>;
using QxVrmlStrings = std::vector<std::string>;

// Base of all record kinds, also used directly for kinds that need nothing beyond a type, children
// and a matrix. The type code tells which derived struct a record is, and casts rely on it.
class QxVrmlNode {
public:
    QxVrmlNode(std::int32_t type, QxVrmlNode* parent);
    // Copying is ruled out because children have a single owner and other records hold plain
    // pointers to this address.
    QxVrmlNode(const QxVrmlNode&) = delete;
    QxVrmlNode& operator=(const QxVrmlNode&) = delete;
    // Virtual because children are deleted through pointers to this base.
    virtual ~QxVrmlNode();

    // Appends a record made with this record as its parent; returns it.
    template <typename T>
    T* adopt(std::unique_ptr<T> child) {
        // The pointer is taken before the move empties the unique_ptr. It stays valid when the
        // children vector grows, since the vector holds owners and not the records themselves.
        T* raw = child.get();
        children.push_back(std::move(child));
        return raw;
    }

    // Set at construction from QxVrmlType; it must match the struct actually made.
    std::int32_t type;
    bool isReference = false;
    // Not owned, and null when a USE in a field named no record of a fitting kind. It points into
    // the same parse's records, so it must not be followed once those are freed.
    QxVrmlNode* target = nullptr;
    // Not owned; the parent normally owns this record through its children.
    QxVrmlNode* parent;
    std::vector<std::unique_ptr<QxVrmlNode>> children;
    // Identity unless a transform body sets it.
    Qx3DTMatrix matrix;

private:
    // Links the records a teardown has still to free (see the destructor).
    QxVrmlNode* nextToFree_ = nullptr;
};

// none → none; a reference → its target (may be none); any other → itself.
QxVrmlNode* resolveVrmlNode(QxVrmlNode* node);
// Type codes 28 … 37 and 39.
bool isVrmlGeometryType(const QxVrmlNode* node);
// Tests a bare code, for use where there is no record; isVrmlGeometryType adds the null check.
bool isVrmlGeometryCode(std::int32_t type);

struct QxVrmlNavigationInfo : QxVrmlNode {
    explicit QxVrmlNavigationInfo(QxVrmlNode* p) : QxVrmlNode(vrmlNavigationInfo, p) {}
    bool headlight = false;
    float speed = 0.0f;
    QxVrmlStrings typeNames;
};

struct QxVrmlWorldInfo : QxVrmlNode {
    explicit QxVrmlWorldInfo(QxVrmlNode* p) : QxVrmlNode(vrmlWorldInfo, p) {}
    std::string title;
    QxVrmlStrings info;
};

struct QxVrmlBackground : QxVrmlNode {
    explicit QxVrmlBackground(QxVrmlNode* p) : QxVrmlNode(vrmlBackground, p) {}
    QxVrmlFloats groundAngle, skyAngle;
    std::array<QxVrmlFloats, 3> groundColor, skyColor;
    QxVrmlStrings backUrl, bottomUrl, frontUrl, leftUrl, rightUrl, topUrl;
};

struct QxVrmlBillboard : QxVrmlNode {
    explicit QxVrmlBillboard(QxVrmlNode* p) : QxVrmlNode(vrmlBillboard, p) {}
    std::array<float, 3> axisOfRotation{0.0f, 1.0f, 0.0f};
};

struct QxVrmlSwitch : QxVrmlNode {
    explicit QxVrmlSwitch(QxVrmlNode* p) : QxVrmlNode(vrmlSwitch, p) {}
    // The parser overwrites this when the file has a whichChoice field.
    std::int32_t whichChoice = 1;
};

struct QxVrmlCollision : QxVrmlNode {
    explicit QxVrmlCollision(QxVrmlNode* p) : QxVrmlNode(vrmlCollision, p) {}
    bool collide = true;
};

struct QxVrmlViewpoint : QxVrmlNode {
    explicit QxVrmlViewpoint(QxVrmlNode* p) : QxVrmlNode(vrmlViewpoint, p) {}
    // A quarter of pi, in radians.
    float fieldOfView = 0.785398f;
    // Rotation axis in the first three values and the angle in the fourth.
    std::array<float, 4> orientation{0.0f, 0.0f, 1.0f, 0.0f};
    std::array<float, 3> position{0.0f, 0.0f, 10.0f};
    bool jump = true;
    std::string description;
};

struct QxVrmlPointLight : QxVrmlNode {
    explicit QxVrmlPointLight(QxVrmlNode* p) : QxVrmlNode(vrmlPointLight, p) {}
    float ambientIntensity = 0.0f;
    std::array<float, 3> attenuation{1.0f, 0.0f, 0.0f};
    float intensity = 1.0f;
    std::array<float, 3> location{0.0f, 0.0f, 0.0f};
    float radius = 100.0f;
    std::array<float, 3> color{1.0f, 1.0f, 1.0f};
    bool on = true;
};

struct QxVrmlDirectionalLight : QxVrmlNode {
    explicit QxVrmlDirectionalLight(QxVrmlNode* p) : QxVrmlNode(vrmlDirectionalLight, p) {}
    float intensity = 1.0f;
    std::array<float, 3> color{1.0f, 1.0f, 1.0f};
    std::array<float, 3> direction{0.0f, 0.0f, -1.0f};
    bool on = true;
};

struct QxVrmlSpotLight : QxVrmlNode {
    explicit QxVrmlSpotLight(QxVrmlNode* p) : QxVrmlNode(vrmlSpotLight, p) {}
    float ambientIntensity = 0.0f;
    std::array<float, 3> attenuation{1.0f, 0.0f, 0.0f};
    // Half of pi, twice the cutOffAngle below.
    float beamWidth = 1.570796f;
    float cutOffAngle = 0.785398f;
    std::array<float, 3> direction{0.0f, 0.0f, -1.0f};
    float intensity = 1.0f;
    std::array<float, 3> location{0.0f, 0.0f, 0.0f};
    float radius = 100.0f;
    std::array<float, 3> color{1.0f, 1.0f, 1.0f};
    bool on = true;
};

struct QxVrmlShape : QxVrmlNode {
    explicit QxVrmlShape(QxVrmlNode* p) : QxVrmlNode(vrmlShape, p) {}
    // Both pointers lead to records in children, or are null when the field is absent. Geometry is
    // also null when it was NULL or of a kind that is not read.
    QxVrmlNode* appearance = nullptr;
    QxVrmlNode* geometry = nullptr;
};

struct QxVrmlAppearance : QxVrmlNode {
    explicit QxVrmlAppearance(QxVrmlNode* p) : QxVrmlNode(vrmlAppearance, p) {}
    // These point into children as well, and material and texture may be references whose target
    // is null.
    QxVrmlNode* material = nullptr;
    QxVrmlNode* texture = nullptr;
    QxVrmlNode* textureTransform = nullptr;
};

// The document materials a Material record stands for.
struct QxVrmlMaterial : QxVrmlNode {
    explicit QxVrmlMaterial(QxVrmlNode* p) : QxVrmlNode(vrmlMaterial, p) {}
    // The made material at `index`, or the read's first material when there
    // is none there (the first call makes the materials, see the .cpp).
    QxMaterial* getMaterial(QxVrmlParseContext& context, std::int64_t index);

    // Split by component: entry i of a colour is lists[0][i], lists[1][i] and lists[2][i], and the
    // three lists of one colour grow together.
    std::array<QxVrmlFloats, 3> ambientColor, diffuseColor, specularColor, emissiveColor;
    QxVrmlFloats ambientIntensity, shininess, transparency;
    // Not owned; the read's batch holds the materials. While this is empty, getMaterial takes them
    // as not yet made.
    std::vector<QxMaterial*> madeMaterials;
};

struct QxVrmlMaterialBinding : QxVrmlNode {
    explicit QxVrmlMaterialBinding(QxVrmlNode* p) : QxVrmlNode(vrmlMaterialBinding, p) {}
    std::string value = "OVERALL";
};

struct QxVrmlMaterialIndex : QxVrmlNode {
    explicit QxVrmlMaterialIndex(QxVrmlNode* p) : QxVrmlNode(vrmlMaterialIndex, p) {}
    std::vector<std::int32_t> indices;
};

struct QxVrmlTexture : QxVrmlNode {
    explicit QxVrmlTexture(QxVrmlNode* p) : QxVrmlNode(vrmlTexture, p) {}
    // The texture of the first file name, made once (none when it cannot be
    // read; its name then goes to the context's failed names).
    QxTexture* getTexture(QxVrmlParseContext& context);

    // All names given are kept, but getTexture tries the first one only.
    QxVrmlStrings fileNames;
    // Null until getTexture has succeeded; this record does not free it.
    QxTexture* texture = nullptr;
};

// A 2×3 affine matrix m00, m01, m02, m10, m11, m12.
using QxVrmlAffine2D = std::array<double, 6>;
inline constexpr QxVrmlAffine2D vrmlIdentity2D{1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
// c = a × b (c may be a or b).
void multiplyAffine2D(const QxVrmlAffine2D& a, QxVrmlAffine2D& c, const QxVrmlAffine2D& b);
// Maps one texture coordinate in place. Both inputs are copied first because the second row needs
// the old u after u has been overwritten. With the matrix 2, 0, 0.5, 0, 1, 0 the pair (1, 3)
// becomes (2.5, 3).
inline void applyAffine2D(const QxVrmlAffine2D& m, float& u, float& v) {
    const double x = u, y = v;
    u = static_cast<float>(m[0] * x + m[1] * y + m[2]);
    v = static_cast<float>(m[3] * x + m[4] * y + m[5]);
}

struct QxVrmlTextureTransform : QxVrmlNode {
    explicit QxVrmlTextureTransform(QxVrmlNode* p) : QxVrmlNode(vrmlTextureTransform, p) {}
    // T(center) × S(scale) × R(rotation) × T(−center) × T(−translation).
    void getMatrix(QxVrmlAffine2D& m) const;

    std::array<float, 2> center{0.0f, 0.0f};
    float rotation = 0.0f;
    std::array<float, 2> scale{1.0f, 1.0f};
    std::array<float, 2> translation{0.0f, 0.0f};
};

struct QxVrmlCoordinate : QxVrmlNode {
    explicit QxVrmlCoordinate(QxVrmlNode* p) : QxVrmlNode(vrmlCoordinate, p) {}
    std::vector<Qx3DPoint> points;
};

struct QxVrmlIndexList : QxVrmlNode {
    explicit QxVrmlIndexList(QxVrmlNode* p) : QxVrmlNode(vrmlIndexList, p) {}
    std::vector<std::vector<std::int32_t>> polygons;
    std::vector<std::int32_t> counts;
};

struct QxVrmlTextureCoordinate : QxVrmlNode {
    explicit QxVrmlTextureCoordinate(QxVrmlNode* p) : QxVrmlNode(vrmlTextureCoordinate, p) {}
    // Parallel lists of equal length: the parser appends to both after a full pair has been read.
    QxVrmlFloats u, v;
};

struct QxVrmlPointSet : QxVrmlNode {
    explicit QxVrmlPointSet(QxVrmlNode* p) : QxVrmlNode(vrmlPointSet, p) {}
    // Points at a QxVrmlCoordinate record, possibly a reference to one.
    QxVrmlNode* coord = nullptr;
};

struct QxVrmlIndexedLineSet : QxVrmlNode {
    explicit QxVrmlIndexedLineSet(QxVrmlNode* p) : QxVrmlNode(vrmlIndexedLineSet, p) {}
    QxVrmlNode* coord = nullptr;
    // Points at a QxVrmlIndexList made for this field; it is null when the field is absent.
    QxVrmlNode* coordIndex = nullptr;
};

struct QxVrmlIndexedFaceSet : QxVrmlNode {
    explicit QxVrmlIndexedFaceSet(QxVrmlNode* p) : QxVrmlNode(vrmlIndexedFaceSet, p) {}
    QxVrmlNode* coord = nullptr;
    QxVrmlNode* coordIndex = nullptr;
    QxVrmlNode* texCoord = nullptr;
    QxVrmlNode* texCoordIndex = nullptr;
    // Points at a QxVrmlMaterialIndex, and is set only when the file gives the indices as a
    // bracketed list.
    QxVrmlNode* materialIndex = nullptr;
    // Starts as false, whereas the elevation grid and the extrusion start as solid.
    bool solid = false;
};

struct QxVrmlBox : QxVrmlNode {
    explicit QxVrmlBox(QxVrmlNode* p) : QxVrmlNode(vrmlBox, p) {}
    float width = 2.0f, height = 2.0f, depth = 2.0f;
};

struct QxVrmlCone : QxVrmlNode {
    explicit QxVrmlCone(QxVrmlNode* p) : QxVrmlNode(vrmlCone, p) {}
    float bottomRadius = 1.0f, height = 2.0f;
    bool side = true, bottom = true;
};

struct QxVrmlCylinder : QxVrmlNode {
    explicit QxVrmlCylinder(QxVrmlNode* p) : QxVrmlNode(vrmlCylinder, p) {}
    float height = 2.0f, radius = 1.0f;
    // Read as a bare word, not as a quoted string.
    std::string parts = "ALL";
};

struct QxVrmlElevationGrid : QxVrmlNode {
    explicit QxVrmlElevationGrid(QxVrmlNode* p) : QxVrmlNode(vrmlElevationGrid, p) {}
    QxVrmlFloats height;
    bool ccw = true, colorPerVertex = true;
    float creaseAngle = 0.0f;
    bool normalPerVertex = true, solid = true;
    // Both dimensions start at 0, so a grid that does not state them has no points.
    std::int32_t xDimension = 0;
    float xSpacing = 1.0f;
    std::int32_t zDimension = 0;
    float zSpacing = 1.0f;
};

struct QxVrmlExtrusion : QxVrmlNode {
    explicit QxVrmlExtrusion(QxVrmlNode* p) : QxVrmlNode(vrmlExtrusion, p) {}
    bool beginCap = true, endCap = true, ccw = true, convex = true, solid = true;
    float creaseAngle = 0.0f;
    // One list per component, as in the material colours. A field missing from the file leaves its
    // lists empty; no default shape is filled in here.
    std::array<QxVrmlFloats, 2> crossSection;
    std::array<QxVrmlFloats, 3> spine;
    // Axis x, y, z and angle, with one entry in each of the four lists per orientation.
    std::array<QxVrmlFloats, 4> orientation;
    std::array<QxVrmlFloats, 2> scale;
};

struct QxVrmlSphere : QxVrmlNode {
    explicit QxVrmlSphere(QxVrmlNode* p) : QxVrmlNode(vrmlSphere, p) {}
    float radius = 1.0f;
};

struct QxVrmlFontStyle : QxVrmlNode {
    explicit QxVrmlFontStyle(QxVrmlNode* p) : QxVrmlNode(vrmlFontStyle, p) {}
    QxVrmlStrings family;
    std::string justify = "BEGIN";
    std::string language;
    std::string style = "PLANE";
    bool horizontal = true, leftToRight = true, topToBottom = true;
    float size = 1.0f, spacing = 1.0f;
};

struct QxVrmlText : QxVrmlNode {
    explicit QxVrmlText(QxVrmlNode* p) : QxVrmlNode(vrmlText, p) {}
    // Sets the font style and appends it to the children.
    void setFontStyle(std::unique_ptr<QxVrmlNode> style);

    QxVrmlFloats length;
    QxVrmlStrings string;
    // Also held in children; null when the text has no font style of its own.
    QxVrmlNode* fontStyle = nullptr;
};
