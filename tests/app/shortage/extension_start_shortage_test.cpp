// Memory running out in start-up's last step, the extension interface's
// context and every extension's initialisation: the window and the document
// named on the command line already exist, so the shortage is said and the
// program goes on. An extension whose kmc_init did not run is unloaded (no
// command and no close calls into it); those initialised stay and work, the
// document can be saved, and the program exits cleanly.
//
// Each fault runs in a child process of its own (see startup_fault_support.h).

#include "api/QxApiContext.h"
#include "api/QxExtensionList.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "exchange/QxFileMenuCommands.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/app/shortage/startup_fault_support.h"
#include "tests/app/shortage/three_point_document.h"
#include "tests/support/fault_exemption.h"
#include "tests/support/fault_injection.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The installed extensions: file name, the name installed as and the tag of
// their log lines. One is loaded around each call, one is resident, and the
// file of the one between them is gone before the initialisation (it cannot
// be loaded and is passed over, with the loader's text copied).
struct InstalledExtension {
    const char* file;
    const char* as;
    const char* tag;
    bool goneBeforeInit = false;
};
constexpr InstalledExtension installed[] = {
    {"plain", "a-plain.so", "plain"},
    {"plain", "b-gone.so", "gone", true},
    {"resident", "c-resident.so", "resident"},
};

class ExtensionStartShortageTest : public ProgramStartupTest {
protected:
    ExtensionStartShortageTest() : log("KM_TEST_EXTENSION_LOG", folder.file("extension-log.txt")) {}

    void SetUp() override {
        app.startupShortageBox = &recordShortageBox;
        shownBoxes().clear();
        std::filesystem::create_directories(plugins);
        for (const InstalledExtension& extension : installed)
            std::filesystem::copy_file(std::string(KM_TEST_EXTENSION_DIR) + "/" + extension.file +
                                           ".so",
                                       plugins + extension.as);
        path = folder.file("points.kme");
        writeThreePointDocument(path, folder.file("writer-autosave"));
    }

    // A whole start and exit with the document, so that what a process makes
    // once is made.
    void startOnce() {
        ASSERT_TRUE(app.InitInstance({path}));
        app.ExitInstance();
        std::filesystem::remove(folder.file("extension-log.txt"));
    }

    // Start-up as InitInstance runs it, up to its last step.
    void startBeforeExtensions() {
        ASSERT_TRUE(app.prepareProgram({path}));
        started = true;
        ASSERT_TRUE(app.hasCommandLineFiles);
        app.openCommandLineFiles({path});
        ASSERT_NE(app.mainFrame, nullptr);
        ASSERT_EQ(app.document->getFigureList().size(), 3u);
        ASSERT_EQ(app.mainFrame->extensions().size(), std::size(installed));
        for (const InstalledExtension& extension : installed)
            if (extension.goneBeforeInit)
                std::filesystem::remove(plugins + extension.as);
    }

    int logCount(const std::string& line) const {
        std::ifstream in(folder.file("extension-log.txt"));
        int count = 0;
        for (std::string text; std::getline(in, text);)
            count += text == line ? 1 : 0;
        return count;
    }
    bool isListed(const char* tag) const {
        const auto& entries = app.mainFrame->extensions().entries();
        return std::any_of(entries.begin(), entries.end(), [&](const QxExtensionEntry& entry) {
            return entry.path.find(std::string("-") + tag + ".so") != std::string::npos;
        });
    }
    int extensionMenuCommands() const {
        const QList<QAction*> tops = app.mainFrame->menuBar()->actions();
        if (tops.isEmpty() || tops.back()->text() != QStringLiteral("拡張(&X)"))
            return 0;
        int count = 0;
        for (QAction* item : tops.back()->menu()->findChildren<QAction*>())
            count += item->data().isValid() ? 1 : 0;
        return count;
    }

    endToEnd::ScopedEnvironment log;
    const std::string plugins = folder.file("data") + "/KalvenModeller/Plugins/";
    std::string path;
};

class ExtensionStartShortageChildProcess : public ExtensionStartShortageTest {};

