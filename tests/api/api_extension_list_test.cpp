// The extension list: which files register, the menu tree built from the
// names, resident and per-call loading, and the command's run.

#include "api/QxExtensionList.h"
#include "api/public/km_api.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/api/api_test_support.h"
#include "tests/support/fault_injection.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

// Registers small test extensions by path and checks the list through its entries and menu tree,
// through the log the extensions write when called, and through what the dynamic loader still
// holds. An extension's index ties these together: its command number is 20000 plus the index, and
// execute and messageOf take that number back. Tests that compare the whole log clear it first, so
// that they see only the calls that follow. The later tests give the document's context fake
// views, to follow locks, undo steps and mouse interactions that outlive their command.
std::string testExtensionPath(const std::string& name) {
    return std::string(KM_TEST_EXTENSION_DIR) + "/" + name + ".so";
}

// RTLD_NOLOAD makes dlopen return a handle only if the module is already in the process, so asking
// never loads it.
bool extensionModuleLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this dlclose the check
    // itself would keep the module loaded, and later checks for an unloaded module would fail.
    dlclose(library);
    return true;
}

int countExtensionLogLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Fills in only the name and its parts, with no path, so the menu tests need no extension file.
// The parts come from the same splitting function that has its own test below.
QxExtensionEntry menuTestEntry(const std::u16string& name) {
    QxExtensionEntry entry;
    entry.name = name;
    entry.nameParts = splitExtensionName(name);
    return entry;
}

TEST(ApiExtensionListTest, NamesSplitIntoMenuPathsWithoutEmptyParts) {
    // Leading, doubled and trailing line breaks add no part, and a name made only of line breaks
    // has none at all. Registration refuses an extension without a name part.
    const std::vector<std::pair<std::u16string, std::vector<std::u16string>>> cases{
        {u"A\nB\nC", {u"A", u"B", u"C"}},
        {u"\nA\n\nB\n", {u"A", u"B"}},
        {u"単独", {u"単独"}},
        {u"\n\n", {}},
        {u"", {}},
    };
    for (const auto& [name, parts] : cases)
        EXPECT_EQ(splitExtensionName(name), parts);
}

TEST(ApiExtensionListTest, RegistrationChecksVersionNameImageAndRefusesExportCalls) {
    ApiTestDocument fixture;
    ApiExtensionLog log(fixture.folder.file("log.txt"));
    QxExtensionList list;
    EXPECT_FALSE(list.registerExtension(testExtensionPath("version11")));
    EXPECT_FALSE(list.registerExtension(testExtensionPath("blank"))) << "no name part";
    EXPECT_FALSE(list.registerExtension(testExtensionPath("missing")));
    // Only the path's form differs from the calls above: it names no folder, and registration
    // refuses it.
    EXPECT_FALSE(list.registerExtension("relative.so"));
    EXPECT_FALSE(isExtensionFile(testExtensionPath("version11")));
    EXPECT_TRUE(isExtensionFile(testExtensionPath("plain")));
    ASSERT_TRUE(list.registerExtension(testExtensionPath("plain")));
    ASSERT_TRUE(list.registerExtension(testExtensionPath("icon")));
    ASSERT_TRUE(list.registerExtension(testExtensionPath("square")));
    ASSERT_EQ(list.size(), 3u);
    // The refused files took no place in the list, so plain, icon and square have the indexes 0, 1
    // and 2.
    const QxExtensionEntry& plain = list.entries()[0];
    EXPECT_EQ(plain.name, u"テスト\n点の追加");
    EXPECT_EQ(plain.nameParts, (std::vector<std::u16string>{u"テスト", u"点の追加"}));
    EXPECT_EQ(plain.message, u"右クリックで点を追加します。");
    EXPECT_FALSE(plain.bitmap.has_value());
    const QxExtensionEntry& icon = list.entries()[1];
    EXPECT_TRUE(icon.message.empty()) << "no kmc_getMessage";
    ASSERT_TRUE(icon.bitmap.has_value());
    EXPECT_EQ(icon.bitmap->width, 16);
    EXPECT_EQ(icon.bitmap->height, 15);
    // Each row takes 16 pixels of 3 bytes, 48 bytes, and 15 rows make 720 bytes in all.
    ASSERT_EQ(icon.bitmap->pixels.size(), 48u * 15u);
    EXPECT_EQ(icon.bitmap->pixels[2], 255);
    EXPECT_FALSE(list.entries()[2].bitmap.has_value()) << "16 x 16 is refused";
    // Every kmc_getName call found the exports refused.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.substr(line.find(' ') + 1), "countWhileNamed 0");
    // Reading the name and message needs the module in memory, but a registered extension that is
    // not resident is let go again afterwards.
    EXPECT_FALSE(extensionModuleLoaded(testExtensionPath("plain"))) << "not resident";
}

