// The information text of the triangle-mesh attribute dialog.
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshInformation.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tri = std::array<int, 3>;

// An outward tetrahedron with its right-angle corner at `at`, legs of length s:
// volume s^3 / 6, centre at + s / 4 on every axis. Without its last face when open.
std::unique_ptr<QxTriangleMeshFigure> tetrahedron(const Qx3DPoint& at, double s = 1.0,
                                                  bool open = false) {
    // Corner 0 is the right angle; corners 1, 2 and 3 lie s away from it along x, y and z. The
    // faces below refer to them by these numbers.
    const std::vector<Qx3DPoint> points = {at, at + Qx3DPoint(s, 0, 0), at + Qx3DPoint(0, s, 0),
                                           at + Qx3DPoint(0, 0, s)};
    // The windings face outward: for {0, 2, 1} the product (0, s, 0) x (s, 0, 0) is (0, 0, -s *
    // s), pointing away from corner 3. The slanted face has to stay last, because pop_back removes
    // it for an open mesh and the expected areas count on the three leg faces remaining.
    std::vector<Tri> tris = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    if (open)
        tris.pop_back();
    auto* mesh = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    std::vector<std::int32_t> c0, c1, c2;
    // build takes the corners as three parallel arrays, so triangle i is spread over c0[i], c1[i]
    // and c2[i].
    for (const Tri& t : tris) {
        c0.push_back(t[0]);
        c1.push_back(t[1]);
        c2.push_back(t[2]);
    }
    mesh->build(accepted, points, c0, c1, c2);
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh);
    return figure;
}

std::vector<QxTriangleMeshFigure*>
list(const std::vector<std::unique_ptr<QxTriangleMeshFigure>>& f) {
    // The result borrows its pointers, so the vector of owners must outlive it.
    std::vector<QxTriangleMeshFigure*> out;
    for (const auto& p : f)
        out.push_back(p.get());
    return out;
}

void setTexture(QxTriangleMeshFigure& figure, int triangle, int kind, QxTexture* texture) {
    auto entry = std::make_unique<QxTriangleTexCoords>();
    // The entry stores a raw pointer; the caller keeps the texture alive.
    entry->texture = texture;
    figure.setTriangleTextureCoords(std::move(entry), triangle, kind);
}

} // namespace

TEST(TriangleMeshInformationTest, ClosedTetrahedronGivesCountsAreaVolumeAndBracketedCentre) {
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    figures.push_back(tetrahedron({0, 0, 0}));
    // Area 3 * 1/2 + sqrt(3)/2, volume 1/6, nine significant digits.
    EXPECT_EQ(makeTriangleMeshInformation(list(figures)),
              u"頂点数:4\r\n三角形数：4\r\n面積(表側のみ）：2.3660254\r\n体積：0.166666667\r\n"
              u"重心：\r\n（0.25 , 0.25 , 0.25）");
}

TEST(TriangleMeshInformationTest, MeshWithAHoleIsNotClosedOnBothLines) {
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    figures.push_back(tetrahedron({0, 0, 0}, 1.0, true));
    // The area needs no closed mesh: three legs of 1/2 give 1.5. All four corners are still in
    // use, so the vertex count stays 4.
    EXPECT_EQ(makeTriangleMeshInformation(list(figures)),
              u"頂点数:4\r\n三角形数：3\r\n面積(表側のみ）：1.5\r\n体積：閉じていません。\r\n"
              u"重心：閉じていません。");
}

