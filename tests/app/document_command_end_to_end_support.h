#pragma once
// Helpers of the end-to-end tests of the document commands: the program's
// own start-up on a fixture document, clicks in a view at the pixel where a
// world point shows, menu items found by the texts a user reads, modal
// dialogs answered as they come up, and Undo of the whole history through
// the Edit menu.
//
//   class MyExclusiveDisplayTest : public documentEndToEnd::StartedProgram {};
//   TEST_F(MyExclusiveDisplayTest, Something) {
//       start(fixturePath);
//       clickAt(mainView(), {1, 2, 3});
//       trigger({u"編集", u"線と面"}, u"交差計算");
//   }
//
// The clicks go through the views' own mouse operations, which grab the
// pointer on a press: suites using them are ...ExclusiveDisplayTest suites.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace documentEndToEnd {

inline std::string utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

// Answers the program's modal dialogs as a user would, polling for the
// active modal widget: each expected dialog in turn. A dialog nobody
// expected is noted and cancelled, so that no step waits for ever. Progress
// windows are left to their computation.
class ModalAnswers : public QObject {
public:
    // A dialog is known by its object name (its id) or its caption.
    struct Step {
        QString name;
        std::function<void(QDialog&)> answer;
    };

    ModalAnswers() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &ModalAnswers::poll);
        timer_.start();
    }

    void expect(QString name, std::function<void(QDialog&)> answer) {
        steps_.push_back({std::move(name), std::move(answer)});
    }
    bool allAnswered() const { return steps_.empty(); }

    std::vector<std::string> unexpected;

private:
    void poll() {
        if (busy_)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() ||
            QString::fromLatin1(modal->metaObject()->className()).contains(u"Progress"))
            return;
        busy_ = true;
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog != nullptr && !steps_.empty() &&
            (steps_.front().name == modal->objectName() ||
             steps_.front().name == modal->windowTitle())) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            const QPointer<QDialog> guard(dialog);
            step.answer(*dialog);
            if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard) {
                ADD_FAILURE() << "dialog " << step.name.toStdString() << " stayed open";
                guard->reject();
            }
        } else {
            unexpected.push_back(std::string(modal->metaObject()->className()) + " \"" +
                                 modal->windowTitle().toStdString() + "\" " +
                                 modal->objectName().toStdString());
            if (dialog != nullptr)
                dialog->reject();
            else
                modal->close();
        }
        busy_ = false;
    }

    QTimer timer_;
    std::deque<Step> steps_;
    bool busy_ = false;
};

// Clicks a check box or a radio button on its indicator.
inline void clickIndicator(QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
    const QRect indicator = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, &button);
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// Presses the dialog's OK button (id 1).
inline void pressOk(QDialog& dialog) {
    auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("1"));
    ASSERT_NE(ok, nullptr) << dialog.objectName().toStdString();
    QTest::mouseClick(ok, Qt::LeftButton);
}

// The program started by its own start-up in the test process, with its
// settings in a folder of the test.
class StartedProgram : public ::testing::Test {
protected:
    StartedProgram()
        : settingsFolders_(folder), savedOptions_(getApplicationOptions()) {}
    ~StartedProgram() override {
        if (app.document != nullptr)
            app.document->setModified(false);
        app.ExitInstance();
        getApplicationOptions() = savedOptions_;
    }

    // Starts the program on the document `path` (the command line).
    void start(const std::string& path) {
        ASSERT_TRUE(app.InitInstance({path}));
        ASSERT_NE(app.mainFrame, nullptr);
        ASSERT_NE(app.document, nullptr);
        ASSERT_NE(app.viewManager, nullptr);
        ASSERT_EQ(app.document->pathName(), path);
        ASSERT_TRUE(waitUntilDrawn(mainView()));
    }

    CMainFrame& frame() { return *app.mainFrame; }
    CMy3DViewDoc& doc() { return *app.document; }
    Qx3DView& mainView() { return *app.viewManager->getMainView(); }

    // The view has its context and has drawn the document's last changes
    // (its pick lists are those of the figures now in the document).
    bool waitUntilDrawn(Qx3DView& view) {
        QApplication::processEvents();
        return endToEnd::processEventsUntil([&] {
            return view.isVisible() && view.engine != nullptr && view.engine->hasContext() &&
                   !doc().isSceneChanged();
        });
    }

