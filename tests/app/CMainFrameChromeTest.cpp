// The main window's own commands: the tool-bar toggles, the command gate
// with click help, context help and the home page, the tool-bar pop-up and
// the restore of floating panes.

#include "tests/app/main_frame_fixture.h"

#include "app/QxContextHelp.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWhatsThis>

#include <string>
#include <vector>

namespace {

constexpr char helpPage[] = "https://help.example/v2_8/hlp/contextHelp.aspx";

// Click help, F1 and the home page all end in the frame's urlOpener. Tests that use
// createFrameWithPages record each address in opened instead of starting a browser, and compare
// the whole list, so a page opened twice fails as well as a wrong one.
class MainFrameChromeTest : public MainFrameFixture {
protected:
    // Qt keeps the What's This mode for the whole application, not per window. A test that stops
    // at a failed ASSERT while the mode is on would hand it to the next test, so it is left here.
    ~MainFrameChromeTest() override {
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
    }
    // The addresses are set before updateCommandStates because the enabled state of click help and
    // of the home page command depends on them.
    CMainFrame& createFrameWithPages() {
        createFrame();
        frame->contextHelpPage = helpPage;
        frame->homePage = "https://www.example/";
        frame->urlOpener = [this](const QUrl& url) { opened.push_back(url.toString().toStdString()); };
        frame->updateCommandStates();
        return *frame;
    }
    // Matches the command id kept in each action's data. The result is null when no action carries
    // the id, and also when the action's widget is not a QToolButton, so check it before use.
    QToolButton* mainBarButton(int id) const {
        for (QAction* button : frame->toolBar(0)->actions())
            if (button->data().toInt() == id)
                return qobject_cast<QToolButton*>(frame->toolBar(0)->widgetForAction(button));
        return nullptr;
    }

