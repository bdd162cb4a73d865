// Laying one texture over all faces.

#include "exchange/QxTextureOverAllFaces.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "mesh/QxFigureTextureUndoRecord.h"
#include "mesh/QxTriangleFigure.h"

#include <algorithm>
#include <memory>

namespace {

// Projects one chosen texture straight down the current user system's z axis onto the triangles
// and triangle meshes. The figures' joint rectangle is measured first, and a degenerate one ends
// the command before the chooser opens. The chosen texture is then mapped onto each face against
// that same rectangle, with the undo records gathered into one compound. The installed chooser is
// the only state kept between calls; running the command through it and enabling the command both
// depend on it being set.
QxTextureChooser* installedTextureChooser = nullptr;

constexpr double kTextureRectangleFloor = 5e-05;

// The rectangle of the figures' boxes in the current system's xy plane.
struct TextureRectangle {
    // Starts inside out, so the first figure's box replaces all four bounds. With no figure the
    // width stays -19999999998, which the floor test rejects along with edge-on rectangles.
    double minX = 9999999999.0;
    double minY = 9999999999.0;
    double maxX = -9999999999.0;
    double maxY = -9999999999.0;

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
};

// Measuring and mapping share this test, so the rectangle covers exactly the figures that receive
// the texture. Visibility plays no part.
bool takesTextureOverAllFaces(const QxModelFigure* figure) {
    return figure != nullptr &&
           (figure->getType() == kFigureTriangle || figure->getType() == kFigureTriangleMesh);
}

TextureRectangle textureRectangleOf(CMy3DViewDoc& document) {
    TextureRectangle r;
    const Qx3DTMatrix& toUcs = document.getWorldToUcsMatrix();
    for (const QxModelFigure* figure : document.getFigureList()) {
        if (!takesTextureOverAllFaces(figure))
            continue;
        double max[3], min[3];
        figure->getTransformedBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2], toUcs);
        r.minX = std::min(r.minX, min[0]);
        r.minY = std::min(r.minY, min[1]);
        r.maxX = std::max(r.maxX, max[0]);
        r.maxY = std::max(r.maxY, max[1]);
    }
    return r;
}

// Maps one face's corners linearly: in a rectangle from x = 10 to x = 30, a corner at x = 15 gets
// u = (15 - 10) / 20 = 0.25. The z coordinate is dropped, so faces lying above one another get the
// same piece of the texture. Both sides of the rectangle must be non-zero, which the caller has
// checked.
std::unique_ptr<QxTriangleTexCoords> projectedMapping(CMy3DViewDoc& document,
                                                      const Qx3DTriangle& triangle,
                                                      const TextureRectangle& r,
                                                      QxTexture* texture) {
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    mapping->texture = texture;
    for (int k = 0; k < 3; ++k) {
        Qx3DPoint corner;
        triangle.getVertex(corner, k);
        const Qx3DPoint p = document.worldToUcs(corner);
        mapping->u[k] = static_cast<float>((p.x - r.minX) / r.width());
        mapping->v[k] = static_cast<float>((p.y - r.minY) / r.height());
    }
    return mapping;
}

// Shows the pane again on every way out once it was hidden.
class TexturePaneScope {
public:
    // The pane's state is read once, before hiding, so a pane that was already hidden stays hidden
    // afterwards.
    explicit TexturePaneScope(QxTextureChooser& chooser)
        : chooser_(chooser), shown_(chooser.isTexturePaneShown()) {
        if (shown_)
            chooser_.hideTexturePane();
    }
    TexturePaneScope(const TexturePaneScope&) = delete;
    TexturePaneScope& operator=(const TexturePaneScope&) = delete;
    ~TexturePaneScope() {
        if (shown_)
            chooser_.showTexturePaneRebuilt();
    }

private:
    QxTextureChooser& chooser_;
    bool shown_;
};

} // namespace

void setTextureOverAllFacesChooser(QxTextureChooser* chooser) {
    // The bare pointer is used until it is replaced, so a chooser must be uninstalled before it is
    // destroyed.
    installedTextureChooser = chooser;
}

