// The simple VRML mesh output.

#include "exchange/vrml/QxSimpleVrmlOutput.h"

#include "commands/document/QxCommandEnableRules.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/vrml/QxVrmlExportCommand.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "mesh/QxMeshExportGroups.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>

const char16_t* const simpleVrmlCannotOpenMessage = u"ファイルを開くことができませんでした。";

namespace {

// Turns triangle meshes into VRML 1.0 text on the given output and puts their textures beside it
// as PNG files. One writer serves the whole file, so a texture shared by several figures is
// written once.
class SimpleVrmlWriter {
public:
    SimpleVrmlWriter(QxExportOutput& out, const std::string& path) : out_(out) {
        const std::size_t slash = path.find_last_of('/');
        // "/a.b/model.wrl" gives the folder "/a.b/" and the base "model"; a bare name gets "./".
        folder_ = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
        base_ = slash == std::string::npos ? path : path.substr(slash + 1);
        // Searched in the bare name only, so a dot in a folder name cannot cut the path.
        const std::size_t dot = base_.find_last_of('.');
        if (dot != std::string::npos)
            base_.resize(dot);
    }

    // Sends every "\n" out as "\r\n", so text handed in must use plain "\n"; an existing "\r\n"
    // would get a second "\r".
    void write(std::string_view text) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                out_.write(text.substr(start, i - start));
                out_.write(std::string_view("\r\n"));
                start = i + 1;
            }
        // The rest after the last line break; it is empty when the text ends with one.
        out_.write(text.substr(start));
    }

    // A mesh without any texture goes out as a single Separator. Otherwise its triangles are split
    // into groups, and each group becomes a Separator with its own material, texture and points.
    void writeMesh(const QxTriangleMeshFigure& figure) {
        const QxTriangleMesh* mesh = figure.getMesh();
        if (mesh == nullptr || mesh->getVertexCount() == 0 || mesh->getFaceCount() == 0)
            return;
        const QxTriangleTexCoordsList* coords = figure.getTextureCoordsOfKind(kTextureStandard);
        bool textured = false;
        if (coords != nullptr)
            for (const auto& c : *coords)
                textured = textured || (c != nullptr && c->texture != nullptr);
        // One textured entry is enough to take the grouped path for the whole mesh.
        if (!textured) {
            writeUntextured(figure, *mesh);
            return;
        }
        std::vector<std::vector<int>> vertexLists, triangleLists;
        std::vector<std::vector<float>> uLists, vLists;
        std::array<std::vector<std::vector<int>>, 3> cornerLists;
        // Fills parallel lists: index g means the same group in all of them.
        buildExportGroups(*mesh, vertexLists, uLists, vLists, cornerLists, triangleLists, coords,
                          figure.getPartialMaterials());
        for (std::size_t g = 0; g < vertexLists.size(); ++g) {
            if (vertexLists[g].empty() || triangleLists[g].empty())
                continue;
            // The first triangle stands for its whole group: its partial material and its texture
            // are written for all the group's triangles.
            const int first = triangleLists[g].front();
            const QxMaterial* own = figure.getPartialMaterials() != nullptr
                                        ? figure.getTrianglePartialMaterial(first)
                                        : nullptr;
            shapeHints(figure);
            // A partial material goes before the figure's own.
            material(own != nullptr ? own : figure.getMaterial());
            const QxTriangleTexCoords* c = figure.getTriangleTextureCoords(kTextureStandard, first);
            if (c != nullptr && c->texture != nullptr) {
                write("Texture2\n{\n filename \"" + textureName(*c->texture) + "\"\n");
                write(" wrapS REPEAT\n wrapT REPEAT\n}\n");
                write("TextureCoordinate2\n{\npoint\n[\n");
                // Only coordIndex is written for the faces, so pair k here has to belong to point
                // k of the list below.
                for (std::size_t k = 0; k < uLists[g].size(); ++k) {
                    line_.assign(1, ' ');
                    fixed(uLists[g][k]);
                    line_ += ' ';
                    fixed(vLists[g][k]);
                    line_ += k + 1 < uLists[g].size() ? ",\n" : "\n";
                    write(line_);
                }
                write("]\n}\n");
            }
            write("Coordinate3\n{\npoint\n[\n");
            Qx3DPoint p;
            for (std::size_t k = 0; k < vertexLists[g].size(); ++k) {
                // The group's list maps its own point number k to the mesh's vertex, so only the
                // vertices the group uses are written.
                mesh->getVertex(p, vertexLists[g][k]);
                point(p, k + 1 == vertexLists[g].size());
            }
            write("]\n}\n");
            // Also closes the Separator that shapeHints opened, so it has to come last.
            faces(cornerLists[0][g], cornerLists[1][g], cornerLists[2][g]);
        }
    }