TEST(ApiExtensionListTest, MenuTreeSharesSubMenusButNeverWithACommandItem) {
    QxExtensionList nested;
    nested.appendEntry(menuTestEntry(u"A\nB\nC"));
    nested.appendEntry(menuTestEntry(u"A\nD"));
    // The first name creates A, B and C. The second finds the sub-menu A already there and adds
    // only D to it, so the root keeps one child. Items that open a sub-menu carry the command
    // number 0, while the commands count on from 20000 in list order, wherever they sit in the
    // tree.
    const QxExtensionMenuItem root = nested.menuTree();
    ASSERT_EQ(root.children.size(), 1u);
    const QxExtensionMenuItem& a = root.children[0];
    EXPECT_EQ(a.text, u"A");
    EXPECT_EQ(a.commandId, 0);
    ASSERT_EQ(a.children.size(), 2u);
    EXPECT_EQ(a.children[0].text, u"B");
    ASSERT_EQ(a.children[0].children.size(), 1u);
    EXPECT_EQ(a.children[0].children[0].text, u"C");
    EXPECT_EQ(a.children[0].children[0].commandId, 20000);
    EXPECT_EQ(a.children[1].text, u"D");
    EXPECT_EQ(a.children[1].commandId, 20001);

    // A command item A is no sub-menu A: "A\nE" opens a new one after it.
    QxExtensionList flat;
    // The first entry is a command, 20000, with no children. Hanging E below it would make one
    // item both a command and a sub-menu, so the root gets two items with the text A.
    flat.appendEntry(menuTestEntry(u"A"));
    flat.appendEntry(menuTestEntry(u"A\nE"));
    const QxExtensionMenuItem flatRoot = flat.menuTree();
    ASSERT_EQ(flatRoot.children.size(), 2u);
    EXPECT_EQ(flatRoot.children[0].commandId, 20000);
    EXPECT_EQ(flatRoot.children[1].text, u"A");
    EXPECT_EQ(flatRoot.children[1].commandId, 0);
    ASSERT_EQ(flatRoot.children[1].children.size(), 1u);
    EXPECT_EQ(flatRoot.children[1].children[0].text, u"E");
    EXPECT_EQ(flatRoot.children[1].children[0].commandId, 20001);

    EXPECT_TRUE(QxExtensionList().menuTree().children.empty());
    // The result points at the entry's own message, not at a copy, so it is valid only while that
    // entry stays in place. Numbers on either side of the list's range, here 19999 and 20002, give
    // null.
    EXPECT_EQ(flat.messageOf(20001), &flat.entries()[1].message);
    EXPECT_EQ(flat.messageOf(20002), nullptr);
    EXPECT_EQ(flat.messageOf(19999), nullptr);
}

