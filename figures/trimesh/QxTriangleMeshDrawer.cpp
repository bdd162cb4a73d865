#include "figures/trimesh/QxTriangleMeshDrawer.h"

#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxDrawnMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxUninitialisedVector.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>

namespace {

// Overlays are drawn one depth layer nearer than the faces under them.
constexpr double overlayDepthStep = 0.00008;
// Normal lines keep their length on screen as a fraction of the visible extent.
constexpr double normalLineFraction = 0.025;
// Part outlines are shrunk towards the centroid so that neighbours stay apart.
constexpr double partOutlineScale = 0.94;
constexpr std::uint32_t white = 0xFFFFFF;
// Shown when an engine does not offer the part-selection display.

struct Corners {
    const Qx3DPoint* c[3];
};

Corners getCorners(const QxTriangleMesh& mesh, int triangle) {
    QxTriangleMeshVertex* a = nullptr;
    QxTriangleMeshVertex* b = nullptr;
    QxTriangleMeshVertex* d = nullptr;
    getMeshTriangleCorners(mesh, triangle, a, b, d);
    return {{a, b, d}};
}

// Unit normal of the corners' plane; the zero vector for a degenerate triangle.
Qx3DPoint faceNormal(const Corners& t) {
    Qx3DPoint n = Qx3DPoint::cross(*t.c[1] - *t.c[0], *t.c[2] - *t.c[0]);
    const double l = n.length();
    if (l <= 1e-12)
        return {0.0, 0.0, 0.0};
    return n * (1.0 / l);
}

Qx3DPoint centroid(const Corners& t) {
    return (*t.c[0] + *t.c[1] + *t.c[2]) * (1.0 / 3.0);
}

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

void normal(const Qx3DPoint& n) {
    glNormal3d(n.x, n.y, n.z);
}

void lineLoop(const Corners& t) {
    glBegin(GL_LINE_LOOP);
    for (const Qx3DPoint* p : t.c)
        vertex(*p);
    glEnd();
}

void shrunkLoop(const Corners& t, const Qx3DPoint& c) {
    glBegin(GL_LINE_LOOP);
    for (const Qx3DPoint* p : t.c)
        vertex(c + (*p - c) * partOutlineScale);
    glEnd();
}

void normalLine(const Qx3DPoint& c, const Qx3DPoint& n, double length) {
    glBegin(GL_LINES);
    vertex(c);
    vertex(c + n * length);
    glEnd();
}

// The twelve edges of the mesh's box as GL lines.
void boxEdges(const QxTriangleMesh& mesh) {
    double mx[3], mn[3];
    mesh.getBoundingBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
    const double xs[2] = {mn[0], mx[0]};
    const double ys[2] = {mn[1], mx[1]};
    const double zs[2] = {mn[2], mx[2]};
    // Corners of one z level in order around the face.
    static constexpr int ring[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_LINES);
    for (int level = 0; level < 2; ++level) {
        for (int k = 0; k < 4; ++k) {
            const auto& a = ring[k];
            const auto& b = ring[(k + 1) % 4];
            glVertex3d(xs[a[0]], ys[a[1]], zs[level]);
            glVertex3d(xs[b[0]], ys[b[1]], zs[level]);
        }
    }
    for (const auto& a : ring) {
        glVertex3d(xs[a[0]], ys[a[1]], zs[0]);
        glVertex3d(xs[a[0]], ys[a[1]], zs[1]);
    }
    glEnd();
}

bool isTranslucent(const QxMaterialColors& m) {
    return m.getOpacity() <= 0.999f;
}

void setMaterialState(const QxMaterialColors& m, bool translucentPass, QxGLEngine& engine) {
    engine.setShininess(m.getShininess());
    engine.setSpecularColor(m.getSpecular());
    engine.setOpacity(translucentPass ? m.getOpacity() : 1.0f);
}

double normalLineLength(const QxGLEngine& engine) {
    const QxCamera* camera = engine.getCamera();
    return normalLineFraction * (camera != nullptr ? camera->halfSize : 1.0);
}

bool isPartDisplay(const QxGLEngine& engine) {
    return engine.isPartDisplay();
}

std::uint32_t partSelectionColor(const QxGLEngine& engine) {
    return engine.getPartSelectionColor();
}

void overlayStateOn() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
}

