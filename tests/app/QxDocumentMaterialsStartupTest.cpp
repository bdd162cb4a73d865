// The running program registers the colour, material, texture and attribute
// commands in "編集(&E)" with their enable rules, installs the texture
// properties dialog and the attribute message lists at start-up and takes
// them out again at exit.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxTexturePropertiesForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxJointFigureDialogs.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The test builds a whole program object in an inner block, starts it, inspects it through its
// frame and document, and shuts it down with ExitInstance; the dialog hooks are sampled before,
// during and after. One table of command ids is walked twice, first on the empty document and then
// with a point in it, and the command states are refreshed before each walk. The recording class
// stands in for the command windows only around the joint message call, where it keeps the titles
// it is handed.
class MaterialsStartupMessages : public QxCommandDialogs {
public:
    bool inputName(const std::u16string&, const std::u16string&, std::u16string&) override {
        return false;
    }
    void showMessageList(const std::u16string& title, const std::u16string&) override {
        titles.push_back(title);
    }
    std::unique_ptr<QxCommandProgress> openProgress() override { return nullptr; }
    bool chooseColor(std::uint32_t&) override { return false; }
    std::vector<std::u16string> titles;
};

bool materialsStartupInstalled() {
    // The hooks are joined with &&, so true means that all three are present and false that at
    // least one is absent.
    return installedFormDialog<QxTexturePropertiesForm>() != nullptr &&
           getLightDialogs() != nullptr && static_cast<bool>(getJointMessageListHandler());
}

TEST(DocumentMaterialsStartupTest, CommandsSitInTheEditMenuWithTheirRulesAndDialogsAreInstalled) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    EXPECT_FALSE(materialsStartupInstalled());
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.mainFrame, nullptr);
        CMainFrame& frame = *app.mainFrame;
        EXPECT_TRUE(materialsStartupInstalled());

        const QString edit = QStringLiteral("編集(&E)");
        const QString colourAll = QStringLiteral("図形の色を一度に変更(&F)");
        // Two commands of one submenu can differ: 32780 stays disabled with a point in the
        // document, while 32782 becomes enabled.
        const struct {
            int id;
            QStringList path;
            bool enabledWithAPoint;
        } commands[] = {
            {32795, {edit}, true},
            {32864, {edit}, true}, // the material list is the chooser
            {33164, {edit}, true},
            {32780, {edit, colourAll}, false},
            {32782, {edit, colourAll}, true},
            {32778, {edit, colourAll}, false},
            {32798, {edit}, false},
        };
        frame.updateCommandStates();
        for (const auto& c : commands) {
            const QxCommand* command = frame.commands().find(c.id);
            ASSERT_NE(command, nullptr) << c.id;
            EXPECT_TRUE(command->handler) << c.id;
            EXPECT_EQ(menuWalk::titlesTo(frame, c.id), c.path) << c.id;
            ASSERT_NE(frame.action(c.id), nullptr) << c.id;
            EXPECT_FALSE(frame.action(c.id)->isEnabled()) << c.id << " with an empty document";
        }

        app.document->addFigure(new QxPointFigure(Qx3DPoint{0, 0, 0}));
        // Statistics come first and command states second, so that a rule reading the statistics
        // already sees the new point.
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        for (const auto& c : commands)
            EXPECT_EQ(frame.action(c.id)->isEnabled(), c.enabledWithAPoint) << c.id;

        // Several joints' summaries reach the command windows' message list.
        MaterialsStartupMessages messages;
        // The recorder is a local that dies before the program object does, so the earlier dialogs
        // are put back before ExitInstance runs; otherwise a dangling pointer would stay
        // installed.
        QxCommandDialogs* previous = commandDialogs();
        installCommandDialogs(&messages);
        getJointMessageListHandler()(u"複数の関節", u"2");
        installCommandDialogs(previous);
        // Comparing the whole vector also proves that the handler showed exactly one list.
        EXPECT_EQ(messages.titles, std::vector<std::u16string>{u"複数の関節"});

        // Exit is called while the object still exists, so the next check sees the work of
        // ExitInstance and not of the destructor.
        app.ExitInstance();
        EXPECT_FALSE(materialsStartupInstalled());
    }
}

} // namespace
