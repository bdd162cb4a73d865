// Figures built through the NURBS, height-field and metaball exports are
// ordinary document figures: they are saved in the native file, read back,
// and the same exports answer on the figures read.

#include "api/public/km_api.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Figures made through the exports are added to the fixture's document, saved, and then replaced
// by opening the saved file in that same document, so the values checked at the end came from the
// file. The first test compares the values of a curve, a surface, a height field and a warped
// torus. The second counts figures that were given no data. New handles have to be fetched after
// the open, because those from before it no longer reach a figure. The path helper widens one char
// at a time, which suits ASCII paths.
std::u16string nurbsMetaDocumentPath(const std::string& path) {
    return std::u16string(path.begin(), path.end());
}

TEST(ApiNurbsMetaDocumentTest, BuiltFiguresSurviveTheNativeFile) {
    ApiTestDocument fixture;
    km_handle curve = km_model_makeNurbsCurve();
    const double x[4] = {0, 1, 2, 3}, y[4] = {0, 2, 2, 0}, z[4] = {0, 0, 1, 0}, w[4] = {1, 2, 1, 1};
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots; repeating each end four times
    // makes the curve start and end on its outer control points.
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    ASSERT_TRUE(km_nurbsCurve_init(curve, 3, x, y, z, w, 4, knots, 0));
    ASSERT_TRUE(km_nurbsCurve_setRadius(curve, 0.5));

    km_handle surface = km_model_makeNurbsSurface();
    // The four rows share one array, so x runs from 0 to 3 along each row; degree 3 in both
    // directions takes 4 by 4 points.
    const double* rows[4] = {x, x, x, x};
    const double* heights[4] = {y, y, y, y};
    ASSERT_TRUE(km_nurbsSurface_initBezier(surface, 3, 3, rows, heights, rows, 4, 4, 0, 0));

    km_handle field = km_model_makeHeightField();
    const std::vector<double> grid = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ASSERT_TRUE(km_heightField_setAllData(field, 4, 3, grid.data()));
    km_heightField_setSmoothShading(field, 1);

    km_handle torus = km_model_makeMetaTorus();
    ASSERT_TRUE(km_metaTorus_setRadius(torus, 0.5, 2));
    km_handle warp = km_metaFigure_makeWarp();
    km_metaWarp_setBend(warp, 15, 0, 0);
    km_metaFigure_setWarp(torus, warp);

    for (km_handle figure : {curve, surface, field, torus})
        ASSERT_TRUE(km_model_addFigure(figure));
    const std::string path = fixture.folder.file("curves.kme");
    ASSERT_TRUE(km_model_saveFile(nurbsMetaDocumentPath(path).c_str()));
    ASSERT_TRUE(fixture.document.openDocument(path));
    EXPECT_EQ(km_figure_getType(curve), 0) << "the old figures are gone with their handles";

    ASSERT_EQ(km_model_getFigureCount(), 4);
    std::vector<km_handle> read;
    for (uint32_t i = 0; i < 4; ++i)
        read.push_back(km_model_getFigure(i));
    EXPECT_EQ(km_nurbsCurve_getDegree(read[0]), 3);
    double px = 0, py = 0, pz = 0, pw = 0;
    // Point 1 went in as x 1 with weight 2, so an x of 1 shows that the coordinate is not returned
    // multiplied by its weight.
    ASSERT_TRUE(km_nurbsCurve_getControlPoint(read[0], 1, &px, &py, &pz, &pw));
    EXPECT_EQ(px, 1);
    EXPECT_EQ(pw, 2);
    EXPECT_EQ(km_nurbsCurve_getRadius(read[0]), 0.5);
    EXPECT_EQ(km_nurbsSurface_getControlPointCount(read[1], 1), 4);
    ASSERT_TRUE(km_nurbsSurface_getPosition3D(read[1], 1, 1, &px, &py, &pz));
    // At parameters (1, 1) a Bezier surface meets its last corner point, whose x is 3.
    EXPECT_NEAR(px, 3, 1e-12);
    // The filler -1 does not occur in the grid, so an entry left unwritten would show in the
    // comparison.
    std::vector<double> heights12(12, -1);
    ASSERT_TRUE(km_heightField_getAllData_n(read[2], heights12.data(), 12));
    EXPECT_EQ(heights12, grid);
    EXPECT_TRUE(km_heightField_isSmoothShading(read[2]));
    double inner = 0, outer = 0;
    km_metaTorus_getRadius(read[3], &inner, &outer);
    EXPECT_EQ(inner, 0.5);
    EXPECT_EQ(outer, 2);
    km_handle readWarp = km_metaFigure_getWarp(read[3]);
    ASSERT_NE(readWarp, nullptr);
    double bx = 0, by = 0, bz = 0;
    km_metaWarp_getBend(readWarp, &bx, &by, &bz);
    EXPECT_EQ(bx, 15);
    read.push_back(readWarp);
    for (km_handle handle : read)
        km_object_decrementRefCount(handle);
    // These handles lost their figures at the open but still have to be released.
    for (km_handle handle : {curve, surface, field, torus, warp})
        km_object_decrementRefCount(handle);
}

TEST(ApiNurbsMetaDocumentTest, EmptyMadeFiguresAreSavedAsWell) {
    ApiTestDocument fixture;
    km_handle made[] = {km_model_makeNurbsCurve(), km_model_makeNurbsSurface(),
                        km_model_makeHeightField(), km_model_makeMetaLine()};
    for (km_handle figure : made)
        ASSERT_TRUE(km_model_addFigure(figure));
    const std::string path = fixture.folder.file("empty.kme");
    ASSERT_TRUE(km_model_saveFile(nurbsMetaDocumentPath(path).c_str()));
    ASSERT_TRUE(fixture.document.openDocument(path));
    EXPECT_EQ(km_model_getFigureCount(), 4);
    for (km_handle figure : made)
        km_object_decrementRefCount(figure);
}

} // namespace
