// The VRML 1.0 writer: the document frame, eye positions, materials,
// textures, lights, texts and point sets.

#include "exchange/vrml/QxVrmlWriteDocument.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "exchange/common/QxCodePageText.h"
#include "figures/basic/QxFontRecord.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTextConversion.h"
#include "geometry/QxTransforms.h"
#include "materials/textures/QxImageFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Writes the document as one Separator tree: eye positions, then the figures in list order, the
// mesh of the meta surface and the point sets. writeVrmlFigure sends each figure to the writer of
// its type, but only notes point figures in the context under their material; writeVrmlPointSets
// writes them together and so has to run after the figure loop. The context also holds the texture
// tags, through which an image is written once and named at each use. Positions and directions
// follow the context's axis option, by toFile() or, for texts, by the same swap of matrix rows.
Qx3DPoint vrmlUnit(const Qx3DPoint& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length < 1e-12 ? Qx3DPoint(0, 0, 0) : Qx3DPoint(v.x / length, v.y / length, v.z / length);
}

Qx3DPoint vrmlCross(const Qx3DPoint& a, const Qx3DPoint& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// CP932 bytes of a name; a character without a CP932 form becomes "?".
std::string vrmlCodePageName(const std::u16string& name) {
    if (std::optional<std::string> whole = wideToMultiByte(name))
        return *whole;
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        std::size_t length = 1;
        // A high surrogate is converted together with the unit after it, so a character outside
        // the basic plane becomes one "?" and not two. The extra step at the loop's end passes the
        // second unit.
        if (name[i] >= 0xD800 && name[i] < 0xDC00 && i + 1 < name.size())
            length = 2;
        const std::optional<std::string> one = wideToMultiByte(std::u16string_view(name).substr(i, length));
        out += one ? *one : std::string("?");
        i += length - 1;
    }
    return out;
}

std::string vrmlUtf8(const std::u16string& text) {
    std::optional<std::string> utf8 = convertToUtf8(text);
    if (utf8)
        return *utf8;
    // Unpaired surrogates: keep the rest.
    std::u16string cleaned;
    for (const char16_t c : text)
        cleaned += (c >= 0xD800 && c < 0xE000) ? u'?' : c;
    return convertToUtf8(cleaned).value_or(std::string());
}

void writeVrmlAttenuation(QxVrmlWriteContext& context, const QxLight& light) {
    const double* a = light.attenuation;
    // Coefficients within 1e-5 of (1, 0, 0) write no line, which leaves the reader its default.
    if (std::fabs(a[0] - 1.0) > 1e-5 || std::fabs(a[1]) > 1e-5 || std::fabs(a[2]) > 1e-5) {
        context.write("attenuation ");
        context.numbers({a[0], a[1], a[2]}, "\n");
    }
}

} // namespace

std::string escapeVrmlString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Works on bytes, as readVrmlQuotedString does when it removes the backslashes. A CP932
        // character may have the backslash's code 0x5C as its second byte; that byte is doubled
        // here and halved again there, so the name survives the round trip.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

void writeVrmlDocument(QxVrmlWriteContext& context) {
    CMy3DViewDoc& document = context.document;
    context.write("#VRML V1.0 ascii\n");
    context.write("Separator {\n");
    for (const auto& eyePosition : document.getEyePositions())
        writeVrmlViewpoint(*eyePosition, context);
    const std::vector<QxModelFigure*>& figures = document.getFigureList();
    // The index is the position in the full list, null entries included, because
    // writeVrmlPointSets looks figures up by it.
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (figures[i] != nullptr)
            writeVrmlFigure(static_cast<int>(i), context, *figures[i]);
    // The mesh exists only for this call and is released afterwards; a null result writes nothing.
    if (document.hasMetaElements())
        if (std::unique_ptr<QxTriangleMeshFigure> field = document.metaballs().makeTriangleMeshFromMetaSurface())
            writeVrmlTriangleMesh(*field, context);
    writeVrmlPointSets(context);
    context.write("}\n");
}