TEST(ApiExtensionListTest, OnlyTheFirst1001ExtensionsGetACommand) {
    QxExtensionList many;
    for (int i = 0; i < 1003; ++i)
        many.appendEntry(menuTestEntry(u"x"));
    const QxExtensionMenuItem root = many.menuTree();
    // The numbers 20000 to 21000 are 1001 commands, both ends included, so the last two of the
    // 1003 entries get no menu item. Equal names are not merged: each x is an item of its own.
    ASSERT_EQ(root.children.size(), 1001u);
    EXPECT_EQ(root.children.back().commandId, 21000);
    // An entry with index 1001 does exist. The null comes from the limit on command numbers, not
    // from the end of the list.
    EXPECT_EQ(many.messageOf(21001), nullptr);
}

// Memory running out in the initialisation ends it before the next
// extension's kmc_init: the count says how far it got, and the rest are
// unloaded without kmc_exit, so that the close tells only those initialised.
TEST(ApiExtensionListTest, AnInitialisationCutShortLeavesTheRestToBeUnloaded) {
    ApiTestDocument fixture;
    ApiExtensionLog log(fixture.folder.file("log.txt"));
    // A copy under its own path can be deleted later without touching the plain.so that the other
    // tests use.
    const std::string gone = fixture.folder.file("gone.so");
    std::filesystem::copy_file(testExtensionPath("plain"), gone);
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(testExtensionPath("plain")));
    ASSERT_TRUE(list.registerExtension(gone));
    ASSERT_TRUE(list.registerExtension(testExtensionPath("resident")));
    // Indexes 0 and 1 count as program extensions and index 2 as the first per-user one, so the
    // later shortening of the list has a boundary to correct.
    list.firstUserExtension = 2;
    list.initExtensions();
    EXPECT_EQ(list.initialisedCount(), 3u) << "a file that cannot be loaded is passed over";

    // The file gone: its loader's text is copied, and that copy is refused.
    std::filesystem::remove(gone);
    log.clear();
    bool refused = false;
    {
        // The inner block limits how long this object lives: it is destroyed before the checks
        // below, which allocate memory themselves.
        fault_injection::AllocationFault refusing({1, 0, 0, true});
        try {
            list.initExtensions();
        } catch (const std::bad_alloc&) {
            refused = true;
        }
    }
    ASSERT_TRUE(refused);
    // The count starts again with each initExtensions call: it was 3 after the first and is 1 now,
    // because only plain at index 0 was finished.
    EXPECT_EQ(list.initialisedCount(), 1u);
    // gone.so would log the same line as plain, so a single line proves that neither the copy nor
    // resident reached kmc_init.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"plain init 0"}));

    // The count of finished extensions is also the index of the first unfinished one. With 1,
    // plain at index 0 stays and the entries at 1 and 2 go.
    list.unloadFrom(list.initialisedCount());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.entries().front().path, testExtensionPath("plain"));
    // The boundary was 2, but only one entry is left, so it is pulled back to 1, the size of the
    // list.
    EXPECT_EQ(list.firstUserExtension, 1);
    EXPECT_FALSE(extensionModuleLoaded(testExtensionPath("resident")));
    log.clear();
    list.exitExtensions();
    // The log was cleared only after the unloading, so this line comes from exitExtensions alone,
    // which reaches just the one remaining extension.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"plain exit 0"}));
}