TEST_F(ExtensionStartShortageChildProcess, OneAllocationFault) {
    fault_injection::SweepFault fault;
    if (!faultOfChild("KM_EXTENSION_START_FAULT", fault))
        GTEST_SKIP() << "run by MemoryRunningOutIsSaidAndTheProgramGoesOn";
    startOnce();
    startBeforeExtensions();
    std::string said;
    std::uint64_t refused = 0;
    {
        const RefusalSiteNotes notes;
        StandardErrorCapture capture;
        {
            fault_injection::AllocationFault refusing(fault.plan(true));
            EXPECT_NO_THROW(app.startExtensions());
            refused = refusing.refused();
        }
        said = capture.take();
    }
    ASSERT_GT(refused, 0u) << "the step made fewer allocations";

    // Said once: in the box, or on standard error when even that had no room.
    if (fault.persistent && shownBoxes().empty()) {
        EXPECT_NE(said.find("メモリが不足しています。"), std::string::npos) << said;
    } else {
        ASSERT_EQ(shownBoxes().size(), 1u);
        EXPECT_EQ(shownBoxes().front(), std::u16string(outOfMemoryMessage));
    }

    // The window and the command line's document are whole.
    ASSERT_NE(app.mainFrame, nullptr);
    EXPECT_TRUE(app.mainFrame->isVisible());
    ASSERT_NE(app.document, nullptr);
    EXPECT_EQ(app.document->pathName(), path);
    EXPECT_EQ(app.document->getFigureList().size(), 3u);
    EXPECT_FALSE(app.document->isModified());

    // Every listed extension was initialised once, every other one never;
    // without a context none is listed.
    QxExtensionList& extensions = app.mainFrame->extensions();
    EXPECT_EQ(extensions.initialisedCount(), extensions.size());
    if (QxApiContext::instance() == nullptr) {
        EXPECT_EQ(extensions.size(), 0u);
    }
    for (const InstalledExtension& extension : installed) {
        if (!extension.goneBeforeInit) {
            EXPECT_EQ(logCount(std::string(extension.tag) + " init 3"),
                      isListed(extension.tag) ? 1 : 0)
                << extension.tag;
        }
    }
    if (!fault.persistent) {
        EXPECT_EQ(extensionMenuCommands(), static_cast<int>(extensions.size()));
    }

    // An initialised extension's command still calls into the program.
    std::size_t figures = 3;
    if (extensions.size() > 0) {
        app.mainFrame->OnExtensionCommand(QxExtensionList::firstCommandId);
        figures = 4;
        EXPECT_EQ(app.document->getFigureList().size(), figures);
    }

    // Saved, closed (the initialised extensions told, no other), ended.
    OnFileSave(*app.document);
    EXPECT_FALSE(app.document->isModified());
    app.mainFrame->close();
    for (const InstalledExtension& extension : installed) {
        if (!extension.goneBeforeInit) {
            EXPECT_EQ(logCount(std::string(extension.tag) + " exit 0"),
                      isListed(extension.tag) ? 1 : 0)
                << extension.tag;
        }
    }
    app.ExitInstance();
    started = false;
    EXPECT_EQ(QxApiContext::instance(), nullptr);

    // The next start opens what was saved, with every extension left.
    ASSERT_TRUE(app.InitInstance({path}));
    started = true;
    EXPECT_EQ(app.document->getFigureList().size(), figures);
    EXPECT_EQ(app.mainFrame->extensions().size(), std::size(installed) - 1);
    EXPECT_TRUE(shownBoxes().size() <= 1u);
}

TEST_F(ExtensionStartShortageTest, MemoryRunningOutIsSaidAndTheProgramGoesOn) {
    startOnce();
    startBeforeExtensions();
    const std::uint64_t total =
        fault_injection::allocationsOnThisThreadOf([&] { app.startExtensions(); });
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_EQ(app.mainFrame->extensions().size(), std::size(installed));
    EXPECT_EQ(logCount("plain init 3"), 1);
    EXPECT_EQ(logCount("resident init 3"), 1);
    ASSERT_GT(total, 0u);
    const int own = runFaultChildren(fault_injection::sweepFaults(total), total,
                                     "ExtensionStartShortageChildProcess.OneAllocationFault",
                                     "KM_EXTENSION_START_FAULT");
    // The sweep reaches the program's own code.
    EXPECT_GE(own, 2);
}

} // namespace