TEST(TriangleMeshInformationTest, TwoClosedMeshesSumVolumesAndWeightCentresByVolume) {
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    figures.push_back(tetrahedron({0, 0, 0}));
    // Shifted by 2 on x, this mesh has its centre at 2.25. With equal volumes the mean is (0.25 +
    // 2.25) / 2 = 1.25.
    figures.push_back(tetrahedron({2, 0, 0}));
    EXPECT_EQ(makeTriangleMeshInformation(list(figures)),
              u"2個の三角形メッシュ\r\n総頂点数:8\r\n総三角形数：8\r\n"
              u"総面積(表側のみ）：4.73205081\r\n総体積：0.333333333\r\n重心：\r\n"
              u" (1.25 , 0.25 , 0.25) ");

    // Unequal meshes: the centre is the volume-weighted mean, not the last
    // mesh's centre. Volumes 1/6 and 8/6, centres 0.25 and 3.5 on x.
    figures[1] = tetrahedron({3, 0, 0}, 2.0);
    // Taking the measures instead of the text allows a check to 1e-12, where the text stops at
    // nine digits.
    const QxTriangleMeshMeasures m = measureTriangleMeshes(list(figures));
    ASSERT_TRUE(m.closed);
    EXPECT_NEAR(m.volume, 9.0 / 6.0, 1e-12);
    EXPECT_NEAR(m.centre.x, (0.25 * 1 + 3.5 * 8) / 9.0, 1e-12);
    // Legs of 2 put the second centre at 2 / 4 = 0.5 on y and z, so the mean is 4.25 / 9.
    EXPECT_NEAR(m.centre.y, (0.25 * 1 + 0.5 * 8) / 9.0, 1e-12);
    EXPECT_NEAR(m.centre.z, (0.25 * 1 + 0.5 * 8) / 9.0, 1e-12);
}

TEST(TriangleMeshInformationTest, AnyOpenMeshAmongSeveralMarksVolumeAndCentre) {
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    figures.push_back(tetrahedron({0, 0, 0}, 1.0, true));
    figures.push_back(tetrahedron({2, 0, 0}));
    const std::u16string text = makeTriangleMeshInformation(list(figures));
    // The closed mesh's volume is withheld too, while counts and areas still add up: 3 + 4
    // triangles, 1.5 + 2.3660254.
    EXPECT_EQ(text, u"2個の三角形メッシュ\r\n総頂点数:8\r\n総三角形数：7\r\n"
                    u"総面積(表側のみ）：3.8660254\r\n"
                    u"総体積：閉じていない三角形メッシュがあります。\r\n"
                    u"重心：閉じていない三角形メッシュがあります。");
}

TEST(TriangleMeshInformationTest, TextureNamesAreListedOncePerKindSortedByCodeUnits) {
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    figures.push_back(tetrahedron({0, 0, 0}));
    figures.push_back(tetrahedron({2, 0, 0}));
    // A fullwidth letter (U+FF21) sorts after a supplementary character in
    // UTF-16 code units, though before it in code points.
    const std::vector<std::u16string> names = {u"b", u"a", u"Z", u"\uFF21", u"\U0001F600"};
    std::vector<std::unique_ptr<QxTexture>> textures;
    for (const std::u16string& name : names) {
        textures.push_back(std::make_unique<QxTexture>());
        textures.back()->name = name;
    }
    // "b" is used twice under the standard kind and must be listed once. Its use under the
    // emission kind gives it a line there as well.
    setTexture(*figures[0], 0, kTextureStandard, textures[0].get());
    setTexture(*figures[0], 1, kTextureStandard, textures[1].get());
    setTexture(*figures[0], 2, kTextureStandard, textures[0].get());
    setTexture(*figures[1], 0, kTextureStandard, textures[2].get());
    setTexture(*figures[1], 1, kTextureStandard, textures[3].get());
    setTexture(*figures[1], 2, kTextureStandard, textures[4].get());
    setTexture(*figures[1], 3, kTextureEmission, textures[0].get());

    const std::u16string text = makeTriangleMeshInformation(list(figures));
    // U+1F600 starts with the surrogate 0xD83D, which is below 0xFF21; Z (0x5A) comes before a
    // (0x61).
    const std::u16string tail = u"\r\n\r\n標準テクスチャ：\r\nZ\r\na\r\nb\r\n\U0001F600\r\n\uFF21"
                                u"\r\n\r\n発光テクスチャ：\r\nb";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // A kind without textures gets no heading.
    EXPECT_EQ(text.find(u"凹凸テクスチャ："), std::u16string::npos);
}