QxTextureChooser* textureOverAllFacesChooser() {
    return installedTextureChooser;
}

void OnTextureOverAllFaces(CMy3DViewDoc& document) {
    if (installedTextureChooser != nullptr)
        OnTextureOverAllFaces(document, *installedTextureChooser);
}

void OnTextureOverAllFaces(CMy3DViewDoc& document, QxTextureChooser& chooser) {
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr)
        views->resetInteractionUnlessPersistent();
    const TextureRectangle rectangle = textureRectangleOf(document);
    if (rectangle.width() < kTextureRectangleFloor || rectangle.height() < kTextureRectangleFloor)
        return;

    // Declared outside the drawing lock's block, so the pane returns last, after the redraw, and
    // also on Cancel.
    TexturePaneScope pane(chooser);
    const std::optional<int> chosen = chooser.chooseTexture(document);
    const std::vector<QxTexture*>& textures = document.getTextureList();
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= textures.size())
        return;
    QxTexture* texture = textures[static_cast<std::size_t>(*chosen)];

    {
        QxDrawingLock lock(views);
        auto compound = std::make_unique<QxCompoundUndoRecord>();
        compound->name = u"テクスチャ設定（全面に)";
        auto triangles = std::make_unique<QxFigureTextureUndoRecord>();
        for (QxModelFigure* figure : document.getFigureList()) {
            if (!takesTextureOverAllFaces(figure))
                continue;
            if (figure->getType() == kFigureTriangle) {
                auto* triangle = static_cast<QxTriangleFigure*>(figure);
                // Handed to the record while the old mapping is still in place; the mesh record
                // below is likewise created before its mesh changes.
                triangles->addFigure(triangle);
                triangle->setTextureMapping(
                    projectedMapping(document, triangle->getTriangle(), rectangle, texture));
                continue;
            }
            // The filter lets only two types through, so whatever is not a triangle is a mesh; a
            // third type would need its own branch here.
            auto* mesh = static_cast<QxTriangleMeshFigure*>(figure);
            compound->addRecord(new QxTriangleMeshTextureUndoRecord(mesh));
            const int faces = mesh->getTriangleCount();
            // A mesh without standard coordinates first gets a list with one entry per face, so
            // that each face index below has a slot.
            if (mesh->getTextureCoordsOfKind(kTextureStandard) == nullptr)
                mesh->setTextureCoordsOfKind(
                    kTextureStandard,
                    std::make_unique<QxTriangleTexCoordsList>(static_cast<std::size_t>(faces)));
            Qx3DTriangle corners;
            for (int face = 0; face < faces; ++face) {
                mesh->getMesh()->getTriangle(face, corners);
                mesh->setTriangleTextureCoords(
                    projectedMapping(document, corners, rectangle, texture), face, kTextureStandard);
            }
        }
        // An empty triangle record is left out and freed by its unique_ptr.
        if (triangles->getFigureCount() > 0)
            compound->addRecord(triangles.release());
        document.addUndoRecord(compound.release());
        if (views != nullptr)
            views->setTextureDrawing(true);
        document.setSceneChanged();
        document.setTexturesChanged();
    }
    // The block above has ended the drawing lock by now, so this redraw runs outside it.
    if (views != nullptr)
        views->redraw(false);
    document.setModified();
}

bool OnUpdateHasVisibleFaces(const CMy3DViewDoc& document) {
    const auto& counts = document.figureStatistics();
    // The counters are indexed by the visible base plus the figure type. Hidden figures alone do
    // not enable the command, though it textures them once it runs.
    return counts[CMy3DViewDoc::statVisible + kFigureTriangle] != 0 ||
           counts[CMy3DViewDoc::statVisible + kFigureTriangleMesh] != 0;
}

bool canLayTextureOverAllFaces(const CMy3DViewDoc& document) {
    return installedTextureChooser != nullptr && OnUpdateHasVisibleFaces(document);
}
