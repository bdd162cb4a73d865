// Draw lists and deferred view updates: the rebuild of every view's figure
// drawers and part order from the visible figures, the first and the pending
// fits, the fit services and the tool-window refreshes the document's change
// flags ask for.
#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxFirstDrawData.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxDrawer.h"
#include "figures/basic/QxDrawingPlaneGridDrawer.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxTexture.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "view/Qx3DCursorDrawer.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrameView.h"
#include "view/Qx3DViewManagerEngineAccess.h"
#include "view/QxCoordinateAxesDrawer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Resets the engine's note of which texture is bound and switches off the alpha test that went
// with it; with nothing bound it does nothing. glDisable acts on the context current in the
// calling thread, so callers go through runWithContext. The member pointer lets this class reach
// the field on a plain engine reference without a cast.
void QxGLViewEngineAccess::forgetBoundTexture(QxGLViewEngine& engine) {
    constexpr auto bound = &QxGLViewEngineAccess::boundTexture;
    if (engine.*bound != nullptr) {
        glDisable(GL_ALPHA_TEST);
        engine.*bound = nullptr;
    }
}

namespace {

using PartList = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Ranks keys by their position in the document's list; keys missing from it
// follow in the order first met. A fixed order, the same on every rebuild.
template <typename Key> class ListRank {
public:
    // The list's own entries take the ranks 0 to size - 1, and emplace keeps the first position of
    // a key that occurs twice. Counting for unlisted keys then starts at the list's size, so the
    // two groups cannot collide.
    explicit ListRank(const std::vector<Key*>& list) {
        ranks.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            ranks.emplace(list[i], static_cast<std::int64_t>(i));
        }
        next = static_cast<std::int64_t>(list.size());
    }
    // Null ranks -1, ahead of all the others. With the list {A, B}, an unlisted X gets 2, a later
    // Y gets 3, and X asked for again still gets 2.
    std::int64_t operator()(const Key* key) {
        if (key == nullptr) {
            return -1;
        }
        const auto [it, added] = ranks.emplace(key, next);
        if (added) {
            ++next;
        }
        return it->second;
    }

private:
    std::unordered_map<const Key*, std::int64_t> ranks;
    std::int64_t next = 0;
};

// A textured part waiting to be sorted: the rank of its texture, the position of its drawer in the
// new drawer list and the part number within that drawer.
struct TexturedPart {
    std::int64_t rank;
    std::int32_t drawer;
    std::int32_t part;
};

} // namespace

