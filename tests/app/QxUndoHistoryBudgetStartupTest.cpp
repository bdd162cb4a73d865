// The started program's unlimited undo history under a small memory budget:
// figures added and deleted again through 選択された図形の削除 one after
// another keep only the newest deletions the budget's share holds, and the
// status bar says once that old entries were dropped.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxMemoryBudget.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/exchange/iges_write_scene.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class UndoHistoryBudgetStartupTest : public ProgramStartupTest {
protected:
    QString statusText() const {
        const auto* pane = app.mainFrame->statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane"));
        return pane != nullptr ? pane->text() : QString();
    }
};

TEST_F(UndoHistoryBudgetStartupTest, DeletionsOfBigFiguresKeepTheHistoryWithinItsShare) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    ASSERT_TRUE(document.undoHistory().isUnlimited());
    QAction* erase = app.mainFrame->action(32814);
    ASSERT_NE(erase, nullptr);
    constexpr std::uint64_t mb = std::uint64_t{1} << 20;
    const QxMemoryBudget::ScopedAvailable budget(64 * mb);
    const QString trimmed =
        QStringLiteral("メモリが足りなくならないように、編集履歴の古いものを削除しました。");
    int told = 0;
    for (int cycle = 0; cycle < 12; ++cycle) {
        app.mainFrame->setStatusMessage(u"");
        QxTriangleMeshFigure* mesh = igesSceneMesh(40000);
        document.addFigure(mesh);
        mesh->select(true);
        document.updateFigureStatistics();
        app.mainFrame->updateCommandStates();
        ASSERT_TRUE(erase->isEnabled()) << cycle;
        erase->trigger();
        ASSERT_TRUE(document.getFigureList().empty()) << cycle;
        told += statusText() == trimmed;
    }
    // Each deletion holds a mesh of about 5 MB: a quarter of the 64 MB with
    // what the history holds counted in keeps four of them.
    EXPECT_LE(document.undoHistory().count(), 5);
    EXPECT_GE(document.undoHistory().count(), 1);
    EXPECT_GT(document.undoHistory().droppedCount(), 0u);
    EXPECT_EQ(told, 1) << "said once";
    // The newest deletion still undoes.
    ASSERT_TRUE(document.undoHistory().undoLastEdit());
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

} // namespace
