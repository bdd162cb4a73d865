// Material handles: made, added and erased through the model, used by
// figures, and never left dangling in a figure an extension still holds.

#include "api/public/km_api.h"
#include "figures/core/QxModelFigure.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own document and handle table through this member. The exports take no
// document argument, so the tests work through the global km_ functions and look into the fixture
// only to compare real objects and to count handles.
class ApiMaterialExportsTest : public ::testing::Test {
protected:
    ApiTestDocument fixture;
};

TEST_F(ApiMaterialExportsTest, AFigureMayJoinTheModelOnlyWithAModelMaterial) {
    km_handle point = km_model_makePoint();
    km_handle material = km_model_makeMaterial();
    ASSERT_TRUE(km_figure_setMaterial(point, material)) << "both outside the model";
    EXPECT_FALSE(km_model_addFigure(point)) << "its material is not in the model";
    ASSERT_TRUE(km_model_addMaterial(material));
    EXPECT_FALSE(km_model_addMaterial(material));
    // One material was there from the start and one was added. The refused second add must not
    // count, so the total is 2 and not 3.
    EXPECT_EQ(km_model_getMaterialCount(), 2);
    ASSERT_TRUE(km_model_addFigure(point));
    km_handle used = km_figure_getMaterial(point);
    // The getter's handle is compared by object, not by handle value, and it is released on its
    // own at the end.
    EXPECT_TRUE(km_object_areSameObjects(used, material));
    km_handle other = km_model_makeMaterial();
    EXPECT_FALSE(km_figure_setMaterial(point, other)) << "a model figure, an outside material";
    for (km_handle handle : {point, material, used, other})
        km_object_decrementRefCount(handle);
}

TEST_F(ApiMaterialExportsTest, ErasingGivesFiguresTheOtherMaterialAndUndoBringsItBack) {
    EXPECT_FALSE(km_model_eraseMaterial(0)) << "the last material";
    km_handle second = km_model_makeMaterial();
    ASSERT_TRUE(km_model_addMaterial(second));
    km_handle point = km_model_makePoint();
    ASSERT_TRUE(km_model_addFigure(point));
    // The raw pointer is kept across the erase on purpose: a material erased inside a command
    // stays alive for the undo, and the same object must return to the figure.
    QxMaterial* first = fixture.document.getMaterialList()[0];
    ASSERT_TRUE(km_model_beginUndoCommand(u"材質"));
    ASSERT_TRUE(km_model_eraseMaterial(0));
    ASSERT_TRUE(km_model_endUndoCommand());
    QxModelFigure* figure = fixture.document.getFigureList()[0];
    EXPECT_EQ(km_model_getMaterialCount(), 1);
    km_handle now = km_figure_getMaterial(point);
    EXPECT_TRUE(km_object_areSameObjects(now, second));
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_model_getMaterialCount(), 2);
    EXPECT_EQ(figure->getMaterial(), first);
    for (km_handle handle : {second, point, now})
        km_object_decrementRefCount(handle);
}

TEST_F(ApiMaterialExportsTest, ALooseFigureLosesADeletedMaterialAndMaterialHandlesDie) {
    km_handle loose = km_model_makePoint();
    km_handle material = km_model_makeMaterial();
    ASSERT_TRUE(km_figure_setMaterial(loose, material));
    // This handle was the only thing keeping a material outside the model alive, so releasing it
    // deletes the material while the figure still uses it.
    km_object_decrementRefCount(material);
    km_handle none = km_figure_getMaterial(loose);
    EXPECT_EQ(none, nullptr) << "the deleted material is gone from the figure";

    // Erased outside a command: the getter's handle dies.
    km_handle extra = km_model_makeMaterial();
    ASSERT_TRUE(km_model_addMaterial(extra));
    // The added material sits at index 1, behind the one the document starts with.
    km_handle getter = km_model_getMaterial(1);
    ASSERT_TRUE(km_model_eraseMaterial(1));
    EXPECT_FALSE(km_object_isRegisteredInDB(getter));
    EXPECT_FALSE(km_object_areSameObjects(getter, extra));
    // The first material used by the loose point is erased too.
    km_handle another = km_model_makeMaterial();
    ASSERT_TRUE(km_model_addMaterial(another));
    km_handle point = km_model_makePoint();
    // With another added the model holds two materials, so erasing index 0 is not refused as
    // erasing the last one.
    ASSERT_TRUE(km_model_eraseMaterial(0));
    EXPECT_EQ(km_figure_getMaterial(point), nullptr);
    for (km_handle handle : {loose, extra, getter, another, point})
        km_object_decrementRefCount(handle);
    // Handles whose material has died still take a slot until they are released, so the table is
    // empty only because the loop covers extra and getter too.
    EXPECT_EQ(fixture.context->handles().size(), 0u);
}

} // namespace
