/*
 * Groups the edges leaving a vertex into fans, the stretches of faces joined around it through
 * twins, and cuts a fan into runs of equal state. The constructor numbers the vertices and sorts
 * the edges into one flat table with a slice per vertex; collectFans takes its candidates from
 * that slice but follows the live links. The table is a snapshot, so edges added later are missing
 * from it.
 */
#include "figures/sdiv/QxSDivVertexFans.h"

#include <algorithm>

QxSDivVertexFans::QxSDivVertexFans(const QxMeshTopology& mesh) {
    vertices_.reserve(static_cast<std::size_t>(mesh.vertexCount));
    numbers_.reserve(static_cast<std::size_t>(mesh.vertexCount));
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        numbers_.emplace(v, static_cast<std::int32_t>(vertices_.size()));
        vertices_.push_back(v);
    }
    // Counting sort of the edges by origin keeps edge-list order per vertex.
    firstOutgoing_.assign(vertices_.size() + 1, 0);
    // Remembers each edge's vertex number for the second pass, which saves a lookup; -1 marks an
    // origin outside the vertex list, and such edges are left out.
    std::vector<std::int32_t> origins;
    origins.reserve(static_cast<std::size_t>(mesh.edgeCount));
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        const std::int32_t o = indexOf(e->origin);
        origins.push_back(o);
        if (o >= 0) {
            ++firstOutgoing_[static_cast<std::size_t>(o) + 1];
        }
    }
    // Counts were stored one slot up, so summing turns them into slice starts: 2, 0 and 3 edges
    // give {0, 2, 0, 3}, then {0, 2, 2, 5}, where vertex 1 has an empty slice.
    for (std::size_t i = 1; i < firstOutgoing_.size(); ++i) {
        firstOutgoing_[i] += firstOutgoing_[i - 1];
    }
    outgoing_.resize(static_cast<std::size_t>(firstOutgoing_.back()));
    // Separate write cursors, so that firstOutgoing_ keeps the slice starts while the slices fill.
    std::vector<std::int32_t> fill(firstOutgoing_.begin(), firstOutgoing_.end() - 1);
    std::size_t k = 0;
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext, ++k) {
        if (origins[k] >= 0) {
            outgoing_[static_cast<std::size_t>(fill[static_cast<std::size_t>(origins[k])]++)] = e;
        }
    }
}

std::int32_t QxSDivVertexFans::indexOf(const QxMeshVertex* v) const {
    const auto it = numbers_.find(v);
    return it == numbers_.end() ? -1 : it->second;
}

// Takes the fan that collectVertexRing finds first, then builds further fans from outgoing edges
// not yet seen, as at a vertex where separate fans touch. The number must be valid, since it
// indexes slots i and i + 1.
void QxSDivVertexFans::collectFans(std::int32_t i, std::vector<QxSDivVertexFan>& fans) const {
    fans.clear();
    QxMeshVertex* const v = vertex(i);
    const auto begin = outgoing_.begin() + firstOutgoing_[static_cast<std::size_t>(i)];
    const auto end = outgoing_.begin() + firstOutgoing_[static_cast<std::size_t>(i) + 1];
    // Bounds both walks below, so links that loop without returning to their start cannot run
    // forever.
    const std::size_t limit = static_cast<std::size_t>(end - begin) + 1;
    std::vector<QxMeshEdge*> seen;

    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, v);
    if (!ring.empty()) {
        QxSDivVertexFan fan;
        for (QxMeshEdge* e : ring) {
            if (e->origin == v) {
                fan.outgoing.push_back(e);
            }
        }
        fan.closed = !fan.outgoing.empty() && fan.outgoing.front()->twin != nullptr;
        seen.insert(seen.end(), fan.outgoing.begin(), fan.outgoing.end());
        fans.push_back(std::move(fan));
    }
    const auto isSeen = [&seen](const QxMeshEdge* e) {
        return std::find(seen.begin(), seen.end(), e) != seen.end();
    };
    // The neighbours of an outgoing edge within its fan; null at an open end
    // or where damaged links leave the vertex.
    const auto before = [v](QxMeshEdge* e) -> QxMeshEdge* {
        QxMeshEdge* in = e->twin;
        return (in && in->next && in->next->origin == v) ? in->next : nullptr;
    };
    const auto after = [v](QxMeshEdge* e) -> QxMeshEdge* {
        QxMeshEdge* in = e->prev;
        QxMeshEdge* out = in ? in->twin : nullptr;
        return (out && out->origin == v) ? out : nullptr;
    };
    for (auto it = begin; it != end; ++it) {
        if (isSeen(*it)) {
            continue;
        }
        QxSDivVertexFan fan;
        QxMeshEdge* start = *it;
        std::size_t steps = 0;
        // Steps back to the open end, so that the forward walk covers the whole fan. In a closed
        // fan a, b, c entered at a, it visits c and b and stops, and the fan is listed as b, c, a.
        for (QxMeshEdge* b = before(start); b && b != *it && steps < limit;
             b = before(b), ++steps) {
            start = b;
        }
        QxMeshEdge* e = start;
        do {
            if (isSeen(e)) {
                break;
            }
            fan.outgoing.push_back(e);
            seen.push_back(e);
            e = after(e);
        } while (e && e != start && fan.outgoing.size() < limit);
        // Only a walk that came back to its start is closed; one ended by a null link, a seen edge
        // or the limit is open.
        fan.closed = (e == start);
        if (!fan.outgoing.empty()) {
            fans.push_back(std::move(fan));
        }
    }
}

// The state function is called more than once per edge, so it must answer consistently. An empty
// fan gives no runs.
std::vector<std::vector<QxMeshEdge*>>
splitFanIntoRuns(const QxSDivVertexFan& fan, const std::function<bool(const QxMeshEdge*)>& state) {
    std::vector<std::vector<QxMeshEdge*>> runs;
    const std::vector<QxMeshEdge*>& e = fan.outgoing;
    const std::size_t n = e.size();
    std::size_t first = 0;
    // A closed fan has no natural start, so it is rotated to the first state change. States 1, 0,
    // 0, 1 start at index 1 and give two runs, 0, 0 and 1, 1; starting at index 0 would split the
    // last run in two.
    if (fan.closed) {
        for (std::size_t k = 1; k < n; ++k) {
            if (state(e[k]) != state(e[0])) {
                first = k;
                break;
            }
        }
    }
    bool current = false;
    for (std::size_t k = 0; k < n; ++k) {
        QxMeshEdge* x = e[(first + k) % n];
        const bool s = state(x);
        // The empty test opens the first run even when its state equals the initial false.
        if (runs.empty() || s != current) {
            runs.emplace_back();
            current = s;
        }
        runs.back().push_back(x);
    }
    return runs;
}