private:
    // Appends to line_ without clearing it; the caller starts the line and writes it out.
    void fixed(double value) { appendExchangeNumberFixed(line_, value); }
    // Rounds to single precision first, so coordinates are printed from the float value rather
    // than the full double.
    void fixedSingle(double value) { fixed(static_cast<float>(value)); }

    void point(const Qx3DPoint& p, bool last) {
        line_.clear();
        fixedSingle(p.x);
        line_ += ' ';
        fixedSingle(p.y);
        line_ += ' ';
        fixedSingle(p.z);
        line_ += last ? "\n" : ",\n";
        write(line_);
    }

    void shapeHints(const QxTriangleMeshFigure& figure) {
        // Opens the Separator and leaves it open; every call must be followed by faces(), which
        // holds the closing brace.
        write("Separator\n{\nShapeHints\n{\nfaceType CONVEX\n");
        line_ = "creaseAngle ";
        // One degree less than the figure's angle, in radians: 61 becomes 60 degrees, about
        // 1.0472.
        fixed((figure.smoothingAngle - 1.0) * 0.0174532925199433);
        write(line_ + "\n}\n");
    }

    void colourLine(const char* field, unsigned packed) {
        line_ = field;
        line_ += " [";
        // Red is in the low byte; dividing by 255 maps 0 to 255 onto 0 to 1.
        fixed((packed & 0xFF) / 255.0);
        line_ += ' ';
        fixed(((packed >> 8) & 0xFF) / 255.0);
        line_ += ' ';
        fixed(((packed >> 16) & 0xFF) / 255.0);
        write(line_ + "]\n");
    }

    void material(const QxMaterial* m) {
        // Without a material no Material node is written at all.
        if (m == nullptr)
            return;
        write("Material\n{\n");
        colourLine(" ambientColor", m->getAmbient());
        colourLine(" diffuseColor", m->getDiffuse());
        colourLine(" specularColor", m->getSpecular());
        colourLine(" emissiveColor", m->getEmission());
        line_ = " shininess ";
        // Scales by a hundredth: a shininess of 50 is written as 0.5.
        fixed(m->getShininess() * 0.01);
        write(line_ + "\n");
        line_ = " transparency ";
        // VRML stores the opposite of opacity: 0.25 becomes 0.75.
        fixed(1.0 - m->getOpacity());
        write(line_ + "\n}\n");
    }

    void faces(const std::vector<int>& c0, const std::vector<int>& c1, const std::vector<int>& c2) {
        write("IndexedFaceSet\n{\ncoordIndex\n[\n");
        // The -1 ends each face, so a triangle reads "0, 1, 2, -1"; the last one has no comma
        // after it.
        for (std::size_t t = 0; t < c0.size(); ++t)
            write(std::to_string(c0[t]) + ", " + std::to_string(c1[t]) + ", " + std::to_string(c2[t]) +
                  (t + 1 < c0.size() ? ", -1,\n" : ", -1\n"));
        // The first brace ends the IndexedFaceSet, the second the Separator.
        write("]\n}\n}\n");
    }

    void writeUntextured(const QxTriangleMeshFigure& figure, const QxTriangleMesh& mesh) {
        shapeHints(figure);
        material(figure.getMaterial());
        write("Coordinate3\n{\npoint\n[\n");
        Qx3DPoint p;
        // All vertices go out in mesh order, so the mesh's own corner indices can be used
        // unchanged.
        for (int i = 0; i < mesh.getVertexCount(); ++i) {
            mesh.getVertex(p, i);
            point(p, i + 1 == mesh.getVertexCount());
        }
        write("]\n}\n");
        std::vector<std::int32_t> c0, c1, c2;
        mesh.getFaceCorners(c0, c1, c2);
        faces(std::vector<int>(c0.begin(), c0.end()), std::vector<int>(c1.begin(), c1.end()),
              std::vector<int>(c2.begin(), c2.end()));
    }

    // The texture's file name, its image written on first use.
    std::string textureName(const QxTexture& texture) {
        // Looked up by address: the same texture object gives the same file name in every group
        // and figure.
        const auto known = names_.find(&texture);
        if (known != names_.end())
            return known->second;
        // For "model.wrl" the names run "model_1.png", "model_2.png" and so on. The name carries
        // no folder, so the scene refers to an image lying beside it.
        const std::string name = base_ + "_" + std::to_string(names_.size() + 1) + ".png";
        const QxGrayImage* alpha = texture.getAlphaPlane();
        writeImageFile(folder_ + name, texture.getImage(), alpha != nullptr ? QxGrayImage(*alpha) : QxGrayImage(),
                       false);
        // Entered only after the image is written, so a write that throws leaves no name behind.
        names_.emplace(&texture, name);
        return name;
    }

    QxExportOutput& out_;
    std::string folder_; // with its trailing "/"
    std::string base_;
    // Scratch text shared by the line-building methods: each starts it afresh and must write it
    // out before calling another that uses it.
    std::string line_;
    std::map<const QxTexture*, std::string> names_;
};

