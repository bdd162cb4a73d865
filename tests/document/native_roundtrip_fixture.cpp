/*
 * Builds one document that exercises many figure kinds, materials, groups, parts and view
 * settings, and compares two such documents after one has been through storage. fillRoundTripScene
 * writes both the document and the view manager, because render, animation and editing light
 * settings live in the latter. Materials, textures and groups are created before the figures that
 * point to them, and the plug-ins are registered before any effect or background binds to them by
 * identifier. sameScene then walks both scenes in step, gathers the differences it finds in one
 * message and succeeds only if that message stays empty.
 */
#include "tests/document/native_roundtrip_fixture.h"

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/core/QxControlPointBone.h"
#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxPluginRegistry.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxTransforms.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cmath>
#include <sstream>

namespace {

Qx3DTMatrix translation(double x, double y, double z) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, x, y, z);
    return m;
}

// Each call makes its own reference, so one part can be placed several times at different offsets.
// The scene uses this both for a part inside another part and for a part in the document itself.
QxModelFigure* placing(QxPart* part, double dx) {
    auto* reference = new QxPartReference(part);
    reference->setPlacement(dx, 0, 0, 0, 0, 0, 1, 1, 1);
    return new QxPartFigure(reference);
}

// Two ways to agree, because stored coordinates may have passed through float. Equal float casts
// cover large values: near 1000 neighbouring floats lie about 6e-5 apart, more than the absolute
// tolerance. The 1e-5 tolerance covers small values whose rounding differs slightly after
// recomputation. A NaN on either side never matches, not even another NaN.
bool sameAsFloat(double a, double b) {
    return static_cast<float>(a) == static_cast<float>(b) || std::fabs(a - b) <= 1e-5;
}

// Makes a UTF-16 name printable in a narrow stream. The replacement works per code unit, so a
// character stored as a surrogate pair becomes two question marks. The result is for messages
// only, since different names can give the same text.
std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// A clamped curve through (time, value) keys, as the animation editor makes.
std::unique_ptr<QxBSplineCurve> keyCurve(std::vector<std::pair<double, double>> keys, int degree) {
    // Keys become control points in the order given; nothing sorts them, so the caller must pass
    // rising times.
    std::vector<Qx3DVector> points;
    for (const auto& [t, v] : keys)
        points.emplace_back(t, v, 1.0);
    const int n = static_cast<int>(points.size());
    // The knot vector needs points + degree + 1 entries: degree + 1 zeros, n - degree - 1 evenly
    // spaced inner knots, and degree + 1 ones. Five keys at degree 2 give 0, 0, 0, 1/3, 2/3, 1, 1,
    // 1, which is 8 = 5 + 2 + 1. Three keys at degree 2 have no inner knots. At least degree + 1
    // keys are required; with fewer, the end knots alone exceed the needed count.
    std::vector<double> knots(static_cast<std::size_t>(degree) + 1, 0.0);
    for (int i = 1; i < n - degree; ++i)
        knots.push_back(static_cast<double>(i) / (n - degree));
    knots.insert(knots.end(), static_cast<std::size_t>(degree) + 1, 1.0);
    return std::make_unique<QxBSplineCurve>(std::move(knots), std::move(points), degree, false);
}