// Works in a fixed order: the engines let go of their old drawers, the visible figures are sorted
// and turned into one list of drawers and one of parts, and the same two lists then go to all
// views and camera windows. View ranges, aid drawers and the change flag follow. Without a
// document nothing happens.
void Qx3DViewManager::rebuildDrawLists() {
    if (doc == nullptr) {
        return;
    }
    if (tools.eyePositionList != nullptr) {
        tools.eyePositionList->updateList();
    }
    for (const auto& view : viewList) {
        if (view == nullptr || view->engine == nullptr) {
            continue;
        }
        QxGLViewEngine& engine = *view->engine;
        // Drawing is stopped before the lock is taken, and the bound texture is forgotten under
        // that lock with the engine's own context current. The old drawers are removed before
        // figures are asked for new ones.
        engine.stopDrawing();
        engine.lockDrawing();
        QxGLViewEngineAccess::runWithContext(
            engine, [&engine] { QxGLViewEngineAccess::forgetBoundTexture(engine); });
        engine.unlockDrawing();
        engine.clearAuxiliaryDrawers();
        engine.clearFigureDrawers();
    }
    // Camera windows get no aid drawers.
    const std::vector<QxCameraFrameView*> cameras = cameraViews(true);
    for (QxCameraFrameView* camera : cameras) {
        QxGLViewEngine& engine = camera->engine();
        // This lock is held until the new parts are in place, far below. A return added in between
        // would leave the camera windows locked.
        camera->lockDrawing();
        QxGLViewEngineAccess::runWithContext(
            engine, [&engine] { QxGLViewEngineAccess::forgetBoundTexture(engine); });
        engine.clearFigureDrawers();
    }

    // Visible figures grouped by material, list order within a material.
    std::vector<QxModelFigure*>& figures = doc->getFigureList();
    ListRank<QxMaterial> materialRank(doc->getMaterialList());
    std::vector<std::pair<std::int64_t, std::int32_t>> byMaterial;
    byMaterial.reserve(figures.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        QxModelFigure* figure = figures[i];
        if (figure != nullptr && figure->isVisible()) {
            // Stores the figure's index in the document's list, which getDrawerForMode needs
            // later. Hidden figures and null entries drop out here.
            byMaterial.emplace_back(materialRank(figure->getMaterial()),
                                    static_cast<std::int32_t>(i));
        }
    }
    // The sort has to be stable to keep list order within a material. If figures 0 to 3 have
    // material ranks 1, -1, 0 and 1, the result is 1, 2, 0, 3: the figure without a material
    // leads, and 0 stays ahead of 3.
    std::stable_sort(byMaterial.begin(), byMaterial.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    {
        // What a read left to the first draw, made across the team first.
        std::vector<QxModelFigure*> shown;
        shown.reserve(byMaterial.size());
        for (const auto& entry : byMaterial) {
            shown.push_back(figures[static_cast<std::size_t>(entry.second)]);
        }
        makeFirstDrawData(shown);
    }

    const int textureOption = textureDrawing ? 1 : 0;
    std::vector<QxDrawer*> drawers;
    // One place more than there are figures, for the metaball surface.
    drawers.reserve(byMaterial.size() + 1);
    PartList parts;
    std::vector<TexturedPart> textured;
    ListRank<QxTexture> textureRank(doc->getTextureList());
    for (const auto& [rank, index] : byMaterial) {
        QxModelFigure* figure = figures[static_cast<std::size_t>(index)];
        QxDrawer* drawer = figure->getDrawerForMode(index, textureOption);
        if (drawer == nullptr) {
            continue;
        }
        // The position is taken from the drawer list and not from the loop, because figures
        // without a drawer are skipped. Parts refer to drawers by this number, so it must match
        // the list given to the engines.
        const auto d = static_cast<std::int32_t>(drawers.size());
        drawers.push_back(drawer);
        const int count = drawer->getPartCount();
        for (int p = 0; p < count; ++p) {
            // Parts are split by texture here: those without one go straight into the list in
            // material order, the others wait to be grouped.
            if (QxTexture* texture = figure->getTexture(p)) {
                textured.push_back({textureRank(texture), d, p});
            } else {
                parts.emplace_back(d, p);
            }
        }
    }
    // Marks the end of the untextured parts, so that they can be shuffled later without mixing
    // with what follows.
    const std::size_t untexturedEnd = parts.size();

    // The metaball surface follows the untextured parts.
    std::size_t metaEnd = untexturedEnd;
    if (showMetaSurface && doc->hasMetaElements()) {
        if (QxMetaSurfaceDrawer* surface = doc->metaballs().getMetaSurfaceDrawer()) {
            const auto d = static_cast<std::int32_t>(drawers.size());
            drawers.push_back(surface);
            const int count = surface->getPartCount();
            for (int p = 0; p < count; ++p) {
                parts.emplace_back(d, p);
            }
            metaEnd = parts.size();
        }
    }

    // One run per texture, in texture order.
    std::mt19937 random(shuffleSeed);
    // Brings parts with the same texture together, so that they are drawn in a row. Stability
    // keeps the material order within a texture.
    std::stable_sort(textured.begin(), textured.end(),
                     [](const TexturedPart& a, const TexturedPart& b) { return a.rank < b.rank; });
    for (std::size_t start = 0; start < textured.size();) {
        std::size_t end = start;
        // Finds the end of the run that shares one rank. Ranks 0, 0, 2 give the runs [0, 2) and
        // [2, 3). The first comparison is of the entry with itself, so end moves at least one step
        // and the outer loop always advances.
        while (end < textured.size() && textured[end].rank == textured[start].rank) {
            ++end;
        }
        const std::size_t runStart = parts.size();
        for (std::size_t k = start; k < end; ++k) {
            parts.emplace_back(textured[k].drawer, textured[k].part);
        }
        // Only the run just added is shuffled. Shuffling across runs would scatter parts that
        // share a texture.
        if (!drawAllAtOnce) {
            std::shuffle(parts.begin() + static_cast<std::ptrdiff_t>(runStart), parts.end(),
                         random);
        }
        start = end;
    }
    // The untextured parts and the metaball parts are shuffled as two separate ranges. With 4
    // untextured, 2 metaball and 3 textured parts, positions 0 to 3 and 4 to 5 are mixed among
    // themselves, and the textured runs from 6 on are left alone.
    if (!drawAllAtOnce) {
        // Progressive drawing shows an even sample of the scene early on.
        std::shuffle(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(untexturedEnd),
                     random);
        std::shuffle(parts.begin() + static_cast<std::ptrdiff_t>(untexturedEnd),
                     parts.begin() + static_cast<std::ptrdiff_t>(metaEnd), random);
        // Draws a new seed, so the next rebuild shuffles differently. With drawAllAtOnce set the
        // seed stays as it was.
        shuffleSeed = static_cast<std::uint32_t>(random());
    }

    for (const auto& view : viewList) {
        if (view == nullptr || view->engine == nullptr) {
            continue;
        }
        // Drawers and parts belong together: a part names its drawer by position, so the two lists
        // must come from the same rebuild.
        view->engine->addFigureDrawers(drawers);
        view->engine->setFigureParts(parts);
    }
    for (QxCameraFrameView* camera : cameras) {
        camera->engine().addFigureDrawers(drawers);
        camera->engine().setFigureParts(parts);
        camera->engine().setDefaultViewRange(false);
        camera->unlockDrawing();
    }

    // The pending fit, or the first fit of a scene that had nothing to fit.
    if (fitPending) {
        for (const auto& view : viewList) {
            if (view != nullptr && view->engine != nullptr) {
                view->engine->setViewRangeByBox(fitBox[0], fitBox[1], fitBox[2], fitBox[3],
                                                fitBox[4], fitBox[5]);
            }
        }
        for (QxCameraFrameView* camera : cameras)
            camera->setViewRangeByBox(fitBox);
        fitPending = false;
    } else {
        for (const auto& view : viewList) {
            if (view != nullptr && view->engine != nullptr) {
                view->engine->setDefaultViewRange(false);
            }
        }
        if (!viewList.empty() && viewList[0] != nullptr && viewList[0]->engine != nullptr) {
            double mx[3];
            double mn[3];
            viewList[0]->engine->getViewBounds(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
            // A maximum below its minimum on some axis means the bounds are empty, as in a scene
            // with nothing visible. The drawing area from the options then serves as the range.
            if (mx[0] < mn[0] || mx[1] < mn[1] || mx[2] < mn[2]) {
                // The centre of the area is converted from the user coordinate system to world
                // coordinates, while the half sizes are used unchanged along the world axes. An
                // axis from -5 to 15 has its centre at 5 and a half size of 10; if the conversion
                // leaves the centre at 5, the box runs from -5 to 15 again.
                const QxApplicationOptions& options = getApplicationOptions();
                const Qx3DPoint centre = doc->ucsToWorld(
                    Qx3DPoint((options.drawingAreaMinimal[0] + options.drawingAreaMaximal[0]) / 2,
                              (options.drawingAreaMinimal[1] + options.drawingAreaMaximal[1]) / 2,
                              (options.drawingAreaMinimal[2] + options.drawingAreaMaximal[2]) / 2));
                const double c[3] = {centre.x, centre.y, centre.z};
                double box[6];
                for (int k = 0; k < 3; ++k) {
                    const double h =
                        (options.drawingAreaMaximal[k] - options.drawingAreaMinimal[k]) / 2;
                    box[k] = c[k] + h;
                    box[k + 3] = c[k] - h;
                }
                setViewRangeByBox(box);
                for (QxCameraFrameView* camera : cameraViews())
                    camera->setViewRangeByBox(box);
            }
        }
    }

    // Aid drawers, drawn with every frame of the editing views.
    for (const auto& view : viewList) {
        if (view == nullptr || view->engine == nullptr) {
            continue;
        }
        // The engines' auxiliary drawers were cleared at the start, so the wanted ones are added
        // anew on each rebuild. The engines get plain pointers; the view still owns its grid, and
        // the manager the cursor and the axes.
        if (view->gridDrawer != nullptr && view->isDrawingPlaneShown()) {
            view->engine->addAuxiliaryDrawer(view->gridDrawer.get());
        }
        if (show3DCursor && cursorDrawer != nullptr) {
            view->engine->addAuxiliaryDrawer(cursorDrawer.get());
        }
        if (showAxes && axesDrawer != nullptr) {
            view->engine->addAuxiliaryDrawer(axesDrawer.get());
        }
    }

    doc->updateFigureStatistics();
    if (tools.materialList != nullptr) {
        tools.materialList->markUsedMaterials();
    }
    // Cleared after the lists are in place and before the camera windows are invalidated, so that
    // they repaint with the flag already down.
    doc->clearSceneChanged();
    // Camera windows showed only their background while the scene changed.
    for (QxCameraFrameView* camera : cameraViews(true))
        camera->invalidateFrame();
}

// Gives the views and camera windows the document's textures in list order, without nulls or
// repeats: {A, null, B, A} becomes {A, B}. The change flag is cleared first, so a change reported
// during the work stays flagged for the next pass.
void Qx3DViewManager::rebuildTextureLists() {
    if (doc == nullptr) {
        return;
    }
    doc->clearTexturesChanged();
    std::vector<QxTexture*> used;
    std::unordered_set<const QxTexture*> seen;
    const auto collect = [&](QxTexture* texture) {
        if (texture != nullptr && seen.insert(texture).second) {
            used.push_back(texture);
        }
    };
    for (QxTexture* texture : doc->getTextureList()) {
        collect(texture);
    }
    // Materials hold no texture of their own here, and text figures bind
    // their glyph pictures themselves: the document's list is the collection.
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->setTextures(used);
        }
    }
    for (QxCameraFrameView* camera : cameraViews())
        camera->engine().setTextures(used);
    if (tools.textureList != nullptr && tools.textureList->isShown()) {
        tools.textureList->updateList();
    }
}

