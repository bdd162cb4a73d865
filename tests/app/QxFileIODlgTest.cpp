// The program's file dialog with preview: its filters, the settings button,
// the thumbnail and memo of the selected native document and where the
// thumbnail is drawn; and the prompts that show it (save, open, New's and
// the close's save dialog).

#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/QxQtDocumentPrompts.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxExchangeOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The File menu's open filter.
const QString openFilter = QStringLiteral(
    "読み込めるファイル |*.kme; *.dxf; *.dae; *.3ds; *.wrl; *.obj; *.stl; *.igs; *.iges; "
    "*.csv|KalvenModellerファイル(*.kme)|*.kme|DXFファイル (*.dxf)|*.dxf|Colladaファイル(*.dae)|"
    "*.dae|3DSファイル(*.3ds)|*.3ds|VRMLファイル(*.wrl)|*.wrl|OBJファイル(*.obj)|*.obj|"
    "STLファイル(*.stl)|*.stl|IGESファイル(*.igs, *.iges)|*.igs; *.iges|CSVファイル(*.csv)|"
    "*.csv||");
// Shown name and pattern alternate between bars and a double bar ends the list. One pair here
// means one entry in the save dialog's type list.
const QString saveFilter = QStringLiteral("KalvenModellerファイル (*.kme)|*.kme||");

// Two colours make an upside-down drawing visible, which a plain capture cannot. The corners given
// to fillRect are inclusive: with a height of 300, red takes rows 0 to 149 and blue rows 150 to
// 299.
QxImageBuffer twoColourCapture(int width, int height) {
    // Rows bottom-up: the lower half red, the upper half blue.
    QxImageBuffer capture(width, height);
    capture.fillRect(0, 0, width - 1, height / 2 - 1, 220, 20, 20);
    capture.fillRect(0, height / 2, width - 1, height - 1, 20, 20, 220);
    return capture;
}

// For tests that ask whether a thumbnail is there and not which way up it is.
QxImageBuffer redCapture(int width, int height) {
    QxImageBuffer capture(width, height);
    capture.fillRect(0, 0, width - 1, height - 1, 220, 20, 20);
    return capture;
}

// A native document through the document's own writer: the memo, and a
// thumbnail made from `capture` (rows bottom-up) when there is one.
void writeDocument(const std::string& path, const std::string& autosave, std::u16string memo,
                   std::optional<QxImageBuffer> capture) {
    CMy3DViewDoc writer(autosave);
    FakeViewManager views;
    // Without a capture the writer gets no view manager and savePreview is off, which gives a
    // document with a memo but no thumbnail.
    if (capture) {
        views.capture = *capture;
        writer.setViewManager(&views);
    }
    writer.savePreview = capture.has_value();
    writer.memo = std::move(memo);
    writer.writeWholeDocument(path);
    // views is declared after writer and so is destroyed before it. Clearing the pointer keeps the
    // writer from holding a dead manager.
    writer.setViewManager(nullptr);
}

// Waits go through the events: the file list is filled by Qt's own thread.
using endToEnd::processEventsUntil;

// The length comes from strlen, so the terminating zero is not written.
void writeText(const std::string& path, const char* text) {
    writeWholeFile(path, std::vector<std::uint8_t>(text, text + std::strlen(text)));
}

// Runs `script` on the modal widget once the caller's modal loop runs.
void whenModal(std::function<void(QWidget*)> script) {
    // The timer is queued here and fires when events are next processed, so this must be called
    // before the call that opens the dialog. The script has to close the dialog itself, because
    // the caller waits in the modal loop until that happens.
    QTimer::singleShot(0, qApp, [script] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        script(modal);
    });
}

// Texts as one readable string for the failure messages.
std::string joined(const QStringList& texts) {
    return texts.join(u'|').toStdString();
}

// Looks the combo box up by the object name that Qt's own, non-native dialog gives it. A dialog
// without that widget yields an empty list.
QStringList typeTexts(const QFileDialog& dialog) {
    QStringList texts;
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < types->count(); ++i) {
            texts << types->itemText(i);
        }
    }
    return texts;
}

