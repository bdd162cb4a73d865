#pragma once
// What the exchange formats' start-up tests share: the started program with
// its XDG folders in a temporary folder, and an answer to the next modal
// dialog given from a timer.

#include "app/CMy3DViewApp.h"
#include "document/QxFileReaderTable.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Answers the next modal dialog other than `skip` (and, given `wanted`, one it
// accepts: a read's progress window can come first) from a timer; `answer`
// gets it once.
class ExchangeModalAnswer : public QObject {
public:
    explicit ExchangeModalAnswer(std::function<void(QWidget*)> answer, QWidget* skip = nullptr,
                                 std::function<bool(QWidget*)> wanted = {})
        : answer_(std::move(answer)), skip_(skip), wanted_(std::move(wanted)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (answered || modal == nullptr || modal == skip_ || !modal->isVisible())
                return;
            if (wanted_ && !wanted_(modal))
                return;
            answered = true;
            timer_.stop();
            answer_(modal);
        });
        timer_.start();
    }
    bool answered = false;

private:
    std::function<void(QWidget*)> answer_;
    QWidget* skip_;
    std::function<bool(QWidget*)> wanted_;
    QTimer timer_;
};

class ExchangeStartupFixture : public ::testing::Test {
protected:
    ExchangeStartupFixture()
        : config_("XDG_CONFIG_HOME", folder_.file("config")),
          state_("XDG_STATE_HOME", folder_.file("state")), savedOptions_(getApplicationOptions()) {}
    ~ExchangeStartupFixture() override {
        app.ExitInstance();
        resetFileReaderTable();
        getApplicationOptions() = savedOptions_;
    }

    void start() {
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.document, nullptr);
        ASSERT_NE(app.mainFrame, nullptr);
    }

    WqzTestFolder folder_;
    endToEnd::ScopedEnvironment config_;
    endToEnd::ScopedEnvironment state_;
    QxApplicationOptions savedOptions_;
    CMy3DViewApp app;
};
