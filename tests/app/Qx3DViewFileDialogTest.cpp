/*
 * Drives the file dialog as real widgets: its filter conversion, the extra settings button, the
 * starting folder or file, and the Japanese texts and column widths of the folder view. Helpers
 * reach into the dialog by child type, object name and model, so the tests depend on Qt's own
 * widget dialog rather than a native one. The folder model fills in the background, and entryTexts
 * waits for it before the texts are compared. Tests that need files work in temporary folders, and
 * the one that changes the environment puts it back at its end.
 */
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "app/dialogs/QxQtJapaneseTexts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Label and pattern alternate, separated by bars. A pattern list in the label's brackets is
// replaced by the one from the pattern part, with semicolons turned into spaces: "*.jpg;*.jpeg"
// gives "(*.jpg *.jpeg)". Brackets holding other text, as in "(バージョン 1.0)", stay, and the patterns
// follow in a second pair. "*.*" becomes "*", because Qt's "*.*" is a wildcard that would ask for
// a dot in the name. A single closing bar is enough, and empty input gives an empty list.
TEST(FileDialogFilterTest, PairsBecomeQtNameFilters) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"設定ファイル (*.xml)|*.xml||", {"設定ファイル (*.xml)"}},
        {"DXF (*.dxf)|*.dxf|すべてのファイル (*.*)|*.*||", {"DXF (*.dxf)", "すべてのファイル (*)"}},
        {"画像|*.bmp;*.jpg; *.png||", {"画像 (*.bmp *.jpg *.png)"}},
        {"JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg||", {"JPEG (*.jpg *.jpeg)"}},
        {"VRML (バージョン 1.0)|*.wrl||", {"VRML (バージョン 1.0) (*.wrl)"}},
        {"名前 (*.xml)|*.xml|", {"名前 (*.xml)"}},
        {"", {}},
        {"||", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convertFileDialogFilter(QString::fromUtf8(c.filter)), c.expected) << c.filter;
    }
}

// Finds the button by its role, not its text, since the label differs between opening and saving
// and with the language. Gives nullptr when no button has the accept role.
QPushButton* acceptButton(QFileDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

TEST(FileDialogTest, SaveDialogCarriesASettingsButtonUnderOk) {
    QDialog settings;
    int runs = 0;
    // Counts how often the settings dialog closes; finished is also emitted on reject.
    QObject::connect(&settings, &QDialog::finished, [&runs] { ++runs; });
    Qx3DViewFileDialog dialog(false, QStringLiteral("dxf"), QString(),
                              QStringLiteral("DXF (*.dxf)|*.dxf||"), &settings);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.settingsDialog(), &settings);

    auto* button = dialog.findChild<QPushButton*>(QStringLiteral("1861"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("設定..."));
    QPushButton* ok = acceptButton(dialog);
    ASSERT_NE(ok, nullptr);
    // Both rectangles are mapped into the dialog's coordinates, because the two buttons need not
    // share a parent and their own positions could not be compared.
    const auto checkPlace = [&](const char* when) {
        const QRect okRect(ok->mapTo(&dialog, QPoint(0, 0)), ok->size());
        const QRect buttonRect(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        EXPECT_EQ(buttonRect.left(), okRect.left()) << when;
        EXPECT_EQ(buttonRect.width(), okRect.width()) << when;
        EXPECT_GT(buttonRect.top(), okRect.bottom()) << when;
        EXPECT_TRUE(button->isVisible()) << when;
    };
    checkPlace("shown");
    // The button has to follow OK when the layout moves it, so the place is checked again after
    // the wait has let the resize events run.
    dialog.resize(dialog.width() + 150, dialog.height() + 40);
    QTest::qWait(50);
    checkPlace("resized");

    QWidget* modal = nullptr;
    // Must be queued before the click, which blocks while the settings dialog runs. The timer then
    // fires inside that dialog's event loop, notes which widget is modal and closes it; without it
    // the test would hang.
    QTimer::singleShot(0, &settings, [&] {
        modal = QApplication::activeModalWidget();
        settings.reject();
    });
    QTest::mouseClick(button, Qt::LeftButton); // returns when the settings dialog closes
    EXPECT_EQ(modal, &settings);
    EXPECT_EQ(runs, 1);
    // Cancelling the settings must not close the file dialog behind them.
    EXPECT_TRUE(dialog.isVisible());
}

TEST(FileDialogTest, OpenDialogAndSaveDialogWithoutSettingsHaveNoButton) {
    QDialog settings;
    // An open dialog drops the settings dialog it is given: no button is made and settingsDialog()
    // gives nullptr.
    Qx3DViewFileDialog open(true, QStringLiteral("xml"), QString(),
                            QStringLiteral("設定ファイル (*.xml)|*.xml||"), &settings);
    EXPECT_EQ(open.findChild<QPushButton*>(QStringLiteral("1861")), nullptr);
    EXPECT_EQ(open.settingsDialog(), nullptr);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);

    Qx3DViewFileDialog save(false, QStringLiteral("xml"), QString(),
                            QStringLiteral("設定ファイル (*.xml)|*.xml||"), nullptr);
    EXPECT_EQ(save.findChild<QPushButton*>(QStringLiteral("1861")), nullptr);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(save.testOption(QFileDialog::DontUseNativeDialog));
    // With this option off, Qt asks before an existing file is replaced.
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.defaultSuffix(), QStringLiteral("xml"));
    EXPECT_EQ(save.nameFilters(), QStringList{QStringLiteral("設定ファイル (*.xml)")});
}