// The names the dialog's file list shows for its current folder.
QStringList listedNames(const QFileDialog& dialog) {
    QStringList names;
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (list == nullptr || list->model() == nullptr) {
        return names;
    }
    const QAbstractItemModel* model = list->model();
    // The view's root index stands for the current folder, so its rows are the entries shown
    // there.
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        names << model->index(row, 0, root).data().toString();
    }
    // Sorting makes comparisons independent of the view's order. Expected lists must be in the
    // same case-sensitive order, with CUBE.KME before a.csv.
    names.sort();
    return names;
}

// The dialog's OK (its accept slot is not public).
void accept(QFileDialog* dialog) {
    // The direct connection runs the slot before this returns, so a caller can look at the
    // dialog's state right after it.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

QLineEdit* nameField(QWidget* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

bool settingsButtonShown(const QxFileIODlg& dialog) {
    // A missing button and a hidden one both count as not shown. isHidden asks about the button
    // itself, whereas isVisible would also be false while the dialog is not on screen.
    const QPushButton* button = dialog.findChild<QPushButton*>(QStringLiteral("1861"));
    return button != nullptr && !button->isHidden();
}

struct Rgb {
    int r, g, b;
};

Rgb pixel(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return {c.red(), c.green(), c.blue()};
}
// The limits leave room for scaling around the capture's 220, 20, 20. An even blend of red and
// blue, 120, 20, 120, passes neither this test nor isBlue.
bool isRed(Rgb p) {
    return p.r > 150 && p.g < 100 && p.b < 100;
}
bool isBlue(Rgb p) {
    return p.b > 150 && p.r < 100 && p.g < 100;
}
bool isThumbnail(Rgb p) {
    return isRed(p) || isBlue(p);
}

class FileIODlgTest : public ::testing::Test {
protected:
    // Registrations belong to free functions and outlive the dialog and the test. Several hold
    // references to a test's locals, so they are replaced by empty functions, which unbinds them,
    // before the next test runs.
    void TearDown() override {
        for (int type = 1; type <= 10; ++type) {
            registerFileOptionDialog(type, {});
        }
    }
    std::string path(const char* name) const { return root.file(name); }
    QString qpath(const char* name) const { return QString::fromStdString(root.file(name)); }

    WqzTestFolder root;
    // Kept apart from root so that nothing written here can turn up in the file list of a dialog
    // that shows root.
    WqzTestFolder autosave;
};

// ---- Filters ----

TEST(FileIOFilterList, PairsBecomeQtFiltersWithTheNamesUnchanged) {
    // The patterns follow the name in parentheses, with blanks for semicolons. So
    // "IGES|*.igs;*.iges;||" gives "IGES (*.igs *.iges)", the empty pattern after the last
    // semicolon being dropped. Parentheses already in the name stay, *.* becomes *, and an empty
    // text or bare separators give no filter.
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"KalvenModellerファイル (*.kme)|*.kme||", {"KalvenModellerファイル (*.kme) (*.kme)"}},
        {"読み込めるファイル |*.kme; *.dxf|CSVファイル(*.csv)|*.csv||",
         {"読み込めるファイル  (*.kme *.dxf)", "CSVファイル(*.csv) (*.csv)"}},
        {"IGESファイル(*.igs, *.iges)|*.igs; *.iges||",
         {"IGESファイル(*.igs, *.iges) (*.igs *.iges)"}},
        {"IGES|*.igs;*.iges;||", {"IGES (*.igs *.iges)"}},
        {"すべて|*.*||", {"すべて (*)"}},
        {"名前|*.xml|", {"名前 (*.xml)"}},
        {"", {}},
        {"||", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joined(fileIOFilterList(QString::fromUtf8(c.filter))), joined(c.expected))
            << c.filter;
    }
}

