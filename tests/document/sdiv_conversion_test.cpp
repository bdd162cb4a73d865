// Triangle meshes made from subdivision surfaces, the detached subdivided
// copy, and the indexed build that keeps per-triangle data aligned.

#include "document/QxIndexedMeshBuild.h"
#include "document/QxSDivConversion.h"
#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Checks the triangle meshes made from subdivision surfaces, either from the control faces or from
// the refined surface, and the texture coordinates and materials that must follow each triangle.
// Helpers turn short face descriptions into a figure and read the resulting triangles back as
// corner positions. Texture data enters as an array of seven slots per face with one kind filled
// and the others null; u and v must have equal length, because the buffer is sized from u alone.
// Further tests cover the filtering of bad triangles, the detached copy and the build from plain
// index lists.
QxSDivFaceTexCoords sdivConversionFaceTexture(int kind, QxTexture* texture, std::vector<float> u,
                                std::vector<float> v) {
    auto coords = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(u.size()));
    std::copy(u.begin(), u.end(), coords->getU());
    std::copy(v.begin(), v.end(), coords->getV());
    coords->identifier = shape_records::identifierFromTexture(texture);
    QxSDivFaceTexCoords sets = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    sets[kind] = std::move(coords);
    return sets;
}

// One control face. The owned texture array makes this type movable but not copyable, so lists of
// faces are filled with push_back and passed on with std::move.
struct FaceSpec {
    // Indices into the position list, in order around the face; the texture coordinates follow the
    // same order.
    std::vector<std::int32_t> corners;
    // Null when the face maps no texture kind.
    QxSDivFaceTexCoords texture;
    // Not owned; null means the face has no material of its own.
    QxMaterial* material = nullptr;
};

// Takes the faces by value because their texture arrays are moved into the mesh.
std::unique_ptr<QxSDivSurfaceFigure> sdivFigure(const std::vector<Qx3DPoint>& positions,
                                                std::vector<FaceSpec> faces, int level = 1) {
    // Seven texture kinds, matching the length of the slot arrays the faces bring.
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> textures;
    std::vector<QxSDivFaceMaterial> materials;
    // Fills four parallel lists, where the same index means the same face in each.
    for (FaceSpec& face : faces) {
        counts.push_back(static_cast<std::int32_t>(face.corners.size()));
        indexLists.push_back(face.corners);
        textures.push_back(std::move(face.texture));
        materials.push_back({face.material, nullptr});
    }
    // A failed build is reported without stopping, since a fatal assertion cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(mesh->build(positions, indexLists, counts, std::move(textures), materials));
    mesh->rebuildArrays();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->level = level;
    // The smart pointer gives the mesh up here and will not delete it, so the figure has to hold
    // it from now on.
    figure->setShape(mesh.release());
    return figure;
}

using Corners = std::array<Qx3DPoint, 3>;

// Keeps the mesh's triangle order, so an index into the result is also the triangle's index in the
// per-triangle lists.
std::vector<Corners> meshTriangles(const QxTriangleMeshFigure& figure) {
    std::vector<Corners> out;
    for (int i = 0; i < figure.getTriangleCount(); ++i) {
        Qx3DTriangle t;
        figure.getMesh()->getTriangle(i, t);
        out.push_back({t.getVertex0(), t.getVertex1(), t.getVertex2()});
    }
    return out;
}

// Accepts a different starting corner but not the opposite winding: (1, 2, 0) matches (0, 1, 2) at
// shift 2, while (0, 2, 1) matches at no shift.
bool sameTriangle(const Corners& a, const Corners& b) {
    for (int shift = 0; shift < 3; ++shift) {
        bool all = true;
        for (int k = 0; k < 3; ++k)
            all = all && a[(k + shift) % 3] == b[k];
        if (all)
            return true;
    }
    return false;
}

// Half the absolute cross product of two edges in texture space, so the winding of the triangle
// does not affect the sum.
double uvArea(const QxTriangleTexCoords& e) {
    return 0.5 *
           std::fabs((e.u[1] - e.u[0]) * (e.v[2] - e.v[0]) - (e.u[2] - e.u[0]) * (e.v[1] - e.v[0]));
}

} // namespace

