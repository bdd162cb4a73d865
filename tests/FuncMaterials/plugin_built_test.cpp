// Every built plug-in file as the program meets it: loaded by the program's
// loader, its names, version and exports; its dialog opened through the
// setup export; its golden render through the render procedure. The rows
// come from each plug-in's own test file (INSTANTIATE_TEST_SUITE_P).

#include "tests/FuncMaterials/plugin_built_support.h"
#include "tests/FuncMaterials/plugin_golden_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

// The dynamic symbols a file defines (nm -D --defined-only), without the
// linker's own section markers.
std::set<std::string> builtPluginDefinedSymbols(const std::string& path) {
    // Lists the exports by running nm in a child process and keeping the last word of each output
    // line. The result is a set, so the order in which nm prints doesn't matter to the caller.
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + path + "'";
    // pclose is the deleter, so the pipe is closed and the child waited for on every return path.
    // The quotes keep a path with spaces in one argument.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        // The empty set fails the comparison with any non-empty export list, so a pipe that can't
        // be opened shows up as a mismatch.
        return names;
    }
    char line[1024];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        // nm prints address, type and name, so "0000000000001139 T kfm_setup" yields "kfm_setup".
        // A line without a space is taken whole.
        const std::size_t space = text.rfind(' ');
        const std::string name = space == std::string::npos ? text : text.substr(space + 1);
        if (name != "__bss_start" && name != "_edata" && name != "_end" && !name.empty()) {
            names.insert(name);
        }
    }
    return names;
}

} // namespace

TEST_P(BuiltPluginHostTest, LoaderRegistersNamesVersionAndOnlyTheEntryPoints) {
    const QxBuiltPluginIdentity& identity = GetParam();
    QxPluginModule module;
    ASSERT_TRUE(findBuiltPlugin(identity, module)) << identity.path();
    EXPECT_EQ(module.displayName, identity.displayName);
    EXPECT_EQ(module.identifier, identity.identifier);
    const bool background = identity.isBackground();
    const auto version = builtPluginExport<QxPluginGetVersionEntry>(
        module, background ? "kfb_getVersion" : "kfm_getVersion");
    ASSERT_NE(version, nullptr);
    std::int32_t major = 0, minor = 0;
    version(&major, &minor);
    EXPECT_EQ(major, 1);
    // Background plug-ins report 1.0, material plug-ins 1.1.
    EXPECT_EQ(minor, background ? 0 : 1);
    // Comparing whole sets catches a missing entry point as well as a symbol exported by accident.
    const std::set<std::string> expected(identity.exports.begin(), identity.exports.end());
    EXPECT_EQ(builtPluginDefinedSymbols(identity.path()), expected);
}

TEST_P(BuiltPluginDialogTest, OpensLeftOfTheHostWindowAndCancelChangesNothing) {
    const QxBuiltPluginIdentity& identity = GetParam();
    QxPluginModule module;
    ASSERT_TRUE(findBuiltPlugin(identity, module));
    const auto setup = builtPluginExport<QxPluginSetupEntry>(
        module, identity.isBackground() ? "kfb_setup" : "kfm_setup");
    ASSERT_NE(setup, nullptr);
    QxRecordingPreviewTarget previews;
    // The block is a local array, so an unchanged pointer, size and bytes after the call show that
    // cancel neither swapped nor wrote it.
    std::uint8_t bytes[3] = {9, 8, 7};
    void* data = bytes;
    std::int32_t size = 3;
    int right = 0, top = 0;
    const bool confirmed = runBuiltSetup(setup, &data, &size, 2, [&](QDialog& dialog) {
        // Read before reject(), while the dialog is still open. x + width is the first column past
        // the frame; QRect::right() would give one less.
        right = dialog.frameGeometry().x() + dialog.frameGeometry().width();
        top = dialog.frameGeometry().y();
        dialog.reject();
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(right, 798);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(data, static_cast<void*>(bytes));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[2], 7);
}

TEST_P(BuiltPluginGoldenTest, RendersItsGoldenPicture) {
    const QxGoldenPluginCase& c = GetParam();
    const std::vector<std::uint8_t> picture = renderGoldenPluginCase(c);
    // A plug-in that can't be bound gives an empty picture and stops here, before KM_UPDATE_GOLDEN
    // could write it as a golden. The full size is 64 × 48 × 3 = 9216 bytes.
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(goldenPluginWidth * goldenPluginHeight * 3));
    EXPECT_TRUE(matchesGoldenPlugin(c.name, picture));
}

// GoogleTest reports a TEST_P suite without rows as a failure; these lines permit a program that
// links no plug-in rows.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BuiltPluginHostTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BuiltPluginDialogTest);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BuiltPluginGoldenTest);