void Qx3DViewManager::refreshTextures() {
    rebuildTextureLists();
}

void Qx3DViewManager::refreshScene() {
    rebuildDrawLists();
}

void Qx3DViewManager::refreshCoordinateSystemList() {
    refreshUcsList();
}

// The groups flag is cleared even when neither window is open, and a window that is not shown is
// not rebuilt here.
void Qx3DViewManager::refreshGroupAndAnimationWindows() {
    if (doc != nullptr) {
        doc->clearGroupsChanged();
    }
    if (tools.groupList != nullptr && tools.groupList->isShown()) {
        tools.groupList->rebuildTree();
    }
    if (tools.animation != nullptr && tools.animation->isShown()) {
        tools.animation->rebuildTree();
    }
}

void Qx3DViewManager::refreshMaterialWindows() {
    if (doc == nullptr) {
        return;
    }
    // Must be read before the flag is cleared, because clearing also forgets this material.
    QxMaterial* lastChanged = doc->materialToShow();
    // Cleared first (which also forgets the material last changed), so that
    // the list shows its previews again as it refills.
    doc->clearMaterialsChanged();
    if (tools.materialList != nullptr && tools.materialList->isShown()) {
        // A known last material needs one item updated. Otherwise the whole list is refreshed, but
        // only if it has been filled before.
        if (lastChanged != nullptr) {
            tools.materialList->updateItem(lastChanged);
        } else if (tools.materialList->isFilled()) {
            tools.materialList->updateList();
        }
    }
    if (tools.materialEditor != nullptr) {
        tools.materialEditor->refresh();
    }
    if (tools.animation != nullptr && tools.animation->isShown()) {
        tools.animation->rebuildTree();
    }
}