TEST(ApiExtensionListTest, ResidentModulesStayLoadedOthersOnlyAroundEachCall) {
    ApiTestDocument fixture;
    ApiExtensionLog log(fixture.folder.file("log.txt"));
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(testExtensionPath("plain")));
    ASSERT_TRUE(list.registerExtension(testExtensionPath("resident")));
    EXPECT_FALSE(extensionModuleLoaded(testExtensionPath("plain")));
    // The difference shows right after registration: resident is held from then on, while plain is
    // loaded for a call and dropped after it.
    EXPECT_TRUE(extensionModuleLoaded(testExtensionPath("resident")));
    log.clear();
    list.initExtensions();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"plain init 0", "resident init 0"}));
    EXPECT_FALSE(extensionModuleLoaded(testExtensionPath("plain")));

    // The command: the mouse operation is reset first, the settings are on
    // while it runs and restored after.
    log.clear();
    // Both settings are global. They start as false so that the values seen during the run and the
    // restored ones can be told apart.
    setDrawFigureUpdateAfterMoving(false);
    getApplicationOptions().batchMode = false;
    int resets = 0;
    bool settingsDuring = false;
    bool loadedDuring = false;
    // The first function resets the mouse operation. The second is called while the command is in
    // progress, which lets the test look at the settings, the module and executingExtension from
    // inside; there the index is 20000 - 20000 = 0. Outside a run it is -1.
    const QxExtensionRunResult result = list.execute(
        20000, [&] { ++resets; },
        [&] {
            settingsDuring = isDrawFigureUpdateAfterMoving() && getApplicationOptions().batchMode;
            loadedDuring = extensionModuleLoaded(testExtensionPath("plain"));
            EXPECT_EQ(list.executingExtension, 0);
        });
    EXPECT_EQ(result, QxExtensionRunResult::done);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(settingsDuring);
    EXPECT_TRUE(loadedDuring);
    EXPECT_FALSE(isDrawFigureUpdateAfterMoving());
    EXPECT_FALSE(getApplicationOptions().batchMode);
    EXPECT_EQ(list.executingExtension, -1);
    EXPECT_FALSE(extensionModuleLoaded(testExtensionPath("plain")));
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(lines, (std::vector<std::string>{"plain madeType 0", "plain added 1", "plain addedAgain 0",
                                               "plain registered 1", "plain releasedType 0",
                                               "plain count 1", "plain otherThreadPoint 0",
                                               "plain window 0"}));
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u);

    // 20002 would be index 2 of a list with two entries. The lookup has to come before the reset,
    // or a command that cannot run would still break off the user's mouse operation.
    EXPECT_EQ(list.execute(20002, [&] { ++resets; }, {}), QxExtensionRunResult::fileNotFound);
    EXPECT_EQ(resets, 1) << "nothing reset for an unknown extension";

    log.clear();
    list.exitExtensions();
    // plain was not in memory at this point, so exitExtensions has to load it once more to call
    // its kmc_exit.
    EXPECT_EQ(countExtensionLogLines(log.lines(), "plain exit 0"), 1);
    EXPECT_EQ(countExtensionLogLines(log.lines(), "resident exit 0"), 1);
    // Index 1 is resident. Taking its entry out of the list also gives up the hold that kept the
    // module loaded since registration.
    list.unloadExtension(1, false);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(extensionModuleLoaded(testExtensionPath("resident")));
}

TEST(ApiExtensionListTest, FoldersGiveSortedSharedObjectsAndTheFirstUserNumber) {
    ApiTestFolder folder;
    const std::string program = folder.file("program") + "/";
    const std::string user = folder.file("user") + "/";
    std::filesystem::create_directories(program);
    // A directory whose name ends in .so must not be taken for an extension. This call also
    // creates the user folder above it.
    std::filesystem::create_directories(user + "folder.so");
    for (const char* name : {"b.so", "a.so", "note.txt"})
        std::filesystem::copy_file(testExtensionPath("plain"), program + name);
    std::filesystem::copy_file(testExtensionPath("icon"), user + "c.so");
    std::filesystem::copy_file(testExtensionPath("version11"), user + "0.so");
    int firstUser = -1;
    // Names are sorted within each folder, and the program folder comes first, so 0.so stands
    // after b.so although it sorts lower. The text file and the directory are left out, and the
    // two program files make 2 the first per-user index.
    EXPECT_EQ(QxExtensionList::findExtensionFiles(program, user, firstUser),
              (std::vector<std::string>{program + "a.so", program + "b.so", user + "0.so", user + "c.so"}));
    EXPECT_EQ(firstUser, 2);
    // A folder that does not exist and an empty folder name both count as having no files, rather
    // than as an error.
    EXPECT_TRUE(QxExtensionList::findExtensionFiles(folder.file("none/"), "", firstUser).empty());

    QxExtensionList list;
    list.registerFolders(program, user);
    // The search goes by file name and finds four files, but registration then opens each one and
    // refuses 0.so. The boundary stays at 2 because the dropped file is on the per-user side.
    ASSERT_EQ(list.size(), 3u) << "the 1.1 extension is not registered";
    EXPECT_EQ(list.firstUserExtension, 2);
    EXPECT_EQ(list.entries()[2].path, user + "c.so");
}

} // namespace