    // The pixel of the view where the world point shows.
    static QPoint pixelOf(Qx3DView& view, const Qx3DPoint& point) {
        double x = 0.0;
        double y = 0.0;
        view.camera().worldToScreen(point, x, y);
        const double ratio = view.devicePixelRatioF();
        return {static_cast<int>(std::lround(x / ratio)), static_cast<int>(std::lround(y / ratio))};
    }

    // A left click of the view where `point` shows, with `keys` held.
    void clickAt(Qx3DView& view, const Qx3DPoint& point, Qt::KeyboardModifiers keys = {}) {
        ASSERT_TRUE(waitUntilDrawn(view));
        const QPoint pixel = pixelOf(view, point);
        ASSERT_TRUE(view.rect().contains(pixel))
            << pixel.x() << "," << pixel.y() << " outside the view";
        QTest::mouseClick(&view, Qt::LeftButton, keys, pixel);
        QApplication::processEvents();
    }

    // The enabled item `text` of the menu `path` (texts as a user reads
    // them), its state brought up to date as when the menu opens.
    QAction* menuItem(const std::vector<std::u16string>& path, const std::u16string& text) {
        EXPECT_NE(menuWalk::menuReading(frame(), path), nullptr) << utf8(path.back());
        QAction* item = menuWalk::itemByText(frame(), path, text);
        EXPECT_NE(item, nullptr) << utf8(text);
        frame().updateCommandStates();
        if (item != nullptr) {
            EXPECT_TRUE(item->isEnabled()) << utf8(text);
        }
        return item;
    }

    // Chooses the item as a user would; false when it is missing or disabled.
    bool trigger(const std::vector<std::u16string>& path, const std::u16string& text) {
        QAction* item = menuItem(path, text);
        if (item == nullptr || !menuWalk::choose(frame(), *item))
            return false;
        QApplication::processEvents();
        return true;
    }

    // The name of the newest history entry ("3 図形の削除" gives "図形の削除").
    std::u16string newestEntry() {
        const auto& box = doc().undoHistory().historyBox();
        if (box.recordEntryCount() == 0)
            return {};
        const std::u16string& text = box.recordEntry(box.recordEntryCount() - 1);
        const std::size_t space = text.find(u' ');
        return space == std::u16string::npos ? text : text.substr(space + 1);
    }

    // Chooses Undo in the Edit menu until nothing is left to undo. The item
    // is known by its command: its text names the step it undoes
    // ("元に戻す「図形の選択」").
    void undoEverything() {
        QAction* undo =
            menuWalk::itemAlong(frame(), {QStringLiteral("編集(&E)")}, QxFrameCommand::undo);
        ASSERT_NE(undo, nullptr);
        const int entries = doc().undoHistory().count();
        for (int i = 0; i <= entries; ++i) {
            frame().updateCommandStates();
            if (!undo->isEnabled())
                break;
            EXPECT_TRUE(menuWalk::plainText(undo->text()).startsWith(QStringLiteral("元に戻す")))
                << undo->text().toStdString();
            undo->trigger();
            QApplication::processEvents();
        }
        frame().updateCommandStates();
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_FALSE(doc().undoHistory().canUndo());
        ASSERT_TRUE(waitUntilDrawn(mainView()));
    }

    // Saves through "上書き保存" of the File menu and reads the file back.
    std::vector<std::uint8_t> saveThroughFileMenu() {
        frame().updateCommandStates();
        EXPECT_TRUE(trigger({u"ファイル"}, u"上書き保存"));
        return readWholeFile(doc().pathName());
    }

    // Whether two saves of the document are the same file. A native file's
    // container header carries a word its writer fills with a random value
    // that readers ignore (bytes 4 to 7 after "kme" and the version byte), so
    // two saves of one document differ there and nowhere else.
    static bool sameSavedDocument(const std::vector<std::uint8_t>& a,
                                  const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size() || a.size() < 8)
            return false;
        const bool ignoredWord = a[0] == 'k' && a[1] == 'm' && a[2] == 'e';
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && !(ignoredWord && i >= 4 && i < 8))
                return false;
        return true;
    }

    WqzTestFolder folder;

private:
    endToEnd::SettingsFolders settingsFolders_;
    QxApplicationOptions savedOptions_;

protected:
    CMy3DViewApp app;
};

} // namespace documentEndToEnd
