#pragma once
// The records one Collada file is read into, and the parse context that owns
// them for the time of one import. The parsers fill the records library by
// library; the conversion then turns them into figures, groups, materials,
// textures and eye positions of the read batch. Element and attribute names
// are compared exactly; ids are looked up in ordered maps whose first entry
// for an id stays.

#include "exchange/collada/QxColladaMatrix4.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QxBSplineCurve;
class QxGroupNode;
class QxMaterial;
class QxPart;
class QxTexture;
class QxViewpoint;
class TiXmlNode;
struct QxFileReadContext;

// An ordered map from an id to a record position; the first entry stays.
using QxColladaIdMap = std::map<std::u16string, std::size_t>;

struct QxColladaTriangles {
    std::u16string material;
    std::vector<std::int32_t> cornerVertex[3];
    std::vector<std::int32_t> cornerTexcoord[3];
    std::vector<bool> triangleFlags;
};

struct QxColladaLines {
    std::u16string material;
    std::vector<std::int32_t> lineStart;
    std::vector<std::int32_t> lineEnd;
};

struct QxColladaPolylist {
    std::u16string material;
    std::vector<std::int32_t> vertexCounts;
    std::vector<std::vector<std::int32_t>> polygonTexcoords;
    std::vector<std::vector<std::int32_t>> polygonVertices;
};

struct QxColladaGeometry {
    std::u16string id;
    std::u16string name;
    std::vector<QxColladaTriangles> triangles;
    std::vector<QxColladaLines> lines;
    std::vector<QxColladaPolylist> polylists;
    std::vector<double> positionX, positionY, positionZ;
    std::vector<double> texcoordU, texcoordV;
};

struct QxColladaTransform {
    // 0 matrix, 1 translate, 2 rotate, 3 scale.
    std::uint8_t kind = 255;
    std::u16string sid;
    std::vector<double> values;

    // The transform as a matrix; any other kind leaves `m` untouched.
    void toMatrix(QxColladaMatrix4& m) const;
};

struct QxColladaAnimation;
struct QxColladaPartBlock;

struct QxColladaNode {
    std::u16string id;
    std::u16string name;
    // The scoped id: skins of several exporters name their joints by it.
    std::u16string sid;
    std::vector<std::u16string> geometryUrls;
    std::vector<std::u16string> instanceNodeUrls;
    std::vector<std::u16string> cameraUrls;
    std::vector<std::u16string> lightUrls;
    std::vector<std::u16string> controllerUrls;
    std::map<std::u16string, std::u16string> materialBindings;
    std::vector<QxColladaTransform> transforms;
    std::vector<double> lookAt; // 9 values or empty
    QxColladaNode* parent = nullptr;
    std::vector<QxColladaNode*> children;
    bool isJoint = false;
    // Filled by the conversion.
    std::vector<std::u16string> animatedTargets;
    std::vector<QxColladaAnimation*> animations;
    QxGroupNode* groupNode = nullptr;
    QxColladaMatrix4 worldMatrix;
    QxColladaMatrix4 restMatrix;
    QxPart* block = nullptr;
};

struct QxColladaCamera {
    std::u16string id;
    std::u16string name;
    bool isPerspective = false;
    double xfov = 0.0, yfov = 0.0, znear = 0.0, zfar = 0.0;
    QxViewpoint* eyePosition = nullptr;
};

struct QxColladaLight {
    std::u16string id;
    std::u16string name;
    // 0 point, 1 directional, 2 ambient.
    std::uint8_t kind = 0;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    float intensity = 1.0f;
};

struct QxColladaAnimationClip {
    std::u16string id;
    double start = 0.0, end = 0.0;
    std::vector<std::u16string> animationIds;
};

struct QxColladaAnimation {
    QxColladaAnimation();
    ~QxColladaAnimation();
    std::u16string id;
    // One (time, value) curve per output component.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    std::u16string target;
};

