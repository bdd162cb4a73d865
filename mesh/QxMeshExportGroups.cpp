/*
 * Assigns each triangle to a group by its material and texture, then walks around each mesh vertex
 * and decides which triangle corners can share one output vertex. The walk starts behind a seam
 * where there is one, opens a new output vertex whenever material, texture or coordinates change,
 * and notes the vertex number in the triangle's record. Corners left at -1 after the walks get
 * vertices of their own. Only then are the corner and triangle lists written from the records.
 * Output vertex numbers count within one group, so a number has meaning only together with its
 * group.
 */
#include "mesh/QxMeshExportGroups.h"

#include "geometry/QxGeometryConstants.h"

#include <cmath>
#include <map>
#include <utility>

namespace {

using Mesh = QxTriangleMesh;
using Face = QxTriangleMeshFace;
using Edge = QxTriangleMeshEdge;
using Vertex = QxTriangleMeshVertex;

// Working record of one source triangle. An output corner stays -1 until a walk or openBare
// numbers it; coords is borrowed from the caller's list and is null for a triangle without
// coordinates.
struct TriangleData {
    std::array<int, 3> outputCorners{-1, -1, -1};
    const QxTriangleTexCoords* coords = nullptr;
    QxMaterial* material = nullptr;
    int group = 0;
};

struct UV {
    float u = 0.0f;
    float v = 0.0f;
};

int meshExportGroupsCornerOf(const Face* f, const Vertex* v) {
    for (int k = 0; k < 3; ++k)
        if (Mesh::getFaceCorner(f, k) == v)
            return k;
    return -1;
}

// Holds references to the caller's records and output lists, so these must outlive it. The faces
// must carry their index tags while it is used, because indexOf reads them.
class GroupBuilder {
public:
    GroupBuilder(const Mesh& mesh, std::vector<TriangleData>& data,
                 std::vector<std::vector<int>>& vertexLists,
                 std::vector<std::vector<float>>& uLists, std::vector<std::vector<float>>& vLists)
        : mesh_(mesh), data_(data), vertexLists_(vertexLists), uLists_(uLists), vLists_(vLists) {}

    // Gives every triangle reached around h an output vertex. The forward walk crosses leaving
    // edges; if it meets a border, a second walk goes backward from the same start for the
    // triangles on the other side.
    void walkVertex(const Vertex* h, int vertexIndex) {
        if (!h->face)
            return;
        collectRing(h);
        // Starting behind a seam keeps a run from being cut in two. In a closed ring 0, 1, 2, 3
        // with seams between 1 and 2 and between 3 and 0, the start is 2 and the runs 2-3 and 0-1
        // give two output vertices; starting at 1 would give three.
        const Face* start = findStart(h);
        // Output vertex of the start triangle and the references of the walk.
        Current cur = open(start, h, vertexIndex);
        // The far end of the edge about to be crossed, as the triangle being left sees it. It has
        // to be taken before each step, since the next triangle may hold other coordinates for the
        // same mesh vertex.
        UV far = uvAt(start, (meshExportGroupsCornerOf(start, h) + 1) % 3);
        bool border = false;
        const Face* previous = start;
        // The triangle count bounds the steps, so a ring that never returns to its start still
        // ends.
        for (std::size_t guard = 0; guard < data_.size(); ++guard) {
            const Edge* leaving = previous->edges[static_cast<std::size_t>(meshExportGroupsCornerOf(previous, h))];
            const Face* next = Mesh::getOtherFace(leaving, previous);
            if (!next) {
                border = true;
                break;
            }
            if (next == start)
                break;
            const int k = meshExportGroupsCornerOf(next, h);
            if (k < 0)
                break;
            // The shared edge arrives at h in `next`: its far end is next's corner k - 1.
            visit(next, h, vertexIndex, cur, far, (k + 2) % 3);
            far = uvAt(next, (k + 1) % 3);
            previous = next;
        }
        if (!border)
            return;
        // The forward walk may have moved on to another output vertex, while the first triangle
        // met backward borders on the start triangle; so the comparison goes back to the start's
        // own vertex.
        cur = Current{indexOf(start), outputOf(start, h)};
        far = uvAt(start, (meshExportGroupsCornerOf(start, h) + 2) % 3);
        previous = start;
        for (std::size_t guard = 0; guard < data_.size(); ++guard) {
            const int pk = meshExportGroupsCornerOf(previous, h);
            const Edge* arriving = previous->edges[static_cast<std::size_t>((pk + 2) % 3)];
            const Face* next = Mesh::getOtherFace(arriving, previous);
            if (!next || next == start)
                break;
            const int k = meshExportGroupsCornerOf(next, h);
            if (k < 0)
                break;
            // The shared edge leaves h in `next`: its far end is next's corner k + 1.
            visit(next, h, vertexIndex, cur, far, (k + 1) % 3);
            far = uvAt(next, (k + 2) % 3);
            previous = next;
        }
    }

