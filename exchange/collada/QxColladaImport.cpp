// The Collada import: reading, the clip choice, the conversion steps in
// their order and the failure path.

#include "exchange/collada/QxColladaImport.h"

#include "document/QxDocumentPrompts.h"
#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/collada/QxColladaBulkText.h"
#include "exchange/collada/QxColladaImportSteps.h"
#include "exchange/collada/QxColladaParseContext.h"
#include "exchange/collada/QxColladaParsers.h"
#include "exchange/options/QxReadErrorImageNames.h"
#include "figures/groups/QxAnimationPoseBatch.h"
#include "figures/groups/QxGroupNode.h"

#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

std::size_t scanXmlElementDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    std::size_t i = 0;
    const auto skipPast = [&](std::string_view end) {
        const std::size_t at = text.find(end, i);
        i = at == std::string_view::npos ? text.size() : at + end.size();
    };
    while (i < text.size()) {
        i = text.find('<', i);
        if (i == std::string_view::npos)
            break;
        const bool declaration = i + 1 < text.size() && text[i + 1] == '!';
        if (declaration && text.compare(i, 4, "<!--") == 0) {
            i += 4;
            skipPast("-->");
        } else if (declaration && text.compare(i, 9, "<![CDATA[") == 0) {
            i += 9;
            skipPast("]]>");
        } else if (i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '!')) {
            i += 2;
            skipPast(">");
        } else if (i + 1 < text.size() && text[i + 1] == '/') {
            if (depth > 0)
                --depth;
            i += 2;
            skipPast(">");
        } else {
            // A start tag: to its ">" outside quoted values.
            ++i;
            char quote = 0;
            bool selfClosing = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    selfClosing = i >= 2 && text[i - 2] == '/';
                    break;
                }
            }
            if (!selfClosing) {
                ++depth;
                deepest = std::max(deepest, depth);
                if (deepest > limit)
                    return limit + 1;
            }
        }
    }
    return deepest;
}

void parseColladaDocument(const TiXmlDocument& document, QxColladaParseContext& context) {
    const TiXmlNode* root = document.FirstChild();
    while (root != nullptr && root->Type() != TiXmlNode::TINYXML_ELEMENT)
        root = root->NextSibling();
    if (!isColladaElement(root, "COLLADA"))
        throwColladaError("the root element is not COLLADA");
    using Reader = void (*)(const TiXmlNode*, QxColladaParseContext&);
    static constexpr std::pair<const char*, Reader> readers[] = {
        {"library_physics_scenes", parseColladaPhysicsScenes},
        {"library_images", parseColladaImages},
        {"library_materials", parseColladaMaterials},
        {"library_effects", parseColladaEffects},
        {"library_geometries", parseColladaGeometries},
        {"library_nodes", parseColladaLibraryNodes},
        {"library_cameras", parseColladaCameras},
        {"library_lights", parseColladaLights},
        {"library_animation_clips", parseColladaAnimationClips},
        {"library_animations", parseColladaAnimations},
        {"library_controllers", parseColladaControllers},
        {"library_visual_scenes", parseColladaVisualScenes},
        {"scene", parseColladaScene},
    };
    int counter = 0;
    for (const TiXmlNode* child = root->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (isColladaElement(child, "asset")) {
            parseColladaAsset(child, context);
            continue;
        }
        ++counter;
        context.setProgress(static_cast<int>(counter / 13.0 * 100.0));
        if (child->Type() == TiXmlNode::TINYXML_ELEMENT)
            context.checkCancel(toWideText(child->Value()));
        Reader reader = nullptr;
        for (const auto& [name, r] : readers)
            if (isColladaElement(child, name))
                reader = r;
        if (reader != nullptr)
            reader(child, context);
        else
            context.recordUnhandledElement(child);
    }
}

