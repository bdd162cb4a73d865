// Added figures and the native file: a subdivision-surface torus comes back
// unchanged; a triangle mesh figure without triangles saves and reopens
// without trouble, and, as the file keeps no triangle mesh without triangles,
// is not written.

#include "commands/QxAddFigureRoads.h"
#include "commands/solids/QxAddTorusForm.h"
#include "document/QxDocumentLoader.h"
#include "document/QxWqzFileIO.h"
#include "tests/commands/commands_test_support.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

namespace {

using commands_test::AddFormFixture;
using commands_test::readMesh;
using commands_test::readSDiv;

struct AddFigureSaveReopenTest : AddFormFixture {
    // The document written to the native file and read into a new one.
    void saveAndReopen() {
        QxWqzFileIO(true).writeDocument(folder.file("added.kme"), &views, document);
        reopened.setViewManager(&reopenedViews);
        reopenedViews.documentForViews = &reopened;
        ASSERT_TRUE(openDocumentWithProgress(folder.file("added.kme"), reopened, true));
    }

    WqzTestFolder folder;
    FakeViewManager reopenedViews;
    CMy3DViewDoc reopened{folder.file("autosave")};
};

TEST_F(AddFigureSaveReopenTest, TorusComesBackAndTheEmptySphereIsLeftOut) {
    QxAddTorusForm torus(document, views);
    torus.outputType = QxAddOutputType::subdivisionSurface;
    ASSERT_EQ(torus.accept(), u"");

    // A triangle mesh without triangles, as a document may hold one (the
    // sphere's count of 0 that made one is now refused by its field's range).
    commitAddedFigure(document, views, makeTriangleMeshFigure({}, nullptr), u"球の追加");
    ASSERT_EQ(document.getFigureList().size(), 2u);
    const QxTriangleMesh* emptyMesh = readMesh(document.getFigureList()[1]);
    ASSERT_NE(emptyMesh, nullptr);
    EXPECT_EQ(emptyMesh->getFaceCount(), 0);

    saveAndReopen();
    ASSERT_EQ(reopened.getFigureList().size(), 1u);

    const commands_test::SDivContent before = readSDiv(document.getFigureList()[0]);
    const commands_test::SDivContent after = readSDiv(reopened.getFigureList()[0]);
    ASSERT_EQ(before.positions.size(), 144u);
    ASSERT_EQ(after.positions.size(), before.positions.size());
    for (std::size_t i = 0; i < before.positions.size(); ++i)
        EXPECT_LT((after.positions[i] - before.positions[i]).length(), 1e-5) << i;
    EXPECT_EQ(after.faces, before.faces);
    EXPECT_TRUE(commands_test::isClosedAndOriented(after.faces));
}

} // namespace
