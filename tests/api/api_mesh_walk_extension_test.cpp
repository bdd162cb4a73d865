// A C11 extension builds and walks a triangle mesh and a subdivision cube
// from plain C arrays inside one undo command; the document then holds both,
// and one undo removes them.

#include "api/QxExtensionList.h"
#include "api/public/km_api.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The extension does the work and reports each step to a log file, so the test compares that log
// first and then looks at the document the run left behind. Order matters: the library is
// registered, the log emptied, and then the command executed.
TEST(ApiMeshWalkExtensionTest, BuildsWalksAndUndoesInOneCommand) {
    ApiTestDocument fixture;
    ApiExtensionLog log(fixture.folder.file("mesh-walk-log.txt"));
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(std::string(KM_TEST_EXTENSION_DIR) + "/meshwalk.so"));
    // Drops whatever was written up to registration, so that the comparison below covers just the
    // lines of the execute call.
    log.clear();
    ASSERT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);
    // The whole list is compared, so a missing, extra or reordered line fails. Several lines
    // expect 0, such as structureShort and cubeBad; these are part of the expected outcome like
    // the lines that end in 1.
    const std::vector<std::string> expected{"mesh begin 1",
                                            "mesh init 1",
                                            "mesh addMesh 1",
                                            "mesh closed 1",
                                            "mesh neighbours 12",
                                            "mesh structureShort 0",
                                            "mesh structure 1",
                                            "mesh lastCorner 2",
                                            "mesh apexTriangles 3",
                                            "mesh staleTriangles 0",
                                            "mesh reinit 1",
                                            "mesh cubeBad 0",
                                            "mesh cube 1",
                                            "mesh addCube 1",
                                            "mesh cubeClosed 1",
                                            "mesh cornerFacesShort 0",
                                            "mesh cornerFaces 1",
                                            "mesh cornerFaceCorners 12",
                                            "mesh tessellatedTriangles 192",
                                            "mesh end 1"};
    EXPECT_EQ(log.lines(), expected);
    ASSERT_EQ(fixture.document.getFigureList().size(), 2u);
    ASSERT_TRUE(fixture.document.undoLastEdit());
    EXPECT_TRUE(fixture.document.getFigureList().empty()) << "one step removes both";
    // Redo must bring back both figures in one step, just as undo removed them.
    ASSERT_TRUE(fixture.document.redoNextEdit());
    EXPECT_EQ(fixture.document.getFigureList().size(), 2u);
}

} // namespace
