// The render window in the running program: made hidden at start-up (640 ×
// 480, centred), its two main-window commands, the image size arriving from
// the reset, the settings file and the document, the close of the main
// window while a render runs, and the window's state in the settings file.

#include "app/QxSettingsSections.h"
#include "app/render/QxRenderWndDialogs.h"
#include "app/render/QxRenderWndEndMessagePane.h"
#include "render/window/QxRenderWindowGeometry.h"
#include "tests/app/render/render_startup_support.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Both ids belong to the main window's frame and are looked up there with frame().action. The
// render window's own commands, such as 32867, are found on the window itself with commandAction.
constexpr int renderWindowCommand = 32868;
constexpr int startRenderingCommand = 33155;

// Binary mode keeps the bytes as given, with no translation of line ends. An output stream does
// not create missing folders and reports a failed open through its state alone, so the folder of
// the path must exist before the call.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Builds the smallest settings file these tests need: state goes directly under ApplicationState,
// size inside RenderingSetting. Both are pasted in as raw XML, so the caller passes complete,
// well-formed elements. An empty string leaves its place empty, as for a file that says nothing
// about it.
std::string settingsWithRenderWindow(const std::string& state, const std::string& size = "") {
    return "<?xml version=\"1.0\"?>\n<KalvenModeller><Version Major=\"2\" Minor=\"8\"/>"
           "<ApplicationState>" +
           state + "<RenderingSetting>" + size + "</RenderingSetting></ApplicationState></KalvenModeller>\n";
}

// The tests call start() themselves instead of leaving it to the fixture's set-up, so that one of
// them can put a settings file in place first. window, core() and manager() are used after start()
// has succeeded.
class RenderWindowStartupTest : public RenderStartupFixture {};

TEST_F(RenderWindowStartupTest, StartUpMakesTheWindowHiddenAt640x480AndCentred) {
    ASSERT_TRUE(start());
    EXPECT_EQ(manager().renderWindow(), &core());
    EXPECT_EQ(window->parentWidget(), app.mainFrame);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(core().imageWidth(), 640);
    EXPECT_EQ(core().imageHeight(), 480);
    EXPECT_EQ(manager().renderSettings().imageWidth, 640);
    EXPECT_EQ(manager().renderSettings().imageHeight, 480);
    // Centring the window again from its current metrics must give the frame it already has. This
    // checks the position without writing down a screen size, which differs between machines.
    const QxRenderWindowMetrics metrics = window->windowMetrics();
    EXPECT_EQ(centreRenderWindow(metrics), metrics.frame);
    // The image size dialog and the setup sheet are installed with it.
    window->updateCommandStates();
    EXPECT_TRUE(window->commandAction(32867)->isEnabled());
    EXPECT_TRUE(window->commandAction(32870)->isEnabled());
}

