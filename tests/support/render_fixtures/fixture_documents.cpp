/*
 * Appends bare materials and triangle figures straight to a document's own lists, so a scene needs
 * no editor commands.
 */
#include "tests/support/render_fixtures/fixture_documents.h"

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "mesh/QxTriangleFigure.h"

QxMaterial* addFixtureMaterial(CMy3DViewDoc& document, const char16_t* name, std::uint32_t color) {
    auto* m = new QxMaterial(name);
    m->setDiffuse(color);
    m->setAmbient(color);
    document.getMaterialList().push_back(m);
    return m;
}

// Both triangles start at a and share the diagonal a c, so on a convex quad they wind the same
// way.
void addFixtureQuad(CMy3DViewDoc& document, const Qx3DPoint& a, const Qx3DPoint& b,
                    const Qx3DPoint& c, const Qx3DPoint& d, QxMaterial* material) {
    document.getFigureList().push_back(new QxTriangleFigure(Qx3DTriangle(a, b, c), material));
    document.getFigureList().push_back(new QxTriangleFigure(Qx3DTriangle(a, c, d), material));
}