// Draw type 2: only the box's edges, in the colour of the material or the
// selection, drawn in the opaque pass.
void drawBoxOnly(const QxTriangleMesh& mesh, const QxMaterialColors& m, bool selected,
                 bool translucentPass, QxGLEngine& engine) {
    if (translucentPass)
        return;
    overlayStateOn();
    engine.setColor(selected ? engine.getSelectionColor() : m.getDiffuse());
    boxEdges(mesh);
    glEnable(GL_LIGHTING);
}

// The per-triangle data the fill reads, fetched once per draw.
struct FillSource {
    const QxTriangleMeshFigure& figure;
    const QxTriangleMesh& mesh;
    const QxMaterialColors& figureMaterial;
    const QxTriangleMeshFigure::MaterialList* materials;
    const QxTriangleTexCoordsList* textures;
    // Per-corner normals, or null when they do not cover every triangle.
    const float* normals;

    FillSource(const QxTriangleMeshFigure& f, const QxTriangleMesh& m, const QxMaterialColors& mat,
               bool smooth)
        : figure(f), mesh(m), figureMaterial(mat), materials(f.getPartialMaterials()),
          textures(f.isTexturedDrawing() ? f.getTextureCoordsOfKind(getDisplayedTextureKind())
                                         : nullptr),
          normals(nullptr) {
        const auto count = static_cast<std::uint32_t>(m.getFaceCount());
        // Triangles added inside an open change have no normals yet: only a
        // full array is read, otherwise the faces are drawn flat.
        if (smooth && f.getNormals() != nullptr && f.getNormalCount() == 9u * count)
            normals = f.getNormals();
        if (materials != nullptr && materials->size() != count)
            materials = nullptr;
        if (textures != nullptr && textures->size() != count)
            textures = nullptr;
    }

    const QxMaterialColors& material(int i) const {
        if (materials != nullptr) {
            if (const QxMaterial* m = (*materials)[static_cast<std::size_t>(i)])
                return *m;
        }
        return figureMaterial;
    }

    const QxTriangleTexCoords* texture(int i) const {
        if (textures == nullptr)
            return nullptr;
        const QxTriangleTexCoords* entry = (*textures)[static_cast<std::size_t>(i)].get();
        return entry != nullptr && entry->texture != nullptr ? entry : nullptr;
    }

    // Normal and vertex data of one triangle, to be issued inside GL_TRIANGLES.
    void emit(int i, const Corners& t, const QxTriangleTexCoords* entry) const {
        if (normals != nullptr) {
            const float* n = normals + 9 * static_cast<std::size_t>(i);
            for (int k = 0; k < 3; ++k) {
                if (entry != nullptr)
                    glTexCoord2f(entry->u[k], entry->v[k]);
                glNormal3fv(n + 3 * k);
                vertex(*t.c[k]);
            }
        } else {
            normal(faceNormal(t));
            for (int k = 0; k < 3; ++k) {
                if (entry != nullptr)
                    glTexCoord2f(entry->u[k], entry->v[k]);
                vertex(*t.c[k]);
            }
        }
    }
};

// The batch state of one fill: what is bound and set, and whether a
// GL_TRIANGLES batch is open. State that GL refuses inside a batch is changed
// only after close(); the next triangle reopens it.
class Batch {
public:
    explicit Batch(QxGLEngine& e) : engine(e) {}

    void close() {
        if (open) {
            glEnd();
            open = false;
        }
    }
    void ensureOpen() {
        if (!open) {
            glBegin(GL_TRIANGLES);
            open = true;
        }
    }

    // Binds the texture, or leaves texturing when it is null; sets the
    // diffuse and ambient colours to match. Changes break the batch.
    void useTexture(QxTexture* texture, const QxMaterialColors& material, std::uint32_t diffuse) {
        if (texture != nullptr) {
            if (texture != bound) {
                close();
                glEnable(GL_TEXTURE_2D);
                if (alphaTested)
                    glDisable(GL_ALPHA_TEST);
                alphaTested = engine.bindTexture(texture);
                bound = texture;
            }
            setColours(white, white);
        } else {
            if (bound != nullptr) {
                close();
                glDisable(GL_TEXTURE_2D);
                bound = nullptr;
            }
            setColours(diffuse, material.getAmbient());
        }
    }