TEST(FileDialogTest, InitialPathIsAFolderWhenItEndsWithSlashAndAFileOtherwise) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + QStringLiteral("/start/");
    ASSERT_TRUE(QDir().mkpath(folder));

    Qx3DViewFileDialog inFolder(false, QStringLiteral("stl"), folder,
                                QStringLiteral("STL|*.stl||"));
    EXPECT_EQ(inFolder.initialFolder(), folder);
    // Compared in canonical form, since the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(inFolder.directory()).canonicalPath(), QDir(folder).canonicalPath());

    // A path far beyond 260 characters is used whole.
    QString deep = root.path();
    // Each round adds 33 characters, so ten rounds add 330 and pass the 300 checked below, while
    // each single folder name stays at 32 characters, well within usual file system limits.
    for (int i = 0; i < 10; ++i) {
        deep += QStringLiteral("/folder-with-a-rather-long-name-%1").arg(i);
    }
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString file = deep + QStringLiteral("/出力ファイル.stl");
    ASSERT_GT(file.size(), 300);
    Qx3DViewFileDialog onFile(false, QStringLiteral("stl"), file, QStringLiteral("STL|*.stl||"));
    // A path without a closing slash names a file: it becomes the selected file, and no initial
    // folder is reported.
    EXPECT_TRUE(onFile.initialFolder().isEmpty());
    ASSERT_EQ(onFile.selectedFiles().size(), 1);
    EXPECT_EQ(onFile.selectedFiles().front(), file);
}

} // namespace

