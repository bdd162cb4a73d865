// Under the program's own start-up: the help items and F1 in the dialogs ask
// for the program's own help page at the right section, and the page holds
// every section they ask for and the menu bar's items as the program shows
// them.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxHelpTopics.h"
#include "app/QxLocalHelp.h"
#include "app/QxMainMenu.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/basic/QxPolylineFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QString pageText() {
    const QUrl page(QString::fromStdString(localHelpPageAddress()));
    QFile file(page.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class HelpPageStartupTest : public ProgramStartupTest {
protected:
    ~HelpPageStartupTest() override {
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
    }

    CMainFrame& start() {
        EXPECT_TRUE(app.InitInstance({}));
        started = true;
        CMainFrame& frame = *app.mainFrame;
        frame.urlOpener = [this](const QUrl& url) { opened.push_back(url.toString()); };
        frame.updateCommandStates();
        return frame;
    }
    // The fragment of the one page asked for since the last call; "?" when
    // none or another page was asked for.
    QString takeAnchor() {
        const std::vector<QString> asked = std::move(opened);
        opened.clear();
        if (asked.size() != 1)
            return QStringLiteral("?%1 pages").arg(asked.size());
        const QUrl url(asked.front());
        const QUrl page(QString::fromStdString(localHelpPageAddress()));
        if (url.adjusted(QUrl::RemoveFragment) != page)
            return QStringLiteral("?") + asked.front();
        return url.fragment();
    }
    // Runs the command whose modal dialog opens, presses F1 in the dialog's
    // focus widget (the dialog itself without one) and closes it.
    QString pressF1InDialogOf(CMainFrame& frame, int command) {
        bool seen = false;
        QString title;
        QTimer::singleShot(0, [&seen, &title] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (dialog == nullptr)
                return;
            seen = true;
            title = dialog->windowTitle();
            QWidget* target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
            QTest::keyClick(target, Qt::Key_F1);
            dialog->reject();
        });
        frame.OnCommand(command);
        EXPECT_TRUE(seen) << command << " opened no dialog";
        return title;
    }

    std::vector<QString> opened;
};

TEST_F(HelpPageStartupTest, TheHelpItemsOpenTheProgramsOwnPageAtTheirSections) {
    CMainFrame& frame = start();
    ASSERT_FALSE(localHelpPageAddress().empty()) << "the page is found from the build tree";
    const struct {
        int command;
        std::string_view anchor;
    } items[] = {
        {33136, helpContentsAnchor}, // ヘルプの表示
        {33647, helpBasicsAnchor},   // 初めてお使いになる方へ
        {33676, ""},                 // ホームページへ: the page's top
    };
    for (const auto& item : items) {
        ASSERT_TRUE(frame.action(item.command)->isEnabled()) << item.command;
        frame.action(item.command)->trigger();
        EXPECT_EQ(takeAnchor(), fromView(item.anchor)) << item.command;
    }
    // Click help on a menu item: the menus' part.
    frame.OnCommand(57669);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    frame.showContextHelp(0x10000 + 57600);
    EXPECT_EQ(takeAnchor(), fromView(helpMenusAnchor));
}

TEST_F(HelpPageStartupTest, FOneInADialogOpensThePageAtThatDialogsSection) {
    CMainFrame& frame = start();
    const struct {
        int command;
        std::string_view anchor;
    } dialogs[] = {
        {33150, "env-settings"}, // 編集画面の環境設定
        {57664, "about"},        // 本ソフトウェアの情報
        {33624, "save-options"}, // 保存の設定
    };
    for (const auto& dialog : dialogs) {
        pressF1InDialogOf(frame, dialog.command);
        EXPECT_EQ(takeAnchor(), fromView(dialog.anchor)) << dialog.command;
    }
    // A dialog without a section of its own: the dialogs' overview.
    QDialog plain(&frame);
    plain.setWindowTitle(QStringLiteral("テスト用のダイアログ"));
    plain.show();
    QTest::keyClick(&plain, Qt::Key_F1);
    EXPECT_EQ(takeAnchor(), fromView(helpDialogsAnchor));
}