    // A corner no walk reached: an output vertex of its own at u = v = 0.
    int openBare(int triangle, int vertexIndex) {
        const int g = data_[static_cast<std::size_t>(triangle)].group;
        return append(g, vertexIndex, UV{});
    }

private:
    struct Current {
        int triangle; // the triangle that created the output vertex
        int number;   // its number in its group
    };

    static int indexOf(const Face* f) { return getElementWorkTag(f)->index; }

    int outputOf(const Face* f, const Vertex* h) const {
        return data_[static_cast<std::size_t>(indexOf(f))]
            .outputCorners[static_cast<std::size_t>(meshExportGroupsCornerOf(f, h))];
    }

    UV uvAt(const Face* f, int corner) const {
        const QxTriangleTexCoords* c = data_[static_cast<std::size_t>(indexOf(f))].coords;
        if (!c)
            return UV{};
        return UV{c->u[corner], c->v[corner]};
    }

    const QxTexture* textureOf(int triangle) const {
        const QxTriangleTexCoords* c = data_[static_cast<std::size_t>(triangle)].coords;
        return c ? c->texture : nullptr;
    }

    // The subtraction is done in double so that rounding to float does not blur a difference close
    // to the tolerance. One differing coordinate is enough.
    static bool differs(const UV& a, const UV& b, bool strict) {
        // Seam search counts differences of the tolerance itself, the walk
        // only larger ones.
        auto d = [strict](float x, float y) {
            const double diff = std::fabs(double(x) - double(y));
            return strict ? diff > geometricTolerance : diff >= geometricTolerance;
        };
        return d(a.u, b.u) || d(a.v, b.v);
    }

    // The three lists grow together, so position n in each describes output vertex n of the group.
    // With two entries present, the new one gets number 2.
    int append(int group, int vertexIndex, const UV& uv) {
        auto& list = vertexLists_[static_cast<std::size_t>(group)];
        list.push_back(vertexIndex);
        uLists_[static_cast<std::size_t>(group)].push_back(uv.u);
        vLists_[static_cast<std::size_t>(group)].push_back(uv.v);
        return static_cast<int>(list.size()) - 1;
    }

    Current open(const Face* f, const Vertex* h, int vertexIndex) {
        const int t = indexOf(f);
        const int k = meshExportGroupsCornerOf(f, h);
        TriangleData& d = data_[static_cast<std::size_t>(t)];
        const int number = append(d.group, vertexIndex, uvAt(f, k));
        d.outputCorners[static_cast<std::size_t>(k)] = number;
        return Current{t, number};
    }

