// The readers of the asset, physics scenes, images, materials and effects.

#include "exchange/collada/QxColladaParseContext.h"
#include "exchange/collada/QxColladaImportSteps.h"
#include "exchange/collada/QxColladaParsers.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxReadTextureFile.h"
#include "exchange/common/QxReferencedFile.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxUtf8Text.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>

// Reads the COLLADA asset, physics scenes, images, materials and effects into the shared
// QxColladaParseContext. Each reader walks its element's direct children, picks them out by tag
// name and hands the rest to recordUnhandledElement. Images become textures looked up by id.
// Materials leave a name and an effect id, and effects then become QxMaterial objects that take a
// name from those lists, so materials have to be read before effects. The lists and id maps in the
// context are joined by index, which is why an id is registered with the list's size just before
// its item is appended.
bool isColladaElement(const TiXmlNode* node, const char* name) {
    // The type test matters because Value() of a comment or text node is its content, so a comment
    // holding just "node" would otherwise match. Such nodes fail here, which means callers also
    // pass them to recordUnhandledElement.
    return node != nullptr && node->Type() == TiXmlNode::TINYXML_ELEMENT &&
           std::string_view(node->Value()) == name;
}

std::uint32_t colladaMaterialByte(double c) {
    const double product = std::trunc(c * 255.1);
    // Written as a negated test so that NaN, which fails every comparison, also ends as 0 along
    // with zero and negative input.
    if (!(product > 0.0))
        return 0;
    // The clamp comes before the cast because converting a double too large for the integer type
    // is undefined behaviour.
    return product >= 255.0 ? 255u : static_cast<std::uint32_t>(product);
}

// Same shape as colladaMaterialByte but with a factor of 255.9, so values near full brightness
// reach 255 sooner: 0.999 gives 255.64 and so 255 here, but 254 there. The two are not
// interchangeable where exact bytes matter.
std::uint32_t colladaLightByte(double c) {
    const double product = std::floor(c * 255.9);
    // NaN, zero and negative values end here as 0.
    if (!(product > 0.0))
        return 0;
    return product >= 255.0 ? 255u : static_cast<std::uint32_t>(product);
}

// Red sits in the lowest byte and blue in the third: 255, 128, 0 packs to 0x0080FF. Nothing is
// masked, so a part above 255 would spill into its neighbour; callers pass bytes already clamped.
std::uint32_t colladaPackColor(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// Takes the up axis from the asset and checks the other children only for unknown tags. The axis
// text is kept until the loop ends, so the last up_axis element decides.
void parseColladaAsset(const TiXmlNode* element, QxColladaParseContext& context) {
    std::u16string upAxis;
    int number = 0;
    for (const TiXmlNode* child = element->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        // Counts child nodes of any type, comments included, and serves only as the progress text
        // given to checkCancel.
        ++number;
        context.checkCancel(toWideText(std::to_string(number).c_str()));
        if (isColladaElement(child, "contributor")) {
            for (const TiXmlNode* c = child->FirstChild(); c != nullptr; c = c->NextSibling())
                if (!isColladaElement(c, "authoring_tool") && !isColladaElement(c, "author") &&
                    !isColladaElement(c, "comments") && !isColladaElement(c, "source_data") &&
                    !isColladaElement(c, "copyright"))
                    context.recordUnhandledElement(c);
        } else if (isColladaElement(child, "created") || isColladaElement(child, "modified") ||
                   isColladaElement(child, "revision") || isColladaElement(child, "unit")) {
        } else if (isColladaElement(child, "up_axis")) {
            upAxis = colladaElementText(child);
        } else {
            // The empty branch above keeps created, modified, revision and unit from being
            // reported here, though nothing is stored from them.
            context.recordUnhandledElement(child);
        }
    }
    // Axis numbers are 0 for X, 1 for Y and 2 for Z. A missing or different text leaves
    // context.upAxis at the value it had before.
    if (upAxis == u"X_UP")
        context.upAxis = 0;
    else if (upAxis == u"Y_UP")
        context.upAxis = 1;
    else if (upAxis == u"Z_UP")
        context.upAxis = 2;
}

// Stores no physics data. It walks down to gravity and time_step just so that tags outside the
// known set are recorded as unhandled.
void parseColladaPhysicsScenes(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* scene = element->FirstChild(); scene != nullptr;
         scene = scene->NextSibling()) {
        if (!isColladaElement(scene, "physics_scene")) {
            context.recordUnhandledElement(scene);
            continue;
        }
        for (const TiXmlNode* t = scene->FirstChild(); t != nullptr; t = t->NextSibling()) {
            if (!isColladaElement(t, "technique_common")) {
                context.recordUnhandledElement(t);
                continue;
            }
            for (const TiXmlNode* c = t->FirstChild(); c != nullptr; c = c->NextSibling())
                if (!isColladaElement(c, "gravity") && !isColladaElement(c, "time_step"))
                    context.recordUnhandledElement(c);
        }
    }
}

