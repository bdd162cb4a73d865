// The Collada writer's cameras and lights, and its images, materials and
// effects.

#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "exchange/collada/QxColladaWriteContext.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "materials/textures/QxImageFile.h"
#include "mesh/QxTriangleFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

namespace {

// Each viewpoint yields one camera, and its id goes into context.cameraIds at the viewpoint's own
// index. colladaWriteCameraNodes depends on that when it walks both lists together. With no
// viewpoints, no library_cameras element is made.
void colladaWriteCameraLibrary(ColladaWriteContext& context) {
    auto& eyePositions = context.document.getEyePositions();
    if (eyePositions.empty())
        return;
    TiXmlElement* library = colladaLinkChild(*context.root, colladaNewElement("library_cameras"));
    for (const auto& eye : eyePositions) {
        // The Japanese word is replaced before the name is made id-safe, while its characters are
        // still there to be matched.
        std::string id = colladaWriteUtf8(colladaIdSafeName(colladaWriteReplaceAll(eye->name, u"視点", u"Camera")));
        // The call may change the id, so the list and the element take it only afterwards.
        colladaMakeUniqueId(context.issued, id);
        context.cameraIds.push_back(id);
        TiXmlElement* camera = colladaLinkChild(*library, colladaNewElement("camera", {{"id", id}, {"name", id}}));
        TiXmlElement* optics = colladaLinkChild(*camera, colladaNewElement("optics"));
        TiXmlElement* common = colladaLinkChild(*optics, colladaNewElement("technique_common"));
        if (eye->perspective) {
            Qx3DPoint centre;
            double radius = 0.0;
            eye->getViewRange(centre, radius);
            // A zero ratio would divide by zero in the near distance below, so it counts as 1.
            const double magnification = eye->expandRatio != 0.0 ? eye->expandRatio : 1.0;
            // The near distance follows the radius of the view range; the centre is not used. With
            // radius 100 and magnification 2 it is 0.125 * 1.01 * 100 / 2 = 6.3125, which puts the
            // far plane at 6312.5. The ratio of far to near stays 1000 at any model size.
            const double near = 0.125 * 1.01 * radius / magnification;
            TiXmlElement* perspective = colladaLinkChild(*common, colladaNewElement("perspective"));
            // yfov spans the whole opening from bottom to top, so the stored angle is doubled. It
            // goes out without a unit conversion.
            colladaAddFloatElement(*perspective, "yfov", 2.0 * eye->perspectiveAngle);
            colladaAddFloatElement(*perspective, "aspect_ratio", 1.0);
            colladaAddFloatElement(*perspective, "znear", near);
            colladaAddFloatElement(*perspective, "zfar", 1000.0 * near);
        } else {
            TiXmlElement* orthographic = colladaLinkChild(*common, colladaNewElement("orthographic"));
            colladaAddFloatElement(*orthographic, "xmag", eye->expandRatio);
            colladaAddFloatElement(*orthographic, "ymag", eye->expandRatio);
            colladaAddFloatElement(*orthographic, "znear", 1.0);
            colladaAddFloatElement(*orthographic, "zfar", 10000.0);
        }
    }
}

// Picks the light figures out of the figure list. lightIds and lights grow together, so one index
// means the same light in both, and colladaWriteLightNodes pairs them that way when it places the
// instances.
void colladaWriteLightLibrary(ColladaWriteContext& context) {
    // The library is created at the first light found, so a document without lights gets no empty
    // library_lights element.
    TiXmlElement* library = nullptr;
    for (QxModelFigure* figure : context.document.getFigureList()) {
        if (figure == nullptr || figure->getType() != kFigureLight)
            continue;
        if (library == nullptr)
            library = colladaLinkChild(*context.root, colladaNewElement("library_lights"));
        // The type test above is what makes this downcast valid.
        const QxLight& light = static_cast<QxLightFigure&>(*figure).getLight();
        std::string id = "light" + std::to_string(context.lightIds.size() + 1);
        colladaMakeUniqueId(context.issued, id);
        context.lightIds.push_back(id);
        // The address is kept, not a copy, so the light must stay in place until the scene has
        // been written.
        context.lights.push_back(&light);
        TiXmlElement* element = colladaLinkChild(*library, colladaNewElement("light", {{"id", id}, {"name", id}}));
        TiXmlElement* common = colladaLinkChild(*element, colladaNewElement("technique_common"));
        const double* a = light.attenuation;
        // COLLADA's default factors are 1, 0 and 0. Values within 1e-5 of these are left to the
        // default.
        const bool attenuated = std::fabs(a[0] - 1.0) > 1e-5 || std::fabs(a[1]) > 1e-5 || std::fabs(a[2]) > 1e-5;
        // Kind 0 is directional and kind 1 a spot; every other value is written as a point light.
        const char* kind = light.kind == 0 ? "directional" : light.kind == 1 ? "spot" : "point";
        TiXmlElement* shape = colladaLinkChild(*common, colladaNewElement(kind));
        colladaAddColorElement(light.colour, *shape);
        // COLLADA gives a directional light a colour and nothing else. For the other kinds the
        // schema fixes the sequence: colour, attenuation, then falloff angle.
        if (light.kind != 0 && attenuated) {
            colladaAddFloatElement(*shape, "constant_attenuation", a[0]);
            colladaAddFloatElement(*shape, "linear_attenuation", a[1]);
            colladaAddFloatElement(*shape, "quadratic_attenuation", a[2]);
        }
        // The extent is held in radians and COLLADA wants degrees: pi / 4 is written as 45.
        if (light.kind == 1)
            colladaAddFloatElement(*shape, "falloff_angle", light.spotExtent * 180.0 / 3.141592653589793);
    }
}

// Writes the library entry and the PNG file of each texture in one pass. imageIds keeps the order
// of the document's texture list, because colladaWriteEffect turns a texture's position in that
// list into an image id.
void colladaWriteImageLibrary(ColladaWriteContext& context) {
    const std::vector<QxTexture*>& textures = context.document.getTextureList();
    if (textures.empty())
        return;
    TiXmlElement* library = colladaLinkChild(*context.root, colladaNewElement("library_images"));
    for (const QxTexture* texture : textures) {
        std::string id = colladaWriteUtf8(colladaIdSafeName(colladaWriteReplaceAll(texture->name, u"テクスチャ", u"Texture")));
        // The id also names the file, so making it unique keeps two textures of the same name from
        // overwriting each other's image.
        colladaMakeUniqueId(context.issued, id);
        context.imageIds.push_back(id);
        TiXmlElement* image = colladaLinkChild(*library, colladaNewElement("image", {{"id", id}, {"name", id}}));
        // The reference is the bare file name, so it resolves relative to the exported document.
        colladaAddTextElement(*image, "init_from", id + ".png");
        const QxGrayImage* alpha = texture->getAlphaPlane();
        // The folder is joined without a separator and has to bring its own. A texture without an
        // alpha plane passes an empty gray image instead.
        writeImageFile(context.folder + id + ".png", texture->getImage(),
                       alpha != nullptr ? QxGrayImage(*alpha) : QxGrayImage(), false);
    }
}

// The (material, texture) pairs a figure's faces use.
void colladaRegisterFigurePairs(ColladaWriteContext& context, QxModelFigure& figure) {
    // The figure's own material stands in where a face or group names none.
    const QxMaterial* own = figure.getMaterial();
    // A pair needs both halves: untextured faces use the plain material entries made earlier.
    // Repeated pairs are dropped on registration, so 500 triangles sharing one material and
    // texture add one entry.
    const auto add = [&](const QxMaterial* material, const QxTexture* texture) {
        if (material != nullptr && texture != nullptr)
            colladaRegisterMaterialTexture(*material, texture, context.materials, context.issued);
    };
    switch (figure.getType()) {
    case kFigureTriangle:
        if (const QxTriangleTexCoords* mapping = static_cast<QxTriangleFigure&>(figure).getTextureMapping())
            add(own, mapping->texture);
        break;
    case kFigureTriangleMesh: {
        auto& mesh = static_cast<QxTriangleMeshFigure&>(figure);
        // A figure without a mesh counts as having no faces, so the loop is skipped.
        const int count = mesh.getMesh() != nullptr ? mesh.getMesh()->getFaceCount() : 0;
        for (int t = 0; t < count; ++t)
            if (const QxTriangleTexCoords* c = mesh.getTriangleTextureCoords(kTextureStandard, t)) {
                // A material set on the single triangle takes precedence over the figure's own.
                const QxMaterial* partial = mesh.getTrianglePartialMaterial(t);
                add(partial != nullptr ? partial : own, c->texture);
            }
        break;
    }
    case kFigureNurbsSurface:
        if (const QxTextureBinding* binding = static_cast<QxNurbsSurfaceFigure&>(figure).getTextureBinding())
            add(own, binding->texture);
        break;
    case kFigureSDivSurface: {
        std::vector<QxSDivMaterialGroup> groups;
        // Faces are already gathered by material here, so one call per group is enough.
        static_cast<QxSDivSurfaceFigure&>(figure).groupFacesByMaterial(groups);
        for (const QxSDivMaterialGroup& group : groups)
            add(group.material != nullptr ? group.material : own, group.texture);
        break;
    }
    case kFigureHeightField:
        if (const QxHeightFieldTextureMapping* mapping =
                static_cast<QxHeightFieldFigure&>(figure).getMapping(kTextureStandard))
            add(own, mapping->texture);
        break;
    // Figures of other types add no textured entries.
    default: break;
    }
}

// Writes the effect for one registry entry. Its id is the entry name plus "-fx", the same form
// that the material's instance_effect refers to, so both places have to change together.
void colladaWriteEffect(ColladaWriteContext& context, TiXmlElement& library, std::size_t entry) {
    const QxMaterial& material = *context.materials.materials[entry];
    const QxTexture* texture = context.materials.textures[entry];
    TiXmlElement* effect =
        colladaLinkChild(library, colladaNewElement("effect", {{"id", context.materials.names[entry] + "-fx"}}));
    TiXmlElement* profile = colladaLinkChild(*effect, colladaNewElement("profile_COMMON"));
    // A texture outside the document's list has no image: the entry is
    // written without its sampler.
    std::string imageId;
    // The texture is looked up by address, and its position selects the image id. This works only
    // after colladaWriteImageLibrary has filled imageIds.
    if (texture != nullptr) {
        const auto& textures = context.document.getTextureList();
        const auto at = std::find(textures.begin(), textures.end(), texture);
        const auto index = static_cast<std::size_t>(at - textures.begin());
        if (at != textures.end() && index < context.imageIds.size())
            imageId = context.imageIds[index];
    }
    if (!imageId.empty()) {
        // COLLADA 1.4 reaches an image in steps: the surface names the image id, the sampler names
        // the surface's sid, and the texture element below names the sampler's sid. A change to
        // one suffix must be made at both ends.
        TiXmlElement* surfaceParam =
            colladaLinkChild(*profile, colladaNewElement("newparam", {{"sid", imageId + "-surface"}}));
        TiXmlElement* surface = colladaLinkChild(*surfaceParam, colladaNewElement("surface", {{"type", "2D"}}));
        colladaAddTextElement(*surface, "init_from", imageId);
        colladaAddTextElement(*surface, "format", "A8R8G8B8");
        TiXmlElement* samplerParam =
            colladaLinkChild(*profile, colladaNewElement("newparam", {{"sid", imageId + "-sampler"}}));
        TiXmlElement* sampler = colladaLinkChild(*samplerParam, colladaNewElement("sampler2D"));
        colladaAddTextElement(*sampler, "source", imageId + "-surface");
        colladaAddTextElement(*sampler, "minfilter", "LINEAR_MIPMAP_LINEAR");
        colladaAddTextElement(*sampler, "magfilter", "LINEAR");
    }
    TiXmlElement* technique = colladaLinkChild(*profile, colladaNewElement("technique", {{"sid", "common"}}));
    TiXmlElement* phong = colladaLinkChild(*technique, colladaNewElement("phong"));
    // Phong parameters are wrapped, so each colour or number sits inside an element bearing the
    // parameter's name.
    const auto colour = [&](const char* name, std::uint32_t packed) {
        colladaAddColorElement(packed, *colladaLinkChild(*phong, colladaNewElement(name)));
    };
    const auto value = [&](const char* name, double v) {
        colladaAddFloatElement(*colladaLinkChild(*phong, colladaNewElement(name)), "float", v);
    };
    colour("emission", material.getEmission());
    colour("ambient", material.getAmbient());
    TiXmlElement* diffuse = colladaLinkChild(*phong, colladaNewElement("diffuse"));
    if (!imageId.empty())
        diffuse->LinkEndChild(
            colladaNewElement("texture", {{"texture", imageId + "-sampler"}, {"texcoord", "TEX0"}}));
    colladaAddColorElement(material.getDiffuse(), *diffuse);
    colour("specular", material.getSpecular());
    value("shininess", material.getShininess());
    colour("reflective", material.getReflectionColor());
    value("reflectivity", material.getReflection());
    colladaAddTextElement(*colladaLinkChild(*phong, colladaNewElement("transparent")), "color", "1 1 1 1");
    value("transparency", 1.0 - static_cast<double>(material.getOpacity()));
    value("index_of_refraction", material.getRefraction());
}

} // namespace