TEST_F(FileIODlgTest, OpenFilterShowsTheTenTypesAndMatchesExtensionsWithoutCase) {
    // CUBE.KME is in capitals while the filter says *.kme, so it is listed only if case is
    // ignored.
    for (const char* name : {"CUBE.KME", "a.csv", "a.igs", "b.iges", "c.dxf"}) {
        writeText(path(name), "x");
    }
    QxExchangeOptions options;
    QxFileIODlg dialog(QString(), &options, true, qpath("") , openFilter);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // This option makes Qt leave out the patterns appended to the names: "DXFファイル (*.dxf) (*.dxf)"
    // is shown as "DXFファイル (*.dxf)".
    EXPECT_TRUE(dialog.testOption(QFileDialog::HideNameFilterDetails));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    // The names exactly as written, the blank after the first included.
    EXPECT_EQ(joined(typeTexts(dialog)),
              "読み込めるファイル |KalvenModellerファイル(*.kme)|DXFファイル (*.dxf)|"
              "Colladaファイル(*.dae)|3DSファイル(*.3ds)|VRMLファイル(*.wrl)|OBJファイル(*.obj)|"
              "STLファイル(*.stl)|IGESファイル(*.igs, *.iges)|CSVファイル(*.csv)");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // File types count from 1, one more than the row in the combo box.
    EXPECT_EQ(dialog.fileTypeIndex(), 1);

    const struct {
        int type;
        QStringList listed;
    } cases[] = {
        {2, {"CUBE.KME"}},
        {9, {"a.igs", "b.iges"}},
        {10, {"a.csv"}},
        {1, {"CUBE.KME", "a.csv", "a.igs", "b.iges", "c.dxf"}},
    };
    // Type 1 comes last, after the narrow ones, so its full list has to come from filtering again
    // and not from the state on opening.
    for (const auto& c : cases) {
        dialog.selectFileType(c.type);
        EXPECT_EQ(dialog.fileTypeIndex(), c.type);
        EXPECT_TRUE(processEventsUntil([&] { return listedNames(dialog) == c.listed; }))
            << c.type << ": " << joined(listedNames(dialog));
    }
}

TEST_F(FileIODlgTest, InitialPathIsAFolderWithASlashElseTheFileToStartOn) {
    ASSERT_TRUE(std::filesystem::create_directory(path("start")));
    QxFileIODlg inFolder(QStringLiteral("kme"), nullptr, false, qpath("start/"), saveFilter);
    // Both sides are made canonical, since the temporary folder may itself be reached through a
    // symbolic link.
    EXPECT_EQ(QDir(inFolder.directory()).canonicalPath(), QDir(qpath("start")).canonicalPath());

    // A path far beyond 260 characters is used whole.
    QString deep = qpath("start");
    // Ten parts of 33 characters, slash included, add 330 to the path. That is above the 300
    // asserted below, while each single name stays short enough for common file systems.
    for (int i = 0; i < 10; ++i) {
        deep += QStringLiteral("/folder-with-a-rather-long-name-%1").arg(i);
    }
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString file = deep + QStringLiteral("/出力ファイル.kme");
    ASSERT_GT(file.size(), 300);
    // The file does not exist, and a save dialog must still take its path as the selected name.
    QxFileIODlg onFile(QStringLiteral("kme"), nullptr, false, file, saveFilter);
    ASSERT_EQ(onFile.selectedFiles().size(), 1);
    EXPECT_EQ(onFile.selectedFiles().front().toStdString(), file.toStdString());
}

// ---- The settings button ----

TEST_F(FileIODlgTest, SaveDialogHasNoSettingsButton) {
    // With a dialog bound to type 3, a missing button can only come from the save mode and not
    // from an empty registry.
    registerFileOptionDialog(3, [](QWidget*, QxExchangeOptions&) {});
    QxExchangeOptions options;
    QxFileIODlg dialog(QStringLiteral("kme"), &options, false, QString(), saveFilter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(settingsButtonShown(dialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("kme"));
    // Qt's own question before overwriting stays on, and the prompt test that answers No relies on
    // it.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(joined(typeTexts(dialog)), "KalvenModellerファイル (*.kme)");
    // The panel is there all the same.
    ASSERT_NE(dialog.previewFrame(), nullptr);
    EXPECT_EQ(dialog.previewFrame()->objectName(), QStringLiteral("1118"));
    EXPECT_NE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("2137")), nullptr);
}