void writeVrmlViewpoint(const QxViewpoint& eyePosition, QxVrmlWriteContext& context) {
    context.write("Viewpoint {\n");
    // Viewpoint is no VRML 1.0 node: it declares its fields, as the format
    // asks of nodes it does not know, so that other readers can pass it.
    context.write("fields [ SFString description, SFRotation orientation, SFVec3f position ]\n");
    context.write("description \"" + escapeVrmlString(vrmlCodePageName(eyePosition.name)) + "\"\n");
    // A parallel eye position is written as seen in perspective with its
    // stored angle.
    QxViewpoint seen(eyePosition);
    seen.perspective = true;
    QxCamera camera;
    seen.applyToCamera(camera);
    Qx3DPoint eye, direction, up;
    camera.getEyePointAndDirection(eye, direction, up);
    // An unrotated VRML camera looks along -Z with Y up, so its Z axis is the reversed view
    // direction and its X axis is up × back. With the axis option on, a view along (-1, 0, 0) with
    // up (0, 0, 1) gives back (0, 0, 1), upward (0, 1, 0) and right (1, 0, 0): no rotation at all.
    const Qx3DPoint back = context.toFile(vrmlUnit(Qx3DPoint(-direction.x, -direction.y, -direction.z)));
    const Qx3DPoint upward = context.toFile(vrmlUnit(up));
    const Qx3DPoint right = vrmlCross(upward, back);
    Qx3DPoint axis(0, 0, 1);
    double angle = 0.0;
    // Two axis pairs fix the rotation: X goes to `right` and Z to `back`, and Y follows from them.
    // If no axis is found, the camera is written unrotated.
    if (!getAxisAngleBetweenFrames(Qx3DPoint(1, 0, 0), Qx3DPoint(0, 0, 1), right, back, axis, angle)) {
        axis = Qx3DPoint(0, 0, 1);
        angle = 0.0;
    }
    context.write("orientation ");
    context.numbers({axis.x, axis.y, axis.z, angle}, "\n");
    context.write("position ");
    context.point(eye, "\n");
    context.write("}\n");
}

// `index` has to be the figure's position in the document's list. A figure without a shape, or of
// a type not named in the switch, writes nothing.
void writeVrmlFigure(int index, QxVrmlWriteContext& context, QxModelFigure& figure) {
    if (figure.getShape() == nullptr)
        return;
    switch (figure.getType()) {
    case kFigurePoint: {
        const QxMaterial* material = figure.getMaterial();
        // A linear search in a vector keeps the materials in the order they were first met, which
        // a hash map would not. Figures without a material form a group under the null pointer.
        auto& groups = context.pointsByMaterial;
        auto at = std::find_if(groups.begin(), groups.end(),
                               [material](const auto& g) { return g.first == material; });
        if (at == groups.end()) {
            groups.emplace_back(material, std::vector<int>());
            // emplace_back may move the storage, so the iterator has to be taken again.
            at = groups.end() - 1;
        }
        at->second.push_back(index);
        break;
    }
    case kFigureLineSegment: writeVrmlSegment(figure, context); break;
    case kFigureTriangle: writeVrmlTriangle(figure, context); break;
    case kFigureTriangleMesh: writeVrmlTriangleMesh(figure, context); break;
    case kFigurePolyline: writeVrmlPolyline(figure, context); break;
    case kFigureLight: writeVrmlLight(context, figure); break;
    case kFigureNurbsCurve: writeVrmlCurve(figure, context); break;
    case kFigureNurbsSurface: writeVrmlSurface(figure, context); break;
    case kFigureSDivSurface: writeVrmlSDivSurface(figure, context); break;
    case kFigureHeightField: writeVrmlHeightField(figure, context); break;
    case kFigureArc: writeVrmlArc(figure, context); break;
    case kFigureText: writeVrmlText(figure, context); break;
    default: break;
    }
}

void writeVrmlMaterial(QxVrmlWriteContext& context, const QxMaterial* material) {
    // Without a material no node is written, and whatever material is in force in the file
    // applies.
    if (material == nullptr)
        return;
    context.write("Material {\n");
    context.write("ambientColor [ ");
    context.colour(material->getAmbient(), " ]\n");
    context.write("diffuseColor [ ");
    context.colour(material->getDiffuse(), " ]\n");
    if (material->getSpecular() != 0) {
        context.write("specularColor [ ");
        context.colour(material->getSpecular(), " ]\n");
    }
    if (material->getEmission() != 0) {
        context.write("emissiveColor [ ");
        context.colour(material->getEmission(), " ]\n");
    }
    context.write("shininess [ ");
    // The stored 0 to 100 scale becomes VRML's 0 to 1: 20 is written as 0.2.
    context.numbers({material->getShininess() * 0.01}, ", ]\n");
    const double transparency = 1.0 - material->getOpacity();
    if (transparency > 0.0001) {
        context.write("transparency [ ");
        context.numbers({transparency}, ", ]\n");
    }
    context.write("}\n");
}