namespace {

// One image element that has both an id and a path. The path stays undecoded here because the
// progress text shows it as written.
struct QxColladaImageEntry {
    std::u16string id;
    std::u16string name;
    std::string path; // UTF-8, as written
};

bool colladaStartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// The file an image names: escapes decoded, "file://" removed keeping the
// absolute path's "/", a relative path against the file's folder. Empty
// when no regular file is there.
std::string colladaImageFile(const std::string& decoded, const std::string& folder) {
    const std::string& path = decoded;
    // A colon in second place marks a drive path such as "C:/a.png", which is refused before it
    // could be taken for a relative name.
    if (path.size() >= 2 && path[1] == ':')
        return {};
    // An absolute path is resolved against the root folder, with its own leading slash cut off so
    // that the remainder is relative to "/".
    if (!path.empty() && path[0] == '/')
        return resolveReferencedFile("/", std::string_view(path).substr(1));
    return resolveReferencedFile(folder, path);
}

} // namespace

// Works in passes: collect the usable image elements, work out a file for each, reserve pixel
// memory for the whole set, then decode one by one. Reserving needs the complete file list, so the
// passes can't be merged.
void parseColladaImages(const TiXmlNode* element, QxColladaParseContext& context) {
    std::vector<QxColladaImageEntry> images;
    for (const TiXmlNode* child = element->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (!isColladaElement(child, "image")) {
            context.recordUnhandledElement(child);
            continue;
        }
        QxColladaImageEntry entry{colladaAttribute(child, "id"), colladaAttribute(child, "name"), {}};
        for (const TiXmlNode* c = child->FirstChild(); c != nullptr; c = c->NextSibling()) {
            if (isColladaElement(c, "init_from"))
                entry.path = colladaElementTextUtf8(c);
            else
                context.recordUnhandledElement(c);
        }
        // An image without an id could not be referred to and one without init_from has no file,
        // so both are dropped before the progress total is taken.
        if (entry.id.empty() || entry.path.empty())
            continue;
        if (entry.name.empty())
            entry.name = entry.id;
        images.push_back(std::move(entry));
    }
    const std::string folder = context.read != nullptr ? context.read->folder : std::string("./");
    // Both vectors run parallel to images. The decoded path is kept beside the resolved file
    // because a failed image is listed by its decoded path.
    std::vector<std::string> decodedPaths(images.size());
    std::vector<std::string> files(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        std::string& decoded = decodedPaths[i];
        decoded = decodePercentEscapes(images[i].path);
        if (colladaStartsWithNoCase(decoded, "file://"))
            decoded = decoded.substr(7);
        // A Windows drive ("/C:/...") names no file here; it is listed as written.
        if (decoded.size() >= 3 && decoded[0] == '/' && decoded[2] == ':' &&
            ((decoded[1] >= 'A' && decoded[1] <= 'Z') || (decoded[1] >= 'a' && decoded[1] <= 'z')))
            decoded = decoded.substr(1);
        // A path that can't be resolved must cost only its own image, so other exceptions turn
        // into an empty file name. A thrown int is passed on untouched and ends the import step.
        try {
            files[i] = colladaImageFile(decoded, folder);
        } catch (const int&) {
            throw;
        } catch (...) {
            files[i].clear();
        }
    }
    // Every picture's pixels are asked for from the headers before the first
    // is decoded.
    if (context.read != nullptr) {
        // The list still holds empty names for images with no file, which keeps its indexes equal
        // to those of images.
        const QxReadTextureStatus ahead = reserveTexturePixelsAhead(*context.read, files);
        if (ahead == QxReadTextureStatus::stopped)
            context.checkCancel();
        if (ahead == QxReadTextureStatus::overBudget) {
            // The message is stored before the throw, because the QxColladaBudgetRefusal thrown
            // next is built without any text.
            context.read->messages.push_back({readBudgetMessage(context.read->batch.budget), true});
            throw QxColladaBudgetRefusal{};
        }
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Two 64-bit counts of up to 20 digits, the slash, the blank and the terminator need 43
        // bytes, so 48 is enough. The text looks like "3/12 " followed by the path.
        char prefix[48];
        std::snprintf(prefix, sizeof prefix, "%zu/%zu ", i + 1, images.size());
        context.checkCancel(toWideText(prefix) + decodeUtf8(images[i].path));
        const std::string& decoded = decodedPaths[i];
        const std::string& file = files[i];
        // Elements naming a file the read decoded before share its texture.
        const QxReadTextureResult result = readTextureOnce(*context.read, file, images[i].name);
        if (result.status == QxReadTextureStatus::stopped)
            context.checkCancel();
        // Decoding can still run over budget after the reservation pass, so the same refusal is
        // repeated here.
        if (result.status == QxReadTextureStatus::overBudget) {
            context.read->messages.push_back({readBudgetMessage(context.read->batch.budget), true});
            throw QxColladaBudgetRefusal{};
        }
        // A picture that can't be read does not stop the import. Its path joins failedImages and
        // its id stays out of imageMap.
        if (result.texture == nullptr) {
            context.failedImages.insert(decodeUtf8(decoded));
            continue;
        }
        // The stored index counts loaded textures, not image elements: if the second of three
        // images fails, the first and third get 0 and 1. Registration must precede the push_back
        // or the index would be one too high.
        colladaRegisterId(context.imageMap, images[i].id, context.textures.size());
        context.textures.push_back(result.texture);
    }
}