namespace {

// The folder view's texts of one entry, once the dialog's model has read it.
struct EntryTexts {
    QString size, type, date;
};

// Reads the texts through the dialog's proxy model, so they are what the view shows and not the
// raw model data. Texts stay empty if there is no proxy or its source is not a QFileSystemModel.
EntryTexts entryTexts(QFileDialog& dialog, const QString& path) {
    auto* proxy = dialog.proxyModel();
    EntryTexts texts;
    if (proxy == nullptr) {
        return texts;
    }
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    if (files == nullptr) {
        return texts;
    }
    QModelIndex source = files->index(path);
    // QFileSystemModel gathers file details in another thread, and the date is null until they
    // arrive. Waits at most 200 times 10 ms, about 2 seconds, and fetches the index anew each time
    // because a QModelIndex may not outlive a model change.
    for (int i = 0; i < 200 && files->fileInfo(source).lastModified().isNull(); ++i) {
        QTest::qWait(10);
        source = files->index(path);
    }
    auto text = [&](int column) {
        return proxy->mapFromSource(source.siblingAtColumn(column)).data().toString();
    };
    texts.size = text(1);
    texts.type = text(2);
    texts.date = text(3);
    return texts;
}

// Looks for ASCII letters alone; digits, punctuation and Japanese characters do not count.
bool hasLatinLetter(const QString& text) {
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(FileDialogTest, ADialogGivenNoFolderStartsInTheDocumentsFolderNotTheWorkingFolder) {
    QTemporaryDir home;
    QTemporaryDir working;
    ASSERT_TRUE(home.isValid() && working.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    // The old values are taken before anything is changed, so the end of the test can restore
    // them.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString oldWorking = QDir::currentPath();
    qputenv("HOME", home.path().toUtf8());
    // Qt reads the user's folder settings from the configuration folder. Pointing it into the
    // temporary home keeps a real setting there from moving the documents folder elsewhere.
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const QString documents = QFileInfo(home.path() + QStringLiteral("/Documents")).canonicalFilePath();
    for (const bool open : {true, false}) {
        Qx3DViewFileDialog dialog(open, QStringLiteral("kme"), QString(),
                                  QStringLiteral("KME (*.kme)|*.kme||"));
        EXPECT_EQ(QFileInfo(dialog.directory().absolutePath()).canonicalFilePath(), documents)
            << open;
    }
    // Leaves the temporary working folder before its QTemporaryDir removes it at the end of the
    // test.
    QDir::setCurrent(oldWorking);
    qputenv("HOME", oldHome);
    // qgetenv gives an empty array for an unset variable, which is then removed again instead of
    // being set to an empty value.
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(FileDialogTest, FolderViewShowsJapaneseTypesAndDates) {
    QxQtJapaneseTexts japanese;
    japanese.install();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("scenes")));
    QFile file(folder.filePath(QStringLiteral("robot.kme")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ten bytes, so the size text starts with "1" whatever unit follows.
    file.write("0123456789");
    file.close();

    Qx3DViewFileDialog dialog(true, QStringLiteral("kme"), folder.path() + u'/',
                              QStringLiteral("シーン (*.kme)|*.kme||"), nullptr, nullptr);
    const EntryTexts sub = entryTexts(dialog, folder.filePath(QStringLiteral("scenes")));
    EXPECT_EQ(sub.type, QStringLiteral("フォルダ"));
    const QDateTime modified = QFileInfo(folder.filePath(QStringLiteral("scenes"))).lastModified();
    // The expected date is formatted from the folder's real time stamp, so the check does not
    // depend on when the test runs.
    EXPECT_EQ(sub.date, QLocale(QLocale::Japanese, QLocale::Japan)
                            .toString(modified, QLocale::ShortFormat));
    // Catches an English month name or AM/PM mark in the date.
    EXPECT_FALSE(hasLatinLetter(sub.date)) << sub.date.toStdString();

    const EntryTexts scene = entryTexts(dialog, folder.filePath(QStringLiteral("robot.kme")));
    EXPECT_EQ(scene.type, QStringLiteral("KME ファイル"));
    EXPECT_FALSE(hasLatinLetter(scene.date)) << scene.date.toStdString();
    EXPECT_TRUE(scene.size.startsWith(u'1')) << scene.size.toStdString();
}

// The detail view's size, type and date columns show their texts whole.
TEST(FileDialogTest, DetailColumnsAreAsWideAsTheirTexts) {
    QxQtJapaneseTexts japanese;
    japanese.install();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("large-scene-file.kme")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 208000 / 1024 is 203.125, so the size text has to start with "203", a longer text than a
    // tiny file would give.
    file.write(QByteArray(208000, 'x'));
    file.close();

    Qx3DViewFileDialog dialog(true, QStringLiteral("kme"), folder.path() + u'/',
                              QStringLiteral("シーン (*.kme)|*.kme||"), nullptr, nullptr);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(640, 400);
    const EntryTexts texts = entryTexts(dialog, file.fileName());
    ASSERT_TRUE(texts.size.startsWith(QStringLiteral("203"))) << texts.size.toStdString();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // "treeView" is the object name Qt gives the detail view inside QFileDialog.
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    // Lets pending layout and resize events run before the section widths are read.
    QCoreApplication::processEvents();
    QHeaderView* header = details->header();
    const QFontMetrics metrics(details->font());
    const QString shown[] = {texts.size, texts.type, texts.date};
    // Column 0 is the name, which is left out; columns 1 to 3 match shown[0] to shown[2]. The
    // width must exceed the bare text, as a cell also needs margins.
    for (int column = 1; column <= 3; ++column) {
        EXPECT_GT(header->sectionSize(column),
                  metrics.horizontalAdvance(shown[column - 1]))
            << "column " << column << ": " << shown[column - 1].toStdString();
    }
}

TEST(QtJapaneseTextsTest, QtStandardTextsAreTranslatedAndTheProgramsAreNot) {
    QxQtJapaneseTexts japanese;
    ASSERT_TRUE(japanese.install()) << "qtbase_ja.qm (qt6-translations-l10n) is missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    // Qt looks texts up by context, source text and this third disambiguation string, so it has to
    // match the one Qt uses. The same word "Folder" under the context CMainFrame below finds no
    // translation.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
              QStringLiteral("フォルダ"));
    // A text of the program's own passes unchanged.
    EXPECT_EQ(QCoreApplication::translate("CMainFrame", "Folder"), QStringLiteral("Folder"));
}