void writeVrmlMaterials(const std::vector<const QxMaterial*>& materials, QxVrmlWriteContext& context) {
    // The lambdas passed as `get` convert to this plain function pointer because they capture
    // nothing; their stated return type has to be `unsigned` to match it.
    const auto colours = [&](const char* field, unsigned (*get)(const QxMaterial&)) {
        context.write(field);
        context.write(" [ ");
        for (const QxMaterial* m : materials)
            context.colour(get(*m), ", ");
        context.write("]\n");
    };
    const auto anyOf = [&](unsigned (*get)(const QxMaterial&)) {
        return std::any_of(materials.begin(), materials.end(), [&](const QxMaterial* m) { return get(*m) != 0; });
    };
    context.write("Material {\n");
    colours("ambientColor", [](const QxMaterial& m) -> unsigned { return m.getAmbient(); });
    colours("diffuseColor", [](const QxMaterial& m) -> unsigned { return m.getDiffuse(); });
    // A list is written for all materials or for none, so that entry n belongs to material n in
    // each list. If only the second of three materials has a specular colour, the others are
    // written as "0 0 0". The entries of `materials` must not be null.
    if (anyOf([](const QxMaterial& m) -> unsigned { return m.getSpecular(); }))
        colours("specularColor", [](const QxMaterial& m) -> unsigned { return m.getSpecular(); });
    if (anyOf([](const QxMaterial& m) -> unsigned { return m.getEmission(); }))
        colours("emissiveColor", [](const QxMaterial& m) -> unsigned { return m.getEmission(); });
    context.write("shininess [ ");
    for (const QxMaterial* m : materials)
        context.numbers({m->getShininess() * 0.01}, ", ");
    context.write("]\n");
    if (std::any_of(materials.begin(), materials.end(),
                    [](const QxMaterial* m) { return 1.0 - m->getOpacity() > 0.0001; })) {
        context.write("transparency [ ");
        for (const QxMaterial* m : materials)
            context.numbers({1.0 - m->getOpacity()}, ", ");
        context.write("]\n");
    }
    context.write("}\n");
    // Faces then choose their material by an index into these lists, so the order of `materials`
    // has to be the one the face indices were made for.
    context.write("MaterialBinding { value PER_FACE_INDEXED }\n");
}

void writeVrmlTexture(const QxTexture& texture, QxVrmlWriteContext& context) {
    auto tag = context.textureTags.find(&texture);
    if (tag == context.textureTags.end()) {
        // A texture outside the document's list: numbered after the list.
        const int number = static_cast<int>(context.textureTags.size());
        tag = context.textureTags.emplace(&texture, QxVrmlTextureTag{number, false}).first;
    }
    const std::string name = context.baseName + "_texture" + std::to_string(tag->second.number) + ".png";
    // The tag outlives this call, so a texture shared by several figures is saved at its first use
    // and afterwards only named.
    if (!tag->second.written) {
        const QxGrayImage* alpha = texture.getAlphaPlane();
        writeImageFile(context.folder + "/" + name, texture.getImage(),
                       alpha != nullptr ? QxGrayImage(*alpha) : QxGrayImage(), false);
        tag->second.written = true;
    }
    // VRML 1.0 names the field "filename"; field names are case-sensitive,
    // and strict readers refuse a file with any other spelling.
    context.write("Texture2 { filename \"" + escapeVrmlString(name) + "\" }\n");
}

void writeVrmlLight(QxVrmlWriteContext& context, QxModelFigure& figure) {
    const QxLight& light = static_cast<QxLightFigure&>(figure).getLight();
    // Writes what the light nodes have in common, starting with the opening line in `keyword`. A
    // hidden light is kept in the file but switched off; "on" is left out otherwise, as TRUE is
    // its default.
    const auto head = [&](const char* keyword) {
        context.write(keyword);
        if (!figure.isVisible())
            context.write("on FALSE\n");
        context.write("intensity ");
        context.numbers({light.power}, "\n");
        context.write("color ");
        context.colour(light.colour, "\n");
    };
    switch (light.kind) {
    case kLightParallel:
        head("DirectionalLight {\n");
        context.write("direction ");
        context.point(light.direction, "\n");
        break;
    case kLightSpot:
    case kLightBeam:
        head("SpotLight {\n");
        context.write("location ");
        context.point(light.position, "\n");
        context.write("direction ");
        context.point(light.direction, "\n");
        // A start ratio of 0.75 gives a drop-off rate of 0.25; close to 1 the line is left out and
        // the default of 0 holds.
        if (light.spotAttenuationStartRatio < 0.9999) {
            context.write("dropOffRate ");
            context.numbers({1.0 - light.spotAttenuationStartRatio}, "\n");
        }
        context.write("cutOffAngle ");
        context.numbers({light.spotExtent}, "\n");
        writeVrmlAttenuation(context, light);
        break;
    case kLightLine:
        head("PointLight {\n");
        context.write("location ");
        // A line light becomes a point light at its middle: position (0, 0, 0) and direction (4,
        // 0, 0) give (2, 0, 0).
        context.point(light.position + light.direction * 0.5, "\n");
        writeVrmlAttenuation(context, light);
        break;
    case kLightPoint:
    case kLightArea:
        head("PointLight {\n");
        context.write("location ");
        context.point(light.position, "\n");
        writeVrmlAttenuation(context, light);
        break;
    default:
        // Nothing has been written for such a light yet, so leaving before the closing brace keeps
        // the braces balanced.
        return;
    }
    context.write("}\n");
}