void Qx3DViewManager::refreshUcsList() {
    if (doc != nullptr) {
        doc->clearCoordinateSystemsChanged();
    }
    if (tools.ucsList != nullptr) {
        tools.ucsList->updateList();
    }
}

// Carries the figure selection over to the material list, the texture list and the material
// editor. The lists take part only if shown and set to follow the selection; for the editor being
// shown is enough. With none of them taking part it returns before going through the figures.
void Qx3DViewManager::syncMaterialWindowsWithSelection() {
    if (doc == nullptr) {
        return;
    }
    const bool a = tools.materialList != nullptr && tools.materialList->isShown() &&
                   materialListFollowsSelection;
    const bool b = tools.textureList != nullptr && tools.textureList->isShown() &&
                   textureListFollowsSelection;
    const bool c = tools.materialEditor != nullptr && tools.materialEditor->isShown();
    if (!a && !b && !c) {
        return;
    }
    std::vector<QxModelFigure*> chosen;
    for (QxModelFigure* figure : doc->getFigureList()) {
        if (figure == nullptr || !figure->isSelected()) {
            continue;
        }
        const int type = figure->getType();
        // Camera paths, lights and joints are left out, so selecting nothing else counts as an
        // empty selection.
        if (type != kFigureCameraPath && type != kFigureLight && type != kFigureJoint) {
            chosen.push_back(figure);
        }
    }
    // An empty selection clears the marks in the lists, while the editor keeps the material it
    // has.
    if (chosen.empty()) {
        if (a) {
            tools.materialList->selectItem(-1);
        }
        if (b) {
            tools.textureList->selectItem(-1);
        }
        return;
    }
    if (a || c) {
        // The set of their materials, in the document's material order.
        const std::vector<QxMaterial*>& materials = doc->getMaterialList();
        std::unordered_set<const QxMaterial*> inUse;
        for (QxModelFigure* figure : chosen) {
            if (QxMaterial* m = figure->getMaterial()) {
                inUse.insert(m);
            }
        }
        std::vector<int> indices;
        QxMaterial* first = nullptr;
        // Going through the document's list gives ascending indices whatever the order of the
        // figures. If the selected figures use materials 2 and 0, the indices are 0 and 2, and the
        // editor gets material 0.
        for (std::size_t i = 0; i < materials.size(); ++i) {
            if (inUse.count(materials[i]) != 0) {
                indices.push_back(static_cast<int>(i));
                if (first == nullptr) {
                    first = materials[i];
                }
            }
        }
        if (a) {
            if (indices.empty()) {
                tools.materialList->selectItem(-1);
            } else {
                tools.materialList->selectMaterials(indices);
            }
        }
        // The editor is touched only when the material differs from the one it already shows.
        if (c && first != nullptr && tools.materialEditor->material() != first) {
            tools.materialEditor->showMaterial(first);
            tools.materialEditor->refresh();
        }
    }
    if (b) {
        const std::vector<QxTexture*>& textures = doc->getTextureList();
        std::vector<int> indices;
        for (std::size_t i = 0; i < textures.size(); ++i) {
            // The inner loop stops at the first figure that uses the texture, so an index is added
            // once however many figures share it.
            for (QxModelFigure* figure : chosen) {
                if (figure->usesTexture(textures[i])) {
                    indices.push_back(static_cast<int>(i));
                    break;
                }
            }
        }
        if (!indices.empty()) {
            tools.textureList->selectTextures(indices);
        }
    }
}

