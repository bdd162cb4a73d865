// Pasting figures into a document shown by real views: the views present the
// pasted figures without being nudged, and undo selects the earlier
// selection again.

#include "figures/core/QxUndoRecord.h" // QxUndoHistory.h needs it complete
#include "figures/basic/QxLineSegmentFigure.h"
#include "tests/view/view_manager_test_host.h"
#include "view/QxGLViewEngine.h"

#include <gtest/gtest.h>

namespace {

class PasteRedraw : public ViewManagerFixture {
protected:
    // The clipboard block of a document holding one long selected segment
    // through the origin, copied by that document.
    void copySegmentFromAnotherDocument() {
        FakeDocumentPrompts sourcePrompts;
        CMy3DViewDoc source(root.file("source-autosave"));
        source.setPrompts(&sourcePrompts);
        auto* segment = new QxLineSegmentFigure(
            Qx3DSegment(Qx3DPoint(-1000, -700, 300), Qx3DPoint(1000, 700, -300)));
        source.addFigure(segment);
        segment->select(true);
        ASSERT_TRUE(source.copyFiguresToClipboard());
        ASSERT_TRUE(sourcePrompts.clipboard.has_value());
        prompts.clipboard = sourcePrompts.clipboard;
    }

    // The main view's picture once every requested frame has been drawn.
    QImage settledPicture() {
        manager->waitForDrawingIdle();
        settle();
        manager->waitForDrawingIdle();
        return manager->getMainView()->engine->getPicture();
    }

    static int differingPixels(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return n;
    }
};

TEST_F(PasteRedraw, PastedFiguresArePresentedWithoutNudgingTheView) {
    createManager(400, 300);
    ASSERT_NE(manager->getMainView(), nullptr);
    ASSERT_TRUE(manager->getMainView()->engine->hasContext());
    copySegmentFromAnotherDocument();
    manager->redraw(false);
    const QImage before = settledPicture();
    ASSERT_FALSE(before.isNull());

    prompts.pasteOptions.push_back({true, 1, 0}); // keep the coordinates
    ASSERT_TRUE(document->pasteFiguresAtCursor());
    const QImage afterPaste = settledPicture();
    EXPECT_GT(differingPixels(before, afterPaste), 50) << "the pasted segment is not shown";

    // What a full redraw shows now is what the paste presented.
    manager->redraw(false);
    const QImage redrawn = settledPicture();
    EXPECT_EQ(differingPixels(afterPaste, redrawn), 0);
}

TEST_F(PasteRedraw, UndoSelectsThePreviousSelectionAgain) {
    createManager(400, 300);
    copySegmentFromAnotherDocument();
    auto* kept = new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)));
    document->addFigure(kept);
    kept->select(true);

    prompts.pasteOptions.push_back({true, 1, 0});
    ASSERT_TRUE(document->pasteFiguresAtCursor());
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_FALSE(kept->isSelected());
    EXPECT_TRUE(document->getFigureList()[1]->isSelected());

    manager->lockDrawing();
    ASSERT_TRUE(document->undoLastEdit());
    manager->unlockDrawing();
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_TRUE(kept->isSelected());
}

} // namespace
