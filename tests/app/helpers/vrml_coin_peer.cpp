// Test helper built on Coin3D, an independent VRML implementation, so that
// the application tests need not link it:
//   km_vrml_coin_peer write97 <file.wrl> <texture url>
//     writes a VRML97 scene with Coin: a Viewpoint at (0, 0, 10) described
//     "Front", a PointLight at (1, 2, 3) and a Shape holding a textured unit
//     quad (an IndexedFaceSet with texture coordinates) with a red Material;
//   km_vrml_coin_peer count <file.wrl>
//     reads a VRML file with Coin and prints "triangles N viewpoints K", K
//     the Viewpoint nodes of the text (our VRML 1.0 files declare their
//     fields, so Coin's VRML 1.0 reader passes them as unknown nodes).
// Exit status 0 on success, 1 on a failure, 2 on wrong arguments.

#include <Inventor/SbMatrix.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/VRMLnodes/SoVRMLAppearance.h>
#include <Inventor/VRMLnodes/SoVRMLCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLGroup.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLIndexedFaceSet.h>
#include <Inventor/VRMLnodes/SoVRMLMaterial.h>
#include <Inventor/VRMLnodes/SoVRMLPointLight.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/VRMLnodes/SoVRMLTextureCoordinate.h>
#include <Inventor/VRMLnodes/SoVRMLViewpoint.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int coinPeerWriteScene(const char* path, const char* textureUrl) {
    SoVRMLImageTexture::setDelayFetchURL(TRUE);
    auto* root = new SoVRMLGroup;
    root->ref();

    auto* viewpoint = new SoVRMLViewpoint;
    viewpoint->position.setValue(0.0f, 0.0f, 10.0f);
    viewpoint->description.setValue("Front");
    root->addChild(viewpoint);

    auto* light = new SoVRMLPointLight;
    light->location.setValue(1.0f, 2.0f, 3.0f);
    root->addChild(light);

    auto* shape = new SoVRMLShape;
    auto* appearance = new SoVRMLAppearance;
    auto* material = new SoVRMLMaterial;
    material->diffuseColor.setValue(1.0f, 0.0f, 0.0f);
    appearance->material.setValue(material);
    auto* texture = new SoVRMLImageTexture;
    texture->url.setValue(textureUrl);
    appearance->texture.setValue(texture);
    shape->appearance.setValue(appearance);

    auto* faces = new SoVRMLIndexedFaceSet;
    auto* coordinates = new SoVRMLCoordinate;
    const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    coordinates->point.setValues(0, 4, corners);
    faces->coord.setValue(coordinates);
    auto* texCoords = new SoVRMLTextureCoordinate;
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    texCoords->point.setValues(0, 4, uv);
    faces->texCoord.setValue(texCoords);
    const int32_t quad[5] = {0, 1, 2, 3, -1};
    faces->coordIndex.setValues(0, 5, quad);
    faces->texCoordIndex.setValues(0, 5, quad);
    shape->geometry.setValue(faces);
    root->addChild(shape);

    SoOutput output;
    if (!output.openFile(path)) {
        root->unref();
        return 1;
    }
    output.setHeaderString("#VRML V2.0 utf8");
    SoWriteAction writer(&output);
    writer.apply(root);
    output.closeFile();
    root->unref();
    return 0;
}

void coinPeerTriangle(void* data, SoCallbackAction*, const SoPrimitiveVertex*,
                      const SoPrimitiveVertex*, const SoPrimitiveVertex*) {
    ++*static_cast<long*>(data);
}

// How many "Viewpoint {" nodes the text holds (the file is read as it is).
int coinPeerCountViewpoints(const std::string& text) {
    int count = 0;
    const std::string word = "Viewpoint";
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
        std::size_t open = at + word.size();
        while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open])))
            ++open;
        if (wordStart && open < text.size() && text[open] == '{')
            ++count;
    }
    return count;
}

int coinPeerCountTriangles(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 1;
    std::ostringstream whole;
    whole << file.rdbuf();
    std::string text = whole.str();
    const int viewpoints = coinPeerCountViewpoints(text);
    SoInput input;
    input.setBuffer(text.data(), text.size());
    SoSeparator* root = SoDB::readAll(&input);
    if (root == nullptr)
        return 1;
    root->ref();
    long triangles = 0;
    SoCallbackAction action;
    action.addTriangleCallback(SoShape::getClassTypeId(), coinPeerTriangle, &triangles);
    action.apply(root);
    root->unref();
    std::printf("triangles %ld viewpoints %d\n", triangles, viewpoints);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SoDB::init();
    if (argc == 4 && std::strcmp(argv[1], "write97") == 0)
        return coinPeerWriteScene(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "count") == 0)
        return coinPeerCountTriangles(argv[2]);
    return 2;
}