// A material animated in its diffuse colour, with two effects, the second
// animated in its first parameter.
QxMaterial* animatedMaterial() {
    // Registration has to come first, because the effects below are bound by looking up their
    // identifiers. The background that fillRoundTripScene binds later relies on this same call.
    registerRoundTripPlugins();
    auto* m = new QxMaterial(u"動く");
    m->setDiffuse(0x00405060u);
    // One curve per colour channel. The middle key is 0.2 * c, so the three curves pass 0, 0.2 and
    // 0.4 there and can be told apart, while their first and last keys agree. The three-element
    // lists passed along with them match the three curves.
    std::vector<std::unique_ptr<QxBSplineCurve>> diffuse;
    for (int c = 0; c < 3; ++c)
        diffuse.push_back(keyCurve({{0, 0.1}, {0.5, 0.2 * c}, {1, 0.9}}, 2));
    m->setParameterAnimationCurves(std::move(diffuse), {1, 1, 1}, {0, 0, 0}, 0);
    for (const char16_t* id : {roundTripEffectA, roundTripEffectB}) {
        // A fresh effect is made on each pass, because the material takes it over with std::move
        // and the local pointer is empty afterwards.
        auto effect = std::make_unique<QxFunctionalMaterial>();
        QxFunctionalMaterial::bindById(id, *effect);
        const std::uint8_t block[] = {1, 2, 3, 4};
        effect->setParameterBlock(block, 4);
        m->addEffect(std::move(effect));
    }
    std::vector<std::unique_ptr<QxBSplineCurve>> strength;
    strength.push_back(keyCurve({{0, 2}, {0.5, 7}, {1, 4}}, 2));
    m->setEffectParameterAnimationCurves(0, 1, std::move(strength), {9}, {2});
    return m;
}

// The figure's three control points follow the bone, the middle one shared
// with the joint; the last one has a member curve.
void bindToBone(QxGroupNode& bone, QxGroupNode& joint, QxModelFigure& figure) {
    // The bone data is a list parallel to the control points: entry 0 follows the bone alone with
    // weight 1, entry 1 is split 0.5 and 0.5 between bone and joint, and entry 2 is null. The
    // weights within each filled entry add up to 1. The figure must therefore have exactly three
    // control points, as the curve passed by fillRoundTripScene does.
    auto bones = std::make_unique<QxBoneData>();
    auto single = std::make_unique<QxControlPointBone>();
    single->resize(1);
    single->setBone(0, &bone, 1.0);
    bones->push_back(std::move(single));
    auto pair = std::make_unique<QxControlPointBone>();
    pair->setRestPosition(Qx3DPoint(1, 2, 3));
    pair->resize(2);
    pair->setBone(0, &bone, 0.5);
    pair->setBone(1, &joint, 0.5);
    bones->push_back(std::move(pair));
    bones->push_back(nullptr);
    // Both groups named in the weights above get a matrix here; a group added to the weights needs
    // its own entry as well.
    QxJointMatrixMap matrices;
    matrices[&bone] = identityJointMatrix;
    matrices[&joint] = identityJointMatrix;
    bone.addMemberWithBoneData(&figure, std::move(bones), std::move(matrices));
    // The member entry can be looked up only after addMemberWithBoneData has created it. If the
    // lookup leaves the pointer null, the function returns without a member curve.
    QxMemberEntry* entry = nullptr;
    bone.findMemberEntry(entry, &figure);
    if (entry == nullptr)
        return;
    // Three slots, one per control point, of which only the last is filled. Its path runs from (2,
    // 0, 0.3) to (2, 0, 1.3), and the start equals the position of the third control point of the
    // curve figure being bound.
    entry->controlPointPaths = std::make_unique<QxControlPointPaths>(3);
    (*entry->controlPointPaths)[2] = std::make_unique<QxNurbsCurve>(
        std::vector<double>{0, 0, 1, 1}, 1,
        std::vector<Qx4DPoint>{Qx4DPoint(2, 0, 0.3, 1), Qx4DPoint(2, 0, 1.3, 1)}, false);
}

