#pragma once
// The pane at the bottom of the render window while a render runs: the
// progress bar (0–100), the pass or row text, the elapsed time, and the
// buttons "一時停止" (pause, "再開" while paused) and "中止" (stop). The
// controls carry their ids as object names. The render window fills the
// texts; the buttons call the window's pause and stop.

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

class QxRenderWnd_RenderingProgressDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int progressId = 1014;
    static constexpr int rowTextId = 1129;
    static constexpr int timeTextId = 1130;
    static constexpr int pauseButtonId = 1774;
    static constexpr int stopButtonId = 1772;

    explicit QxRenderWnd_RenderingProgressDlg(QWidget* parent = nullptr);

    // The pause button: the render window pauses or resumes (and sets the
    // button's text, "再開" while paused).
    std::function<void()> pause;
    // The stop button.
    std::function<void()> stop;

    void setProgress(int percent);
    void setRowText(const std::u16string& text);
    void setTimeText(const std::u16string& text);
    void setPauseText(const std::u16string& text);
    // Empty texts and the bar at 0 (the pane about to show).
    void clear();

    QProgressBar* progressBar() const { return progress_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* stopButton() const { return stop_; }
    QLabel* rowText() const { return rowText_; }
    QLabel* timeText() const { return timeText_; }

    QSize sizeHint() const override;

    void onPauseClicked();
    void onStopClicked();

protected:
    // The bar takes the full width; "中止" keeps its right edge on the bar's,
    // "一時停止" stays 5 pixels left of it.
    void resizeEvent(QResizeEvent* event) override;

private:
    QProgressBar* progress_;
    QLabel* rowText_;
    QLabel* timeText_;
    QPushButton* pause_;
    QPushButton* stop_;
    bool ready_ = false;
};