// The dialogs without a section of their own open their family's: each
// family by one of its dialogs, opened from its menu command on what it
// works on.
TEST_F(HelpPageStartupTest, FOneInADialogOfAFamilyOpensTheFamilysSection) {
    CMainFrame& frame = start();
    QxPointList points;
    points.setPoints({{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 1}});
    auto* polyline = new QxPolylineFigure(points, app.document->getMaterialList()[0]);
    app.document->addFigure(polyline);
    QxTriangleMeshFigure* mesh = endToEnd::makeCubeFigure(Qx3DPoint(20, 0, 0), 2.0,
                                                   app.document->getMaterialList()[0]);
    app.document->addFigure(mesh);
    enum class Selected { nothing, polyline, mesh };
    const struct {
        int command;
        Selected selected;
        std::string_view anchor;
    } dialogs[] = {
        {32877, Selected::nothing, "add-figure-dialogs"},  // 直方体の追加
        {33073, Selected::nothing, "metaball-dialogs"},    // 直方体メタボールの追加
        {33164, Selected::polyline, "figure-properties"},  // 属性
        {33032, Selected::polyline, "operation-options"},  // ねじる
        {32886, Selected::polyline, "nurbs-dialogs"},      // 曲線で補間
        {33128, Selected::mesh, "mesh-editing"},           // 凹凸を減らす
        {32864, Selected::mesh, "render-dialogs"},         // 材質の変更
    };
    const QString page = pageText();
    for (const auto& dialog : dialogs) {
        polyline->select(dialog.selected == Selected::polyline);
        mesh->select(dialog.selected == Selected::mesh);
        app.document->updateFigureStatistics();
        frame.updateCommandStates();
        ASSERT_TRUE(frame.action(dialog.command)->isEnabled()) << dialog.command;
        const QString title = pressF1InDialogOf(frame, dialog.command);
        const QString anchor = takeAnchor();
        EXPECT_EQ(anchor.toStdString(), dialog.anchor) << dialog.command << " " << title.toStdString();
        EXPECT_NE(anchor.toStdString(), helpDialogsAnchor) << title.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(anchor))) << anchor.toStdString();
    }
}

TEST_F(HelpPageStartupTest, ThePageHoldsEverySectionItIsOpenedAt) {
    const QString page = pageText();
    ASSERT_FALSE(page.isEmpty());
    const auto hasAnchor = [&page](std::string_view anchor) {
        return page.contains(QStringLiteral("id=\"%1\"").arg(fromView(anchor)));
    };
    for (std::string_view anchor :
         {helpContentsAnchor, helpBasicsAnchor, helpMenusAnchor, helpDialogsAnchor})
        EXPECT_TRUE(hasAnchor(anchor)) << anchor;
    for (const QxDialogHelpTopic& topic : dialogHelpTopics()) {
        EXPECT_TRUE(hasAnchor(topic.anchor)) << topic.anchor;
        // The section is headed by the dialog's own title.
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\">%2<")
                                      .arg(fromView(topic.anchor),
                                           QString::fromStdU16String(std::u16string(topic.title)))))
            << topic.anchor;
    }
    for (std::string_view anchor : dialogFamilyHelpAnchors())
        EXPECT_TRUE(hasAnchor(anchor)) << anchor;
    // Every link inside the page leads to a section of it.
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    for (auto it = link.globalMatch(page); it.hasNext();) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(hasAnchor(target.toStdString())) << target.toStdString();
    }
}

TEST_F(HelpPageStartupTest, ThePagesMenuPartIsTheMenuBarAsTheProgramShowsIt) {
    CMainFrame& frame = start();
    const QString page = pageText();
    const qsizetype begin = page.indexOf(fromView(helpMenuPartBegin));
    const qsizetype end = page.indexOf(fromView(helpMenuPartEnd));
    ASSERT_GE(begin, 0);
    ASSERT_GT(end, begin);
    const qsizetype from = begin + static_cast<qsizetype>(helpMenuPartBegin.size()) + 1;
    const QString inPage = page.mid(from, end - from);
    const QString current = helpMenuSectionHtml(*frame.menuBar());
    // Every menu of the bar has its section.
    for (std::size_t i = 0; i < mainMenuTitles().size(); ++i)
        EXPECT_TRUE(current.contains(QStringLiteral("id=\"menu-%1\"").arg(i + 1))) << i;
    if (inPage != current) {
        // The fresh part, to put between the markers of app/help/index.html.
        const QString fresh = QString::fromStdString(folder.file("menu-part.html"));
        QFile out(fresh);
        if (out.open(QIODevice::WriteOnly))
            out.write(current.toUtf8());
        if (const QByteArray keep = qgetenv("KM_HELP_MENU_PART_OUT"); !keep.isEmpty()) {
            QFile kept(QString::fromLocal8Bit(keep));
            if (kept.open(QIODevice::WriteOnly))
                kept.write(current.toUtf8());
        }
        ADD_FAILURE() << "the help page's menu part is not the program's menu bar; run this test "
                         "with KM_HELP_MENU_PART_OUT=<file> and put the file between the markers";
    }
}

// Without any program that opens a page the user is told so, with the page.
class HelpPageWithoutBrowserTest : public MainFrameFixture {
protected:
    HelpPageWithoutBrowserTest()
        : path("PATH", root.file("no-programs")), browser("BROWSER", ""),
          defaultBrowser("DEFAULT_BROWSER", "") {}
    endToEnd::ScopedEnvironment path;
    endToEnd::ScopedEnvironment browser;
    endToEnd::ScopedEnvironment defaultBrowser;
};

TEST_F(HelpPageWithoutBrowserTest, TheHelpItemSaysNoBrowserCouldStart) {
    createFrame();
    frame->updateCommandStates();
    ASSERT_TRUE(frame->action(33136)->isEnabled());
    frame->action(33136)->trigger();
    ASSERT_EQ(prompts->errors.size(), 1u);
    const QString error = QString::fromStdU16String(prompts->errors.front());
    EXPECT_TRUE(error.startsWith(QStringLiteral("ブラウザを起動できませんでした。"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("index.html#contents"))) << error.toStdString();
}

} // namespace
