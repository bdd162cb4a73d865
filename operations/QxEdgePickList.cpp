/*
 * Keeps the pickable edges of some figures and their selection state. collect builds one drawer
 * per matching edge, show registers the drawers with the views, and press, drag and release select
 * edges by click or rubber band. A drawer's index in drawers_ is also its pick name, so the list
 * must not be reordered while it is in use. The selection lives in the drawers and is lost when
 * they are cleared.
 */
#include "operations/QxEdgePickList.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxInteractionView.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSDivToolHost.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

void QxEdgePickList::collect(const std::vector<QxModelFigure*>& figures, Kind kind) {
    clear();
    for (QxModelFigure* figure : figures) {
        if (figure == nullptr)
            continue;
        // Numbering runs on across figures: if the first figure adds edges 0 to 2, the next one
        // starts at 3.
        const auto add = [&](int id, int a, int b) {
            drawers_.push_back(std::make_unique<QxEdgePickDrawer>(
                static_cast<int>(drawers_.size()), figure, id, a, b));
        };
        if (figure->getType() == kFigureTriangleMesh) {
            const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure*>(figure)->getMesh();
            if (mesh == nullptr)
                continue;
            // Mesh edges refer to vertices by address, while the drawers need indices. The map is
            // built once per mesh, which avoids searching the vertex list for each edge.
            std::unordered_map<const void*, int> vertexIndex;
            vertexIndex.reserve(mesh->getVertices().size());
            for (std::size_t v = 0; v < mesh->getVertices().size(); ++v)
                vertexIndex.emplace(mesh->getVertices()[v].get(), static_cast<int>(v));
            const auto& edges = mesh->getEdges();
            for (std::size_t e = 0; e < edges.size(); ++e) {
                // An edge with a second face lies between two triangles; one without it is on the
                // border.
                const bool inner = edges[e]->faceB != nullptr;
                if (inner != (kind == Kind::inner))
                    continue;
                add(static_cast<int>(e), vertexIndex.at(edges[e]->vertexA),
                    vertexIndex.at(edges[e]->vertexB));
            }
        } else if (figure->getType() == kFigureSDivSurface) {
            QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure*>(figure)->controlMesh();
            if (mesh == nullptr)
                continue;
            std::vector<std::int32_t> positions;
            std::vector<std::int32_t> starts;
            std::vector<std::int32_t> ends;
            if (kind == Kind::inner)
                mesh->listInnerEdges(positions, starts, ends);
            else
                mesh->listBoundaryEdges(positions, starts, ends);
            for (std::size_t e = 0; e < positions.size(); ++e)
                add(positions[e], starts[e], ends[e]);
        }
    }
}

void QxEdgePickList::show() {
    for (const auto& drawer : drawers_)
        views_.addTemporaryDrawer(drawer.get());
    shown_ = !drawers_.empty();
}

// The views were given plain pointers to the drawers, so they are told to let go before the
// drawers are destroyed. If nothing was shown, the views are left alone.
void QxEdgePickList::clear() {
    if (shown_)
        views_.clearTemporaryDrawers();
    shown_ = false;
    drawers_.clear();
}

bool QxEdgePickList::anySelected() const {
    return std::any_of(drawers_.begin(), drawers_.end(),
                       [](const auto& d) { return d->selected; });
}

// The result runs parallel to figures, with an empty list where nothing is selected. For figures A
// and B with edges 4 and 7 of B selected, it is {}, {4, 7}. Edges of figures outside the argument
// are left out.
std::vector<std::vector<int>>
QxEdgePickList::selectedIds(const std::vector<QxModelFigure*>& figures) const {
    std::vector<std::vector<int>> ids(figures.size());
    for (const auto& d : drawers_) {
        if (!d->selected)
            continue;
        const auto at = std::find(figures.begin(), figures.end(), d->figure);
        if (at != figures.end())
            ids[static_cast<std::size_t>(at - figures.begin())].push_back(d->edgeId);
    }
    return ids;
}

void QxEdgePickList::press(const QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        return;
    dragging_ = true;
    start_ = point;
    view.captureMouse();
}

void QxEdgePickList::drag(const QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        band_.showRect(view, start_.x, start_.y, point.x, point.y);
}

// The selection stays as it was, and a release that follows returns false because no drag is
// running.
void QxEdgePickList::cancel() {
    band_.remove();
    dragging_ = false;
}

bool QxEdgePickList::release(const QxMousePoint& point, QxInteractionView& view, bool deselect) {
    if (!dragging_)
        return false;
    dragging_ = false;
    view.releaseMouseCapture();
    const int minimum = deselect ? deselectMinimum : selectMinimum;
    const QxSDivPickRegion region = makeSDivPickRegion(start_.x, start_.y, point.x, point.y, minimum);
    std::vector<std::int32_t> hits;
    view.pickFigureParts(hits, region.width, region.height, true, region.centreX, region.centreY);
    // Names outside the list are dropped first, since the remaining hits are used directly as
    // indices.
    hits.erase(std::remove_if(hits.begin(), hits.end(),
                              [this](std::int32_t k) {
                                  return k < 0 || static_cast<std::size_t>(k) >= drawers_.size();
                              }),
               hits.end());
    // A pick that hits nothing leaves the selection unchanged, even without Shift.
    if (!hits.empty()) {
        if (deselect) {
            for (const std::int32_t k : hits)
                drawers_[static_cast<std::size_t>(k)]->selected = false;
        } else {
            // A region of the minimum size both ways counts as a click and selects just the first
            // hit. Deselecting takes all hits, whatever the size.
            if (region.width == selectMinimum && region.height == selectMinimum)
                hits.erase(hits.begin() + 1, hits.end());
            // Without Shift the hits replace the selection: with edge 2 selected, picking 5 leaves
            // only 5, while Shift keeps both.
            if (!view.isShiftDown())
                for (const auto& d : drawers_)
                    d->selected = false;
            for (const std::int32_t k : hits)
                drawers_[static_cast<std::size_t>(k)]->selected = true;
        }
    }
    start_ = point;
    band_.remove();
    views_.redraw(false);
    // True means that a drag was ended here, not that the selection changed.
    return true;
}