TEST_F(FileIODlgTest, SettingsButtonRunsTheRegisteredDialogOfTypesThreeToNine) {
    // A registration outside 3 … 9 binds nothing.
    for (int type : {1, 2, 10}) {
        // The dialog given here is not empty, so the refusal comes from the type number alone.
        registerFileOptionDialog(type, [](QWidget*, QxExchangeOptions&) {});
        EXPECT_FALSE(hasFileOptionDialog(type)) << type;
    }
    QxExchangeOptions options;
    QxFileIODlg dialog(QString(), &options, true, QString(), openFilter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* button = dialog.settingsButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("1861"));
    EXPECT_EQ(button->text(), QStringLiteral("設定..."));
    EXPECT_TRUE(button->isVisible());

    // Without a registered dialog every type leaves the button disabled.
    for (int type = 1; type <= 10; ++type) {
        // The button stays visible and is only disabled, so the type is changed with nothing bound
        // to prove that no type enables it by itself.
        dialog.selectFileType(type);
        EXPECT_FALSE(button->isEnabled()) << type;
    }

    std::vector<int> runs;
    for (int type = 3; type <= 9; ++type) {
        // The bound function checks that it gets the file dialog as parent and the caller's own
        // options object, not a copy. It then changes one field and records its type, so runs
        // shows which dialogs ran and in which order.
        registerFileOptionDialog(type, [&runs, &dialog, &options, type](QWidget* parent,
                                                                        QxExchangeOptions& held) {
            EXPECT_EQ(parent, &dialog);
            EXPECT_EQ(&held, &options);
            held.obj.inputTopYtoZ = false;
            runs.push_back(type);
        });
    }
    for (int type = 1; type <= 10; ++type) {
        dialog.selectFileType(type);
        const bool bound = type >= 3 && type <= 9;
        EXPECT_EQ(button->isEnabled(), bound) << type;
        if (bound) {
            // One click on an enabled button must run the bound function of the selected type
            // once, which gives the list 3 to 9 below.
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    EXPECT_EQ(runs, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(options.obj.inputTopYtoZ) << "the dialog edits the settings holder";

    // The button follows the user's choice in the type list.
    registerFileOptionDialog(8, {});
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    // Combo rows count from 0 and types from 1: row 6 is type 7, still bound, and row 7 is type 8,
    // just unbound.
    types->setCurrentIndex(6); // OBJ
    EXPECT_TRUE(button->isEnabled());
    types->setCurrentIndex(7); // STL, unbound again
    EXPECT_FALSE(button->isEnabled());
}

// ---- Preview and memo ----

TEST_F(FileIODlgTest, PreviewShowsTheThumbnailAndMemoOfNativeDocumentsOnly) {
    writeDocument(path("CUBE.KME"), autosave.path(), u"テスト", twoColourCapture(400, 300));
    writeDocument(path("memo-only.kme"), autosave.path(), u"メモだけ", std::nullopt);
    writeText(path("a.csv"), "1,2,3\n");
    // A document cut short: its container cannot be read.
    {
        std::vector<std::uint8_t> bytes = readWholeFile(path("CUBE.KME"));
        // The name still ends in .kme, so the preview does try this file and has to cope with the
        // failure quietly.
        bytes.resize(bytes.size() / 2);
        writeWholeFile(path("damaged.kme"), bytes);
    }
    // A complete native document with a thumbnail, but under a .csv name. The expected empty
    // preview shows that the extension decides and not the contents.
    writeDocument(path("renamed.kme.csv"), autosave.path(), u"csv", redCapture(40, 30));
    // A folder whose name matches the native pattern must not be taken for a document.
    ASSERT_EQ(::mkdir(path("folder.kme").c_str(), 0700), 0);

    QxFileIODlg dialog(QString(), nullptr, true, qpath(""), openFilter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A message box would stop the update in its own loop: this closes it
    // and records it.
    QWidget* messageBox = nullptr;
    auto watchForMessages = [&] {
        QTimer::singleShot(0, qApp, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                messageBox = modal;
                modal->close();
            }
        });
    };

    // Run again before each case so that the preview is on beforehand. Otherwise an update that
    // did nothing would pass on the cleared state left by the case before.
    const auto selectThumbnail = [&] {
        dialog.updatePreview(qpath("CUBE.KME"));
        ASSERT_TRUE(dialog.previewOn());
        ASSERT_NE(dialog.previewImage(), nullptr);
        // The longer side becomes 256 and the other keeps the ratio: 300 * 256 / 400 = 192.
        EXPECT_EQ(dialog.previewImage()->width(), 256);
        EXPECT_EQ(dialog.previewImage()->height(), 192);
        EXPECT_EQ(dialog.memoText().toStdString(), "テスト");
    };
    selectThumbnail();

    // A native document without a thumbnail still shows its memo. For the other names both the
    // thumbnail and the memo of the earlier selection have to go.
    const struct {
        const char* name;
        QString memo;
    } cleared[] = {
        {"memo-only.kme", QStringLiteral("メモだけ")},
        {"a.csv", QString()},
        {"damaged.kme", QString()},
        {"renamed.kme.csv", QString()},
        {"folder.kme", QString()},
        {"missing.kme", QString()},
        {"", QString()},
    };
    for (const auto& c : cleared) {
        selectThumbnail();
        // Queued before the update, because a message box would hold updatePreview in its own loop
        // until this closes it.
        watchForMessages();
        // The empty name stands for no selection and is passed as a null string, since qpath would
        // make a path of it.
        dialog.updatePreview(*c.name ? qpath(c.name) : QString());
        // Lets the queued watcher run even when no box appeared, so that it does not fire during
        // the next case.
        QApplication::processEvents();
        EXPECT_FALSE(dialog.previewOn()) << c.name;
        EXPECT_EQ(dialog.memoText(), c.memo) << c.name;
        EXPECT_EQ(messageBox, nullptr) << c.name;
    }
}

TEST_F(FileIODlgTest, FifoNamedLikeADocumentIsNeverOpened) {
    writeDocument(path("a.kme"), autosave.path(), u"テスト", redCapture(40, 30));
    const std::string fifo = path("p.kme");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    QxFileIODlg dialog(QString(), nullptr, true, qpath(""), openFilter);
    // Starts with a preview on, so that the checks at the end show the FIFO clearing it.
    dialog.updatePreview(qpath("a.kme"));
    ASSERT_TRUE(dialog.previewOn());

    // A reader that opened the FIFO would wait for a writer: this one only
    // gets in while a reader holds it, and then lets the reader go on.
    std::atomic<bool> stop{false};
    std::atomic<bool> opened{false};
    std::thread writer([&] {
        while (!stop) {
            // Opening a FIFO for writing without waiting fails while nobody reads it. Without
            // O_NONBLOCK this call would itself wait for a reader and the join below would not
            // return.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    dialog.updatePreview(QString::fromStdString(fifo));
    // Set after updatePreview has returned, so the writer keeps trying until the call is over. The
    // join then makes the final value of opened safe to read.
    stop = true;
    writer.join();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(dialog.previewOn());
    EXPECT_TRUE(dialog.memoText().isEmpty());
}

TEST_F(FileIODlgTest, SelectingOrTypingANameInTheDialogUpdatesThePreview) {
    writeDocument(path("CUBE.KME"), autosave.path(), u"テスト", redCapture(400, 300));
    writeText(path("a.csv"), "1\n");
    QxFileIODlg dialog(QString(), nullptr, true, qpath(""), openFilter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The row can be made current only once the list holds it, so wait for both files first.
    ASSERT_TRUE(processEventsUntil(
        [&] { return listedNames(dialog) == QStringList{"CUBE.KME", "a.csv"}; }));

    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex index = list->model()->index(row, 0, root);
        if (index.data().toString() == QStringLiteral("CUBE.KME")) {
            // Moving the current index is what tells the dialog about the selection. The checks
            // below follow at once, so the preview must be updated within this call.
            list->setCurrentIndex(index);
        }
    }
    EXPECT_TRUE(dialog.previewOn());
    EXPECT_EQ(dialog.memoText().toStdString(), "テスト");

    // With the selection gone, the typed name decides which file the preview shows.
    list->clearSelection();
    nameField(&dialog)->setText(QStringLiteral("a.csv"));
    EXPECT_FALSE(dialog.previewOn());
    EXPECT_TRUE(dialog.memoText().isEmpty());
    nameField(&dialog)->setText(QStringLiteral("CUBE.KME"));
    EXPECT_TRUE(dialog.previewOn());
    EXPECT_EQ(dialog.memoText().toStdString(), "テスト");

    // A whole path typed in another folder.
    nameField(&dialog)->clear();
    EXPECT_FALSE(dialog.previewOn());
    // Away from the test folder the bare name would no longer lead to the file, so the full path
    // has to be used as typed.
    dialog.setDirectory(QDir::rootPath());
    nameField(&dialog)->setText(qpath("CUBE.KME"));
    EXPECT_TRUE(dialog.previewOn());
    EXPECT_EQ(dialog.memoText().toStdString(), "テスト");
}

TEST(FileIODlgPreviewTarget, ThumbnailFillsTheFrameAlongItsLongerSide) {
    // The expected rectangles have equal whole margins on both sides. For 256 by 192 in a 100 by
    // 100 frame the height is 75, the margin 12.5 is cut to 12, and 100 - 2 * 12 gives 76. By the
    // same steps 256 by 1 gets margins of 49 and a height of 2, so a very flat picture stays
    // visible. A width of 0 gives a null rectangle.
    const struct {
        QSize frame;
        int width, height;
        QRect expected;
    } cases[] = {
        {{100, 100}, 256, 192, {0, 12, 100, 76}},
        {{100, 100}, 192, 256, {12, 0, 76, 100}},
        {{100, 100}, 256, 256, {0, 0, 100, 100}},
        {{100, 100}, 100, 100, {0, 0, 100, 100}},
        {{100, 100}, 256, 1, {0, 49, 100, 2}},
        {{200, 100}, 100, 100, {50, 0, 100, 100}},
        {{200, 100}, 400, 100, {0, 25, 200, 50}},
        {{100, 100}, 0, 10, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QxFileIODlg::previewTarget(c.frame, c.width, c.height), c.expected)
            << c.frame.width() << "x" << c.frame.height() << " " << c.width << "x" << c.height;
    }
}

TEST_F(FileIODlgTest, ThumbnailIsDrawnUprightInItsPlaceInTheFrame) {
    const struct {
        const char* name;
        int captureWidth, captureHeight;
        QRect drawn; // in the frame's 100 × 100 inside
    } cases[] = {
        {"wide.kme", 400, 300, {0, 12, 100, 76}},
        {"tall.kme", 300, 400, {12, 0, 76, 100}},
        {"square.kme", 300, 300, {0, 0, 100, 100}},
    };
    QxFileIODlg dialog(QString(), nullptr, true, qpath(""), openFilter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QFrame* frame = dialog.previewFrame();
    ASSERT_NE(frame, nullptr);
    const QRect inside = frame->contentsRect();
    // The rectangles in the table hold for an inside of exactly this size, so another size must
    // stop the test here.
    ASSERT_EQ(inside.size(), QSize(100, 100));

    for (const auto& c : cases) {
        writeDocument(path(c.name), autosave.path(), u"", twoColourCapture(c.captureWidth,
                                                                           c.captureHeight));
        dialog.updatePreview(qpath(c.name));
        ASSERT_TRUE(dialog.previewOn()) << c.name;
        const QImage shot = frame->grab().toImage();
        // The table counts from the frame's inside, while the grabbed picture includes the border,
        // hence the shift.
        const QRect r = c.drawn.translated(inside.topLeft());
        const int midX = r.center().x();
        // A quarter of the way down avoids the middle, where scaling may blend red and blue into a
        // colour that isThumbnail rejects. For the wide picture this is 12 + 76 / 4 = row 31, with
        // the middle at 50.
        const int midY = r.top() + r.height() / 4; // inside the upper (blue) half
        // Upright: the capture's upper half (blue) at the top.
        EXPECT_TRUE(isBlue(pixel(shot, midX, r.top()))) << c.name;
        EXPECT_TRUE(isRed(pixel(shot, midX, r.bottom()))) << c.name;
        EXPECT_TRUE(isThumbnail(pixel(shot, r.left(), midY))) << c.name;
        EXPECT_TRUE(isThumbnail(pixel(shot, r.right(), midY))) << c.name;
        // Only a picture with margins above and below has rows to test there. QRect's bottom is
        // the last row inside, so bottom + 1 is the first row that must be empty.
        if (r.top() > inside.top()) {
            EXPECT_FALSE(isThumbnail(pixel(shot, midX, r.top() - 1))) << c.name;
            EXPECT_FALSE(isThumbnail(pixel(shot, midX, r.bottom() + 1))) << c.name;
        }
        // The same check for the tall picture's side margins. The square one fills the frame and
        // skips both blocks.
        if (r.left() > inside.left()) {
            EXPECT_FALSE(isThumbnail(pixel(shot, r.left() - 1, midY))) << c.name;
            EXPECT_FALSE(isThumbnail(pixel(shot, r.right() + 1, midY))) << c.name;
        }
    }

    // Preview off: nothing is drawn.
    dialog.updatePreview(QString());
    const QImage empty = frame->grab().toImage();
    EXPECT_FALSE(isThumbnail(pixel(empty, inside.center().x(), inside.center().y())));
}

// ---- The prompts that show the dialog ----

class FileIOPromptsTest : public FileIODlgTest {
protected:
    // The ending slash marks the value as a folder to start in; without it the last part would be
    // read as a file name.
    FileIOPromptsTest() { app.lastFolder = root.path() + "/"; }
    CMy3DViewApp app;
    QxQtDocumentPrompts prompts;
};

TEST_F(FileIOPromptsTest, SaveAppendsTheDefaultExtensionOnlyToANameWithoutOne) {
    ASSERT_TRUE(std::filesystem::create_directory(path("sub")));
    // "copy.scene" already has an extension, though not the native one, and is left alone. The
    // last name goes through a subfolder, so the extension must be added to the file and the
    // remembered folder must follow it.
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"copy", "copy.kme"},
        {"copy.scene", "copy.scene"},
        {"sub/コピー", "sub/コピー.kme"},
    };
    for (const auto& c : cases) {
        // An accepted dialog moves lastFolder to the chosen file's folder, so it is set again to
        // keep the cases independent.
        app.lastFolder = root.path() + "/";
        // Queued ahead of chooseSavePath, which does not return until the script has accepted the
        // dialog.
        whenModal([&c, this](QWidget* modal) {
            auto* dialog = qobject_cast<QxFileIODlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_FALSE(settingsButtonShown(*dialog));
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
                      QDir(qpath("")).canonicalPath());
            nameField(dialog)->setText(QString::fromUtf8(c.typed));
            accept(dialog);
        });
        const std::optional<std::string> chosen = prompts.chooseSavePath(saveFilter.toStdU16String());
        ASSERT_TRUE(chosen.has_value()) << c.typed;
        EXPECT_EQ(*chosen, path(c.chosen)) << c.typed;
        EXPECT_EQ(app.lastFolder,
                  std::filesystem::path(path(c.chosen)).parent_path().string() + "/")
            << c.typed;
    }
}

TEST_F(FileIOPromptsTest, SavingOverAnExistingFileAsksAndNoKeepsTheDialog) {
    writeText(path("x.kme"), "old");
    ASSERT_TRUE(std::filesystem::create_directory(path("start")));
    // The dialog starts in another folder than that of x.kme, so remembering the refused file's
    // folder would change lastFolder and be noticed.
    const std::string before = app.lastFolder = path("start") + "/";
    bool asked = false;
    bool stillShown = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QxFileIODlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        nameField(dialog)->setText(qpath("x.kme"));
        // The inner script has to be queued before accept, which stays in the question's own loop
        // until No is clicked.
        whenModal([&](QWidget* question) {
            auto* box = qobject_cast<QMessageBox*>(question);
            ASSERT_NE(box, nullptr);
            asked = true;
            ASSERT_NE(box->button(QMessageBox::No), nullptr);
            box->button(QMessageBox::No)->click();
        });
        accept(dialog); // returns once the question is answered
        stillShown = dialog->isVisible();
        // After No the save dialog is still running, and this ends it so that chooseSavePath can
        // return without a path.
        dialog->reject();
    });
    EXPECT_FALSE(prompts.chooseSavePath(saveFilter.toStdU16String()).has_value());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(app.lastFolder, before) << "a cancelled dialog remembers nothing";
    EXPECT_EQ(readWholeFile(path("x.kme")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

TEST_F(FileIOPromptsTest, OpenReturnsTheChosenFilesInTheDialogsOrderAndEditsTheOptions) {
    for (const char* name : {"a.kme", "b.kme", "c.stl"}) {
        writeText(path(name), "x");
    }
    int settingsRuns = 0;
    QxExchangeOptions options;
    // Type 8 is the STL entry of the open filter. The prompt must hand on the very options object
    // that its caller passed in.
    registerFileOptionDialog(8, [&](QWidget*, QxExchangeOptions& held) {
        EXPECT_EQ(&held, &options);
        ++settingsRuns;
    });
    QStringList dialogOrder;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QxFileIODlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(typeTexts(*dialog).size(), 10);
        dialog->selectFileType(8);
        ASSERT_TRUE(dialog->settingsButton()->isEnabled());
        dialog->settingsButton()->click();
        // Back to the type for all readable files, because the names typed next mix .stl and .kme.
        dialog->selectFileType(1);
        // Several names in one field are each put in quotes, the form in which Qt's dialog reads a
        // multiple selection.
        nameField(dialog)->setText(QStringLiteral("\"c.stl\" \"a.kme\" \"b.kme\""));
        // Read before accepting, while the dialog is still there, to compare with the order of the
        // returned paths.
        dialogOrder = dialog->selectedFiles();
        accept(dialog);
    });
    const std::vector<std::string> chosen =
        prompts.chooseOpenPaths(openFilter.toStdU16String(), options);
    EXPECT_EQ(settingsRuns, 1);
    ASSERT_EQ(chosen.size(), 3u);
    ASSERT_EQ(dialogOrder.size(), 3);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        EXPECT_EQ(chosen[i], dialogOrder[static_cast<qsizetype>(i)].toStdString());
    }
    // The order was compared with the dialog's own above, so here a sorted copy checks just which
    // files were returned.
    std::vector<std::string> sorted = chosen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{path("a.kme"), path("b.kme"), path("c.stl")}));
    EXPECT_EQ(app.lastFolder, root.path() + "/");

    // Cancel: nothing chosen.
    whenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_TRUE(prompts.chooseOpenPaths(openFilter.toStdU16String(), options).empty());
}

