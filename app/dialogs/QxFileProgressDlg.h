#pragma once
// The modal progress dialog of a file load ("ファイルの読み込み"). The loader
// thread reports through the setters; they only store the newest values and
// post one update to the user-interface thread, so a fast reader never floods
// the event queue and never touches a widget itself. Cancel stops the load
// through the cancel action (the loader's stop flag).

#include "document/QxFileProgressSink.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

class QLabel;
class QTimer;
class QProgressBar;

class QxFileProgressDlg : public QDialog, public QxFileProgressSink {
    Q_OBJECT

public:
    explicit QxFileProgressDlg(QWidget* parent = nullptr);

    // Any thread. Ignored once cancelled.
    void setTitle(const std::u16string& text);
    void setText(const std::u16string& text) override;
    // Values above 100 are ignored.
    void setProgress(int percent) override;
    // Any thread: ends the modal loop with Accepted (the load is over). Asks
    // for no memory it cannot do without: the end is also seen by a timer.
    void finish() noexcept;

    // Run once on the user-interface thread when the window first shows (the
    // loader starts only once its progress can be seen).
    void setStartAction(std::function<void()> action) { startAction_ = std::move(action); }
    // Run on the user-interface thread when the user cancels.
    void setCancelAction(std::function<void()> action) { cancelAction_ = std::move(action); }
    bool isCancelled() const noexcept { return cancelled_.load(); }

    QString titleText() const;
    QString lowerText() const;
    int progressValue() const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void postUpdate();
    void applyPending();
    void endIfFinished();

    QLabel* title_;
    QProgressBar* bar_;
    QLabel* text_;
    std::function<void()> startAction_;
    std::function<void()> cancelAction_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    bool ended_ = false;
    bool started_ = false;
    QTimer* finishPoll_ = nullptr;

    std::mutex mutex_;
    std::u16string pendingTitle_;
    std::u16string pendingText_;
    int pendingProgress_ = -1;
    bool titleChanged_ = false;
    bool textChanged_ = false;
    bool updatePosted_ = false;
};
