// The frame of the Collada writer: the temporary move to animation position
// 0, the root and asset, the order of the libraries and the scene.

#include "exchange/collada/QxColladaWriteDocument.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "exchange/collada/QxColladaWriteContext.h"
#include "figures/basic/QxLight.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterialUndoRecords.h"

#include <memory>
#include <tinyxml.h>
#include <unistd.h>

namespace {

// Moves the document to animation position 0 for the write and back on every
// path out of it; nothing enters the history.
class ColladaAnimationPositionScope {
public:
    // Below 1e-6 the document already counts as being at the start; no record is made and the
    // destructor has nothing to undo.
    explicit ColladaAnimationPositionScope(CMy3DViewDoc& document) {
        if (document.getAnimationPosition() >= 1e-6f)
            record_ = document.setAnimationPosition(0.0f, false);
    }
    ColladaAnimationPositionScope(const ColladaAnimationPositionScope&) = delete;
    ColladaAnimationPositionScope& operator=(const ColladaAnimationPositionScope&) = delete;
    ~ColladaAnimationPositionScope() {
        if (record_)
            record_->swapPosition();
    }

private:
    std::unique_ptr<QxAnimationPositionUndoRecord> record_;
};

// Keeps the slash: "/tmp/a.dae" gives "/tmp/", and a bare "a.dae" gives an empty folder.
std::string colladaFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void colladaWriteAsset(ColladaWriteContext& context) {
    TiXmlElement* asset = colladaLinkChild(*context.root, colladaNewElement("asset"));
    TiXmlElement* contributor = colladaLinkChild(*asset, colladaNewElement("contributor"));
    colladaAddTextElement(*contributor, "authoring_tool",
                          "KalvenModeller v" + std::to_string(context.options.versionMajor) + "." +
                              std::to_string(context.options.versionMinor));
    asset->LinkEndChild(colladaNewElement("unit", {{"meter", "1"}, {"name", "meter"}}));
    // Must agree with the context's point conversion, which writes (x, z, -y) under the same
    // option; otherwise readers would show the model lying on its side.
    colladaAddTextElement(*asset, "up_axis", context.options.topZtoY ? "Y_UP" : "Z_UP");
}

} // namespace

// An element with a parent belongs to the tree, which deletes it; only parentless ones are freed
// here. The test reads the element itself, so the tree must still exist.
ColladaWriteContext::~ColladaWriteContext() {
    for (ColladaNodeEntry& entry : nodes)
        if (entry.element != nullptr && entry.element->Parent() == nullptr)
            delete entry.element;
}

const std::string& ColladaWriteContext::materialSymbol(const QxMaterial* material,
                                                       const QxTexture* texture) const {
    // Static because a reference is returned; it is the answer while no material entry exists.
    static const std::string none = "Default";
    if (materials.names.empty())
        return none;
    return materials.names[colladaFindMaterialTexture(materials, material, texture)];
}

std::string colladaBuildDocumentText(CMy3DViewDoc& document, const std::string& path,
                                     const QxColladaWriteOptions& options) {
    // Declared first and so destroyed last: the position returns after the tree and the context
    // are gone, also when a writer throws.
    ColladaAnimationPositionScope atStart(document);
    // The tree outlives the context, which frees the node elements it kept
    // out of the tree.
    TiXmlDocument xml;
    ColladaWriteContext context(document, options);
    context.folder = colladaFolderOf(path);

    xml.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    context.root = colladaNewElement("COLLADA", {{"xmlns", "http://www.collada.org/2005/11/COLLADASchema"},
                                                 {"version", "1.4.1"}});
    xml.LinkEndChild(context.root);
    // The order matters beyond the file layout. Geometry frames use the node list and matrices, so
    // the node table precedes them, and controllers refer to nodes and geometries by index.
    colladaWriteAsset(context);
    colladaWriteCamerasAndLights(context);
    colladaWriteImagesMaterialsEffects(context);
    colladaPrepareNodeTable(context);
    colladaWriteGeometries(context);
    colladaWriteControllers(context);
    colladaWriteVisualScene(context);
    colladaWriteAnimations(context);
    // Comes after the visual scene is written, because its id is needed for the link.
    TiXmlElement* scene = colladaLinkChild(*context.root, colladaNewElement("scene"));
    scene->LinkEndChild(colladaNewElement("instance_visual_scene", {{"url", "#" + context.visualSceneId}}));

    TiXmlPrinter printer;
    xml.Accept(&printer);
    return printer.Str();
}

bool colladaWriteDocument(CMy3DViewDoc& document, const std::string& path,
                          const QxColladaWriteOptions& options) {
    // The text is complete before the file is opened, so an exception while building it leaves the
    // target untouched.
    const std::string text = colladaBuildDocumentText(document, path, options);
    QxAtomicFileWriter file;
    if (!file.open(path))
        return false;
    // One write may take only part of the text. If 4096 of 10000 bytes go out, the next call
    // starts at 4096 with 5904 left. An error or a zero count returns before the commit.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file.fd(), text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return file.commit();
}