// Collects materials first and then appends them to the context. materialNames and
// materialEffectIds grow together, so one index serves both.
void parseColladaMaterials(const TiXmlNode* element, QxColladaParseContext& context) {
    struct Entry {
        std::u16string id, name, effect;
    };
    std::vector<Entry> entries;
    for (const TiXmlNode* child = element->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (!isColladaElement(child, "material")) {
            context.recordUnhandledElement(child);
            continue;
        }
        Entry entry{colladaAttribute(child, "id"), colladaAttribute(child, "name"), {}};
        std::u16string url;
        for (const TiXmlNode* c = child->FirstChild(); c != nullptr; c = c->NextSibling()) {
            if (isColladaElement(c, "instance_effect"))
                url = colladaAttribute(c, "url");
            else
                context.recordUnhandledElement(c);
        }
        // A material without an id or an effect url is skipped and takes up no index.
        if (entry.id.empty() || url.empty())
            continue;
        if (entry.name.empty())
            entry.name = entry.id;
        entry.effect = colladaStripFirst(url);
        entries.push_back(std::move(entry));
    }
    for (const Entry& entry : entries) {
        const std::size_t index = context.materialNames.size();
        colladaRegisterId(context.materialMap, entry.id, index);
        context.materialNames.push_back(entry.name);
        context.materialEffectIds.push_back(entry.effect);
        // Lets an effect find its way back to a material's index, which is how
        // makeColladaEffectMaterial gets a name.
        colladaRegisterId(context.effectMaterialIndex, entry.effect, index);
    }
}