TEST(SDivConversion, QuadrilateralIsCutAlongTheDiagonalWithTheSmallerArea) {
    struct Case {
        const char* name;
        Qx3DPoint lifted; // corner 1
        // Corner numbers of the two triangles, in the order the mesh must list them.
        std::array<std::array<int, 3>, 2> expected;
    };
    // In the flat square both diagonals give a total area of 1, and the tie goes to 1-3. With
    // corner 1 raised to z = 1, cutting along 0-2 gives 0.866 + 0.5 = 1.366 and cutting along 1-3
    // gives 0.707 + 0.707 = 1.414, so 0-2 wins.
    const Case cases[] = {
        {"planar: along 1-3", {1, 0, 0}, {{{0, 1, 3}, {1, 2, 3}}}},
        {"corner 1 lifted: along 0-2", {1, 0, 1}, {{{0, 1, 2}, {0, 2, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Qx3DPoint> positions = {{0, 0, 0}, c.lifted, {1, 1, 0}, {0, 1, 0}};
        FaceSpec face{{0, 1, 2, 3}, nullptr};
        // The list is built in a lambda because a braced vector initializer would have to copy the
        // move-only face.
        auto figure = sdivFigure(positions, [&] {
            std::vector<FaceSpec> faces;
            faces.push_back(std::move(face));
            return faces;
        }());
        // Passing true triangulates the control faces as they stand; false, used further down,
        // takes the refined surface.
        auto mesh = makeMeshFigureFromFigure(*figure, true);
        const std::vector<Corners> triangles = meshTriangles(*mesh);
        ASSERT_EQ(triangles.size(), 2u);
        for (std::size_t t = 0; t < 2; ++t) {
            const auto& e = c.expected[t];
            EXPECT_TRUE(
                sameTriangle(triangles[t], {positions[e[0]], positions[e[1]], positions[e[2]]}))
                << "triangle " << t;
        }
        EXPECT_EQ(figure->controlMesh()->faceCount, 1); // the source is unchanged
    }
}

TEST(SDivConversion, ControlMeshTrianglesCarryTheirFacesTexturesAndMaterials) {
    QxMaterial figureMaterial(u"figure"), faceMaterial(u"face");
    QxTexture texture;
    // Two planar quads and a pentagon.
    const std::vector<Qx3DPoint> positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},     {0, 1, 0},
                                              {1, 1, 0}, {2, 1, 0}, {1.5, 1.8, 0}, {0.5, 1.8, 0}};
    std::vector<FaceSpec> faces;
    faces.push_back({{0, 1, 4, 3}, sdivConversionFaceTexture(0, &texture, {0, 0.5f, 0.5f, 0}, {0, 0, 1, 1})});
    faces.push_back({{1, 2, 5, 4}, nullptr, &faceMaterial});
    faces.push_back({{3, 4, 5, 6, 7}, nullptr});
    auto figure = sdivFigure(positions, std::move(faces));
    figure->setMaterial(&figureMaterial);

    auto mesh = makeMeshFigureFromFigure(*figure, true);
    // A face with n corners gives n - 2 triangles, so the quads give two each and the pentagon
    // three. Triangles 0-1, 2-3 and 4-6 therefore belong to faces 0, 1 and 2.
    ASSERT_EQ(mesh->getTriangleCount(), 2 + 2 + 3);
    EXPECT_EQ(mesh->getMaterial(), &figureMaterial);
    EXPECT_TRUE(mesh->smoothShading);
    // A kind that no face maps has no list at all, whereas a kind mapped by a single face has a
    // full-length list with null entries for the other triangles.
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(mesh->getTextureCoordsOfKind(kind) != nullptr, kind == 0) << kind;
    ASSERT_EQ(mesh->getTextureCoordsOfKind(0)->size(), 7u);
    // Face 0 is cut into (0, 1, 3) and (1, 2, 3) of its corners.
    const QxTriangleTexCoords* first = mesh->getTriangleTextureCoords(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texture, &texture);
    // Corners 0, 1 and 3 of the face pick u = 0, 0.5, 0 out of {0, 0.5, 0.5, 0}; the v values are
    // picked by the same corners.
    EXPECT_EQ(std::vector<float>(first->u, first->u + 3), (std::vector<float>{0, 0.5f, 0}));
    EXPECT_EQ(std::vector<float>(first->v, first->v + 3), (std::vector<float>{0, 0, 1}));
    const QxTriangleTexCoords* second = mesh->getTriangleTextureCoords(0, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::vector<float>(second->u, second->u + 3), (std::vector<float>{0.5f, 0.5f, 0}));
    for (int t = 2; t < 7; ++t)
        EXPECT_EQ(mesh->getTriangleTextureCoords(0, t), nullptr) << t;
    ASSERT_NE(mesh->getPartialMaterials(), nullptr);
    // Null entries mark triangles whose face has no material; the figure's own material is not
    // copied into them.
    EXPECT_EQ(*mesh->getPartialMaterials(),
              (std::vector<QxMaterial*>{nullptr, nullptr, &faceMaterial, &faceMaterial, nullptr,
                                        nullptr, nullptr}));
}

TEST(SDivConversion, SubdividedShapeCoversEachFacesTextureOnce) {
    QxMaterial faceMaterial(u"face");
    QxTexture texture;
    // Corner 2 is raised, so the surface is not flat, while its texture coordinates still fill the
    // unit square.
    const std::vector<Qx3DPoint> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.3}, {0, 1, 0}};
    std::vector<FaceSpec> faces;
    faces.push_back(
        {{0, 1, 2, 3}, sdivConversionFaceTexture(3, &texture, {0, 1, 1, 0}, {0, 0, 1, 1}), &faceMaterial});
    auto figure = sdivFigure(positions, std::move(faces), 2);

    auto mesh = makeMeshFigureFromFigure(*figure, false);
    const std::int64_t count = figure->getSubdividedTriangleCount();
    // More than two triangles proves that the refined surface was used, since the control quad
    // alone would give exactly two.
    ASSERT_GT(count, 2);
    ASSERT_EQ(mesh->getTriangleCount(), count);
    const QxTriangleTexCoordsList* list = mesh->getTextureCoordsOfKind(3);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), static_cast<std::size_t>(count));
    // The face maps the whole unit square, so the triangles' texture areas must add up to 1.
    // Skipped pieces would lower the sum and pieces covered twice would raise it.
    double area = 0.0;
    for (const auto& entry : *list) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->texture, &texture);
        for (int c = 0; c < 3; ++c) {
            // The small margin allows for float rounding at the borders of the square.
            EXPECT_GE(entry->u[c], -1e-6f);
            EXPECT_LE(entry->u[c], 1 + 1e-6f);
        }
        area += uvArea(*entry);
    }
    EXPECT_NEAR(area, 1.0, 1e-5);
    ASSERT_NE(mesh->getPartialMaterials(), nullptr);
    EXPECT_EQ(mesh->getPartialMaterials()->size(), static_cast<std::size_t>(count));
    EXPECT_TRUE(std::all_of(mesh->getPartialMaterials()->begin(),
                            mesh->getPartialMaterials()->end(),
                            [&](QxMaterial* m) { return m == &faceMaterial; }));
    // Without textures or face materials there are no lists at all.
    std::vector<FaceSpec> plainFaces;
    plainFaces.push_back({{0, 1, 2, 3}, nullptr});
    auto plain = sdivFigure(positions, std::move(plainFaces), 1);
    auto plainMesh = makeMeshFigureFromFigure(*plain, false);
    EXPECT_GT(plainMesh->getTriangleCount(), 0);
    EXPECT_FALSE(plainMesh->hasTextureCoords());
    EXPECT_EQ(plainMesh->getPartialMaterials(), nullptr);
}

