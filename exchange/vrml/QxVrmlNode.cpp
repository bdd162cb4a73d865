// The record kinds' own operations: references, materials, textures and the
// texture-coordinate matrix.

#include "exchange/vrml/QxVrmlNode.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/common/QxCodePageText.h"
#include "exchange/common/QxReadTextureFile.h"
#include "exchange/common/QxReferencedFile.h"
#include "exchange/vrml/QxVrmlParseContext.h"
#include "exchange/vrml/QxVrmlTokenizer.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxTransforms.h"
#include "geometry/QxUtf8Text.h"

#include <algorithm>
#include <cmath>
#include <string>

// The matrix starts as identity, so a record whose body sets no transform leaves geometry where it
// is. The parent pointer is only stored; joining the parent's children is the separate step adopt
// takes.
QxVrmlNode::QxVrmlNode(std::int32_t kind, QxVrmlNode* parentNode) : type(kind), parent(parentNode) {
    setIdentityMatrix(matrix);
}

QxVrmlNode::~QxVrmlNode() {
    // Deep trees are taken apart through a list threaded through the records
    // themselves, not by recursion, and without asking for memory: this runs
    // while a refused allocation unwinds the parse.
    QxVrmlNode* toFree = nullptr;
    // Moves every owned record out of a children list onto the front of the toFree chain. Null
    // entries are passed over, and nothing is deleted here.
    auto take = [&toFree](std::vector<std::unique_ptr<QxVrmlNode>>& records) {
        for (auto& record : records) {
            if (record) {
                QxVrmlNode* raw = record.release();
                raw->nextToFree_ = toFree;
                toFree = raw;
            }
        }
        // With the list emptied, the destructor of the record that owned it finds no children and
        // does not descend.
        records.clear();
    };
    // For a root with children B and C, where B has a child D, the chain first reads C, B. C is
    // freed, then B's child D is put on the chain before B goes, and D is freed last. The depth of
    // the call stack stays the same for any depth of tree.
    take(children);
    while (toFree) {
        QxVrmlNode* record = toFree;
        // The record has to leave the chain before its children are pushed onto it, and the link
        // must be read while the record still exists.
        toFree = record->nextToFree_;
        take(record->children);
        delete record;
    }
}

// Follows one link only: a target that is itself a reference comes back as it is, not resolved
// further.
QxVrmlNode* resolveVrmlNode(QxVrmlNode* node) {
    if (node == nullptr)
        return nullptr;
    return node->isReference ? node->target : node;
}

bool isVrmlGeometryCode(std::int32_t type) {
    // Code 38, the font style, lies between the sphere and the text, so text is tested apart from
    // the range.
    return (type >= vrmlPointSet && type <= vrmlSphere && type != 31) || type == vrmlText;
}

bool isVrmlGeometryType(const QxVrmlNode* node) {
    return node != nullptr && isVrmlGeometryCode(node->type);
}

namespace {

// c × 255.9 truncated toward zero, low 8 bits (no clamping); 0 for a value
// beyond any integer.
std::uint32_t vrmlColorByte(float c) {
    // 0.5 gives 127.95 and so 127, and 1.0 gives 255. Out-of-range input wraps: 1.5 gives 383,
    // whose low 8 bits are 127.
    const double product = static_cast<double>(c) * 255.9;
    // Converting a NaN, an infinity or a value outside the 64-bit range to an integer is undefined
    // in C++, so those are caught before the cast; 9.0e18 lies just below the largest 64-bit
    // value.
    if (!std::isfinite(product) || std::fabs(product) >= 9.0e18)
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(product) & 0xff);
}

// Packs entry i of three parallel component lists, the first component in the lowest byte: (1,
// 0.5, 0) becomes 0x007fff. The caller keeps i below n.
std::uint32_t vrmlPackedColor(const std::array<QxVrmlFloats, 3>& lists, std::size_t i,
                              std::size_t n, float fallback) {
    std::uint32_t packed = 0;
    for (int k = 0; k < 3; ++k) {
        const QxVrmlFloats& list = lists[static_cast<std::size_t>(k)];
        // A list shorter than n is not used at all, not even for the entries it has: with n = 3, a
        // list of one value gives the fallback for i = 0, 1 and 2.
        const float c = list.size() >= n ? list[i] : fallback;
        packed |= vrmlColorByte(c) << (8 * k);
    }
    return packed;
}

