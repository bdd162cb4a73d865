/*
 * Checks the path, folder, coordinate and dump file helpers and the query for desktop composition,
 * mostly against what the system itself reports. The tests of file name and folder parts are plain
 * tables that touch no files. The others work on state that belongs to the whole process or
 * display, such as the environment, the working folder and an X selection, and put it back before
 * they end. Two small functions ask the X server directly who owns the compositing selection,
 * which gives the last test a second view to compare with.
 */
#include "app/QxShellHelpers.h"
#include "app/QxDesktopComposition.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

TEST(ShellHelpersTest, FileNamePartRunsFromTheLastSlashToTheLastFullStop) {
    // The last full stop is searched in the whole path, not only after the slash. In "/a.b/c" it
    // stands at 2, before the last slash at 4, so nothing lies between them and the name is empty.
    // Without any full stop the name runs to the end.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/a/b.txt", "b"},
        {"name.ext", "name"},
        {"/a.b/c", ""},
        {"/a/b.tar.gz", "b.tar"},
        {"/a/b", "b"},
        {"b", "b"},
        {"/a/.hidden", ""},
        {"/a/b.", "b"},
        {"", ""},
        {"/a/b/", ""},
        {"/a/日本語.kme", "日本語"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getFileNamePart(c.path), c.name) << c.path;
    }
}

TEST(ShellHelpersTest, FolderPartIsEverythingBeforeTheLastSlash) {
    // The slash itself is dropped, so a file in the root folder and a bare file name both give an
    // empty folder.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/a/b.txt", "/a"}, {"b.txt", ""}, {"/b.txt", ""},
        {"/a/b/", "/a/b"},  {"", ""},      {"a/b/c", "a/b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getFolderPart(c.path), c.folder) << c.path;
    }
}

TEST(ShellHelpersTest, ProgramFolderHoldsThisProgramAndHasNoTrailingSlash) {
    const std::string folder = getProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // On Linux this link points to the running executable, which gives the expected folder without
    // using the helper.
    EXPECT_EQ(folder, std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    EXPECT_TRUE(std::filesystem::exists(folder + "/km_app_tests"));
}

TEST(ShellHelpersTest, AppDataFolderIsTheXdgDataHomeWithoutTrailingSlash) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(saved, nullptr); // the test main points it at a private folder
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    const std::string original = saved;
    EXPECT_EQ(getAppDataFolder(), original);

    ::setenv("XDG_DATA_HOME", (original + "/").c_str(), 1);
    EXPECT_EQ(getAppDataFolder(), original);
    ::setenv("XDG_DATA_HOME", original.c_str(), 1);
}

TEST(ShellHelpersTest, ClientToScreenConvertsInPlaceWithYFirst) {
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(130, 170, 200, 100);
    window.show();
    // The window system may place the window only after it is shown, so the origin is read once it
    // is exposed and not assumed to be 130, 170.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    // Different offsets for the two axes make swapped arguments show up as a wrong result.
    int y = 7;
    int x = 3;
    clientToScreenXY(y, x, &window);
    EXPECT_EQ(x, origin.x() + 3);
    EXPECT_EQ(y, origin.y() + 7);
}

TEST(ShellHelpersTest, StaleDumpFileBesideTheProgramIsRemoved) {
    const std::filesystem::path dump = getProgramFolder() + "/qx_dump.txt";
    std::ofstream(dump) << "stale";
    ASSERT_TRUE(std::filesystem::exists(dump));
    removeStaleDumpFile();
    EXPECT_FALSE(std::filesystem::exists(dump));
    removeStaleDumpFile(); // nothing there: nothing happens
    EXPECT_FALSE(std::filesystem::exists(dump));
}

// Without a known program folder the name must not become "/qx_dump.txt" or
// a file of the working folder.
TEST(ShellHelpersTest, UnknownProgramFolderRemovesNothing) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("km-dump-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::ofstream("qx_dump.txt") << "someone else's";
    // The working folder now holds a file of the very name that would be deleted if an empty
    // folder were joined into a relative path.
    removeStaleDumpFile(std::string());
    EXPECT_TRUE(std::filesystem::exists(folder / "qx_dump.txt"));
    // With the folder given, the same file does go, so the call above spared it because of the
    // empty folder and not for some other reason.
    removeStaleDumpFile(folder.string());
    EXPECT_FALSE(std::filesystem::exists(folder / "qx_dump.txt"));
    // Leave the folder before deleting it; otherwise later tests would run in a working folder
    // that no longer exists.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
}

// ---- desktop composition ----

xcb_atom_t compositorAtom(xcb_connection_t* connection) {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name means the DISPLAY variable. The screen number is needed because each screen has
    // its own selection, _NET_WM_CM_S0 for screen 0. The host string is allocated by the call and
    // has to be freed here.
    xcb_parse_display(nullptr, &host, &display, &screen);
    std::free(host);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    // The 0 in the request creates the atom if nobody has used the name yet, so no atom in the
    // result means that the request failed. Replies from xcb are released with free.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t atom) {
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom),
                                      nullptr),
        &std::free);
    return reply ? reply->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// Poses as the display's compositing manager for a moment, which every other
// program on the display would see.
TEST(DesktopCompositionExclusiveDisplayTest, FollowsTheOwnerOfTheCompositingSelection) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs an X11 display";
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t atom = compositorAtom(connection);
    ASSERT_NE(atom, static_cast<xcb_atom_t>(XCB_ATOM_NONE));
    // Taking the selection would push out a compositing manager that is already running. In that
    // case only the positive answer is checked and the rest is skipped.
    if (selectionOwner(connection, atom) != XCB_WINDOW_NONE) {
        EXPECT_TRUE(isDwmCompositionEnabled());
        GTEST_SKIP() << "a real compositing manager runs";
    }
    EXPECT_FALSE(isDwmCompositionEnabled());

    // Pose as a compositing manager for a moment.
    QWidget owner;
    // Asking for winId creates the native window, and the selection needs a real window as its
    // owner.
    const auto window = static_cast<xcb_window_t>(owner.winId());
    xcb_set_selection_owner(connection, window, atom, XCB_CURRENT_TIME);
    xcb_flush(connection);
    // Waiting for this reply also makes sure that the server has handled the change of owner
    // before the helper is asked.
    ASSERT_EQ(selectionOwner(connection, atom), window);
    EXPECT_TRUE(isDwmCompositionEnabled());

    // Naming no window as owner gives the selection up. The answer has to turn false again, so it
    // must not be remembered from the earlier call.
    xcb_set_selection_owner(connection, XCB_WINDOW_NONE, atom, XCB_CURRENT_TIME);
    xcb_flush(connection);
    EXPECT_FALSE(isDwmCompositionEnabled());
}

} // namespace