TEST(SDivConversion, IndexedBuildReportsExactlyTheTrianglesThatBecameFaces) {
    // Ten points, so valid indices run from 0 to 9. Points 5 and 6 are identical, and point 9 lies
    // only 0.00002 away from point 5.
    const std::vector<Qx3DPoint> points = {{0, 0, 0},  {1, 0, 0},      {0, 1, 0}, {-1, 0, 0},
                                           {0, -1, 0}, {5, 5, 5},      {5, 5, 5}, {6, 5, 5},
                                           {1, 1, 0},  {5, 5, 5.00002}};
    struct Case {
        const char* name;
        std::vector<std::array<std::int32_t, 3>> triangles;
        // One flag per input triangle, in input order.
        std::vector<bool> kept;
    };
    const Case cases[] = {
        {"index equal to the count, negative index, repeated index",
         {{0, 1, 10}, {0, 1, 2}, {-1, 1, 2}, {1, 1, 2}, {1, 8, 2}},
         {false, true, false, false, true}},
        // Two fans meet at vertex 0: the build starts over on its tolerant
        // path, which drops the triangle whose corners 5 and 6 coincide.
        {"degenerate triangle dropped when the build starts over",
         {{0, 1, 2}, {0, 3, 4}, {5, 6, 7}, {1, 8, 2}},
         {true, true, false, true}},
        {"corners closer than the merge tolerance dropped when the build starts over",
         {{0, 1, 2}, {0, 3, 4}, {5, 9, 7}, {1, 8, 2}},
         {true, true, false, true}},
        {"nothing usable", {{0, 0, 0}, {3, 4, 12}}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The build takes the corners as three parallel lists, so each triangle is split over the
        // same position in all of them.
        std::vector<std::int32_t> c0, c1, c2;
        for (const auto& t : c.triangles) {
            c0.push_back(t[0]);
            c1.push_back(t[1]);
            c2.push_back(t[2]);
        }
        QxTriangleMeshShape mesh;
        const std::vector<bool> kept = buildIndexedTriangleMesh(mesh, points, c0, c1, c2);
        EXPECT_EQ(kept, c.kept);
        // The flags and the mesh must agree: the first case keeps two of five triangles and has
        // two faces.
        EXPECT_EQ(mesh.getFaceCount(), std::count(c.kept.begin(), c.kept.end(), true));
        // Stands in for per-triangle data that has to follow the mesh. Five entries are enough for
        // the longest case and are cut to the length of the others. With flags {true, true, false,
        // true}, four entries shrink to three, one for each face.
        std::vector<int> entries = {0, 1, 2, 3, 4};
        entries.resize(c.kept.size());
        keepFlagged(entries, kept);
        EXPECT_EQ(entries.size(), static_cast<std::size_t>(mesh.getFaceCount()));
    }
}

TEST(SDivConversion, DetachedCopyIsSubdividedOncePerLevelAndLeavesItsGroupAndSelection) {
    const std::vector<Qx3DPoint> positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<FaceSpec> faces;
    faces.push_back({{0, 1, 2, 3}, nullptr});
    auto figure = sdivFigure(positions, std::move(faces), 2);
    QxGroupNode group;
    figure->setGroup(&group);
    figure->select(true);
    // Selecting a face as well gives the copy a part selection to lose; otherwise the check on its
    // parts would prove nothing.
    ASSERT_TRUE(figure->selectFace(0, true));

    auto copy = cloneDetached(*figure);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->controlMesh(), nullptr);
    // Each level splits a quad into four, so two levels turn one face into 4 * 4 = 16.
    EXPECT_EQ(copy->controlMesh()->faceCount, 16);
    EXPECT_EQ(copy->controlMesh()->faces.size(), 16u);
    EXPECT_FALSE(copy->isSelected());
    EXPECT_FALSE(copy->arePartsSelected());
    EXPECT_EQ(copy->getGroup(), nullptr);
    // The source keeps its single control face, its selection and its group, so the copy shares
    // none of that state.
    EXPECT_EQ(figure->controlMesh()->faceCount, 1);
    EXPECT_TRUE(figure->isSelected());
    EXPECT_EQ(figure->getGroup(), &group);
}

