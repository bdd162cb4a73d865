#pragma once
// "計算中..." (dialog 220): the modeless progress window of a long
// computation, a tool window over the main window. The task text (1003) and
// the counter text (1008) are set by the caller and shown with
// transferTexts() or the next setProgress; the bar (1014) runs 0–100.
//
// The window paints only when told: setProgress stores the value and
// repaints at once, and nothing else happens meanwhile. No event of any kind
// is processed while the computation runs: no input, no timer, no posted
// event or queued call of another object, not even the window system's
// expose of this window. They all wait, in order, for the event loop after
// the computation, so nothing reaches the half-done work. The window counts
// as mapped once shown, so that it paints before its first expose has been
// processed; covered and uncovered meanwhile it stays unpainted until the
// next setProgress. While the dialog lives the main window also holds back
// commands posted to it and the auto-save tick (QxCommandBusy).

#include "app/dialogs/QxCommandBusy.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QProgressBar;

class QxCalcProgressDlg : public QDialog {
    Q_OBJECT

public:
    // Created at once, hidden, owned by the caller.
    explicit QxCalcProgressDlg(QWidget* parent = nullptr);

    QString taskText;
    QString counterText;

    // The texts into their controls.
    void transferTexts();
    // A fraction, 1 meaning done: fraction × 100 truncated, anything outside
    // 0…100 as 100. Transfers the texts and repaints (when shown).
    void setProgress(double fraction);
    // Paints the shown window at once, processing no event.
    void repaintNow();
    int progressValue() const;
    QString shownTaskText() const;
    QString shownCounterText() const;
    // Paints done since the window was made (the window is painted only by
    // setProgress and explicit repaints).
    int paintCount() const noexcept { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QxCommandBusy busy_;
    QLineEdit* task_ = nullptr;
    QLineEdit* counter_ = nullptr;
    QProgressBar* bar_ = nullptr;
    int paints_ = 0;
};