// The scalar counterpart of vrmlPackedColor, with the same rule that a list shorter than n counts
// as missing.
float vrmlListValue(const QxVrmlFloats& list, std::size_t i, std::size_t n, float fallback) {
    return list.size() >= n ? list[i] : fallback;
}

// The number of the next material in the document's list, minus one.
std::u16string vrmlNextMaterialName(const QxNativeReadBatch& batch) {
    // Counting at least one document material keeps the subtraction below from going under zero.
    // With none in the document and none in the batch the name is Material0; with three and two it
    // is Material4.
    const std::size_t documentCount =
        std::max<std::size_t>(1, batch.documentMaterials.size());
    const std::string name =
        "Material" + std::to_string(documentCount + batch.materials.size() - 1);
    // The name holds ASCII letters and digits only, so widening it character by character gives
    // valid UTF-16.
    return std::u16string(name.begin(), name.end());
}

} // namespace

// Makes the materials on the first call and answers later calls from madeMaterials. The lists must
// therefore be complete before the first call, as values added afterwards change nothing once
// materials exist.
QxMaterial* QxVrmlMaterial::getMaterial(QxVrmlParseContext& context, std::int64_t index) {
    QxFileReadContext* read = context.read;
    if (read == nullptr)
        return nullptr;
    if (madeMaterials.empty()) {
        // The longest list decides how many materials are made. ambientIntensity takes part in
        // this count, but its values are not used below.
        std::size_t n = std::max({ambientIntensity.size(), shininess.size(), transparency.size()});
        for (const auto* lists : {&ambientColor, &diffuseColor, &specularColor, &emissiveColor})
            for (const QxVrmlFloats& list : *lists)
                n = std::max(n, list.size());
        QxNativeReadBatch& batch = read->batch;
        for (std::size_t i = 0; i < n; ++i) {
            auto material = std::make_unique<QxMaterial>();
            material->setAmbient(vrmlPackedColor(ambientColor, i, n, 1.0f));
            material->setDiffuse(vrmlPackedColor(diffuseColor, i, n, 1.0f));
            material->setSpecular(vrmlPackedColor(specularColor, i, n, 0.0f));
            material->setEmission(vrmlPackedColor(emissiveColor, i, n, 0.0f));
            // Scales to a percentage, so 0.2 becomes 20. Negative values become 0, there is no
            // upper limit, and a missing list gives 100.
            material->setShininess(std::max(0.0f, vrmlListValue(shininess, i, n, 1.0f) * 100.0f));
            // Opacity is the complement of transparency: 0.25 becomes 0.75, and a missing list
            // gives a fully opaque material.
            material->setOpacity(
                std::clamp(1.0f - vrmlListValue(transparency, i, n, 0.0f), 0.0f, 1.0f));
            // The name is built from the number of materials in the batch, so it has to be taken
            // before this one is added; each addition moves the number on by one.
            material->name = vrmlNextMaterialName(batch);
            // The plain pointer is stored before the move below hands the material to the batch,
            // which owns it from then on.
            madeMaterials.push_back(material.get());
            batch.materials.push_back(std::move(material));
        }
        // A record without any values gets its own named copy of the read's first material. If
        // there is no first material either, the list stays empty and the next call tries again.
        if (madeMaterials.empty() && read->firstMaterial != nullptr) {
            auto material = std::make_unique<QxMaterial>();
            material->assign(*read->firstMaterial);
            material->name = vrmlNextMaterialName(batch);
            madeMaterials.push_back(material.get());
            batch.materials.push_back(std::move(material));
        }
    }
    // A negative index or one past the end is not an error and falls through to the read's first
    // material, which may be null.
    if (index >= 0 && index < static_cast<std::int64_t>(madeMaterials.size()))
        return madeMaterials[static_cast<std::size_t>(index)];
    return read->firstMaterial;
}

