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
#include "document/QxXmlParseScan.h"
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

void parseColladaDocument(const TiXmlDocument& document, QxColladaParseContext& context) {
    const TiXmlNode* root = document.FirstChild();
    while (root != nullptr && root->Type() != TiXmlNode::TINYXML_ELEMENT)
        root = root->NextSibling();
    if (!isColladaElement(root, "COLLADA"))
        throwColladaError("COLLADA: ルート要素が COLLADA ではありません");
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
        throwColladaError("ファイルを開けません");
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
        throwColladaError("ファイルを読み取れません");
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

// Why the file's bytes are no UTF-8 XML text, in the message's words, or
// empty when they may be: UTF-16 (with or without its byte-order mark) is
// named, and a text whose first character is not '<' is no XML.
std::string colladaTextProblem(const std::string& bytes) {
    const auto byte = [&](std::size_t i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u;
    };
    if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF) ||
        (byte(0) == 0 && byte(1) == '<') || (byte(0) == '<' && byte(1) == 0))
        return "UTF-16 で書かれています。UTF-8 の XML だけが読み込めます";
    std::size_t at = byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' ||
                                 bytes[at] == '\n'))
        ++at;
    if (at < bytes.size() && bytes[at] != '<')
        return "XML ではありません";
    return {};
}

// The reason TinyXML gave up, in the message's words.
std::string colladaXmlErrorCause(const TiXmlDocument& document) {
    switch (document.ErrorId()) {
    case TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY:
        return "ファイルが空です";
    case TiXmlBase::TIXML_ERROR_READING_END_TAG:
        return "終了タグが正しくないか、ありません";
    case TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES:
    case TiXmlBase::TIXML_ERROR_PARSING_ELEMENT:
    case TiXmlBase::TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME:
    case TiXmlBase::TIXML_ERROR_PARSING_EMPTY:
        return "開始タグが正しくありません";
    case TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE:
        return "要素の内容が途中で終わっています";
    case TiXmlBase::TIXML_ERROR_PARSING_COMMENT:
    case TiXmlBase::TIXML_ERROR_PARSING_CDATA:
    case TiXmlBase::TIXML_ERROR_PARSING_DECLARATION:
    case TiXmlBase::TIXML_ERROR_PARSING_UNKNOWN:
        return "コメントまたは宣言が正しくありません";
    default:
        return "形式が正しくありません";
    }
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
    // Nothing is made before the budget has taken what will be.
    reserveColladaOutput(context);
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

std::u16string colladaReadErrorText(const std::u16string& cause) {
    if (cause.empty())
        return colladaReadErrorMessage;
    return std::u16string(colladaReadErrorMessage) + u"(" + cause + u")";
}

bool colladaImportScene(QxFileReadContext& read) {
    QxColladaParseContext context(&read);
    // What the message names as the reason of a refusal.
    std::u16string cause;
    try {
        std::string bytes = readColladaFileBytes(read.path);
        if (const std::string problem = colladaTextProblem(bytes); !problem.empty())
            throwColladaError(problem);
        {
            QxColladaBulkText bulk(bytes);
            bytes = std::string();
            // The text TinyXML will parse, scanned as it will parse it.
            const QxXmlParseScan scan = scanXmlForParser(bulk.parseText(), colladaMaxElementDepth);
            if (scan.depth > colladaMaxElementDepth)
                throwColladaError("要素の入れ子が深すぎます (" + std::to_string(colladaMaxElementDepth) + " 段まで)");
            if (scan.overrun)
                throwColladaError("ファイルが値の途中で終わっています");
            TiXmlDocument document;
            // No row and column tracking: nothing reads them, and on a file of
            // many small elements it costs a fifth of the import.
            document.SetTabSize(0);
            document.Parse(bulk.parseText().c_str(), nullptr, TIXML_ENCODING_UTF8);
            bulk.releaseParseText();
            if (document.Error())
                throwColladaError(std::string("XML: ") + colladaXmlErrorCause(document));
            const QxColladaBulkTextScope scope(bulk);
            parseColladaDocument(document, context);
        }
        convertColladaScene(context);
    } catch (const int&) {
        context.errorCode = 1;
        return false;
    } catch (const QxColladaBudgetRefusal&) {
        // Its message is queued.
        return false;
    } catch (const QxColladaReadError& error) {
        if (context.errorCode == 0)
            context.errorCode = 2;
        cause = toWideText(error.what());
    } catch (const std::bad_alloc&) {
        if (context.errorCode == 0)
            context.errorCode = 2;
        cause = u"メモリが不足しています";
    } catch (const std::exception&) {
        if (context.errorCode == 0)
            context.errorCode = 2;
    }
    if (context.errorCode != 0) {
        if (read.reportErrors && !read.stopped())
            read.messages.push_back({colladaReadErrorText(cause), false});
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
