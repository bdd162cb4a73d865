// The MTL material library reader.

#include "exchange/obj/QxMtlReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/obj/QxObjLineSource.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "exchange/common/QxReadTextureFile.h"
#include "exchange/obj/QxObjReader.h"

#include <cmath>
#include <optional>

namespace {

// Reads a material library in two passes over the same file. The first collects the pictures named
// by map lines and reserves their pixels, so a budget refusal comes before any of them is decoded.
// The second feeds each line to a small state machine that holds one open material and the texture
// layers waiting for it. The next "newmtl" or the end of the library closes that material and
// hands it to the table. The image cache belongs to the caller and carries names already handled
// from one library to the next.
std::uint32_t mtlColor(const std::vector<std::u16string_view>& tokens) {
    // The first component lands in the low byte: "Kd 1 0.5 0" gives 255, 127 and 0, packed as
    // 0x007FFF. The callers check for four tokens first.
    return std::uint32_t{mtlColorByte(objFloat(tokens[1]))} |
           std::uint32_t{mtlColorByte(objFloat(tokens[2]))} << 8 |
           std::uint32_t{mtlColorByte(objFloat(tokens[3]))} << 16;
}

// The image name of a map line: every token after the keyword joined with one
// blank, a leading '/' or '\' dropped (when more follows), '/' made '\'.
std::u16string mtlImageName(const std::vector<std::u16string_view>& tokens) {
    // Needs at least two tokens, which both callers check. "map_Kd /tex/my wood.png" gives "tex\my
    // wood.png". Both passes build names here, so the names they look up in the image cache agree.
    std::u16string name(tokens[1]);
    for (std::size_t k = 2; k < tokens.size(); ++k) {
        name += u' ';
        name += tokens[k];
    }
    if (name.size() > 1 && (name.front() == u'/' || name.front() == u'\\'))
        name.erase(0, 1);
    for (char16_t& c : name)
        if (c == u'/')
            c = u'\\';
    return name;
}

// Both passes choose map lines by this test. handleLine treats whatever is neither map_Kd nor
// map_Bump as transparency, so a keyword added here needs its own case there.
bool isMtlMapKeyword(std::u16string_view keyword) {
    return keyword == u"map_Kd" || keyword == u"map_Bump" || keyword == u"map_D";
}

class QxMtlFileReader {
public:
    QxMtlFileReader(QxFileReadContext& context, QxObjMaterialTable& materials,
                    QxObjImageCache& images, std::string folder)
        : context_(context), materials_(materials), images_(images), folder_(std::move(folder)) {}

    void handleLine(const std::vector<std::u16string_view>& tokens);
    // The current material, when there is one, joins the table with the
    // layers that have a texture.
    void finishMaterial();

private:
    QxTexture* layerTexture(const std::u16string& name);

    QxFileReadContext& context_;
    QxObjMaterialTable& materials_;
    QxObjImageCache& images_;
    std::string folder_;
    // Points at a material that the context's batch owns, from its "newmtl" until finishMaterial.
    std::optional<QxObjMaterialRecord> current_;
    // Layers given before the first "newmtl" go to the first material.
    std::vector<QxObjTextureLayer> pending_;
};

// Expects at least one token. Lines with an unknown keyword or too few values change nothing.
void QxMtlFileReader::handleLine(const std::vector<std::u16string_view>& tokens) {
    const std::u16string_view keyword = tokens.front();
    const std::size_t count = tokens.size();
    // Null before the first "newmtl", so colours and numbers given that early are dropped, while
    // map layers wait in pending_.
    QxMaterial* material = current_ ? current_->material : nullptr;
    if (keyword == u"newmtl") {
        // The open material must be closed first, or its waiting layers would go to the new one.
        finishMaterial();
        auto made = std::make_unique<QxMaterial>(count >= 2 ? std::u16string(tokens[1])
                                                            : std::u16string());
        // The record takes the name and the raw pointer before the batch takes ownership. Moving
        // the unique_ptr leaves the material at the same address, so the pointer stays good.
        current_ = QxObjMaterialRecord{made->name, made.get(), {}};
        context_.batch.materials.push_back(std::move(made));
    } else if (keyword == u"Ka") {
        if (count >= 4 && material != nullptr)
            material->setAmbient(mtlColor(tokens));
    } else if (keyword == u"Kd") {
        if (count >= 4 && material != nullptr)
            material->setDiffuse(mtlColor(tokens));
    } else if (keyword == u"Ks") {
        if (count >= 4 && material != nullptr)
            material->setSpecular(mtlColor(tokens));
    } else if (keyword == u"Ns") {
        if (count >= 2 && material != nullptr)
            material->setShininess(objFloat(tokens[1]));
    } else if (keyword == u"d" || keyword == u"Tr") {
        if (count >= 2 && material != nullptr)
            material->setOpacity(objFloat(tokens[1]));
    } else if (isMtlMapKeyword(keyword)) {
        if (count >= 2) {
            const std::int8_t kind = keyword == u"map_Kd"     ? objStandardTexture
                                     : keyword == u"map_Bump" ? objBumpTexture
                                                              : objTransparencyTexture;
            // A failed image gives a layer with a null texture, which finishMaterial filters out.
            pending_.push_back({layerTexture(mtlImageName(tokens)), kind});
        }
    }
}

// With no open material this returns before touching pending_, which is how layers given early
// survive until the first material.
void QxMtlFileReader::finishMaterial() {
    if (!current_)
        return;
    for (const QxObjTextureLayer& layer : pending_)
        if (layer.texture != nullptr)
            current_->layers.push_back(layer);
    pending_.clear();
    materials_.append(std::move(*current_));
    // Moving out of the optional leaves it engaged. Without the reset the next call would append
    // an emptied record.
    current_.reset();
}

QxTexture* QxMtlFileReader::layerTexture(const std::u16string& name) {
    // The name is entered with null before the file is read, so a failure is remembered and the
    // file is not tried again under that name.
    const auto [entry, added] = images_.handled.try_emplace(name, nullptr);
    if (!added)
        return entry->second; // read before (null when it failed then)
    // Another spelling of a file read before takes its texture from the
    // read's cache.
    const QxReadTextureResult result =
        readTextureOnce(context_, objReferencedFile(folder_, name), name);
    // No break follows stopObjRead or refuseObjRead: the switch counts on them not returning,
    // otherwise control would run on into the next case.
    switch (result.status) {
    case QxReadTextureStatus::read:
        entry->second = result.texture;
        return entry->second;
    case QxReadTextureStatus::stopped:
        stopObjRead();
    case QxReadTextureStatus::overBudget:
        refuseObjRead(context_);
    case QxReadTextureStatus::unreadable:
        break;
    }
    images_.failed.insert(name);
    return nullptr;
}

} // namespace