namespace {

// What one effect's reading keeps.
struct QxColladaEffectRead {
    // Surfaces pair a parameter's sid with an image id; samplers pair a sid with the sid of a
    // surface. A texture reference is followed through samplers first, then surfaces.
    std::vector<std::pair<std::u16string, std::u16string>> surfaces;
    std::vector<std::pair<std::u16string, std::u16string>> samplers;
    std::u16string colour[colladaChannelCount];
    // Holds the sampler sid while the effect is being read. makeColladaEffectMaterial then
    // overwrites it with the image id, or with an empty string when the chain is broken.
    std::u16string texture[colladaChannelCount];
    // Kept as text so that an empty string can mean "not given", in which case the material's
    // default stays.
    std::u16string shininess, reflectivity, transparency;
    std::u16string opaque;
    bool blinn = false;
};

// Fills whichever of the two texts the channel supplies and leaves the other as the caller passed
// it. If a child is repeated, the last one counts.
void parseColladaColorOrTexture(const TiXmlNode* channel, QxColladaParseContext& context,
                                std::u16string& colour, std::u16string& texture) {
    for (const TiXmlNode* c = channel->FirstChild(); c != nullptr; c = c->NextSibling()) {
        context.checkCancel();
        if (isColladaElement(c, "color"))
            colour = colladaElementText(c);
        else if (isColladaElement(c, "texture"))
            texture = colladaAttribute(c, "texture");
        else
            context.recordUnhandledElement(c);
    }
}

// Returns the text of the first float child. Without one the result is empty, and the caller then
// skips the matching setter.
std::u16string parseColladaFloatParameter(const TiXmlNode* channel) {
    for (const TiXmlNode* c = channel->FirstChild(); c != nullptr; c = c->NextSibling())
        if (isColladaElement(c, "float"))
            return colladaElementText(c);
    return {};
}

// Files a newparam's surface or sampler under its sid. Nothing is resolved yet, so a sampler may
// come before the surface it names.
void readColladaNewParam(const TiXmlNode* param, QxColladaParseContext& context,
                         QxColladaEffectRead& read) {
    const std::u16string sid = colladaAttribute(param, "sid");
    for (const TiXmlNode* c = param->FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (isColladaElement(c, "surface")) {
            for (const TiXmlNode* s = c->FirstChild(); s != nullptr; s = s->NextSibling()) {
                if (isColladaElement(s, "init_from")) {
                    read.surfaces.emplace_back(sid, colladaElementText(s));
                    // Only the first init_from counts, and siblings after it are neither read nor
                    // recorded. The sampler branch treats source the same way.
                    break;
                }
                if (!isColladaElement(s, "format"))
                    context.recordUnhandledElement(s);
            }
        } else if (isColladaElement(c, "sampler2D")) {
            for (const TiXmlNode* s = c->FirstChild(); s != nullptr; s = s->NextSibling()) {
                if (isColladaElement(s, "source")) {
                    read.samplers.emplace_back(sid, colladaElementText(s));
                    break;
                }
                context.recordUnhandledElement(s);
            }
        } else {
            context.recordUnhandledElement(c);
        }
    }
}

void readColladaShading(const TiXmlNode* shading, QxColladaParseContext& context,
                        QxColladaEffectRead& read) {
    // Set again by each shading element, so the last one decides how shininess is scaled, whereas
    // colours and textures gathered earlier are kept.
    read.blinn = isColladaElement(shading, "blinn");
    static constexpr std::pair<const char*, int> colourChannels[] = {
        {"emission", colladaEmission}, {"ambient", colladaAmbient}, {"diffuse", colladaDiffuse},
        {"specular", colladaSpecular}, {"reflective", colladaReflective}};
    for (const TiXmlNode* c = shading->FirstChild(); c != nullptr; c = c->NextSibling()) {
        bool done = false;
        for (const auto& [name, channel] : colourChannels)
            if (isColladaElement(c, name)) {
                std::u16string colour, texture;
                parseColladaColorOrTexture(c, context, colour, texture);
                // Empty results are not copied, so a later shading element that lacks a colour or
                // texture can't erase one found before.
                if (!colour.empty())
                    read.colour[channel] = colour;
                if (!texture.empty())
                    read.texture[channel] = texture;
                done = true;
            }
        if (done)
            continue;
        if (isColladaElement(c, "transparent")) {
            // Handled apart from the table of colour channels because its opaque attribute is
            // needed too: it selects the opacity formula.
            read.opaque = colladaAttribute(c, "opaque");
            std::u16string colour, texture;
            parseColladaColorOrTexture(c, context, colour, texture);
            if (!colour.empty())
                read.colour[colladaTransparent] = colour;
            if (!texture.empty())
                read.texture[colladaTransparent] = texture;
        } else if (isColladaElement(c, "shininess")) {
            read.shininess = parseColladaFloatParameter(c);
        } else if (isColladaElement(c, "reflectivity")) {
            read.reflectivity = parseColladaFloatParameter(c);
        } else if (isColladaElement(c, "transparency")) {
            read.transparency = parseColladaFloatParameter(c);
        } else if (isColladaElement(c, "index_of_refraction")) {
            parseColladaFloatParameter(c);
        } else if (isColladaElement(c, "bump")) {
            const std::u16string texture = colladaAttribute(c, "texture");
            if (!texture.empty())
                read.texture[colladaBump] = texture;
        } else {
            context.recordUnhandledElement(c);
        }
    }
}

// "0.8 0.8 0.8" gives 204.08 per channel, hence 204 each and 0xCCCCCC packed. The floats start at
// 0, so a channel left unset by the parser counts as black.
std::uint32_t colladaPackedColour(const std::u16string& text) {
    float r = 0, g = 0, b = 0;
    parseColorTriple(text, r, g, b);
    return colladaPackColor(colladaMaterialByte(r), colladaMaterialByte(g), colladaMaterialByte(b));
}

// Turns what was read of one effect into a QxMaterial. It first rewrites read.texture in place
// from sampler sids to image ids, then applies just the values that were present.
void makeColladaEffectMaterial(const std::u16string& id, QxColladaEffectRead& read,
                               QxColladaParseContext& context) {
    // Textures through sampler and surface.
    std::vector<std::pair<std::u16string, std::u16string>> resolved;
    // Joins samplers to surfaces once, before the channels are looked up. A sampler whose surface
    // is missing gets no entry, and the first surface with a matching sid is used.
    for (const auto& [samplerSid, surfaceSid] : read.samplers)
        for (const auto& [sid, image] : read.surfaces)
            if (sid == surfaceSid) {
                resolved.emplace_back(samplerSid, image);
                break;
            }
    for (std::u16string& texture : read.texture) {
        if (texture.empty())
            continue;
        std::u16string image;
        for (const auto& [sampler, imageId] : resolved)
            if (sampler == texture) {
                image = imageId;
                break;
            }
        // Assigned even when nothing matched, so an unresolved sampler sid can't be mistaken for
        // an image id later.
        texture = image;
    }
    // The index is that of the material appended near the end of this function; effectMaterials
    // must not grow in between.
    colladaRegisterId(context.effectMap, id, context.effectMaterials.size());

    auto material = std::make_unique<QxMaterial>();
    material->name.clear();
    material->setSeparateAmbient(true);
    const std::int64_t named = colladaFindId(context.effectMaterialIndex, id);
    const std::size_t nameIndex = named < 0 ? 0 : static_cast<std::size_t>(named);
    // Guards against an empty name list: when no materials were read, the name stays empty.
    if (nameIndex < context.materialNames.size())
        material->name = context.materialNames[nameIndex];
    if (!read.colour[colladaEmission].empty())
        material->setEmission(colladaPackedColour(read.colour[colladaEmission]));
    if (!read.colour[colladaAmbient].empty())
        material->setAmbient(colladaPackedColour(read.colour[colladaAmbient]));
    if (!read.colour[colladaDiffuse].empty())
        material->setDiffuse(colladaPackedColour(read.colour[colladaDiffuse]));
    if (!read.colour[colladaSpecular].empty())
        material->setSpecular(colladaPackedColour(read.colour[colladaSpecular]));
    if (!read.shininess.empty()) {
        // For blinn the number is multiplied by 128, so 0.25 becomes 32. The other shading models
        // pass their number through unchanged.
        double s = parseExchangeDouble(read.shininess);
        if (read.blinn)
            s *= 128.0;
        material->setShininess(static_cast<float>(s));
    }
    if (!read.colour[colladaReflective].empty())
        material->setReflectionColor(colladaPackedColour(read.colour[colladaReflective]));
    if (!read.reflectivity.empty())
        material->setReflection(parseExchangeDouble(read.reflectivity));
    if (!read.transparency.empty()) {
        const double t = parseExchangeDouble(read.transparency);
        double a = 1.0;
        if (!read.colour[colladaTransparent].empty()) {
            float r = 0, g = 0, b = 0;
            parseColorTriple(read.colour[colladaTransparent], r, g, b);
            // The transparent colour is reduced to the mean of its three channels; the sum is
            // taken in double. Without such a colour the weight stays 1.
            a = (static_cast<double>(r) + g + b) / 3.0;
        }
        // Both forms blend linearly between 1 and t. A_ONE goes from 1 at a = 0 to t at a = 1, the
        // other the opposite way. With a = 0.25 and t = 0.2, A_ONE gives 0.75 + 0.05 = 0.8 and the
        // other 0.25 + 0.15 = 0.4.
        const double v = read.opaque == u"A_ONE" ? 1.0 - a + t * a : a + t * (1.0 - a);
        material->setOpacity(static_cast<float>(v));
    }
    // Compared only after both colours had their chance to be set, so defaults take part in the
    // comparison too.
    if (material->getDiffuse() == material->getAmbient()) {
        material->setSeparateAmbient(false);
        material->linkAmbientDiffuse(false);
    }
    // The raw pointer has to be taken before the move on the next line empties the unique_ptr. The
    // batch owns the material; effectMaterials merely refers to it.
    context.effectMaterials.push_back(material.get());
    context.read->batch.materials.push_back(std::move(material));
    // Each channel gets an entry per effect, even an empty one, so an effect's index in
    // effectMaterials also fits these lists.
    for (int k = 0; k < colladaChannelCount; ++k)
        context.effectImageIds[k].push_back(read.texture[k]);
}

} // namespace