// The group list is marked even while hidden, whereas the animation window is updated only when
// shown.
void Qx3DViewManager::markGroupSelected(QxGroupNode* node, bool selected) {
    if (tools.groupList != nullptr) {
        tools.groupList->markItem(node, selected);
    }
    if (tools.animation != nullptr && tools.animation->isShown()) {
        tools.animation->selectItemsOfSelection(node, selected);
    }
}

void Qx3DViewManager::clearGroupSelectionMarks() {
    if (tools.groupList != nullptr) {
        tools.groupList->clearMarks();
    }
    if (tools.animation != nullptr && tools.animation->isShown()) {
        tools.animation->clearItemSelection();
    }
}

// Stores the box, with its maxima first, and leaves the fitting to the next rebuildDrawLists. Zoom
// and pan are reset at once so that they do not distort the new range. It does not redraw; that is
// left to the caller.
void Qx3DViewManager::fitToBox(const double box[6]) {
    std::copy(box, box + 6, fitBox);
    fitPending = true;
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->setZoomAndPan(1.0, 0.0, 0.0);
        }
    }
    if (doc != nullptr) {
        doc->setSceneChanged();
    }
}

// Fits the views to a box around the given point, sized by the selected figures but not centred on
// them. If the selection spans 0 to 4 on an axis and the point lies at 10, the half size is 2 and
// the box runs from 8 to 12.
void Qx3DViewManager::fitAroundPoint(const Qx3DPoint& point) {
    // Starts from an inverted box, so the first selected figure replaces both limits. With nothing
    // selected the half sizes stay negative and extent stays false.
    double mx[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    double mn[3] = {9999999999.0, 9999999999.0, 9999999999.0};
    if (doc != nullptr) {
        for (QxModelFigure* figure : doc->getFigureList()) {
            if (figure == nullptr || !figure->isSelected()) {
                continue;
            }
            double fx[3];
            double fn[3];
            figure->getBoundingBox(fx[0], fx[1], fx[2], fn[0], fn[1], fn[2]);
            for (int k = 0; k < 3; ++k) {
                mx[k] = std::max(mx[k], fx[k]);
                mn[k] = std::min(mn[k], fn[k]);
            }
        }
    }
    double half[3];
    bool extent = false;
    for (int k = 0; k < 3; ++k) {
        half[k] = (mx[k] - mn[k]) / 2;
        extent = extent || half[k] > 0;
    }
    // Reached when nothing is selected or the selection has no size on any axis, as with a single
    // point. A flat selection still counts, since one axis with some length is enough.
    if (!extent) {
        const QxApplicationOptions& options = getApplicationOptions();
        for (int k = 0; k < 3; ++k) {
            half[k] = (options.drawingAreaMaximal[k] - options.drawingAreaMinimal[k]) / 2;
        }
    }
    const double c[3] = {point.x, point.y, point.z};
    for (int k = 0; k < 3; ++k) {
        fitBox[k] = c[k] + half[k];
        fitBox[k + 3] = c[k] - half[k];
    }
    fitPending = true;
    if (doc != nullptr) {
        doc->setSceneChanged();
    }
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->setZoomAndPan(1.0, 0.0, 0.0);
        }
    }
    redraw(false);
}