    // Either reuses the current output vertex for this corner or opens a new one and makes it
    // current for the following triangles.
    void visit(const Face* f, const Vertex* h, int vertexIndex, Current& cur, const UV& far,
               int farCorner) {
        const int t = indexOf(f);
        const int k = meshExportGroupsCornerOf(f, h);
        const TriangleData& d = data_[static_cast<std::size_t>(t)];
        const TriangleData& c = data_[static_cast<std::size_t>(cur.triangle)];
        // Compared with the triangle that created the output vertex, not with the neighbour: its
        // coordinates are the ones stored, so small differences cannot add up along a run. Equal
        // material and texture also mean the same group, without which cur.number would point into
        // another group's list.
        bool fresh = d.material != c.material || textureOf(t) != textureOf(cur.triangle);
        // Without a texture the coordinates are not compared, and the corners share the creator's
        // u and v.
        if (!fresh && textureOf(t) && textureOf(cur.triangle)) {
            const int ck =
                meshExportGroupsCornerOf(mesh_.getFaces()[static_cast<std::size_t>(cur.triangle)].get(), h);
            // The far end is checked as well, against the triangle just left. Coordinates may
            // agree at h and still split along the shared edge, for example u = 0.2 on one side
            // and 0.8 on the other at the far end.
            fresh =
                differs(uvAt(f, k),
                        uvAt(mesh_.getFaces()[static_cast<std::size_t>(cur.triangle)].get(), ck),
                        true) ||
                differs(uvAt(f, farCorner), far, true);
        }
        if (fresh) {
            cur = open(f, h, vertexIndex);
            return;
        }
        data_[static_cast<std::size_t>(t)].outputCorners[static_cast<std::size_t>(k)] = cur.number;
    }

    // Triangles around h: its face, forward across leaving edges, then after a
    // border backward across arriving edges.
    void collectRing(const Vertex* h) {
        ring_.clear();
        const Face* start = h->face;
        ring_.push_back(start);
        const Face* f = start;
        bool border = false;
        for (std::size_t guard = 0; guard < data_.size(); ++guard) {
            const int k = meshExportGroupsCornerOf(f, h);
            if (k < 0)
                break;
            f = Mesh::getOtherFace(f->edges[static_cast<std::size_t>(k)], f);
            if (!f) {
                border = true;
                break;
            }
            if (f == start)
                break;
            ring_.push_back(f);
        }
        if (!border)
            return;
        f = start;
        for (std::size_t guard = 0; guard < data_.size(); ++guard) {
            const int k = meshExportGroupsCornerOf(f, h);
            if (k < 0)
                break;
            f = Mesh::getOtherFace(f->edges[static_cast<std::size_t>((k + 2) % 3)], f);
            if (!f || f == start)
                break;
            ring_.push_back(f);
        }
    }

    // Tests the edge from h to x between neighbours j and l. Two untextured triangles of one
    // material never form a seam, whatever their coordinates; a corner that cannot be found counts
    // as one.
    bool isSeam(const Face* j, const Face* l, const Vertex* h, const Vertex* x) const {
        const int tj = indexOf(j);
        const int tl = indexOf(l);
        if (data_[static_cast<std::size_t>(tj)].material !=
            data_[static_cast<std::size_t>(tl)].material)
            return true;
        const QxTexture* a = textureOf(tj);
        const QxTexture* b = textureOf(tl);
        if (!a && !b)
            return false;
        if (a != b)
            return true;
        const int jh = meshExportGroupsCornerOf(j, h), jx = meshExportGroupsCornerOf(j, x);
        const int lh = meshExportGroupsCornerOf(l, h), lx = meshExportGroupsCornerOf(l, x);
        if (jh < 0 || jx < 0 || lh < 0 || lx < 0)
            return true;
        return differs(uvAt(j, jh), uvAt(l, lh), false) || differs(uvAt(j, jx), uvAt(l, lx), false);
    }

    const Face* findStart(const Vertex* h) const {
        for (const Face* j : ring_) {
            const int k = meshExportGroupsCornerOf(j, h);
            const Edge* e = j->edges[static_cast<std::size_t>(k)];
            const Face* l = Mesh::getOtherFace(e, j);
            // With a border across its leaving edge, j is the last triangle forward. A walk from
            // here meets the border at once and covers the fan backward in one sweep.
            if (!l)
                return j;
            const Vertex* x = Mesh::getFaceCorner(j, (k + 1) % 3);
            if (isSeam(j, l, h, x))
                return l;
        }
        return ring_.front();
    }

