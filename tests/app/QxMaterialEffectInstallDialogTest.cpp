// "ファイル指定..." of "材質効果の追加" (658) as the user meets it: the
// warning, the file dialog, then the dialog's own list. A plug-in of a new
// identifier joins the list; one whose identifier the program folder
// already has is copied into the per-user folder and then refused: the
// list, the registered file and the messages stay as they were.

#include "app/materials/QxMaterialFolders.h"
#include "app/materials/QxSetupMaterialDlg_AddKfmDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxPluginRegistry.h"
#include "materials/plugins/QxPluginFolders.h"
#include "materials/plugins/QxPluginLoader.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/wqz_test_support.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Installs a plug-in file through the real add dialog and compares its list before and after. The
// constructor points the process-wide plug-in and user data folders into a temporary folder, and
// the destructor puts the saved ones back. installThroughTheDialog() carries the whole exchange
// through nested callbacks, each registered just before the step that opens its window. The tests
// differ in what the program folder holds beforehand, then look at the list, the files on disk and
// the path registered for km.test.
class MaterialEffectInstallDialogTest : public ::testing::Test {
protected:
    MaterialEffectInstallDialogTest()
        : savedFolders(getPluginFolders()), savedUserData(materialUserDataFolder()),
          document(folder.file("autosave")) {
        // Only the program folder is made here; the per-user folder does not exist until an
        // installation needs it.
        std::filesystem::create_directories(programFolder());
        setPluginFolders({programFolder(), userFolder(), folder.file("program/FunctionalBackgrounds/")});
        setMaterialUserDataFolder(folder.file("data"));
        // Drops what earlier tests registered before the scanner is installed, so that the lists
        // show only plug-ins from the folders set above.
        QxPluginRegistry::instance().clear();
        installPluginScanner();
    }
    // The body runs before the members are destroyed, so the plug-ins are unloaded while the
    // document and the temporary folder still exist.
    ~MaterialEffectInstallDialogTest() override {
        unloadFunctionalMaterialPlugins();
        QxPluginRegistry::instance().clear();
        setPluginFolders(savedFolders);
        setMaterialUserDataFolder(savedUserData);
    }

    std::string programFolder() const { return folder.file("program/FunctionalMaterials/"); }
    // Has to match the path built from the user data folder set in the constructor, or the copy
    // would land outside the folder that is scanned.
    std::string userFolder() const { return folder.file("data") + "/KalvenModeller/FunctionalMaterials/"; }
    static std::string fixture() { return std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm"; }

    static QStringList entries(QWidget& dialog) {
        QStringList names;
        auto* list = dialogTest::child<QListWidget>(dialog, 2115);
        // A missing list widget gives the same empty result as a list without rows.
        for (int row = 0; list != nullptr && row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }

    // Runs the add dialog and, in it, "ファイル指定..." answering the warning
    // with OK and choosing `source`; the list as it was before and after.
    void installThroughTheDialog(const std::string& source, QStringList& before, QStringList& after) {
        // The dialog is a local object run by exec(), so the first callback must be registered
        // before exec() and must close the dialog itself for the function to return.
        QxSetupMaterialDlg_AddKfmDlg dialog(document, nullptr);
        bool warned = false;
        bool chosen = false;
        dialogTest::whenShown([&](QWidget* shown) {
            ASSERT_EQ(shown, &dialog);
            before = entries(dialog);
            // Registered before the button is clicked, as the click does not return until both the
            // warning and the file dialog have been answered. That is also why the list read right
            // after the click already shows the outcome.
            dialogTest::whenShown([&](QWidget* warning) {
                auto* box = qobject_cast<QMessageBox*>(warning);
                ASSERT_NE(box, nullptr);
                warned = true;
                dialogTest::whenShown([&](QWidget* files) {
                    auto* chooser = qobject_cast<QFileDialog*>(files);
                    ASSERT_NE(chooser, nullptr);
                    chosen = true;
                    dialogTest::chooseFile(*chooser, QString::fromStdString(source));
                    // QFileDialog declares accept() as protected, while it is public in QDialog,
                    // so the call goes through the base class and still reaches the override.
                    static_cast<QDialog*>(chooser)->accept();
                });
                box->button(QMessageBox::Ok)->click();
            });
            dialogTest::child<QAbstractButton>(dialog, 2198)->click();
            after = entries(dialog);
            dialog.reject();
        });
        dialog.exec();
        // The two flags catch a window that never appeared, and an ASSERT that left its callback
        // early.
        EXPECT_TRUE(warned);
        EXPECT_TRUE(chosen);
    }

    // Declared first because the document's initializer uses it; members are destroyed in reverse,
    // so the folder outlives the document.
    WqzTestFolder folder;
    QxPluginFolders savedFolders;
    std::string savedUserData;
    CMy3DViewDoc document;
};

TEST_F(MaterialEffectInstallDialogTest, ANewIdentifierJoinsTheList) {
    dialogTest::MessageCatcher messages;
    QStringList before;
    QStringList after;
    installThroughTheDialog(fixture(), before, after);
    // Neither folder holds a plug-in yet, so the one entry seen afterwards comes from the
    // installation alone.
    EXPECT_TRUE(before.isEmpty());
    EXPECT_EQ(after, QStringList{QStringLiteral("テスト効果")});
    EXPECT_TRUE(std::filesystem::exists(userFolder() + "valid.kfm"));
    std::string registered;
    ASSERT_TRUE(getFunctionalMaterialPluginPath(u"km.test", registered));
    EXPECT_EQ(registered, userFolder() + "valid.kfm");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(MaterialEffectInstallDialogTest, AnIdentifierOfTheProgramFolderIsCopiedAndRefused) {
    // Put in place before the dialog opens, so the program's plug-in is already listed and holds
    // km.test when the second file arrives.
    std::filesystem::copy_file(fixture(), programFolder() + "valid.kfm");
    // The same plug-in under another file name.
    const std::string source = folder.file("another-name.kfm");
    // With a different file name the two files can clash only by identifier, not by path.
    std::filesystem::copy_file(fixture(), source);
    dialogTest::MessageCatcher messages;
    QStringList before;
    QStringList after;
    installThroughTheDialog(source, before, after);
    EXPECT_EQ(before, QStringList{QStringLiteral("テスト効果")});
    EXPECT_EQ(after, before) << "the copy is not registered beside the program's";
    // Copied, whole, under its own name and nothing else.
    ASSERT_TRUE(std::filesystem::exists(userFolder() + "another-name.kfm"));
    EXPECT_EQ(std::filesystem::file_size(userFolder() + "another-name.kfm"),
              std::filesystem::file_size(source));
    // A count of one rules out a leftover temporary file beside the copy.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(userFolder()),
                            std::filesystem::directory_iterator()),
              1);
    std::string registered;
    ASSERT_TRUE(getFunctionalMaterialPluginPath(u"km.test", registered));
    // The identifier still leads to the program's file, although a copy with the same identifier
    // now lies in the per-user folder.
    EXPECT_EQ(registered, programFolder() + "valid.kfm");
    EXPECT_TRUE(messages.messages.empty()) << "the refusal is silent";
}

} // namespace
