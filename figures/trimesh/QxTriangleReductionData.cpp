/*
 * Applies and undoes recorded vertex collapses by moving positions only, so the mesh's lists stay
 * untouched. Tags attached to the vertices hold the clusters: absorbed leads down to the vertices
 * moved onto one, mergedInto leads up to its target. Attach the tags before the first step and
 * delete them after the last; setLevel then reaches a chosen level through single calls of step.
 * Steps depend on each other and must be undone in reverse order.
 */
#include "figures/trimesh/QxTriangleReductionData.h"

#include <algorithm>
#include <cstdint>

void QxReductionVertexTag::moveAbsorbed(const Qx3DPoint& position) const {
    if (absorbed.empty())
        return;
    // Clusters can chain deeply after many collapses: walk them without
    // recursion, on a stack kept between calls.
    thread_local std::vector<const QxReductionVertexTag*> pending;
    // Resets what the last call left but keeps the capacity. This vertex itself is not moved, only
    // those below it.
    pending.assign(1, this);
    while (!pending.empty()) {
        const QxReductionVertexTag* tag = pending.back();
        pending.pop_back();
        for (QxTriangleMeshVertex* v : tag->absorbed) {
            v->x = position.x;
            v->y = position.y;
            v->z = position.z;
            if (const QxReductionVertexTag* inner = getReductionVertexTag(v))
                pending.push_back(inner);
        }
    }
}

QxTriangleMeshVertex* findReductionRepresentative(QxTriangleMeshVertex* vertex) {
    // If 7 was moved onto 4 and 4 onto 2, the result for 7 is 2. The links must not form a ring,
    // or the loop would not end.
    while (vertex) {
        const QxReductionVertexTag* tag = getReductionVertexTag(vertex);
        if (!tag || !tag->mergedInto)
            break;
        vertex = tag->mergedInto;
    }
    return vertex;
}

// The tag word becomes the owner of the new object. Until deleteReductionVertexTags runs, nothing
// else may use the vertex tags, a TagIndexer over the vertices included.
void attachReductionVertexTags(QxTriangleMesh& mesh) {
    auto& vertices = mesh.getVertices();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i]->tag =
            reinterpret_cast<std::intptr_t>(new QxReductionVertexTag(static_cast<std::int32_t>(i)));
}

void deleteReductionVertexTags(QxTriangleMesh& mesh) {
    for (const auto& v : mesh.getVertices()) {
        delete getReductionVertexTag(v.get());
        // A cleared slot makes a second call harmless, since deleting null does nothing.
        v->tag = 0;
    }
}

// The three lists must grow together, because step k reads entry k of each.
bool QxTriangleReductionData::appendStep(std::int32_t removedIndex, std::int32_t keptIndex) {
    offsets.emplace_back(0.0, 0.0, 0.0);
    removedIndices.push_back(removedIndex);
    keptIndices.push_back(keptIndex);
    return true;
}

bool QxTriangleReductionData::step(QxTriangleMesh& mesh, bool forward,
                                   const MergeLists& mergeLists) {
    const auto& vertices = mesh.getVertices();
    const std::int32_t count = getStepCount();
    // The level counts applied steps and is also the index of the next one: at level 3, forward
    // applies step 3 and backward undoes step 2.
    const std::int32_t k = forward ? level : level - 1;
    if (k < 0 || k >= count)
        return false;
    const std::int32_t ri = removedIndices[static_cast<std::size_t>(k)];
    const std::int32_t ci = keptIndices[static_cast<std::size_t>(k)];
    const auto n = static_cast<std::int32_t>(vertices.size());
    if (ri < 0 || ri >= n || ci < 0 || ci >= n || ri == ci)
        return false;
    QxTriangleMeshVertex* r = vertices[static_cast<std::size_t>(ri)].get();
    QxTriangleMeshVertex* c = vertices[static_cast<std::size_t>(ci)].get();
    QxReductionVertexTag* rt = getReductionVertexTag(r);
    QxReductionVertexTag* ct = getReductionVertexTag(c);
    if (!rt || !ct)
        return false;

    Qx3DPoint& offset = offsets[static_cast<std::size_t>(k)];
    if (forward) {
        // Must be taken before r moves. With r.x = 5 and c.x = 2 the offset is 3, and undoing adds
        // it to 2 to give 5 again.
        offset = Qx3DPoint(r->x - c->x, r->y - c->y, r->z - c->z);
        r->x = c->x;
        r->y = c->y;
        r->z = c->z;
        ct->absorbed.push_back(r);
        // The cluster of r has to follow it onto c; its absorbed list is kept, so the same cluster
        // can travel back on undo.
        rt->moveAbsorbed(*c);
        rt->mergedInto = c;
        ++level;
        if (mergeLists)
            mergeLists(*rt, *ct);
        return true;
    }

    --level;
    r->x += offset.x;
    r->y += offset.y;
    r->z += offset.z;
    rt->mergedInto = nullptr;
    // Steps are undone last first, so r is normally the last one absorbed.
    auto& list = ct->absorbed;
    const auto it = std::find(list.rbegin(), list.rend(), r);
    // Turns the reverse iterator into a forward one to the same element, as erase needs: for the
    // last entry, next(it).base() is end() - 1.
    if (it != list.rend())
        list.erase(std::next(it).base());
    if (list.empty())
        list.shrink_to_fit();
    // Comes last because it copies the position of r, which must already be restored.
    rt->moveAbsorbed(*r);
    return true;
}

bool QxTriangleReductionData::setLevel(std::int32_t wanted, QxTriangleMesh& mesh) {
    if (wanted < 0 || wanted > getStepCount())
        return false;
    // Each successful step changes the level by one. A failing step changes nothing itself, but
    // those applied before it stay applied, and level still matches the positions.
    while (level < wanted)
        if (!step(mesh, true))
            return false;
    while (level > wanted)
        if (!step(mesh, false))
            return false;
    return true;
}