namespace {

TEST(ApiExtensionThrowTest, ExceptionsOfAnExtensionSkipItAndTheProgramGoesOn) {
    ApiTestDocument fixture;
    ApiExtensionLog log(fixture.folder.file("log.txt"));
    QxExtensionList list;
    // An exception while the name is read counts as a refusal. The file takes no place in the
    // list, so throwing gets index 0 and the command 20000.
    EXPECT_FALSE(list.registerExtension(testExtensionPath("throwingname")));
    ASSERT_TRUE(list.registerExtension(testExtensionPath("throwing")));
    ASSERT_TRUE(list.registerExtension(testExtensionPath("plain")));
    log.clear();
    list.initExtensions();
    // throwing writes its line before the exception leaves kmc_init, and plain is still
    // initialised after it.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"throwing init", "plain init 0"}));

    getApplicationOptions().batchMode = false;
    // The result is done even though the command threw, so a caller cannot tell from it that the
    // extension failed. Both functions may be empty.
    EXPECT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);
    EXPECT_FALSE(getApplicationOptions().batchMode) << "restored after the exception";
    EXPECT_EQ(list.executingExtension, -1);
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u) << "what it did before throwing stays";
    EXPECT_FALSE(extensionModuleLoaded(testExtensionPath("throwing")));
}

} // namespace

#include "interaction/QxExtensionCursorIds.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"

namespace {

TEST(ApiHostileExtensionTest, EveryBadCallFailsAndWhatItLeftOpenIsClosed) {
    ApiTestDocument fixture;
    FakeViewManager views;
    QxScriptedView mainView;
    views.interactionViews.push_back(&mainView);
    // The old context is destroyed before the new one is built. A plain assignment from
    // make_unique would build the new one first, and for a moment two would exist for the same
    // document.
    fixture.context.reset();
    fixture.context = std::make_unique<QxApiContext>(fixture.document, &views, nullptr);
    ApiExtensionLog log(fixture.folder.file("log.txt"));
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(testExtensionPath("hostile")));
    ASSERT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);
    // The extension counts which of its bad calls succeeded and logs the number, so 0 means that
    // each one it counted was refused.
    EXPECT_EQ(countExtensionLogLines(log.lines(), "hostile hostileSuccesses 0"), 1);
    EXPECT_EQ(views.lockDepth, 0) << "its two levels were released";
    EXPECT_FALSE(views.nestingError);
    EXPECT_FALSE(fixture.context->hasOpenUndoCommand());
    // The command left open is closed as a normal step, not thrown away, so its figure stays and
    // can be undone. Jumping to position 0 below takes the figure out again.
    ASSERT_EQ(fixture.document.undoHistory().count(), 1) << "its open command became a step";
    EXPECT_TRUE(fixture.document.undoHistory().isEnabled());
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u);
    ASSERT_TRUE(fixture.document.jumpToHistory(0));
    EXPECT_TRUE(fixture.document.getFigureList().empty());
    EXPECT_EQ(fixture.context->handles().size(), 0u) << "it released what it made";
}

} // namespace

