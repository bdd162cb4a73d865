#pragma once
// A main window around a real document and view manager, with an
// application object whose prompts are scripted (questions, save dialog,
// errors) while status messages take the frame's real road.
//
//   class MyTest : public MainFrameFixture {};
//   TEST_F(MyTest, Something) {
//       createFrame();                     // shown, views created
//       frame->OnCommand(57600);
//   }

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxQtDocumentPrompts.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Answers from a script; status messages go on to the frame's status bar.
class ScriptedFramePrompts : public QxQtDocumentPrompts {
public:
    Answer askYesNoCancel(const std::u16string& text) override {
        questions.push_back(text);
        if (answers.empty())
            return Answer::cancel;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool askYesNo(const std::u16string& text) override {
        questions.push_back(text);
        return false;
    }
    bool askOkCancel(const std::u16string& text) override {
        questions.push_back(text);
        if (okCancelAnswers.empty())
            return false;
        const bool answer = okCancelAnswers.front();
        okCancelAnswers.pop_front();
        return answer;
    }
    void showError(const std::u16string& text) override { errors.push_back(text); }
    void showMessage(const std::u16string& text) override { messages.push_back(text); }
    std::optional<std::string> chooseSavePath(const std::u16string& filter) override {
        saveFilters.push_back(filter);
        if (savePaths.empty())
            return std::nullopt;
        std::optional<std::string> path = savePaths.front();
        savePaths.pop_front();
        return path;
    }

    std::deque<Answer> answers;
    std::deque<bool> okCancelAnswers;
    std::deque<std::optional<std::string>> savePaths;
    std::vector<std::u16string> questions;
    std::vector<std::u16string> errors;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> saveFilters;
};

// Triggers `item` and lets `answer` handle the modal dialog it opens (from
// an event `context` runs); returns the dialog's title, empty when none
// opened.
inline QString triggerAnsweringDialog(QObject* context, QAction* item,
                                      const std::function<void(QWidget& dialog)>& answer) {
    QString caption;
    QTimer::singleShot(0, context, [&caption, &answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        answer(*dialog);
    });
    item->trigger();
    return caption;
}
// The same, answering by the button of object name `button` ("1" OK, "2"
// Cancel).
inline QString triggerPressingInDialog(QObject* context, QAction* item, const char* button = "1") {
    return triggerAnsweringDialog(context, item, [button](QWidget& dialog) {
        dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
}

class MainFrameFixture : public ::testing::Test {
protected:
    MainFrameFixture() : savedOptions_(getApplicationOptions()) {
        app = std::make_unique<CMy3DViewApp>();
        auto scripted = std::make_unique<ScriptedFramePrompts>();
        prompts = scripted.get();
        app->prompts = std::move(scripted);
        document = std::make_unique<CMy3DViewDoc>(root.file("autosave"));
        document->setPrompts(prompts);
        app->document = document.get();
    }
    ~MainFrameFixture() override {
        // The frame (with the view manager) goes before the document.
        frame.reset();
        app->mainFrame = nullptr;
        app->viewManager = nullptr;
        document.reset();
        app.reset();
        getApplicationOptions() = savedOptions_;
    }

    CMainFrame& createFrame() {
        auto manager = std::make_unique<Qx3DViewManager>(document.get());
        document->setViewManager(manager.get());
        frame = std::make_unique<CMainFrame>(*app, *document, std::move(manager));
        app->mainFrame = frame.get();
        app->viewManager = &frame->viewManager();
        frame->resize(1000, 700);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->viewManager().createViews();
        settle();
        return *frame;
    }

    // The action of the menu item `id` reached through the menu bar by the
    // titles of its menus; null when a title or the item is missing.
    QAction* menuItem(const std::vector<QString>& path, int id) const {
        return menuWalk::itemAlong(*frame, path, id);
    }

    // A command of the test with its own texts; counts its runs.
    void addCountingCommand(int id, std::u16string prompt, std::u16string toolTip = {}) {
        frame->commands().add({id, u"テスト", std::move(prompt), std::move(toolTip), "",
                               [this, id] { runs.push_back(id); },
                               [] {
                                   return QxCommandState{true, false};
                               }});
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    WqzTestFolder root;
    std::unique_ptr<CMy3DViewApp> app;
    ScriptedFramePrompts* prompts = nullptr;
    std::unique_ptr<CMy3DViewDoc> document;
    std::unique_ptr<CMainFrame> frame;
    std::vector<int> runs;

private:
    QxApplicationOptions savedOptions_;
};
