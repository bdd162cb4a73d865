/*
 * Divides a face in two by a new edge between two of its corners. findCommonFace() turns a pair of
 * vertex numbers into a face number and two corner positions, which splitFace() accepts once the
 * smaller position is passed first. The relinking happens in divideFace(), which works on the
 * linked records and leaves the numbered arrays alone; splitFace() rebuilds those afterwards, so
 * face numbers should be looked up again after a split.
 */
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <cstddef>

namespace {

bool inRange(std::int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Texture coordinates of corners [first, last] of `from`, then of corners
// [second, secondLast]; an empty second range when second > secondLast.
std::unique_ptr<QxTexCoords> pickCorners(const QxTexCoords& from, std::int32_t first,
                                         std::int32_t last, std::int32_t second,
                                         std::int32_t secondLast) {
    const std::int32_t count =
        (last - first + 1) + (second <= secondLast ? secondLast - second + 1 : 0);
    auto to = std::make_unique<QxTexCoords>(count);
    to->identifier = from.identifier;
    std::int32_t n = 0;
    const auto copy = [&](std::int32_t c) {
        // A set shorter than the face leaves its slot unwritten, but n still advances so that
        // later corners keep their places.
        if (c < from.getLength()) {
            to->getU()[n] = from.getU()[c];
            to->getV()[n] = from.getV()[c];
        }
        ++n;
    };
    for (std::int32_t c = first; c <= last; ++c) {
        copy(c);
    }
    for (std::int32_t c = second; c <= secondLast; ++c) {
        copy(c);
    }
    return to;
}

} // namespace

// Picks the first face around b that also touches a. The three outputs are written on success
// alone, and corners count from the face's own start edge; a vertex met twice reports its first
// corner.
bool QxSDivSurfaceMesh::findCommonFace(std::int32_t a, std::int32_t b, std::int32_t& cornerOfB,
                                       std::int32_t& cornerOfA, std::int32_t& faceIndex) {
    if (a == b || !inRange(a, vertices.size()) || !inRange(b, vertices.size())) {
        return false;
    }
    QxMeshVertex* va = vertices[static_cast<std::size_t>(a)];
    QxMeshVertex* vb = vertices[static_cast<std::size_t>(b)];
    std::vector<QxMeshFace*> ringB;
    std::vector<QxMeshFace*> ringA;
    collectFaceRing(ringB, vb);
    collectFaceRing(ringA, va);
    QxMeshFace* common = nullptr;
    for (QxMeshFace* fb : ringB) {
        for (QxMeshFace* fa : ringA) {
            if (fa == fb) {
                common = fb;
                break;
            }
        }
        if (common) {
            break;
        }
    }
    if (!common) {
        return false;
    }
    std::int32_t posA = -1;
    std::int32_t posB = -1;
    std::int32_t k = 0;
    const QxMeshEdge* e = common->edge;
    do {
        if (e->origin == va && posA < 0) {
            posA = k;
        }
        if (e->origin == vb && posB < 0) {
            posB = k;
        }
        ++k;
        e = e->next;
    } while (e && e != common->edge);
    std::int32_t index = -1;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i] == common) {
            index = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (posA < 0 || posB < 0 || index < 0) {
        return false;
    }
    cornerOfB = posB;
    cornerOfA = posA;
    faceIndex = index;
    return true;
}

bool QxSDivSurfaceMesh::splitFace(std::int32_t faceIndex, std::int32_t i, std::int32_t j) {
    if (!inRange(faceIndex, faces.size())) {
        return false;
    }
    if (!divideFace(faces[static_cast<std::size_t>(faceIndex)], i, j)) {
        return false;
    }
    rebuildArrays();
    return true;
}

QxSDivFace* QxSDivSurfaceMesh::divideFace(QxSDivFace* face, std::int32_t i, std::int32_t j) {
    std::vector<QxMeshEdge*> cycle;
    if (face == nullptr || face->edge == nullptr) {
        return nullptr;
    }
    collectFaceEdges(face, cycle);
    const auto m = static_cast<std::int32_t>(cycle.size());
    // Neighbouring corners are refused, including the pair 0 and m - 1 that meets across the wrap.
    // The test j - i < 2 also refuses i > j. A triangle therefore never divides, while a quad does
    // at (0, 2) or (1, 3). Every refusal comes before the first change, so the face is then
    // untouched.
    if (i < 0 || j >= m || j - i < 2 || (i == 0 && j == m - 1)) {
        return nullptr;
    }
    QxMeshEdge* const ei = cycle[static_cast<std::size_t>(i)];
    QxMeshEdge* const ej = cycle[static_cast<std::size_t>(j)];
    if (ei->origin == ej->origin) {
        return nullptr; // a face touching one vertex twice: no edge of length 0
    }

    QxSDivFace* g = sdivFace(newFace());
    g->material = face->material;
    g->texture = face->texture;
    // Both new counts include corners i and j. With m = 5, i = 1, j = 3 the new face takes corners
    // 1, 2, 3 and the old one keeps 0, 1, 3, 4, which is 5 - 2 + 1 = 4.
    g->cornerCount = j - i + 1;
    if (textureKindCount > 0) {
        g->texCoords.reset(
            new std::unique_ptr<QxTexCoords>[static_cast<std::size_t>(textureKindCount)]);
    }
    if (face->texCoords) {
        for (std::int32_t k = 0; k < textureKindCount; ++k) {
            auto& set = face->texCoords[static_cast<std::size_t>(k)];
            if (!set) {
                continue;
            }
            // The new face's corners are read first, because the next statement replaces the full
            // set with the old face's share.
            g->texCoords[static_cast<std::size_t>(k)] = pickCorners(*set, i, j, 0, -1);
            set = pickCorners(*set, 0, i, j, m - 1);
        }
    }

    // Linked by the chosen edges rather than by vertex, so a face that passes
    // a vertex twice still divides at the requested corners.
    QxMeshEdge* const e1 = newEdge(); // ci -> cj, closes the old face
    QxMeshEdge* const e2 = newEdge(); // cj -> ci, closes the new face
    // Both predecessors are saved before any link changes: ej->prev is overwritten by e1 below,
    // yet e2 still has to follow the edge that used to lead into cj.
    QxMeshEdge* const beforeI = ei->prev;
    QxMeshEdge* const beforeJ = ej->prev;
    e1->origin = ei->origin;
    e1->prev = beforeI;
    beforeI->next = e1;
    e1->next = ej;
    ej->prev = e1;
    e1->twin = e2;
    e1->face = face;
    e2->origin = ej->origin;
    e2->prev = beforeJ;
    beforeJ->next = e2;
    e2->next = ei;
    ei->prev = e2;
    e2->twin = e1;
    // By now the cycle from ei closes through e2, so this walk hands exactly the new face's edges
    // to g.
    QxMeshEdge* h = ei;
    do {
        h->face = g;
        h = h->next;
    } while (h != ei);
    g->edge = ei;
    face->cornerCount = m - (j - i) + 1;
    // With i = 0 the old start edge went to the new face. e1 leaves the same corner, so it takes
    // over as corner 0, in step with the texture coordinates kept above.
    if (i == 0) {
        face->edge = e1;
    }
    appendEdge(e1);
    appendEdge(e2);
    appendFace(g);
    return g;
}