namespace {

// Gives each test a context with a fake view manager and one scripted view. The members are all
// built before the constructor body runs, so views and mainView exist when their addresses are
// handed over.
class ApiInteractionTest : public ::testing::Test {
protected:
    ApiInteractionTest() {
        views.interactionViews.push_back(&mainView);
        fixture.context.reset();
        fixture.context = std::make_unique<QxApiContext>(fixture.document, &views, nullptr);
    }
    ApiTestDocument fixture;
    FakeViewManager views;
    QxScriptedView mainView;
    ApiExtensionLog log{fixture.folder.file("log.txt")};
};

TEST_F(ApiInteractionTest, AnInteractionRunsBeyondItsCommandAndEndsOnce) {
    EXPECT_FALSE(km_interactionHandler_beginInteraction(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr))
        << "outside kmc_execute";
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(testExtensionPath("interactive")));
    log.clear();
    ASSERT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);
    // cbBegin is logged before the result of beginInteraction, so the begin callback runs inside
    // that call and not after kmc_execute has returned.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"interactive cbBegin 0",
                                                     "interactive beginInteraction 1"}));
    EXPECT_EQ(views.currentInteractionMode(), 86);
    EXPECT_TRUE(fixture.context->isInteractionRunning());
    EXPECT_TRUE(extensionModuleLoaded(testExtensionPath("interactive")))
        << "the module stays while its interaction runs";
    EXPECT_EQ(fixture.context->statusText, u"クリックで点を追加します。");
    ASSERT_NE(views.currentInteractionHandler(), nullptr);
    EXPECT_EQ(views.currentInteractionHandler()->getCursor(), extensionCursorId(2)) << "the cross";
    // 99 is no known cursor, and the handler falls back to the arrow instead of keeping the cross.
    km_interactionHandler_setMouseCursor(99);
    EXPECT_EQ(views.currentInteractionHandler()->getCursor(), extensionCursorId(0)) << "the arrow";

    QxInteractionHandler* handler = views.currentInteractionHandler();
    ASSERT_NE(handler, nullptr);
    QxMousePoint press;
    press.x = 10;
    press.y = 20;
    log.clear();
    handler->onLButtonDown(press, mainView);
    // The press callback also tries to begin another interaction and gets 0. The running one is
    // not replaced, and the point it added is one undo step.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"interactive cbDown 0",
                                                     "interactive beginFromCallback 0"}));
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u);
    EXPECT_EQ(fixture.document.undoHistory().count(), 1);
    EXPECT_EQ(fixture.context->handles().size(), 0u) << "the callback released its view";

    // A right release ends the interaction from inside its own callback.
    log.clear();
    // The callback that ends the interaction is code of the module itself and still has to return.
    // Unloading therefore has to wait until it is finished, and the module is checked only after
    // onRButtonUp is back.
    handler->onRButtonUp(press, mainView);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"interactive cbUp 1", "interactive cbEnd 0"}));
    EXPECT_FALSE(fixture.context->isInteractionRunning());
    EXPECT_NE(views.currentInteractionMode(), 86);
    EXPECT_FALSE(extensionModuleLoaded(testExtensionPath("interactive")))
        << "unloaded once the interaction ended";
    // With nothing running this call does nothing, so the log keeps its two lines.
    km_interactionHandler_endInteraction();
    EXPECT_EQ(log.lines().size(), 2u) << "no second end callback";
}

TEST_F(ApiInteractionTest, ANewCommandEndsTheRunningInteractionFirst) {
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(testExtensionPath("interactive")));
    ASSERT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);
    log.clear();
    // The menu command resets the mouse operation before kmc_execute.
    ASSERT_EQ(list.execute(20000, [this] { views.resetToDefaultInteraction(); }, {}),
              QxExtensionRunResult::done);
    // The old interaction's end comes before the new one's begin. If the reset came after
    // kmc_execute instead, it would end the interaction that the command had just begun.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"interactive cbEnd 0", "interactive cbBegin 0",
                                                     "interactive beginInteraction 1"}));
    // The same reset ends an interaction without any new command, and it leaves none running when
    // the fixture is taken down.
    views.resetToDefaultInteraction();
    EXPECT_FALSE(fixture.context->isInteractionRunning());
}

} // namespace