std::uint8_t mtlColorByte(float value) {
    const float product = value * 255.0f;
    // The negated comparison also catches NaN, which fails every comparison. Converting such a
    // value, or one beyond the range, to an integer would be undefined.
    if (!(std::fabs(product) < 2147483648.0f))
        return 0;
    // The conversion cuts toward zero before the mask: -0.1 gives -25.5, then -25, then 231.
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(product) & 0xFF);
}

namespace {

// Calls `line` with the tokens of every line of the library at path that is
// no comment nor empty; false when the file does not open.
template <typename LineHandler>
bool forEachMtlLine(QxFileReadContext& context, const std::string& path, LineHandler line) {
    QxObjLineSource source;
    if (!source.open(path))
        return false;
    // The tokens are views into this string and hold only until the next line is read, so a
    // handler must copy what it keeps.
    std::u16string piece;
    std::vector<std::u16string_view> tokens;
    while (source.next(piece)) {
        if (context.stopped())
            stopObjRead();
        // Only a '#' in the first column is caught here.
        if (!piece.empty() && piece.front() == u'#')
            continue;
        splitObjTokens(piece, tokens);
        if (!tokens.empty())
            line(tokens);
    }
    return true;
}

// Every picture the library's map lines name that the read has not met yet
// has its pixels asked for from its header before the first is decoded.
void reserveMtlPictures(QxFileReadContext& context, const std::string& path, const std::string& folder,
                        const QxObjImageCache& images) {
    // A library that does not open leaves this list empty; the same name may stand in it more than
    // once.
    std::vector<std::string> pictures;
    forEachMtlLine(context, path, [&](const std::vector<std::u16string_view>& tokens) {
        if (tokens.size() >= 2 && isMtlMapKeyword(tokens.front())) {
            const std::u16string name = mtlImageName(tokens);
            if (images.handled.count(name) == 0)
                pictures.push_back(objReferencedFile(folder, name));
        }
    });
    switch (reserveTexturePixelsAhead(context, pictures)) {
    case QxReadTextureStatus::stopped:
        stopObjRead();
    case QxReadTextureStatus::overBudget:
        refuseObjRead(context);
    default:
        break;
    }
}

} // namespace

void readMtlFile(QxFileReadContext& context, const std::string& path,
                 QxObjMaterialTable& materials, QxObjImageCache& images) {
    // The folder keeps its trailing slash: "/a/b/x.mtl" gives "/a/b/", a bare "x.mtl" gives "./".
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    // Must run before the reader below, which decodes pictures as it meets their map lines.
    reserveMtlPictures(context, path, folder, images);
    QxMtlFileReader reader(context, materials, images, folder);
    // No "newmtl" follows the last material, so it is closed here.
    if (forEachMtlLine(context, path, [&reader](const std::vector<std::u16string_view>& tokens) {
            reader.handleLine(tokens);
        }))
        reader.finishMaterial();
}