TEST_F(FileIOPromptsTest, ImportPlacementShowsTheKeptChoicesAndReadsThemBack) {
    // Both values go in and come back. The 2 in how must appear as the checked button 1267 and
    // return unchanged, while the click on 1261 turns where from 0 into 1.
    int where = 0;
    int how = 2;
    whenModal([](QWidget* modal) {
        auto* keepFile = modal->findChild<QAbstractButton*>(QStringLiteral("1261"));
        ASSERT_NE(keepFile, nullptr);
        auto* keepRatio = modal->findChild<QAbstractButton*>(QStringLiteral("1267"));
        ASSERT_NE(keepRatio, nullptr);
        EXPECT_TRUE(keepRatio->isChecked()) << "the kept how-choice is offered";
        keepFile->click();
        modal->close(); // any close counts
    });
    prompts.chooseImportPlacement(where, how);
    EXPECT_EQ(where, 1);
    EXPECT_EQ(how, 2);
}

// ---- New's and the close's save dialog ----

// Answers "save the changes?" with Yes; the save dialog is the real one.
class SaveChangesPrompts : public QxQtDocumentPrompts {
public:
    // Answering here without a window makes the save dialog the first modal widget, so whenModal's
    // script meets it and not the question.
    Answer askYesNoCancel(const std::u16string&) override { return Answer::yes; }
};