struct QxColladaController {
    std::u16string id;
    std::u16string name;
    std::u16string skinSource;
    std::vector<std::u16string> jointNames;
    std::vector<QxColladaMatrix4> inverseBindMatrices;
    // True when a tuple of the inverse bind matrices held fewer than 16 values.
    bool shortBindMatrix = false;
    QxColladaMatrix4 bindShapeMatrix;
    std::vector<double> weights;
    std::vector<std::int32_t> influenceCounts;
    std::vector<std::vector<std::int32_t>> influenceWeights;
    std::vector<std::vector<std::int32_t>> influenceJoints;
    std::map<std::u16string, std::u16string> materialBindings;
};

// The seven texture channels of an effect, in the order of the context's
// image-id lists.
enum QxColladaChannel : int {
    colladaAmbient,
    colladaDiffuse,
    colladaSpecular,
    colladaTransparent,
    colladaEmission,
    colladaBump,
    colladaReflective,
    colladaChannelCount
};

class QxColladaParseContext {
public:
    explicit QxColladaParseContext(QxFileReadContext* read = nullptr);
    virtual ~QxColladaParseContext();
    QxColladaParseContext(const QxColladaParseContext&) = delete;
    QxColladaParseContext& operator=(const QxColladaParseContext&) = delete;

    // Shows `text` (when not empty) as the progress window's lower text;
    // throws the integer 1 once a stop has been requested.
    void checkCancel(const std::u16string& text = {});
    void setProgress(int percent);
    // Logs the path of an element no reader handles (not comments, not
    // "extra").
    void recordUnhandledElement(const TiXmlNode* node);

    QxFileReadContext* read = nullptr;
    // 0 none, 1 cancelled, 2 other failure.
    std::uint8_t errorCode = 0;
    // 0 X up, 1 Y up, 2 Z up; for the conversion 1 maps (x, -z, y), 2 keeps.
    std::uint8_t upAxis = 2;

    QxColladaIdMap imageMap;
    std::vector<QxTexture*> textures;

    QxColladaIdMap materialMap;
    std::vector<std::u16string> materialNames;
    std::vector<std::u16string> materialEffectIds;
    QxColladaIdMap effectMaterialIndex;

    QxColladaIdMap effectMap;
    std::vector<QxMaterial*> effectMaterials;
    std::vector<std::u16string> effectImageIds[colladaChannelCount];

    QxColladaIdMap geometryMap;
    std::vector<std::unique_ptr<QxColladaGeometry>> geometries;
    QxColladaIdMap lightMap;
    std::vector<std::unique_ptr<QxColladaLight>> lights;
    QxColladaIdMap animationMap;
    std::vector<std::unique_ptr<QxColladaAnimation>> animations;
    std::vector<std::unique_ptr<QxColladaAnimationClip>> animationClips;
    QxColladaIdMap libraryNodeMap;
    std::vector<std::unique_ptr<QxColladaNode>> libraryNodes;
    QxColladaIdMap sceneNodeMap;
    std::vector<std::unique_ptr<QxColladaNode>> sceneNodes;
    // Scene nodes by sid (first wins), made when a skin first asks.
    QxColladaIdMap sceneNodeSidMap;
    QxColladaIdMap cameraMap;
    std::vector<std::unique_ptr<QxColladaCamera>> cameras;
    QxColladaIdMap controllerMap;
    std::vector<std::unique_ptr<QxColladaController>> controllers;

    std::u16string visualSceneId;
    std::u16string visualSceneName;
    std::u16string sceneUrl;

    std::set<std::u16string> unhandledElements;
    std::set<std::u16string> failedImages;
};

// Inserts `key` with `value` unless present (the first entry stays).
inline void colladaRegisterId(QxColladaIdMap& map, const std::u16string& key, std::size_t value) {
    map.emplace(key, value);
}
// The position registered under `key`, or -1.
std::int64_t colladaFindId(const QxColladaIdMap& map, const std::u16string& key);

// ---- shared readers --------------------------------------------------------