// Every figure kind not placed by fillRoundTripScene's first lines.
void addSurfaceAndSolidFigures(std::vector<QxModelFigure*>& figures, QxMaterial* red,
                               QxMaterial* animated, QxTexture* texture) {
    // A bilinear patch: two control points each way at degree 1, so each direction needs 2 + 1 + 1
    // = 4 knots. The last point has 2 as its fourth component where the others have 1, which keeps
    // the four components from being interchangeable with a plain point.
    auto* surface = new QxNurbsSurfaceFigure();
    surface->setShape(new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                         {{0, 0, 0, 1}, {1, 0, 0.1, 1}, {0, 1, 0, 1}, {1, 1, 0, 2}},
                                         1, 1, false, false));
    surface->addTrimCurve(
        new QxNurbsCurve({0, 0, 1, 1}, 1, {{0, 0, 0, 1}, {1, 1, 0, 1}}, false),
        new QxBSplineCurve({0, 0, 1, 1}, {{0.1, 0.2, 1}, {0.4, 0.8, 1}}, 1, false));
    surface->setTextureBinding(0, texture, 0.25f, 0.5f, 2.0f, 3.0f);
    surface->setMaterial(animated);
    figures.push_back(surface);

    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    // The three index lists are read across, one column per triangle: (0, 1, 2) and (1, 3, 2),
    // which share the edge 1-2. All indices must stay below 4, the number of points.
    shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.1}, {1, 1, 0}}, {0, 1}, {1, 3}, {2, 2});
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    mesh->setMaterial(red);
    auto coords = std::make_unique<QxTriangleTexCoords>();
    coords->u[1] = 0.75f;
    coords->v[2] = 0.1f;
    coords->texture = texture;
    mesh->setTriangleTextureCoords(std::move(coords), 1, 0);
    // Sets a second material beside the red one of the whole figure, so both have to be in the
    // document's material list.
    mesh->setPartialMaterial(0, animated);
    figures.push_back(mesh);

    // Two quads sharing the edge 1-4, which is creased; the second face has
    // its own material.
    auto control = std::make_unique<QxSDivSurfaceMesh>(7);
    // Six points in a grid of three columns and two rows, using integer division for the row.
    // Index 4 gives (1, 1, 0.4), so the height rises with the index and no two points coincide.
    std::vector<Qx3DPoint> positions;
    for (int i = 0; i < 6; ++i)
        positions.emplace_back(i % 3, i / 3, 0.1 * i);
    std::vector<QxSDivFaceTexCoords> faceTextures;
    faceTextures.push_back(nullptr);
    faceTextures.push_back(nullptr);
    // The per-face lists must all have two entries, one for each quad: corner counts, texture
    // coordinates and materials.
    control->build(positions, {{0, 1, 4, 3}, {1, 2, 5, 4}}, {4, 4}, std::move(faceTextures),
                   {{nullptr, nullptr}, {animated, nullptr}});
    control->rebuildArrays();
    // Flags follow the face's own edge order. Face 0 has corners 0, 1, 4, 3, so the second flag
    // marks the edge from 1 to 4. The faces must already exist, hence the place after build.
    control->setFaceEdgeCreases(0, {false, true, false, false});
    auto* sdiv = new QxSDivSurfaceFigure();
    // release() hands the mesh over as a raw pointer. Passing get() instead would let the
    // unique_ptr delete the mesh at the end of this function while the figure still points to it.
    sdiv->setShape(control.release());
    sdiv->setMaterial(red);
    figures.push_back(sdiv);

    // Two rows of three heights, including a negative one and a zero, so neither sign nor an
    // empty-looking value can be dropped unnoticed by a vertex comparison.
    auto field = std::make_unique<QxHeightField>();
    field->setData({{0.1f, 0.2f, 0.3f}, {1.5f, -2.0f, 0.0f}});
    field->setSize(0.5f, 2.0f);
    field->origin = Qx3DPoint(1.1, 0, -2);
    // The origin is a plain field, so assigning it recomputes nothing; the transform is updated
    // after both size and origin are in place. The text shape below keeps the same order.
    field->updateTransform();
    auto* height = new QxHeightFieldFigure();
    height->setShape(field.release());
    auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
    mapping->uOffset = 0.25f;
    mapping->texture = texture;
    height->setMapping(2, std::move(mapping));
    height->setMaterial(red);
    figures.push_back(height);

    auto text = std::make_unique<QxTextShape>();
    text->text = u"二行の\n文字列";
    text->font.height = -40;
    setFontFaceName(text->font, u"DejaVu Sans");
    text->origin = Qx3DPoint(0.1, 2, 3);
    text->setHeight(2.2);
    text->updateTransform();
    auto* textFigure = new QxTextFigure();
    textFigure->setShape(text.release());
    textFigure->setMaterial(red);
    figures.push_back(textFigure);

    // Generic because each metaball kind has its own figure and element class. The shape is set
    // before the figure joins the list.
    auto metaball = [&](auto* figure, auto* element) {
        figure->setShape(element);
        figures.push_back(figure);
    };
    // The element's constructor takes a pointer to its figure, so the figure has to be created
    // first. The line, cylinder, pyramid and cone below follow the same pattern.
    auto* ellipsoid = new QxMetaEllipsoidFigure();
    metaball(ellipsoid, new QxMetaEllipsoidElement(
                            QxMetaEllipsoidShape{{Qx3DPoint(4, 5, 6), {5.0, 6.0, 7.0}, 1.2, 0.5},
                                                 {1.0, 2.0, 3.0},
                                                 {2u, 4u, 12u}},
                            {200, 100, 50}, ellipsoid));
    auto* line = new QxMetaLineFigure();
    metaball(line,
             new QxMetaLineElement({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3), 0.5, 0.7, 1.0, 0.9},
                                   {200, 100, 50}, line));
    auto* cylinder = new QxMetaCylinderFigure();
    metaball(cylinder,
             new QxMetaCylinderElement(
                 QxMetaAxialShape{{Qx3DPoint(0, 0, 1), {0.0, 90.0, 0.0}, 1.0, 0.9}, 2.0, 5.0, 0.4},
                 false, true, {200, 100, 50}, cylinder));
    auto* pyramid = new QxMetaPyramidFigure();
    metaball(pyramid,
             new QxMetaPyramidElement(
                 QxMetaBlockShape{
                     {Qx3DPoint(7, 8, 9), {0.0, 0.0, 60.0}, 1.1, 0.8}, {3.0, 2.0, 4.0}, 0.3},
                 {200, 100, 50}, pyramid));
    auto* cone = new QxMetaConeFigure();
    metaball(cone, new QxMetaConeElement(
                       QxMetaAxialShape{
                           {Qx3DPoint(-3, -2, -1), {15.0, 25.0, 35.0}, 1.0, 0.9}, 1.5, 3.0, 0.2},
                       {200, 100, 50}, cone));
    // Unlike the other metaball elements, this one is built without a pointer to its figure.
    auto* curve = new QxMetaCurveFigure();
    metaball(curve, new QxMetaCurveElement(
                        {1.5, 2.0, 0.7},
                        QxNurbsCurve({0, 0, 0, 1, 1, 1}, 2,
                                     {{0, 0, 1, 1}, {1, 0.5, 1, 1}, {2, 2, 1, 1}}, false),
                        {200, 100, 50}));
}

} // namespace