void expectNativeSaveDialog(QWidget* modal) {
    auto* dialog = qobject_cast<QxFileIODlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isOpenDialog());
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(joined(typeTexts(*dialog)), "KalvenModellerファイル (*.kme)");
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("kme"));
    EXPECT_FALSE(settingsButtonShown(*dialog));
    // Cancelling is part of both tests below: their callers must report false because no path was
    // chosen.
    dialog->reject();
}

TEST_F(FileIOPromptsTest, NewOnAChangedUntitledDocumentAsksWithTheFileDialog) {
    SaveChangesPrompts asking;
    CMy3DViewDoc document(autosave.file("backups"));
    document.setPrompts(&asking);
    document.setModified(true);
    bool shown = false;
    whenModal([&shown](QWidget* modal) {
        shown = true;
        expectNativeSaveDialog(modal);
    });
    EXPECT_FALSE(document.newDocument()) << "the cancelled save keeps the document";
    EXPECT_TRUE(shown);
    // A cancelled save must leave the changes marked as unsaved.
    EXPECT_TRUE(document.isModified());
    document.setPrompts(nullptr);
}

class FileIOCloseTest : public MainFrameFixture {};

TEST_F(FileIOCloseTest, CloseWithChangesAndAnExchangePathAsksWithTheFileDialog) {
    createFrame();
    SaveChangesPrompts asking;
    document->setPrompts(&asking);
    // The document has a path, but with an exchange extension. Closing must then ask for a native
    // file and not save to this path.
    document->setPathName(root.file("x.obj"));
    document->setModified(true);
    bool shown = false;
    whenModal([&shown](QWidget* modal) {
        shown = true;
        expectNativeSaveDialog(modal);
    });
    EXPECT_FALSE(frame->confirmCloseDocument());
    EXPECT_TRUE(shown);
    // asking is a local that ends before the fixture's document does, so the fixture's own prompts
    // are put back.
    document->setPrompts(prompts);
    document->setModified(false);
}

} // namespace