TEST_F(RenderWindowStartupTest, WindowIsAToolWindowOfTheMainFrameSoItStaysAboveIt) {
    ASSERT_TRUE(start());
    EXPECT_EQ(window->parentWidget(), app.mainFrame);
    // A tool window that has a parent is kept above that parent by Qt, which is why the type and
    // the parent are checked together.
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(RenderWindowStartupTest, WindowShownAtStartUpIsOwnedByTheMainWindowsWindow) {
    // The last run ended with the window open: it is shown again before the
    // main window has a window of its own.
    std::filesystem::create_directories(std::filesystem::path(settingsFilePath()).parent_path());
    // The file has to be there before start(), since the start-up itself reads it and shows the
    // window.
    writeText(settingsFilePath(),
              settingsWithRenderWindow("<RenderingWindowState show=\"true\" type=\"default\">"
                                       "<Position left=\"100\" right=\"600\" top=\"100\" "
                                       "bottom=\"500\"/></RenderingWindowState>"));
    ASSERT_TRUE(start());
    QApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    // windowHandle() is null until a widget has a native window. Both handles are checked first,
    // so that the comparison below cannot pass on two null pointers.
    ASSERT_NE(window->windowHandle(), nullptr);
    ASSERT_NE(app.mainFrame->windowHandle(), nullptr);
    // The window system keeps it above its owner only with this link.
    EXPECT_EQ(window->windowHandle()->transientParent(), app.mainFrame->windowHandle());
}

TEST_F(RenderWindowStartupTest, WindowCommandShowsAndHidesIt) {
    ASSERT_TRUE(start());
    frame().updateCommandStates();
    QAction* item = frame().action(renderWindowCommand);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    // One command does both: the first trigger shows the window and the second hides it. The check
    // mark is read after updateCommandStates() has brought it in line with the window.
    item->trigger();
    EXPECT_TRUE(window->isVisible());
    frame().updateCommandStates();
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RenderWindowStartupTest, StartRenderingShowsTheWindowAndRenders) {
    ASSERT_TRUE(start());
    holdRenders();
    // Set before the command is sent, so the render runs straight through. The closing test below
    // sets it later to keep a render going for as long as it needs.
    release = true;
    frame().updateCommandStates();
    ASSERT_TRUE(frame().action(startRenderingCommand)->isEnabled());
    frame().OnCommand(startRenderingCommand);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(endToEnd::processEventsUntil([this] { return renders.load() == 1; }));
    ASSERT_TRUE(waitForRenderEnd());
    // The end pane comes up through events handled after the render has ended, so it is waited for
    // instead of being read at once.
    EXPECT_TRUE(endToEnd::processEventsUntil(
        [this] { return window->endMessageDock()->isVisibleTo(window); }));
}

TEST_F(RenderWindowStartupTest, ImageSizeArrivesThroughTheWindowFromResetSettingsAndDocument) {
    ASSERT_TRUE(start());
    // The start is neither the default size nor the default flag: the third argument sets
    // keepViewAspect. The reset below therefore has a size and a flag to put back.
    ASSERT_EQ(core().setImageSize(100, 90, true, false), QxImageSizeResult::Changed);

    app.resetSettings();
    EXPECT_EQ(core().imageWidth(), 640);
    EXPECT_EQ(core().imageHeight(), 480);
    EXPECT_FALSE(manager().renderSettings().keepViewAspect);

    // The settings file: both sides present, a side of 0 read as 1.
    const std::string settings = folder.file("import.xml");
    writeText(settings, settingsWithRenderWindow(
                            "", "<Image><Size><Width>200</Width><Height>0</Height></Size></Image>"));
    // The size must reach both the window's image and the manager's render settings. The stored
    // height of 0 has to arrive as 1 in both, not in the image alone.
    ASSERT_TRUE(app.readSettingsXml(settings));
    EXPECT_EQ(core().imageWidth(), 200);
    EXPECT_EQ(core().imageHeight(), 1);
    EXPECT_EQ(manager().renderSettings().imageHeight, 1);

    // The document's render settings.
    const std::string scene = folder.file("scene.kme");
    writeRenderSceneDocument(scene, folder.file("writer-autosave"), 64, 48);
    // 64 × 48 differs from the 200 × 1 left by the settings file, so the values below can come
    // from nothing but the document.
    app.openCommandLineFiles({scene});
    EXPECT_EQ(core().imageWidth(), 64);
    EXPECT_EQ(core().imageHeight(), 48);
    EXPECT_EQ(manager().renderSettings().imageWidth, 64);
}

// A step taken back (a failed open) gives the window on screen the image it
// held: its size, its view's size and the settings' size.
TEST_F(RenderWindowStartupTest, RestoringTheHeldImageBringsBackItsSize) {
    ASSERT_TRUE(start());
    ASSERT_EQ(core().setImageSize(400, 300, true, false), QxImageSizeResult::Changed);
    // The hold is taken at 400 × 300 with keepViewAspect set. The change to 600 × 500 also clears
    // the flag, so the restore has to bring back the flag as well as the size.
    core().holdImage();
    ASSERT_EQ(core().setImageSize(600, 500, false, false), QxImageSizeResult::Changed);
    core().restoreHeldImage();
    EXPECT_EQ(core().imageWidth(), 400);
    EXPECT_EQ(core().imageHeight(), 300);
    EXPECT_EQ(core().displayImage().width(), 400);
    EXPECT_EQ(core().imageLayout().imageWidth(), 400);
    EXPECT_EQ(core().imageLayout().imageHeight(), 300);
    EXPECT_EQ(manager().renderSettings().imageWidth, 400);
    EXPECT_EQ(manager().renderSettings().imageHeight, 300);
    EXPECT_TRUE(manager().renderSettings().keepViewAspect);
    // The hold is over: a new size stays.
    ASSERT_EQ(core().setImageSize(600, 500, false, false), QxImageSizeResult::Changed);
    // Nothing is held any more, so this second restore must leave the 600 × 500 image alone.
    core().restoreHeldImage();
    EXPECT_EQ(core().imageWidth(), 600);
}

TEST_F(RenderWindowStartupTest, MainWindowWaitsForARenderBeforeItCloses) {
    ASSERT_TRUE(start());
    holdRenders();
    window->runCommand(QxRenderWndFrame::renderCommand);
    // The render runs beside the event loop. Waiting for the rendering flag makes sure that the
    // close below meets a running render and not one still about to start.
    ASSERT_TRUE(endToEnd::processEventsUntil([this] { return core().rendering.load(); }));
    QApplication::processEvents();
    EXPECT_FALSE(frame().commandsEnabled);
    // close() returns false when the window refuses the close event. The main window stays visible
    // and can be closed once the render has ended.
    EXPECT_FALSE(frame().close());
    EXPECT_TRUE(frame().isVisible());
    release = true;
    ASSERT_TRUE(waitForRenderEnd());
    QApplication::processEvents();
    EXPECT_TRUE(frame().commandsEnabled);
    EXPECT_TRUE(frame().isEnabled());
    // The end pane is closed before the settings are written: the stored
    // height is the window's without it.
    ASSERT_TRUE(window->endMessageDock()->isVisibleTo(window));
    EXPECT_TRUE(frame().close());
    EXPECT_FALSE(window->endMessageDock()->isVisibleTo(window));
    QxXmlDocument xml;
    // The settings file is written as part of the accepted close, so it can be read as soon as
    // close() has returned true.
    ASSERT_TRUE(xml.load(settingsFilePath()));
    const QxXmlElement position =
        findSettingsContainer(xml.root()).child("RenderingWindowState").child("Position");
    ASSERT_TRUE(position);
    // The file stores edges, not a size, so the height is bottom minus top. It must equal the
    // height after the end pane has gone. std::stoi throws on text that does not begin with a
    // number, which also fails the test.
    EXPECT_EQ(std::stoi(position.attribute("bottom")) - std::stoi(position.attribute("top")),
              window->height());
}

class RenderWindowSettingsTest : public RenderStartupFixture {};

TEST_F(RenderWindowSettingsTest, StateIsWrittenAndReadBack) {
    ASSERT_TRUE(start());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->setGeometry(130, 120, 500, 420);
    // The window system may apply a new geometry later than the call, so the test waits until it
    // has arrived. Writing the settings earlier could store the old place.
    ASSERT_TRUE(endToEnd::processEventsUntil(
        [this] { return window->geometry() == QRect(130, 120, 500, 420); }));
    const std::string path = folder.file("state.xml");
    ASSERT_TRUE(app.writeSettingsXml(path));

    // The window is moved and hidden after the write, so the read has to restore both the place
    // and the visibility.
    window->setGeometry(300, 200, 520, 430);
    window->hide();
    ASSERT_TRUE(app.readSettingsXml(path));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(endToEnd::processEventsUntil(
        [this] { return window->geometry() == QRect(130, 120, 500, 420); }))
        << window->geometry().x() << "," << window->geometry().y();

    // A hidden window is stored hidden.
    window->hide();
    ASSERT_TRUE(app.writeSettingsXml(path));
    // Shown again first, so that the hidden state checked below is the work of the read.
    window->show();
    ASSERT_TRUE(app.readSettingsXml(path));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RenderWindowSettingsTest, ReadingClampsThePlaceAndAnyOtherTypeMaximizes) {
    ASSERT_TRUE(start());
    const std::string path = folder.file("state.xml");
    // Left −50 becomes 0, and the width is then taken from there: 10 − 0 = 10, raised to 100. The
    // top of 30.7 loses its fraction and becomes 30, which gives a height of 400 − 30 = 370.
    writeText(path, settingsWithRenderWindow(
                        "<RenderingWindowState show=\"true\" type=\"default\">"
                        "<Position left=\"-50\" right=\"10\" top=\"30.7\" bottom=\"400\"/>"
                        "</RenderingWindowState>"));
    ASSERT_TRUE(app.readSettingsXml(path));
    // Left −50 reads as 0, a width of 10 as 100; the window's own minimum
    // width (the progress pane's) still holds.
    const int width = std::max(100, window->minimumWidth());
    EXPECT_TRUE(endToEnd::processEventsUntil(
        [&] { return window->geometry() == QRect(0, 30, width, 370); }))
        << window->geometry().x() << "," << window->geometry().y() << " "
        << window->geometry().width() << "x" << window->geometry().height();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMaximized());

    // A type other than "default" maximizes the window and needs no Position element. With
    // show="false" the window must take on the maximized state without appearing.
    writeText(path, settingsWithRenderWindow(
                        "<RenderingWindowState show=\"false\" type=\"normal\"/>"));
    ASSERT_TRUE(app.readSettingsXml(path));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(window->isVisible());
}

TEST(RenderWindowSettingsRectTest, PlaceIsKeptOnTheScreenAndAtLeast100) {
    const QSize screen(1280, 1024);
    // Left and top are moved first, to between 0 and the screen size less 100, and the size is
    // then measured from the moved corner. In the third case 2000 becomes 1280 − 100 = 1180 and
    // 1024 − 100 = 924, so the width is 2100 − 1180 = 920 and the height 2100 − 924 = 1176. Right
    // and bottom are not limited, so the rectangle may reach past the screen. In the last case
    // both sides of 10 are raised to 100.
    const struct {
        int left, top, right, bottom;
        QRect expected;
    } cases[] = {
        {100, 50, 740, 530, QRect(100, 50, 640, 480)},
        {-50, 30, 600, 400, QRect(0, 30, 600, 370)},
        {2000, 2000, 2100, 2100, QRect(1180, 924, 920, 1176)},
        {10, 10, 20, 20, QRect(10, 10, 100, 100)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(renderWindowRectFromSettings(c.left, c.top, c.right, c.bottom, screen),
                  c.expected)
            << c.left << "," << c.top;
}

} // namespace
