// The shell's open of a document: the question before discarding figures,
// a failed load, and a load that restores the eye position marked for
// opening.

#include "document/QxWqzFileIO.h"
#include "tests/document/document_test_support.h"
#include "tests/figures/figure_test_support.h"

namespace {

using OpenFixture = DocumentFixture;

} // namespace

// The question comes before anything is touched. On a no the open returns false without having
// begun a view update, and both the figure and the modified flag survive.
TEST_F(OpenFixture, DecliningToDiscardTheFiguresLeavesTheDocumentAlone) {
    document->addFigure(new CoreTestFigure({{0, 0, 0}}));
    document->setModified(true);
    prompts.yesNoAnswers = {false};
    EXPECT_FALSE(document->openDocument(root.file("other.kme")));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0], u"すべての図形を削除します。よろしいですか？");
    EXPECT_EQ(document->getFigureList().size(), 1u);
    EXPECT_TRUE(document->isModified());
    EXPECT_FALSE(views.called("beginUpdate"));
}

TEST_F(OpenFixture, AFailedLoadLeavesAnEmptyUnchangedDocumentAndPostsNew) {
    // The memo is set so that the test can see the old content go even though nothing was loaded
    // in its place.
    document->memo = u"before";
    prompts.failOnUnscripted = false;
    // The result is true although the file does not exist: false is what a declined question
    // gives. The failed load shows in the posted new-document command instead.
    EXPECT_TRUE(document->openDocument(root.file("missing.kme")));
    EXPECT_TRUE(views.called("postNewDocumentCommand"));
    // Both depths must be back at zero on the failure path too, or the views would stay locked or
    // in the middle of an update.
    EXPECT_EQ(views.updateDepth, 0);
    EXPECT_EQ(views.lockDepth, 0);
    ASSERT_EQ(document->getMaterialList().size(), 1u);
    EXPECT_TRUE(document->memo.empty());
    EXPECT_FALSE(document->isModified());
}

TEST_F(OpenFixture, OpeningRestoresTheMarkedEyePositionAndTheMemo) {
    // The path lies in the fixture's folder because the other folder goes out of scope with the
    // block, before the file is opened.
    const std::string path = root.file("scene.kme");
    {
        // Written by the native writer of a second document.
        WqzTestFolder other;
        CMy3DViewDoc source(other.file("autosave"));
        source.memo = u"hello";
        source.setDocumentWriter(nullptr);
        auto eye = std::make_unique<QxViewpoint>(u"start");
        // The open looks for this mark. The angle of 30 differs from zero so that it can be
        // recognised in the view angles the views receive.
        eye->openWithDocument = true;
        eye->viewAngle1 = 30.0;
        source.getEyePositions().push_back(std::move(eye));
        QxWqzFileIO io(true);
        io.writeDocument(path, nullptr, source);
    }
    prompts.failOnUnscripted = false;
    ASSERT_TRUE(document->openDocument(path));
    EXPECT_FALSE(views.called("postNewDocumentCommand"));
    EXPECT_EQ(document->memo, u"hello");
    ASSERT_EQ(document->getEyePositions().size(), 1u);
    EXPECT_EQ(views.lastAppliedViewpointName, u"start");
    EXPECT_TRUE(views.called("fitToBox"));
    EXPECT_DOUBLE_EQ(views.lastViewAngles[0], 30.0);
    EXPECT_TRUE(views.lastResetMiniCamerasOnly);
    EXPECT_EQ(views.updateDepth, 0);
    EXPECT_EQ(views.lockDepth, 0);
    // Applying the eye position during the open must not count as an edit.
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->pathName(), path);
}

TEST_F(OpenFixture, OpeningIntoAFreshDocumentEntersTheRecentListAndRemembersTheFolder) {
    const std::string path = root.file("fresh.kme");
    {
        WqzTestFolder other;
        CMy3DViewDoc source(other.file("autosave"));
        source.setDocumentWriter(nullptr);
        QxWqzFileIO(true).writeDocument(path, nullptr, source);
    }
    prompts.failOnUnscripted = false;
    ASSERT_TRUE(document->openDocument(path));
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{path});
    // The recent list takes the full path, while the remembered folder ends with a slash and has
    // no file name.
    EXPECT_EQ(prompts.lastFolders, std::vector<std::string>{root.path() + "/"});
}