void registerRoundTripPlugins() {
    // The registry is shared, and several tests may fill a scene in one process. Each identifier
    // is therefore looked up first and registered only if absent, which makes repeated calls
    // harmless. The found module and handle serve only as outputs of the lookup.
    auto& registry = QxPluginRegistry::instance();
    QxPluginModule found;
    QxPluginModuleHandle handle = nullptr;
    for (const char16_t* id : {roundTripEffectA, roundTripEffectB})
        if (!registry.findMaterialPlugin(id, found, handle)) {
            QxPluginModule module;
            module.identifier = id;
            module.displayName = id;
            module.parameters = {{u"強さ", 0, -2.0f, 10.0f}};
            registry.registerMaterialPlugin(module);
        }
    if (!registry.findBackgroundPlugin(roundTripBackground, found, handle)) {
        QxPluginModule module;
        module.identifier = roundTripBackground;
        module.displayName = roundTripBackground;
        registry.registerBackgroundPlugin(module);
    }
}

void fillRoundTripScene(CMy3DViewDoc& document, FakeViewManager& views) {
    // Red goes in first, and later lines use materials.front() to mean it. That holds only if the
    // document's material list is empty on entry.
    auto& materials = document.getMaterialList();
    auto* red = new QxMaterial(u"赤");
    materials.push_back(red);
    QxImageBuffer pixels(4, 2);
    QxGrayImage alpha(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            pixels.setPixel(x, y, static_cast<std::uint8_t>(60 * x),
                            static_cast<std::uint8_t>(90 * y), 7);
            // Rows are addressed through the stride, because a row may be longer in memory than
            // its four pixels. The largest value is 30 * 3 + 100 * 1 = 190, so the cast to a byte
            // loses nothing.
            alpha.pixels()[y * alpha.stride() + x] = static_cast<std::uint8_t>(30 * x + 100 * y);
        }
    auto* texture = new QxTexture(pixels, nullptr);
    texture->setImage(alpha);
    texture->name = u"A";
    auto* animated = animatedMaterial();
    materials.push_back(animated);
    document.getTextureList().push_back(texture);

    // Groups: a plain group and a rotation joint under it.
    auto* body = new QxGroupNode(u"体", 0);
    auto* arm = new QxGroupNode(u"腕", 2);
    arm->position = Qx3DPoint(1, 2, 3);
    body->addChild(arm);
    // The group list is flat: the children arm and bone are listed too, although they also hang
    // under body. sameScene compares this list by position.
    document.getGroupList().push_back(body);
    document.getGroupList().push_back(arm);
    auto* bone = new QxGroupNode(u"骨", 1);
    bone->isBone = true;
    bone->originWeight = 0.25f;
    bone->tipWeight = 0.75f;
    body->addChild(bone);
    document.getGroupList().push_back(bone);

    // Nested parts: A places B, stored after it.
    auto* partA = new QxPart();
    partA->name = u"A";
    auto* partB = new QxPart();
    partB->name = u"B";
    // B gets its figures before A refers to it, yet A is stored first. Reading the parts back thus
    // meets a reference to a part that comes later in the list.
    partB->setFigures({new QxPointFigure(Qx3DPoint(1, 2, 3), materials.front())}, true);
    partA->setFigures({new QxPointFigure(Qx3DPoint(0, 0, 0), red), placing(partB, 10)}, true);
    document.getPartList().push_back(partA);
    document.getPartList().push_back(partB);

    auto& figures = document.getFigureList();
    figures.push_back(new QxPointFigure(Qx3DPoint(0.1, 0.2, 0.3), red));
    auto* hidden = new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0.1, 0, 0), Qx3DPoint(1, 2.7, -3)),
                                           materials.front());
    // Hidden and assigned to a group, this segment gives the visibility and group checks in
    // sameScene a value other than the usual one.
    hidden->setVisible(false);
    hidden->setGroup(arm);
    figures.push_back(hidden);
    figures.push_back(new QxTriangleFigure(
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)), red));
    figures.push_back(new QxArcFigure(
        QxArc(Qx3DPoint(1, 2, 3), Qx3DPoint(0, 0, 1), Qx3DPoint(0.3, 0, 0), 1.1), red));
    QxPointListShape points;
    points.addSegment(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)), nullptr);
    points.addSegment(Qx3DSegment(Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1.3, 0)), nullptr);
    figures.push_back(new QxPolylineFigure(points, red));
    auto* light = new QxLightFigure();
    light->setShape(new QxLight(0x00336699u, 2.5, Qx3DPoint(1.1, 2, 3), kLightSpot));
    figures.push_back(light);
    // The pointer is kept because the animation settings below refer to this same figure.
    auto* camera = new QxCameraPathFigure(QxCameraPath(
        {{0, 0, 0}, {1.1, 0, 0}}, {{0, 1, 0}, {1.1, 1.7, 0}}, {{0, 0, 1}, {1.1, 0, 1}}));
    camera->setName(u"経路");
    figures.push_back(camera);
    auto* boned = new QxNurbsCurveFigure(
        new QxNurbsCurve({0, 0, 0, 1, 1, 1}, 2, {{0.1, 0, 0, 1}, {1, 2, 0, 2}, {2, 0, 0.3, 1}},
                         false),
        red);
    figures.push_back(boned);
    // The groups and the curve are complete at this point; the binding needs the curve's three
    // control points.
    bindToBone(*bone, *arm, *boned);
    figures.push_back(placing(partA, -5));
    auto* ball = new QxMetaBallFigure();
    ball->setShape(
        new QxMetaBallElement({Qx3DPoint(0.1, 0.2, 0.3), 2.0, 1.5, 0.8}, {200, 100, 50}, ball));
    figures.push_back(ball);
    auto* box = new QxMetaBoxFigure();
    box->setShape(new QxMetaBoxElement(
        QxMetaBlockShape{{Qx3DPoint(1, 2, 3), {10.0, 20.0, 30.0}, 1.0, 0.7}, {4, 6, 8}, 0.5},
        {200, 100, 50}, box));
    figures.push_back(box);
    auto* torus = new QxMetaTorusFigure();
    torus->setShape(new QxMetaTorusElement(
        QxMetaTorusShape{{Qx3DPoint(-1, 0, 2), {0.0, 45.0, 0.0}, 1.0, 0.6}, 3, 1}, {200, 100, 50},
        torus));
    figures.push_back(torus);
    addSurfaceAndSolidFigures(figures, red, animated, texture);

    // Two systems besides World and eye positions on them.
    auto& systems = document.getUserCoordinateSystems();
    systems.push_back(std::make_unique<QxUserCoordinateSystem>(u"S1", translation(10, 0, 0)));
    systems.push_back(std::make_unique<QxUserCoordinateSystem>(u"S2", translation(0, 5, 0)));
    // Counting World as 0, system 2 is S2. The second eye position keeps its defaults apart from
    // the name, so both changed and untouched fields are compared.
    auto front = std::make_unique<QxViewpoint>(u"正面");
    front->viewAngle1 = 12;
    front->coordinateSystem = 2;
    front->openWithDocument = true;
    document.getEyePositions().push_back(std::move(front));
    document.getEyePositions().push_back(std::make_unique<QxViewpoint>(u"側面"));

    document.memo = u"round trip";
    document.savePreview = false;
    document.backgroundImage = std::make_unique<QxImageBuffer>(3, 2);
    document.backgroundImage->setPixel(1, 1, 10, 20, 30);
    document.backgroundStretch = true;
    document.setMetaballVoxelSize(0.5f);
    views.render.softShadowAngle = 33.0f;
    views.render.fog = true;
    views.render.setImageSize(800, 600, false);
    // The identifier was registered through animatedMaterial above. push_back copies this local
    // object, so later changes to it would not reach the render settings.
    QxFunctionalBackground background;
    QxFunctionalBackground::bindById(roundTripBackground, background);
    const std::uint8_t block[] = {5, 6, 7};
    background.setParameterBlock(block, 3);
    views.render.backgroundPlugins.push_back(background);
    views.animation.frameCount = 55;
    views.animation.imageWidth = 320;
    views.animation.imageHeight = 240;
    // A second pointer to the figure already in the document's list, not a copy. The document must
    // outlive this use of it.
    views.animation.cameraPath = camera;
    views.editLightAngle1 = 15.0f;
    views.editLightAngle2 = -30.0f;
    views.editHeadlight = true;
}