    std::vector<std::string> opened;
};


TEST_F(MainFrameChromeTest, EachToggleShowsOrHidesItsBarAndIsCheckedWhileItShows) {
    createFrame();
    // The order matters: the position of an id is also the index of its tool bar, so 32856 goes
    // with bar 0 and 33159 with bar 5.
    const int toggles[] = {32856, 32857, 32941, 32942, 33686, 33159};
    for (int i = 0; i < 6; ++i) {
        QAction* item = frame->action(toggles[i]);
        ASSERT_NE(item, nullptr) << toggles[i];
        frame->updateCommandStates();
        EXPECT_TRUE(item->isChecked()) << toggles[i];
        frame->OnCommand(toggles[i]);
        // isVisibleTo asks whether the bar would show if the frame did, so the answer does not
        // depend on the frame being on screen.
        EXPECT_FALSE(frame->toolBar(i)->isVisibleTo(frame.get())) << toggles[i];
        frame->updateCommandStates();
        EXPECT_FALSE(item->isChecked()) << toggles[i];
        frame->OnCommand(toggles[i]);
        EXPECT_TRUE(frame->toolBar(i)->isVisibleTo(frame.get())) << toggles[i];
    }
    // In the pop-up "ツールバー" of the View menu and in the bars' pop-up.
    EXPECT_EQ(frame->action(32856)->text(), QStringLiteral("メイン"));
    bool inViewMenu = false;
    // associatedObjects gives the holders the action was added to. The item may sit in several
    // menus, so a hit is kept while the loop goes on.
    for (QObject* holder : frame->action(33159)->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            inViewMenu = inViewMenu || menu->title() == QStringLiteral("ツールバー");
    EXPECT_TRUE(inViewMenu);
    std::unique_ptr<QMenu> popup(frame->createPopupMenu());
    EXPECT_TRUE(popup->actions().contains(frame->action(33686)));
}

TEST_F(MainFrameChromeTest, ClickHelpEnablesEveryItemEvenWhileCommandsAreBlocked) {
    createFrameWithPages();
    QAction* item = frame->action(57600);
    frame->commandsEnabled = false;
    frame->updateCommandStates();
    EXPECT_FALSE(item->isEnabled()) << "blocked during long work";

    // The block is lifted to start click help and then set again, so the items found enabled below
    // owe it to the mode alone.
    frame->commandsEnabled = true;
    ASSERT_TRUE(frame->OnCommand(57669));
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    frame->commandsEnabled = false;
    frame->updateCommandStates();
    EXPECT_TRUE(item->isEnabled()) << "click help enables every item";
    EXPECT_TRUE(frame->action(33150)->isEnabled()) << "even one without a handler";

    // With the block still set, leaving the mode must disable the item again at the next update.
    QWhatsThis::leaveWhatsThisMode();
    frame->updateCommandStates();
    EXPECT_FALSE(item->isEnabled());
    frame->commandsEnabled = true;
}

TEST_F(MainFrameChromeTest, AButtonClickedInClickHelpOpensItsCommandsPageInsteadOfRunning) {
    createFrameWithPages();
    addCountingCommand(40000, u"テストです。\nテスト");
    frame->OnCommand(57669);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QToolButton* newButton = mainBarButton(57600);
    ASSERT_NE(newButton, nullptr);
    QTest::mouseClick(newButton, Qt::LeftButton);
    settle();
    // In click help the button's id becomes the query of the help page, here ?command=57600.
    EXPECT_EQ(opened, std::vector<std::string>{std::string(helpPage) + "?command=57600"});
    // One click uses the mode up; the next click would run its command again.
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(frame->action(57669)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
}

TEST_F(MainFrameChromeTest, FOneInADialogOpensItsResourcePage) {
    createFrameWithPages();
    QDialog dialog(frame.get());
    dialog.setProperty("helpResourceId", 170);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F1);
    // This dialog has no helpResourceId, so its F1 must add nothing to the one page opened before.
    QDialog plain(frame.get());
    plain.show();
    QTest::keyClick(&plain, Qt::Key_F1);
    EXPECT_EQ(opened, std::vector<std::string>{std::string(helpPage) + "?resource=170"});
}

TEST_F(MainFrameChromeTest, ContextHelpOpensOnlyCommandAndResourceIds) {
    createFrameWithPages();
    // A help id is a base plus a number. 0x10000 + 32820 = 98356 opens command 32820, and 0x20000
    // + 170 = 131242 opens resource 170. 0xFFFF lies just below the command base and 0x40000
    // belongs to neither kind, so both open nothing.
    const struct {
        std::uint32_t helpId;
        std::string expected;
    } cases[] = {
        {0x10000 + 32820, std::string(helpPage) + "?command=32820"},
        {0x20000 + 170, std::string(helpPage) + "?resource=170"},
        {0x40000, ""},
        {0xFFFF, ""},
    };
    for (const auto& c : cases) {
        opened.clear();
        frame->showContextHelp(c.helpId);
        EXPECT_EQ(opened, c.expected.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.expected})
            << c.helpId;
    }
    opened.clear();
    frame->OnCommand(33676);
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example/"});
}

TEST_F(MainFrameChromeTest, HelpAndHomePageAreOffWithoutAnAddress) {
    createFrame();
    frame->contextHelpPage.clear();
    frame->homePage.clear();
    frame->updateCommandStates();
    EXPECT_FALSE(frame->action(57669)->isEnabled());
    EXPECT_FALSE(frame->action(33676)->isEnabled());
    EXPECT_EQ(frame->action(57669)->text(), QStringLiteral("クリックヘルプ(&C)"));
    EXPECT_EQ(frame->action(33676)->text(), QStringLiteral("ホームページへ(&H)..."));
}

TEST_F(MainFrameChromeTest, HomePageWithoutABrowserSaysSo) {
    // The plain createFrame is used because createFrameWithPages would install the recording
    // opener and no browser would be looked for.
    createFrame();
    // No browser and no opener can be found.
    QTemporaryDir emptyPath;
    ASSERT_TRUE(emptyPath.isValid());
    const QByteArray oldPath = qgetenv("PATH");
    const QByteArray oldBrowser = qgetenv("BROWSER");
    const QByteArray oldDefault = qgetenv("DEFAULT_BROWSER");
    // An empty folder as the whole PATH makes a search for a program by its bare name fail,
    // whatever is installed on the machine.
    qputenv("PATH", emptyPath.path().toUtf8());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    frame->homePage = "https://www.example/";
    frame->updateCommandStates();
    ASSERT_TRUE(frame->action(33676)->isEnabled());
    frame->action(33676)->trigger();
    // The environment belongs to the whole process. It is put back before the error checks, since
    // a failing ASSERT there returns at once and would leave the empty PATH to later tests.
    qputenv("PATH", oldPath);
    // qgetenv returns an empty array for an unset variable, so one that was unset before stays
    // unset.
    if (!oldBrowser.isEmpty())
        qputenv("BROWSER", oldBrowser);
    if (!oldDefault.isEmpty())
        qputenv("DEFAULT_BROWSER", oldDefault);
    ASSERT_EQ(prompts->errors.size(), 1u);
    EXPECT_TRUE(prompts->errors[0].starts_with(u"ブラウザを起動できませんでした。"));
    EXPECT_NE(prompts->errors[0].find(u"https://www.example/"), std::u16string::npos);
}

TEST_F(MainFrameChromeTest, RestoredFloatingPanesComeBackIntoTheWorkArea) {
    createFrame();
    Qx3DViewFramePane* left = frame->pane(3);
    Qx3DViewFramePane* high = frame->pane(4);
    for (Qx3DViewFramePane* p : {left, high}) {
        p->setFloating(true);
        p->show();
        // Hidden again, so that a pane seen at the end can only have been shown by the restore.
        p->hide();
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The first pane lies wholly outside: with an area starting at 0 and a pane 200 wide it goes
    // to x = -250. The second only sticks out 10 pixels above the top edge.
    left->move(area.left() - left->frameGeometry().width() - 50, area.top() + 100);
    high->move(area.left() + 100, area.top() - 10);
    const int highLeft = high->frameGeometry().left();

    QSettings profile(QString::fromStdString(root.file("profile.ini")), QSettings::IniFormat);
    // Sections are numbered from 1 up to Count, and ID is the pane's index in the frame. The first
    // section lacks its ID, and the two after it must still be read.
    profile.setValue("FloatingPane/Count", 3);
    profile.setValue("FloatingPane_1/Visible", 1); // no ID: skipped
    profile.setValue("FloatingPane_2/ID", 3);
    profile.setValue("FloatingPane_2/Visible", 1);
    profile.setValue("FloatingPane_3/ID", 4);
    profile.setValue("FloatingPane_3/Visible", 1);
    frame->restoreFloatingPanes(profile);
    settle();

    EXPECT_TRUE(left->isVisible());
    // Only the coordinate that was outside is corrected: this pane keeps its top, the other one
    // its left edge.
    EXPECT_EQ(left->frameGeometry().left(), area.left());
    EXPECT_EQ(left->frameGeometry().top(), area.top() + 100);
    EXPECT_TRUE(high->isVisible());
    EXPECT_EQ(high->frameGeometry().top(), area.top());
    EXPECT_EQ(high->frameGeometry().left(), highLeft);
    // No other pane may appear, for instance pane 0, which a missing ID taken as zero would name.
    for (int i = 0; i < CMainFrame::paneCount; ++i) {
        if (i != 3 && i != 4) {
            EXPECT_FALSE(frame->pane(i)->isVisible()) << i;
        }
    }
}

} // namespace