    // Leaves texturing after the last triangle.
    void finish() {
        close();
        glDisable(GL_TEXTURE_2D);
        if (alphaTested)
            glDisable(GL_ALPHA_TEST);
        alphaTested = false;
        bound = nullptr;
    }

    void resetColours() { coloursSet = false; }

private:
    void setColours(std::uint32_t diffuse, std::uint32_t ambient) {
        if (coloursSet && diffuse == lastDiffuse && ambient == lastAmbient)
            return;
        engine.setDiffuseColor(diffuse);
        engine.setAmbientColor(ambient);
        lastDiffuse = diffuse;
        lastAmbient = ambient;
        coloursSet = true;
    }

    QxGLEngine& engine;
    bool open = false;
    QxTexture* bound = nullptr;
    bool alphaTested = false;
    bool coloursSet = false;
    std::uint32_t lastDiffuse = 0;
    std::uint32_t lastAmbient = 0;
};

} // namespace

// The keys are fields of the drawer's nested array types, so they live in a
// named namespace: a type with internal linkage must not be a member's type.
namespace qx_triangle_mesh_drawer {

// What a fill's arrays were built from.
struct FillKey {
    std::uint64_t revision = 0;
    const QxTriangleMesh* mesh = nullptr;
    int faces = 0;
    const float* normals = nullptr;
    const QxTriangleMeshFigure::MaterialList* materials = nullptr;
    const QxTriangleTexCoordsList* textures = nullptr;
    bool operator==(const FillKey&) const = default;
};

struct EdgeKey {
    std::uint64_t revision = 0;
    const QxTriangleMesh* mesh = nullptr;
    std::size_t edges = 0;
    bool operator==(const EdgeKey&) const = default;
};

} // namespace qx_triangle_mesh_drawer

namespace {

using qx_triangle_mesh_drawer::EdgeKey;
using qx_triangle_mesh_drawer::FillKey;

FillKey fillKeyOf(const QxTriangleMeshFigure& figure, const FillSource& source) {
    return {figure.getRevision(), &source.mesh,     source.mesh.getFaceCount(),
            source.normals,       source.materials, source.textures};
}

EdgeKey edgeKeyOf(const QxTriangleMeshFigure& figure) {
    const QxTriangleMesh* mesh = figure.getMesh();
    return {figure.getRevision(), mesh, mesh != nullptr ? mesh->getEdges().size() : 0};
}

} // namespace

// The fill as vertex arrays: three corners per triangle in triangle order, the
// same values immediate mode would send (GL keeps vertices in single
// precision), cut into runs of one material and one texture. Built in one
// pass over the triangles into arrays sized up front, in parallel for large
// meshes. Smooth normals are read where the figure keeps them, already nine
// floats per triangle in this order: a copy would add as many bytes again.
// The key holds the figure's revision, which every change of its normals
// bumps, and a frame draws under the frame lock that such a change takes, so
// they stay in place while a frame reads them.
struct QxTriangleMeshDrawer::FillArrays {
    struct Run {
        int first = 0; // triangle
        int count = 0;
        const QxMaterial* material = nullptr; // null: the figure's material
        QxTexture* texture = nullptr;
    };
    FillKey key;
    QxUninitialisedVector<float> positions;
    // Flat normals; empty when the figure's own are read.
    QxUninitialisedVector<float> flatNormals;
    // Three per corner: flatNormals or the figure's.
    const float* normals = nullptr;
    QxUninitialisedVector<float> texCoords; // empty when no triangle is textured
    std::vector<Run> runs;
    // The texture coordinate of the last textured corner, or null.
    const float* lastTexCoord = nullptr;