::testing::AssertionResult sameScene(CMy3DViewDoc& expected, FakeViewManager& ev,
                                     CMy3DViewDoc& actual, FakeViewManager& av) {
    // Differences are collected instead of stopping at the first, so one failed run shows them
    // together. Loops over paired lists run to the shorter length, since a count mismatch is only
    // noted and does not end the comparison.
    std::ostringstream why;
    const auto& ef = expected.getFigureList();
    const auto& af = actual.getFigureList();
    // The reader rebuilds the joint figures first.
    std::vector<QxModelFigure*> expectedFigures;
    // The number of joint figures in the actual list becomes the offset to its first ordinary
    // figure. With 2 joints, expected figure 0 is compared with actual figure 2. This relies on
    // the joints standing at the front. Joint figures themselves are not compared.
    std::size_t joints = 0;
    for (QxModelFigure* f : af)
        joints += f->getType() == kFigureJoint;
    for (QxModelFigure* f : ef)
        if (f->getType() != kFigureJoint)
            expectedFigures.push_back(f);
    if (af.size() != expectedFigures.size() + joints)
        why << "figure count " << af.size() << " != " << expectedFigures.size() << " + " << joints
            << "; ";
    for (std::size_t i = 0; i < expectedFigures.size() && joints + i < af.size(); ++i) {
        const QxModelFigure& e = *expectedFigures[i];
        const QxModelFigure& a = *af[joints + i];
        if (e.getType() != a.getType()) {
            why << "figure " << i << " type " << a.getType() << " != " << e.getType() << "; ";
            // With different types the remaining checks would only repeat the same mismatch in
            // other words.
            continue;
        }
        std::vector<Qx3DPoint> ep, ap;
        e.getVertices(ep);
        a.getVertices(ap);
        if (ep.size() != ap.size())
            why << "figure " << i << " vertex count; ";
        for (std::size_t k = 0; k < std::min(ep.size(), ap.size()); ++k)
            if (!sameAsFloat(ep[k].x, ap[k].x) || !sameAsFloat(ep[k].y, ap[k].y) ||
                !sameAsFloat(ep[k].z, ap[k].z))
                why << "figure " << i << " vertex " << k << "; ";
        // Not symmetric: the actual figure must be unselected whatever the expected one's
        // selection is.
        if (e.isVisible() != a.isVisible() || a.isSelected())
            why << "figure " << i << " visibility or selection; ";
        // Presence is compared before names. The names are read only if the expected material
        // exists and presence agrees, so neither pointer is null there. The group check below is
        // ordered the same way.
        const bool eMaterial = e.getMaterial() != nullptr;
        if (e.canHaveMaterial() && (eMaterial != (a.getMaterial() != nullptr) ||
                                    (eMaterial && e.getMaterial()->name != a.getMaterial()->name)))
            why << "figure " << i << " material; ";
        if ((e.getGroup() == nullptr) != (a.getGroup() == nullptr) ||
            (e.getGroup() != nullptr && e.getGroup()->name != a.getGroup()->name))
            why << "figure " << i << " group; ";
    }
    // Comparing the resulting vectors covers count, order and spelling at once.
    auto names = [](auto& list) {
        std::vector<std::u16string> out;
        for (auto* m : list)
            out.push_back(m->name);
        return out;
    };
    if (names(expected.getMaterialList()) != names(actual.getMaterialList()))
        why << "material names; ";
    for (std::size_t i = 0;
         i < std::min(expected.getMaterialList().size(), actual.getMaterialList().size()); ++i) {
        const QxMaterial& e = *expected.getMaterialList()[i];
        const QxMaterial& a = *actual.getMaterialList()[i];
        if (e.hasAnimation() != a.hasAnimation() || e.getEffectCount() != a.getEffectCount() ||
            e.getDiffuse() != a.getDiffuse())
            why << "material " << i << " animation, effects or colour; ";
        // Effects are matched by position and identifier; their order in the material therefore
        // counts.
        for (int k = 0; k < std::min(e.getEffectCount(), a.getEffectCount()); ++k)
            if (e.getEffect(k)->identifier != a.getEffect(k)->identifier)
                why << "material " << i << " effect " << k << "; ";
    }
    if (expected.getTextureList().size() != actual.getTextureList().size())
        why << "texture count; ";
    for (std::size_t i = 0;
         i < std::min(expected.getTextureList().size(), actual.getTextureList().size()); ++i)
        if (expected.getTextureList()[i]->hasAlpha() != actual.getTextureList()[i]->hasAlpha() ||
            expected.getTextureList()[i]->name != actual.getTextureList()[i]->name)
            why << "texture " << i << " name or alpha; ";
    if (expected.getGroupList().size() != actual.getGroupList().size())
        why << "group count; ";
    for (std::size_t i = 0;
         i < std::min(expected.getGroupList().size(), actual.getGroupList().size()); ++i)
        if (expected.getGroupList()[i]->name != actual.getGroupList()[i]->name ||
            expected.getGroupList()[i]->getKind() != actual.getGroupList()[i]->getKind() ||
            expected.getGroupList()[i]->isBone != actual.getGroupList()[i]->isBone)
            why << "group " << i << " name, kind or bone; ";
    const auto& ep = expected.getPartList();
    const auto& ap = actual.getPartList();
    if (ep.size() != ap.size())
        why << "part count; ";
    // Parts are compared by name and number of figures. The name goes through narrow because a
    // UTF-16 string cannot be written to this stream.
    for (std::size_t i = 0; i < std::min(ep.size(), ap.size()); ++i)
        if (ep[i]->name != ap[i]->name || ep[i]->figures.size() != ap[i]->figures.size())
            why << "part " << narrow(ep[i]->name) << "; ";
    const auto& es = expected.getUserCoordinateSystems();
    const auto& as = actual.getUserCoordinateSystems();
    if (es.size() != as.size())
        why << "system count " << as.size() << " != " << es.size() << "; ";
    for (std::size_t i = 0; i < std::min(es.size(), as.size()); ++i)
        if (es[i]->name != as[i]->name)
            why << "system " << i << " name; ";
    const auto& ee = expected.getEyePositions();
    const auto& ae = actual.getEyePositions();
    if (ee.size() != ae.size())
        why << "eye count; ";
    for (std::size_t i = 0; i < std::min(ee.size(), ae.size()); ++i)
        if (ee[i]->name != ae[i]->name || ee[i]->coordinateSystem != ae[i]->coordinateSystem ||
            ee[i]->openWithDocument != ae[i]->openWithDocument ||
            !sameAsFloat(ee[i]->viewAngle1, ae[i]->viewAngle1))
            why << "eye " << i << "; ";
    if (expected.memo != actual.memo)
        why << "memo; ";
    if ((expected.backgroundImage == nullptr) != (actual.backgroundImage == nullptr) ||
        (expected.backgroundImage != nullptr &&
         (expected.backgroundImage->width() != actual.backgroundImage->width() ||
          expected.backgroundImage->height() != actual.backgroundImage->height())))
        why << "background image; ";
    if (expected.backgroundStretch != actual.backgroundStretch)
        why << "background stretch; ";
    // Exact comparison works for the float settings from here on because the scene uses values
    // such as 0.5, 33, 15 and -30, which float holds without rounding. A value like 0.1 that
    // passes through another representation would call for sameAsFloat.
    if (expected.getMetaballVoxelSize() != actual.getMetaballVoxelSize())
        why << "voxel size; ";
    if (ev.render.softShadowAngle != av.render.softShadowAngle || ev.render.fog != av.render.fog ||
        ev.render.imageWidth != av.render.imageWidth)
        why << "render settings; ";
    if (ev.render.backgroundPlugins != av.render.backgroundPlugins)
        why << "background plug-ins; ";
    if (ev.animation.frameCount != av.animation.frameCount ||
        ev.animation.imageWidth != av.animation.imageWidth ||
        ev.animation.imageHeight != av.animation.imageHeight)
        why << "animation settings; ";
    if (ev.editLightAngle1 != av.editLightAngle1 || ev.editLightAngle2 != av.editLightAngle2 ||
        ev.editHeadlight != av.editHeadlight)
        why << "editing light; ";
    // Both pointers refer to figures of different documents, so they are compared by presence,
    // type and name, not by address. The type of the actual figure is tested before its cast. The
    // expected one is cast without a test, so it has to be a camera path figure, as
    // fillRoundTripScene sets it.
    const QxModelFigure* ec = ev.animation.cameraPath;
    const QxModelFigure* ac = av.animation.cameraPath;
    if ((ec == nullptr) != (ac == nullptr) ||
        (ac != nullptr && (ac->getType() != kFigureCameraPath ||
                           static_cast<const QxCameraPathFigure*>(ac)->getName() !=
                               static_cast<const QxCameraPathFigure*>(ec)->getName())))
        why << "camera path; ";
    if (why.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why.str();
}