// A file marked read-only, or one the user may not write, is never replaced.
bool isReadOnlySimpleVrmlTarget(const std::string& path) {
    struct stat info {};
    // A path that cannot be looked up, such as a new file's, counts as writable here; opening it
    // then decides.
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // The mode test is needed beside access(), which grants root writing even where no write bit
    // is set, as with mode 0444.
    return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

} // namespace

void writeSimpleVrmlFile(CMy3DViewDoc& document, QxExportOutput& out, const std::string& path) {
    SimpleVrmlWriter writer(out, path);
    // The header has to be the first line of a VRML 1.0 file, so it is written before any figure.
    writer.write("#VRML V1.0 ascii\n");
    for (const QxModelFigure* figure : document.getFigureList())
        if (figure != nullptr && figure->isVisible() && figure->getType() == kFigureTriangleMesh)
            writer.writeMesh(static_cast<const QxTriangleMeshFigure&>(*figure));
}

void OnVrmlOutput(CMy3DViewDoc& document) {
    QxDocumentPrompts* prompts = document.prompts();
    if (prompts == nullptr)
        return;
    // The chooser is handed a copy, so the document's own options are not changed through it.
    QxExchangeOptions options = document.exchangeOptions;
    const std::optional<std::string> chosen =
        prompts->chooseExportPath(vrmlExportFilter, u"wrl", QxExportOptionDialog::none, options);
    // No path means the user backed out, so nothing is written or shown.
    if (!chosen || chosen->empty())
        return;
    // Serves as both the error text and the failure flag: as long as it is empty, the export has
    // succeeded.
    std::u16string failure;
    QxAtomicFileWriter file;
    // The read-only test comes first, so such a target is never opened.
    if (isReadOnlySimpleVrmlTarget(*chosen) || !file.open(*chosen)) {
        failure = simpleVrmlCannotOpenMessage;
    } else {
        try {
            QxExportOutput out(file.fd());
            writeSimpleVrmlFile(document, out, *chosen);
            // The buffered text must be flushed before the commit; if the flush fails, the commit
            // is not tried.
            if (!out.flush() || !file.commit())
                failure = simpleVrmlCannotOpenMessage;
        } catch (const QxException<int>& e) {
            // The exception's own text is preferred; the general message stands in when it has
            // none.
            e.getMessage(failure);
            if (failure.empty())
                failure = simpleVrmlCannotOpenMessage;
        } catch (...) {
            failure = simpleVrmlCannotOpenMessage;
        }
        // Reached only when the file was opened, so a failed open has nothing to discard.
        if (!failure.empty())
            file.discard();
    }
    if (!failure.empty())
        prompts->showError(failure);
}

bool OnUpdateVrmlOutput(const CMy3DViewDoc& document) {
    return onUpdateMeshesShown(document);
}