void Qx3DViewManager::fit() {
    // Drops a box still waiting, because rebuildDrawLists would otherwise use it in place of the
    // fit to the visible figures.
    fitPending = false;
    // The threads are waited for before the lock is taken, and the lock is released before the
    // redraw.
    waitForDrawingThreads();
    lockDrawing();
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->setZoomAndPan(1.0, 0.0, 0.0);
            // Marked: the next rebuild fits the view to the visible figures.
            view->engine->setDefaultViewRange(true);
        }
    }
    if (doc != nullptr) {
        doc->setSceneChanged();
    }
    unlockDrawing();
    redraw(false);
}

// Sets the range of the editing views at once, without a rebuild. Camera windows are not included,
// so callers that want them covered loop over them separately.
void Qx3DViewManager::setViewRangeByBox(const double box[6]) {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->setViewRangeByBox(box[0], box[1], box[2], box[3], box[4], box[5]);
        }
    }
}

// Marks the views for a fresh default range without redrawing. The camera windows are marked in
// either case; the argument decides whether the editing views are left out.
void Qx3DViewManager::resetViewRanges(bool miniCamerasOnly) {
    if (!miniCamerasOnly) {
        for (const auto& view : viewList) {
            if (view != nullptr && view->engine != nullptr) {
                view->engine->setDefaultViewRange(true);
            }
        }
    }
    for (QxCameraFrameView* camera : cameraViews())
        camera->engine().setDefaultViewRange(true);
}

void Qx3DViewManager::clearDrawingEngines() {
    clearAllDrawers();
}