    FillArrays(const FillKey& k, const FillSource& source) : key(k) {
        const int count = source.mesh.getFaceCount();
        // Runs and the last textured triangle: a walk over the per-triangle
        // lists only, when there are any.
        int lastTextured = -1;
        if (source.materials != nullptr || source.textures != nullptr) {
            for (int i = 0; i < count; ++i) {
                const QxMaterial* material = source.materials != nullptr
                                                 ? (*source.materials)[static_cast<std::size_t>(i)]
                                                 : nullptr;
                const QxTriangleTexCoords* entry = source.texture(i);
                QxTexture* texture = entry != nullptr ? entry->texture : nullptr;
                if (runs.empty() || runs.back().material != material ||
                    runs.back().texture != texture)
                    runs.push_back({i, 0, material, texture});
                ++runs.back().count;
                if (entry != nullptr)
                    lastTextured = i;
            }
        } else if (count > 0) {
            runs.push_back({0, count, nullptr, nullptr});
        }
        const auto corners = 9 * static_cast<std::size_t>(count);
        positions.resize(corners);
        if (source.normals == nullptr)
            flatNormals.resize(corners);
        normals = source.normals != nullptr ? source.normals : flatNormals.data();
        // Triangles before the first textured one (and untextured ones after
        // it) get zero coordinates.
        const bool textured = lastTextured >= 0;
        if (textured)
            texCoords.resize(6 * static_cast<std::size_t>(count));
        float* const p = positions.data();
        float* const n = flatNormals.data();
        float* const uv = texCoords.data();
        QxParallelFor::each(count, count >= QxParallelWork::kCheapItems, [&](int i) {
            const Corners t = getCorners(source.mesh, i);
            const auto base = 9 * static_cast<std::size_t>(i);
            for (int c = 0; c < 3; ++c) {
                p[base + 3 * c] = static_cast<float>(t.c[c]->x);
                p[base + 3 * c + 1] = static_cast<float>(t.c[c]->y);
                p[base + 3 * c + 2] = static_cast<float>(t.c[c]->z);
            }
            if (source.normals == nullptr) {
                const Qx3DPoint normal = faceNormal(t);
                for (int c = 0; c < 3; ++c) {
                    n[base + 3 * c] = static_cast<float>(normal.x);
                    n[base + 3 * c + 1] = static_cast<float>(normal.y);
                    n[base + 3 * c + 2] = static_cast<float>(normal.z);
                }
            }
            if (textured) {
                const QxTriangleTexCoords* entry = source.texture(i);
                float* out = uv + 6 * static_cast<std::size_t>(i);
                for (int c = 0; c < 3; ++c) {
                    out[2 * c] = entry != nullptr ? entry->u[c] : 0.0f;
                    out[2 * c + 1] = entry != nullptr ? entry->v[c] : 0.0f;
                }
            }
        });
        if (textured)
            lastTexCoord = texCoords.data() + 6 * static_cast<std::size_t>(lastTextured) + 4;
    }
};

struct QxTriangleMeshDrawer::EdgeArrays {
    EdgeKey key;
    QxUninitialisedVector<float> positions; // two ends per edge, in edge order

    EdgeArrays(const EdgeKey& k, const QxTriangleMesh& mesh) : key(k) {
        const auto& edges = mesh.getEdges();
        const auto count = static_cast<long>(edges.size());
        positions.resize(6 * edges.size());
        float* const out = positions.data();
        QxParallelFor::each(count, count >= QxParallelWork::kCheapItems, [&](long e) {
            const QxTriangleMeshVertex* ends[2] = {edges[static_cast<std::size_t>(e)]->vertexA,
                                                   edges[static_cast<std::size_t>(e)]->vertexB};
            for (int k = 0; k < 2; ++k) {
                out[6 * e + 3 * k] = static_cast<float>(ends[k]->x);
                out[6 * e + 3 * k + 1] = static_cast<float>(ends[k]->y);
                out[6 * e + 3 * k + 2] = static_cast<float>(ends[k]->z);
            }
        });
    }
};

std::shared_ptr<const QxTriangleMeshDrawer::FillArrays>
QxTriangleMeshDrawer::getFillArrays(bool smooth) {
    const QxTriangleMesh* mesh = meshFigure.getMesh();
    const QxMaterialColors& m = drawnMaterialOf(meshFigure);
    const FillSource source(meshFigure, *mesh, m, smooth);
    const FillKey key = fillKeyOf(meshFigure, source);
    std::lock_guard lock(cacheMutex);
    if (fillCache == nullptr || !(fillCache->key == key))
        fillCache = std::make_shared<const FillArrays>(key, source);
    return fillCache;
}

std::shared_ptr<const QxTriangleMeshDrawer::EdgeArrays> QxTriangleMeshDrawer::getEdgeArrays() {
    const EdgeKey key = edgeKeyOf(meshFigure);
    std::lock_guard lock(cacheMutex);
    if (edgeCache == nullptr || !(edgeCache->key == key))
        edgeCache = std::make_shared<const EdgeArrays>(key, *meshFigure.getMesh());
    return edgeCache;
}