// Has to run before colladaWriteVisualScene, which reads the ids and light pointers collected
// here.
void colladaWriteCamerasAndLights(ColladaWriteContext& context) {
    colladaWriteCameraLibrary(context);
    colladaWriteLightLibrary(context);
}

// The steps depend on each other: images come first because effects look up their ids, and the
// registry must be complete before either library is written from it.
void colladaWriteImagesMaterialsEffects(ColladaWriteContext& context) {
    colladaWriteImageLibrary(context);
    // The untextured entries come first, so they claim the plain names, and the first non-null
    // material of the document gets index 0.
    for (const QxMaterial* material : context.document.getMaterialList())
        if (material != nullptr)
            colladaAppendMaterialEntry(*material, nullptr, context.materials, context.issued);
    // This pass appends the textured pairs behind the plain entries.
    for (QxModelFigure* figure : context.document.getFigureList())
        if (figure != nullptr)
            colladaRegisterFigurePairs(context, *figure);

    TiXmlElement* materials = colladaLinkChild(*context.root, colladaNewElement("library_materials"));
    // The id written here is also the symbol and target used when geometry is bound to its
    // material in the scene.
    for (const std::string& name : context.materials.names) {
        TiXmlElement* material = colladaLinkChild(*materials, colladaNewElement("material", {{"id", name}, {"name", name}}));
        material->LinkEndChild(colladaNewElement("instance_effect", {{"url", "#" + name + "-fx"}}));
    }
    TiXmlElement* effects = colladaLinkChild(*context.root, colladaNewElement("library_effects"));
    // Effects run over the same indices as the materials, which gives every material reference its
    // effect.
    for (std::size_t i = 0; i < context.materials.names.size(); ++i)
        colladaWriteEffect(context, *effects, i);
}