namespace {

// The whole file; throws when it cannot be read.
std::string readColladaFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open the file");
    // In blocks into a buffer sized from the file (a byte-wise copy costs as
    // much as the parse of a large file); a file that changes meanwhile
    // still reads whole.
    std::string bytes;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size < (std::uintmax_t{1} << 40))
        bytes.reserve(static_cast<std::size_t>(size));
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw std::runtime_error("cannot read the file");
    return bytes;
}

// The animations the import uses: every one without clips, else those the
// chosen clip names.
std::vector<QxColladaAnimation*> selectColladaAnimations(QxColladaParseContext& context) {
    std::vector<QxColladaAnimation*> selected;
    if (context.animationClips.empty()) {
        for (const auto& animation : context.animations)
            selected.push_back(animation.get());
        return selected;
    }
    std::vector<std::u16string> ids;
    for (const auto& clip : context.animationClips)
        ids.push_back(clip->id);
    int chosen = 0;
    if (context.read->session != nullptr)
        chosen = context.read->session->chooseAnimationClip(ids);
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= ids.size())
        chosen = 0;
    for (const std::u16string& id : context.animationClips[static_cast<std::size_t>(chosen)]->animationIds) {
        const std::int64_t at = colladaFindId(context.animationMap, id);
        if (at >= 0)
            selected.push_back(context.animations[static_cast<std::size_t>(at)].get());
    }
    return selected;
}

void convertColladaScene(QxColladaParseContext& context) {
    QxFileReadContext& read = *context.read;
    context.setProgress(80);
    if (read.progress != nullptr)
        read.progress->setText(u"Creating...");
    const std::vector<QxColladaAnimation*> selected = selectColladaAnimations(context);
    context.upAxis = read.options.dae.inputTopYtoZ ? 1 : 2;
    bindColladaAnimations(selected, context);
    markColladaSkinJoints(context);
    normalizeColladaAnimationTimes(context);
    // Textures and materials went into the batch while they were read.
    if (read.options.dae.inputMakeBlock)
        makeColladaLibraryParts(context);
    const std::size_t firstGroup = read.batch.groups.size();
    convertColladaNodeTree(context);
    applyColladaSkins(context);
    fitColladaCameras(context);
    // The groups come breadth first, so every joint is posed after those above it.
    std::vector<QxGroupNode*> groups;
    for (std::size_t i = firstGroup; i < read.batch.groups.size(); ++i)
        groups.push_back(read.batch.groups[i].get());
    applyAnimationToJoints(groups, read.batch.documentAnimationPosition);
}

} // namespace

bool colladaImportScene(QxFileReadContext& read) {
    QxColladaParseContext context(&read);
    try {
        std::string bytes = readColladaFileBytes(read.path);
        if (scanXmlElementDepth(bytes, colladaMaxElementDepth) > colladaMaxElementDepth)
            throw std::runtime_error("elements nested too deeply");
        {
            QxColladaBulkText bulk(bytes);
            bytes = std::string();
            TiXmlDocument document;
            // No row and column tracking: nothing reads them, and on a file of
            // many small elements it costs a fifth of the import.
            document.SetTabSize(0);
            document.Parse(bulk.parseText().c_str(), nullptr, TIXML_ENCODING_UTF8);
            bulk.releaseParseText();
            if (document.Error())
                throw std::runtime_error("not well-formed XML");
            const QxColladaBulkTextScope scope(bulk);
            parseColladaDocument(document, context);
        }
        convertColladaScene(context);
    } catch (const int&) {
        context.errorCode = 1;
        return false;
    } catch (const std::exception&) {
        // Memory and every malformed piece of the file end the same way.
        if (context.errorCode == 0)
            context.errorCode = 2;
    }
    if (context.errorCode != 0) {
        if (read.reportErrors && !read.stopped())
            read.messages.push_back({colladaReadErrorMessage, false});
        return false;
    }
    if (!context.failedImages.empty() && read.reportErrors)
        read.readerData = QxReadImageErrors{
            std::vector<std::u16string>(context.failedImages.begin(), context.failedImages.end())};
    return true;
}

void registerColladaReader() {
    registerFileReader(QxFileKind::collada, colladaImportScene, finishReadImageErrors);
}