std::unique_ptr<QxDrawer> makeTriangleMeshDrawer(QxTriangleMeshFigure& figure) {
    return std::make_unique<QxTriangleMeshDrawer>(figure);
}

QxTriangleMeshDrawer::QxTriangleMeshDrawer(QxTriangleMeshFigure& owner)
    : QxFigureDrawer(0, &owner), meshFigure(owner) {}

int QxTriangleMeshDrawer::getPartCount() const {
    return meshFigure.drawType == 2 ? 1 : meshFigure.getTriangleCount();
}

void QxTriangleMeshDrawer::draw(bool wire, bool selected, bool translucentPass,
                                QxGLEngine& engine) {
    const QxTriangleMesh* mesh = meshFigure.getMesh();
    if (mesh == nullptr)
        return;
    const QxMaterialColors& m = drawnMaterialOf(meshFigure);

    if (meshFigure.drawType == 2) {
        drawBoxOnly(*mesh, m, selected, translucentPass, engine);
        return;
    }

    const bool outline = wire || meshFigure.drawType == 1;
    const bool smooth = meshFigure.smoothShading && !outline;
    const bool showNormals = engine.isDrawFigureDirection();
    const int count = mesh->getFaceCount();
    std::uint32_t diffuse = m.getDiffuse();

    if (!outline && translucentPass == isTranslucent(m)) {
        setMaterialState(m, translucentPass, engine);
        const std::shared_ptr<const FillArrays> arrays = getFillArrays(smooth);
        Batch batch(engine);
        const QxMaterialColors* inForce = &m;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, arrays->positions.data());
        glNormalPointer(GL_FLOAT, 0, arrays->normals);
        if (!arrays->texCoords.empty()) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, arrays->texCoords.data());
        }
        for (const FillArrays::Run& run : arrays->runs) {
            const QxMaterialColors& material =
                run.material != nullptr ? *run.material : static_cast<const QxMaterialColors&>(m);
            if (&material != inForce) {
                setMaterialState(material, translucentPass, engine);
                diffuse = material.getDiffuse();
                inForce = &material;
                batch.resetColours();
            }
            batch.useTexture(run.texture, material, diffuse);
            glDrawArrays(GL_TRIANGLES, 3 * run.first, 3 * run.count);
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        // GL leaves the current normal and texture coordinate undefined after
        // arrays; set them to the last corner's, as immediate mode leaves them.
        if (!arrays->positions.empty()) {
            glNormal3fv(arrays->normals + arrays->positions.size() - 3);
            if (arrays->lastTexCoord != nullptr)
                glTexCoord2fv(arrays->lastTexCoord);
        }
        batch.finish();
    }

    if (translucentPass)
        return;
    const bool drawLines = selected || showNormals || outline || meshFigure.drawType == 3;
    const bool showParts = isPartDisplay(engine) && meshFigure.arePartsSelected();
    if (!drawLines && !showParts)
        return;

    overlayStateOn();
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    glDepthRange(depthNear - overlayDepthStep, depthFar - overlayDepthStep);

    if (selected || outline || meshFigure.drawType == 3) {
        engine.setColor(selected ? engine.getSelectionColor() : diffuse);
        const std::shared_ptr<const EdgeArrays> edges = getEdgeArrays();
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, edges->positions.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(edges->positions.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    if (showParts || showNormals) {
        const double length = normalLineLength(engine);
        const std::uint32_t partColor = partSelectionColor(engine);
        for (int i = 0; i < count; ++i) {
            const bool part = showParts && meshFigure.isPartSelected(i);
            if (!part && !showNormals)
                continue;
            const Corners t = getCorners(*mesh, i);
            const Qx3DPoint c = centroid(t);
            if (part) {
                engine.setColor(partColor);
                shrunkLoop(t, c);
            }
            if (showNormals) {
                engine.setColor(diffuse);
                normalLine(c, faceNormal(t), length);
            }
        }
    }

    glEnable(GL_LIGHTING);
    glDepthRange(depthNear, depthFar);
}

void QxTriangleMeshDrawer::drawPart(int&, int part, bool wire, bool selected, bool translucentPass,
                                    QxGLEngine& engine) {
    const QxTriangleMesh* mesh = meshFigure.getMesh();
    if (mesh == nullptr)
        return;
    const QxMaterialColors& figureMaterial = drawnMaterialOf(meshFigure);
    const QxMaterial* own = meshFigure.getTrianglePartialMaterial(part);
    const QxMaterialColors& m = own != nullptr ? *own : figureMaterial;
    if (translucentPass && !isTranslucent(m))
        return;

    if (meshFigure.drawType == 2) {
        drawBoxOnly(*mesh, m, selected, translucentPass, engine);
        return;
    }
    if (part < 0 || part >= mesh->getFaceCount())
        return;

    const Corners t = getCorners(*mesh, part);
    const bool sel = isPartDisplay(engine) && meshFigure.isPartSelected(part);
    const bool showNormals = engine.isDrawFigureDirection();
    const bool outline = wire || meshFigure.drawType == 1;

    if (outline) {
        if (translucentPass)
            return;
        overlayStateOn();
        engine.setColor(selected ? engine.getSelectionColor() : m.getDiffuse());
        lineLoop(t);
        if (sel) {
            engine.setColor(partSelectionColor(engine));
            shrunkLoop(t, centroid(t));
        }
        glEnable(GL_LIGHTING);
    } else {
        if (translucentPass == isTranslucent(m)) {
            setMaterialState(m, translucentPass, engine);
            const FillSource source(meshFigure, *mesh, figureMaterial, meshFigure.smoothShading);
            Batch batch(engine);
            const QxTriangleTexCoords* entry = source.texture(part);
            batch.useTexture(entry != nullptr ? entry->texture : nullptr, m, m.getDiffuse());
            batch.ensureOpen();
            source.emit(part, t, entry);
            batch.finish();
        }
        if (translucentPass)
            return;
        if (sel) {
            glDisable(GL_LIGHTING);
            engine.setDepthOffset(1.0);
            engine.setColor(partSelectionColor(engine));
            shrunkLoop(t, centroid(t));
            engine.resetDepthOffset();
            glEnable(GL_LIGHTING);
        }
        if (selected || meshFigure.drawType == 3) {
            glDisable(GL_LIGHTING);
            engine.setColor(selected ? engine.getSelectionColor() : engine.getFigureFrameColor());
            engine.setDepthOffset(1.0);
            lineLoop(t);
            glEnable(GL_LIGHTING);
            engine.resetDepthOffset();
        }
    }

    if (showNormals) {
        overlayStateOn();
        engine.setColor(m.getDiffuse());
        normalLine(centroid(t), faceNormal(t), normalLineLength(engine));
        glEnable(GL_LIGHTING);
    }
}

void QxTriangleMeshDrawer::drawHighlight(int part, bool outlineOnly, QxGLEngine& engine) {
    const QxTriangleMesh* mesh = meshFigure.getMesh();
    if (mesh == nullptr)
        return;
    if (meshFigure.drawType == 2) {
        int load = 1;
        drawPart(load, part, true, true, false, engine);
        return;
    }
    if (part < 0 || part >= mesh->getFaceCount())
        return;
    const Corners t = getCorners(*mesh, part);
    overlayStateOn();
    engine.setColor(engine.getSelectionColor());
    if (outlineOnly || meshFigure.drawType == 1) {
        lineLoop(t);
    } else {
        engine.setDepthOffset(1.0);
        lineLoop(t);
        engine.resetDepthOffset();
    }
    glEnable(GL_LIGHTING);
}

void QxTriangleMeshDrawer::drawTwoPass(int part, bool outlineOnly, QxGLEngine&) {
    const QxTriangleMesh* mesh = meshFigure.getMesh();
    if (mesh == nullptr)
        return;
    if (meshFigure.drawType == 2) {
        boxEdges(*mesh);
        return;
    }
    if (part < 0 || part >= mesh->getFaceCount())
        return;
    const Corners t = getCorners(*mesh, part);
    if (!outlineOnly && meshFigure.drawType != 1) {
        glBegin(GL_TRIANGLES);
        for (const Qx3DPoint* p : t.c)
            vertex(*p);
        glEnd();
    }
    lineLoop(t);
}