TEST(SDivConversion, ControlListsGiveTheMeshOfTheSurfaceTheyBuild) {
    QxMaterial figureMaterial(u"figure"), faceMaterial(u"face");
    QxTexture texture;
    // Corner 1 is raised by 0.4, which leaves both quads that use it non-planar, so the choice of
    // diagonal is compared too.
    const std::vector<Qx3DPoint> positions = {{0, 0, 0}, {1, 0, 0.4}, {2, 0, 0},     {0, 1, 0},
                                              {1, 1, 0}, {2, 1, 0},   {1.5, 1.8, 0}, {0.5, 1.8, 0}};
    // Quads, a pentagon and a triangle together give 2 + 2 + 3 + 1 = 8 triangles from 16 corner
    // indices.
    const std::vector<std::vector<std::int32_t>> corners = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 5, 6, 7}, {0, 4, 3}};
    const std::vector<std::int32_t> counts = {4, 4, 5, 3};
    // The texture arrays are moved into whatever consumes them, so each build calls this for a
    // fresh set.
    const auto textures = [&] {
        std::vector<QxSDivFaceTexCoords> out;
        out.push_back(sdivConversionFaceTexture(0, &texture, {0, 0.5f, 0.5f, 0}, {0, 0, 1, 1}));
        out.push_back(nullptr);
        out.push_back(sdivConversionFaceTexture(1, &texture, {0, 1, 1, 0, 0.5f}, {0, 0, 1, 1, 2}));
        out.push_back(nullptr);
        return out;
    };
    const std::vector<QxSDivFaceMaterial> materials = {{nullptr, nullptr}, {&faceMaterial, nullptr}, {}, {}};

    std::vector<FaceSpec> faces;
    std::vector<QxSDivFaceTexCoords> faceTextures = textures();
    for (std::size_t f = 0; f < corners.size(); ++f)
        faces.push_back({corners[f], std::move(faceTextures[f]), materials[f].material});
    auto figure = sdivFigure(positions, std::move(faces), 0);
    figure->setMaterial(&figureMaterial);
    // The mesh made through a surface figure is the reference for both list forms below.
    const auto expected = makeMeshFigureFromFigure(*figure, true);

    std::vector<std::vector<std::int32_t>> lists = corners;
    std::vector<std::int32_t> flat;
    for (const auto& face : corners)
        flat.insert(flat.end(), face.begin(), face.end());
    // The same faces in two forms: one index list per face, and one flat list in which the counts
    // mark where each face ends.
    const std::unique_ptr<QxTriangleMeshFigure> made[] = {
        makeMeshFigureFromControlLists(positions, lists, counts, textures(), materials, 7, &figureMaterial),
        makeMeshFigureFromControlLists(positions, flat, counts, textures(), materials, 7, &figureMaterial),
    };
    for (const auto& mesh : made) {
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getMaterial(), &figureMaterial);
        const std::vector<Corners> triangles = meshTriangles(*mesh);
        // Compared in order and without allowing rotation, since the per-triangle lists checked
        // next rely on matching indices.
        ASSERT_EQ(triangles, meshTriangles(*expected));
        ASSERT_NE(mesh->getPartialMaterials(), nullptr);
        EXPECT_EQ(*mesh->getPartialMaterials(), *expected->getPartialMaterials());
        for (int kind = 0; kind < 7; ++kind) {
            ASSERT_EQ(mesh->getTextureCoordsOfKind(kind) != nullptr,
                      expected->getTextureCoordsOfKind(kind) != nullptr) << kind;
            for (std::size_t t = 0; t < triangles.size(); ++t) {
                const QxTriangleTexCoords* a = mesh->getTriangleTextureCoords(kind, static_cast<int>(t));
                const QxTriangleTexCoords* b = expected->getTriangleTextureCoords(kind, static_cast<int>(t));
                // Both sides must agree on which triangles are mapped before either entry is
                // dereferenced.
                ASSERT_EQ(a != nullptr, b != nullptr) << kind << " " << t;
                if (a == nullptr)
                    continue;
                EXPECT_EQ(a->texture, b->texture);
                EXPECT_EQ(std::vector<float>(a->u, a->u + 3), std::vector<float>(b->u, b->u + 3));
                EXPECT_EQ(std::vector<float>(a->v, a->v + 3), std::vector<float>(b->v, b->v + 3));
            }
        }
    }
    // The pentagon maps kind 1, so this shows that the loop above compared real entries of that
    // kind and not two missing lists.
    EXPECT_NE(made[0]->getTextureCoordsOfKind(1), nullptr);
    // A flat list shorter than the counts make gives nothing.
    flat.pop_back();
    // The list now has 15 indices where the counts 4 + 4 + 5 + 3 call for 16, and the whole build
    // is refused, not just the last face.
    EXPECT_EQ(makeMeshFigureFromControlLists(positions, flat, counts, textures(), materials, 7, &figureMaterial),
              nullptr);
}