// Looks in three places in turn: the pointer kept in this record, the context's table by file
// name, and the file itself. A failure is not kept in the record, so a later call searches again.
QxTexture* QxVrmlTexture::getTexture(QxVrmlParseContext& context) {
    if (texture != nullptr)
        return texture;
    if (fileNames.empty() || context.read == nullptr)
        return nullptr;
    const std::string& name = fileNames.front();
    const std::u16string key = decodeUtf8(name);
    if (const auto found = context.textureTable.find(key); found != context.textureTable.end()) {
        texture = found->second;
        return texture;
    }
    // Makes the texture's name from the file name: maps/wood.v2.png becomes wood.v2. The folder is
    // cut first so that a dot in a folder name is not taken for the start of the extension.
    std::string stem = name;
    if (const std::size_t slash = stem.find_last_of("/\\"); slash != std::string::npos)
        stem.erase(0, slash + 1);
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos)
        stem.erase(dot);
    // Another name of a file the read decoded before gives its texture.
    const QxReadTextureResult result = readTextureOnce(
        *context.read, resolveReferencedFile(context.read->folder, name), multiByteToWide(stem));
    if (result.status == QxReadTextureStatus::stopped)
        checkVrmlStop(context);
    // A refused budget is thrown rather than treated as an unreadable image, so the name does not
    // reach failedImageNames.
    if (result.status == QxReadTextureStatus::overBudget)
        throw QxVrmlBudgetRefusal{};
    if (result.texture == nullptr) {
        context.failedImageNames.insert(multiByteToWide(name));
        return nullptr;
    }
    texture = result.texture;
    // Other records that name the same file now find the texture in the table without going to the
    // file.
    context.textureTable.emplace(key, texture);
    return texture;
}

void multiplyAffine2D(const QxVrmlAffine2D& a, QxVrmlAffine2D& c, const QxVrmlAffine2D& b) {
    // The third row is taken as 0, 0, 1, which is why a's own offsets are added in the last
    // column. The product is completed in r first because c may be the same array as a or b.
    const QxVrmlAffine2D r{a[0] * b[0] + a[1] * b[3],        a[0] * b[1] + a[1] * b[4],
                           a[0] * b[2] + a[1] * b[5] + a[2], a[3] * b[0] + a[4] * b[3],
                           a[3] * b[1] + a[4] * b[4],        a[3] * b[2] + a[4] * b[5] + a[5]};
    c = r;
}

// Matrices act from right to left: the translation and centre are subtracted, the point is rotated
// and scaled, and the centre is added back. With centre 0.5, scale 2, translation 0.25 and no
// rotation, u = 0 becomes -0.75, then -1.5, then -1.
void QxVrmlTextureTransform::getMatrix(QxVrmlAffine2D& m) const {
    const QxVrmlAffine2D toCenter{1.0, 0.0, center[0], 0.0, 1.0, center[1]};
    const QxVrmlAffine2D scaling{scale[0], 0.0, 0.0, 0.0, scale[1], 0.0};
    const double c = static_cast<float>(std::cos(rotation));
    const double s = static_cast<float>(std::sin(rotation));
    const QxVrmlAffine2D rotating{c, -s, 0.0, s, c, 0.0};
    const QxVrmlAffine2D fromCenter{1.0, 0.0, -center[0], 0.0, 1.0, -center[1]};
    const QxVrmlAffine2D untranslate{1.0, 0.0, -translation[0], 0.0, 1.0, -translation[1]};
    QxVrmlAffine2D first;
    multiplyAffine2D(toCenter, first, scaling);
    QxVrmlAffine2D last;
    multiplyAffine2D(rotating, last, fromCenter);
    // Reads and writes the same matrix, which multiplyAffine2D allows.
    multiplyAffine2D(last, last, untranslate);
    multiplyAffine2D(first, m, last);
}

void QxVrmlText::setFontStyle(std::unique_ptr<QxVrmlNode> style) {
    // The children list owns the style and fontStyle merely points at it. A second call redirects
    // the pointer, while the earlier style stays among the children.
    fontStyle = adopt(std::move(style));
}