// A UTF-8 text of the XML layer as a wide text; null gives "".
std::u16string toWideText(const char* text);
// An attribute as a wide text ("" when absent).
std::u16string colladaAttribute(const TiXmlNode* element, const char* name);
// The element's text: its first child's value when that is a text node.
std::u16string colladaElementText(const TiXmlNode* element);
// The UTF-8 form of the same (no conversion).
const char* colladaElementTextUtf8(const TiXmlNode* element);
// A url or target without its first character.
std::u16string colladaStripFirst(const std::u16string& url);

// The pieces between blanks (code 32 only); empty pieces dropped.
std::vector<std::u16string> splitAtBlanks(const std::u16string& text);
// The same over UTF-8 text, as views into `text`.
void splitAtBlanksUtf8(const char* text, std::vector<std::string_view>& out);
// The first three pieces as decimals; fewer than three give 0, 0, 0.
void parseColorTriple(const std::u16string& text, float& r, float& g, float& b);
// Reads a count attribute: "" (absent) gives -1 ... callers check. Negative
// and overflowing texts read as negative.
std::int64_t colladaParseCount(const std::u16string& text);
// `a` × `b` (non-negative) or -1 when the product leaves 2^62.
std::int64_t colladaCheckedProduct(std::int64_t a, std::int64_t b);

// The mesh source reader: true with tuples of doubles; false when the source
// is unusable; throws std::runtime_error for a malformed one.
bool parseColladaMeshSource(const TiXmlNode* source, QxColladaParseContext& context,
                            std::u16string& id, std::vector<std::u16string>& params,
                            std::vector<std::vector<double>>& tuples);
// Where a usable mesh source keeps its numbers: the float_array text (owned
// by the XML document) with `valueCount` pieces, read as `tupleCount` tuples
// of `width` values every `stride` values.
struct QxColladaSourceLayout {
    const char* text = "";
    std::size_t valueCount = 0;
    std::size_t stride = 1;
    std::size_t width = 0;
    std::size_t tupleCount = 0;
};
// The checks of parseColladaMeshSource without reading the numbers: the
// same answers and errors.
bool readColladaMeshSourceLayout(const TiXmlNode* source, QxColladaParseContext& context,
                                 std::u16string& id, std::vector<std::u16string>& params,
                                 QxColladaSourceLayout& layout);
// A usable text source as read: its pieces (views into the XML document's
// text), as tuples of `width` pieces every `stride` pieces.
struct QxColladaTextSourceView {
    std::vector<std::string_view> pieces;
    std::size_t width = 0;
    std::size_t stride = 1;

    std::size_t tupleCount() const noexcept {
        return pieces.size() < width ? 0 : (pieces.size() - width) / stride + 1;
    }
    std::string_view at(std::size_t tuple, std::size_t k) const noexcept { return pieces[tuple * stride + k]; }
};
// parseColladaTextSource without decoding the pieces: the same answers and
// errors; `view` is valid while the document is.
bool parseColladaTextSourceView(const TiXmlNode* source, QxColladaParseContext& context,
                                std::u16string& id, std::vector<std::u16string>& params,
                                QxColladaTextSourceView& view);
// The text source reader of animations and controllers.
bool parseColladaTextSource(const TiXmlNode* source, QxColladaParseContext& context,
                            std::u16string& id, std::vector<std::u16string>& params,
                            std::vector<std::vector<std::u16string>>& tuples);

// "%XX" escapes decoded to bytes and the result read as UTF-8 (a malformed
// sequence keeps its bytes as written).
std::string decodePercentEscapes(const std::string& text);

// The error every malformed file ends with.
inline constexpr char16_t colladaReadErrorMessage[] = u"読み込み中にエラーが発生しました。";

// A malformed file; what() names the element and the cause, in the words
// of the message ("p の索引の数が…"), as UTF-8.
class QxColladaReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown for a malformed file: "element: cause".
[[noreturn]] void throwColladaError(const std::string& what);

// An index as stored in the records; beyond 32 bits reads -1.
std::int32_t colladaParseIndex(std::string_view text);
// A blank-separated list of indices.
void parseColladaIndexList(const char* text, std::vector<std::int32_t>& out);
// A blank-separated list of decimals (a piece without a number reads 0).
void parseColladaFloatList(const char* text, std::vector<double>& out);