    const Mesh& mesh_;
    std::vector<TriangleData>& data_;
    std::vector<std::vector<int>>& vertexLists_;
    std::vector<std::vector<float>>& uLists_;
    std::vector<std::vector<float>>& vLists_;
    std::vector<const Face*> ring_;
};

} // namespace

void buildExportGroups(const QxTriangleMesh& mesh, std::vector<std::vector<int>>& vertexLists,
                       std::vector<std::vector<float>>& uLists,
                       std::vector<std::vector<float>>& vLists,
                       std::array<std::vector<std::vector<int>>, 3>& cornerLists,
                       std::vector<std::vector<int>>& triangleLists,
                       const QxTriangleTexCoordsList* texCoords,
                       const std::vector<QxMaterial*>* materials) {
    const auto& faces = mesh.getFaces();
    if (faces.empty())
        return;
    const std::size_t count = faces.size();
    // A list of the wrong length cannot be matched to triangles, so all triangles are then treated
    // as having no material.
    if (materials && materials->size() != count)
        materials = nullptr;

    std::vector<TriangleData> data(count);
    std::map<std::pair<QxMaterial*, const QxTexture*>, int> groups;
    for (std::size_t i = 0; i < count; ++i) {
        TriangleData& d = data[i];
        if (texCoords && i < texCoords->size())
            d.coords = (*texCoords)[i].get();
        d.material = materials ? (*materials)[i] : nullptr;
        // The zero is a placeholder. A key found later can sort before earlier ones, so numbers
        // are given only once the map is complete. They follow pointer order and may differ from
        // run to run.
        groups.emplace(std::make_pair(d.material, d.coords ? d.coords->texture : nullptr), 0);
    }
    int number = 0;
    for (auto& g : groups)
        g.second = number++;
    for (TriangleData& d : data)
        d.group = groups[{d.material, d.coords ? d.coords->texture : nullptr}];

    const std::size_t groupCount = groups.size();
    vertexLists.assign(groupCount, {});
    uLists.assign(groupCount, {});
    vLists.assign(groupCount, {});
    for (auto& lists : cornerLists)
        lists.assign(groupCount, {});
    triangleLists.assign(groupCount, {});

    // Must stay alive until the walks and openBare are done, as both sides of every shared edge
    // are looked up through these tags.
    QxElementWorkTagScope faceTags(faces);
    GroupBuilder builder(mesh, data, vertexLists, uLists, vLists);
    const auto& vertices = mesh.getVertices();
    for (std::size_t v = 0; v < vertices.size(); ++v)
        builder.walkVertex(vertices[v].get(), static_cast<int>(v));

    // The walks receive the vertex index from the loop; only the leftover corners must find it
    // from the vertex itself.
    QxElementWorkTagScope vertexTags(vertices);
    for (std::size_t t = 0; t < count; ++t)
        for (int k = 0; k < 3; ++k) {
            int& corner = data[t].outputCorners[static_cast<std::size_t>(k)];
            if (corner >= 0)
                continue;
            const Vertex* v = Mesh::getFaceCorner(faces[t].get(), k);
            corner = builder.openBare(static_cast<int>(t), getElementWorkTag(v)->index);
        }
    // Going through the triangles in source order keeps the three corner lists and the triangle
    // list of a group in step: entry n in all four belongs to the same triangle.
    for (std::size_t t = 0; t < count; ++t) {
        const auto g = static_cast<std::size_t>(data[t].group);
        for (int k = 0; k < 3; ++k)
            cornerLists[static_cast<std::size_t>(k)][g].push_back(
                data[t].outputCorners[static_cast<std::size_t>(k)]);
        triangleLists[g].push_back(static_cast<int>(t));
    }
}