// Builds one material per effect element, including an effect in which nothing usable was found.
void parseColladaEffects(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* effect = element->FirstChild(); effect != nullptr;
         effect = effect->NextSibling()) {
        if (!isColladaElement(effect, "effect")) {
            context.recordUnhandledElement(effect);
            continue;
        }
        // Created anew for each effect so that no sid or colour leaks into the next one, yet
        // shared by the profiles and techniques inside it.
        QxColladaEffectRead read;
        const std::u16string id = colladaAttribute(effect, "id");
        for (const TiXmlNode* profile = effect->FirstChild(); profile != nullptr;
             profile = profile->NextSibling()) {
            if (!isColladaElement(profile, "profile_COMMON")) {
                context.recordUnhandledElement(profile);
                continue;
            }
            for (const TiXmlNode* c = profile->FirstChild(); c != nullptr; c = c->NextSibling()) {
                context.checkCancel();
                if (isColladaElement(c, "newparam")) {
                    readColladaNewParam(c, context, read);
                } else if (isColladaElement(c, "technique")) {
                    for (const TiXmlNode* s = c->FirstChild(); s != nullptr; s = s->NextSibling()) {
                        if (isColladaElement(s, "constant") || isColladaElement(s, "lambert") ||
                            isColladaElement(s, "phong") || isColladaElement(s, "blinn"))
                            readColladaShading(s, context, read);
                        else
                            context.recordUnhandledElement(s);
                    }
                } else {
                    context.recordUnhandledElement(c);
                }
            }
        }
        // Called after the whole effect has been walked, since a newparam may follow the technique
        // that uses it.
        makeColladaEffectMaterial(id, read, context);
    }
}