void writeVrmlText(QxModelFigure& figure, QxVrmlWriteContext& context) {
    const QxTextShape& shape = *static_cast<QxTextFigure&>(figure).getTextShape();
    const int lines = 1 + static_cast<int>(std::count(shape.text.begin(), shape.text.end(), u'\n'));
    int size = std::abs(shape.font.height);
    if (size == 0)
        size = 10 * kUiTextHeight; // the default text font
    // shape.height covers all lines, while the font size is that of one line. A height of 6 with
    // two lines of size 12 gives 6 / 24 = 0.25, and the matrix scales the text by that factor. The
    // size is made positive above because font heights may be negative.
    const double s = shape.height / (static_cast<double>(size) * lines);
    // M = T(origin) R S(s), written transposed (translation in the last row).
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, shape.angles[0], shape.angles[1], shape.angles[2]);
    double m[4][4] = {};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[r][c] = rotation(r, c) * s;
        m[r][3] = r == 0 ? shape.origin.x : r == 1 ? shape.origin.y : shape.origin.z;
    }
    m[3][3] = 1.0;
    // Reorders the rows to (y, z, x), as toFile() does with a point. The translation column is
    // included, so the origin turns along with the rotation.
    if (context.topZtoY) {
        double turned[4][4];
        for (int c = 0; c < 4; ++c) {
            turned[0][c] = m[1][c];
            turned[1][c] = m[2][c];
            turned[2][c] = m[0][c];
            turned[3][c] = m[3][c];
        }
        std::copy(&turned[0][0], &turned[0][0] + 16, &m[0][0]);
    }
    // The Separator keeps the matrix, material and font style from reaching the nodes that follow.
    context.write("Separator {\n");
    context.write("MatrixTransform {\n");
    context.write("matrix\n");
    // Prints column after column, which is the transposition: the origin in m[0..2][3] comes out
    // as the last line.
    for (int row = 0; row < 4; ++row)
        context.numbers({m[0][row], m[1][row], m[2][row], m[3][row]}, "\n");
    context.write("}\n");
    writeVrmlMaterial(context, figure.getMaterial());
    context.write("FontStyle {\n");
    context.write("size " + std::to_string(size) + "\n");
    context.write("}\n");
    context.write("AsciiText {\n");
    context.write("string \"" + escapeVrmlString(vrmlUtf8(shape.text)) + "\"\n");
    // Values other than 0 and 1 are written as right-aligned.
    const int align = shape.horizontalAlign;
    context.write(align == 0 ? "justification LEFT\n" : align == 1 ? "justification CENTER\n"
                                                                   : "justification RIGHT\n");
    context.write("}\n");
    context.write("}\n");
}

// Relies on the figure list being the one writeVrmlFigure was called with: the stored numbers are
// positions in it, and the cast below holds because only point figures were noted. Each material
// gets its own Separator, so a group without one does not take over the colours of the group
// before it.
void writeVrmlPointSets(QxVrmlWriteContext& context) {
    const std::vector<QxModelFigure*>& figures = context.document.getFigureList();
    for (const auto& [material, indices] : context.pointsByMaterial) {
        if (indices.empty())
            continue;
        context.write("Separator {\n");
        writeVrmlMaterial(context, material);
        context.write("Coordinate3 {\n");
        context.write("point [\n");
        for (const int i : indices)
            context.point(static_cast<const QxPointFigure*>(figures[static_cast<std::size_t>(i)])->getPoint());
        context.write("]\n");
        context.write("}\n");
        context.write("PointSet {\n");
        context.write("startIndex 0\n");
        // Counts the same indices the loop above wrote, so the set covers each point of its
        // Coordinate3 node.
        context.write("numPoints " + std::to_string(indices.size()) + "\n");
        context.write("}\n");
        context.write("}\n");
    }
}
