/*
 * Shows a render's progress in a narrow strip and hands button clicks back to its owner, with no
 * knowledge of the render itself. Percent and texts come in through the setters; clicks go out
 * through the two callbacks. No layout manager is used: the constructor places the controls at the
 * design size, and resizeEvent later shifts and stretches them horizontally only.
 */
#include "app/render/QxRenderWndProgressPane.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

namespace {

// The pane's design size (150 × 27 dialog units) and its controls' places.
constexpr int progressPaneWidth = 226;
constexpr int progressPaneHeight = 46;
constexpr int progressBarHeight = 14;
constexpr int progressButtonWidth = 64;
constexpr int progressButtonHeight = 22;
constexpr int progressButtonGap = 5;

} // namespace

QxRenderWnd_RenderingProgressDlg::QxRenderWnd_RenderingProgressDlg(QWidget* parent)
    : QWidget(parent),
      progress_(new QProgressBar(this)),
      rowText_(new QLabel(this)),
      timeText_(new QLabel(this)),
      pause_(new QPushButton(QStringLiteral("一時停止"), this)),
      stop_(new QPushButton(QStringLiteral("中止"), this)) {
    setObjectName(QStringLiteral("429"));
    progress_->setObjectName(QString::number(progressId));
    rowText_->setObjectName(QString::number(rowTextId));
    timeText_->setObjectName(QString::number(timeTextId));
    pause_->setObjectName(QString::number(pauseButtonId));
    stop_->setObjectName(QString::number(stopButtonId));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    for (QLabel* text : {rowText_, timeText_})
        text->setAlignment(Qt::AlignCenter);

    resize(progressPaneWidth, progressPaneHeight);
    progress_->setGeometry(0, 2, progressPaneWidth, progressBarHeight);
    // 46 - 22 - 2 = 22, which puts the buttons 6 pixels below the bar, whose area ends at 2 + 14 =
    // 16.
    const int buttonsTop = progressPaneHeight - progressButtonHeight - 2;
    stop_->setGeometry(progressPaneWidth - progressButtonWidth, buttonsTop, progressButtonWidth,
                       progressButtonHeight);
    pause_->setGeometry(stop_->x() - progressButtonWidth - progressButtonGap, buttonsTop,
                        progressButtonWidth, progressButtonHeight);
    // The texts share what is left of the pause button: stop starts at 226 - 64 = 162, pause at
    // 162 - 64 - 5 = 93, so each label is (93 - 5) / 2 = 44 wide.
    const int textWidth = (pause_->x() - progressButtonGap) / 2;
    rowText_->setGeometry(0, buttonsTop, textWidth, progressButtonHeight);
    timeText_->setGeometry(textWidth, buttonsTop, textWidth, progressButtonHeight);
    setMinimumHeight(progressPaneHeight);

    connect(pause_, &QPushButton::clicked, this, [this] { onPauseClicked(); });
    connect(stop_, &QPushButton::clicked, this, [this] { onStopClicked(); });
    // Set last, because resizeEvent derives new places from the geometry given above and ignores
    // events until then.
    ready_ = true;
}

QSize QxRenderWnd_RenderingProgressDlg::sizeHint() const {
    return QSize(progressPaneWidth, progressPaneHeight);
}

void QxRenderWnd_RenderingProgressDlg::setProgress(int percent) { progress_->setValue(percent); }

void QxRenderWnd_RenderingProgressDlg::setRowText(const std::u16string& text) {
    rowText_->setText(QString::fromStdU16String(text));
}

void QxRenderWnd_RenderingProgressDlg::setTimeText(const std::u16string& text) {
    timeText_->setText(QString::fromStdU16String(text));
}

void QxRenderWnd_RenderingProgressDlg::setPauseText(const std::u16string& text) {
    pause_->setText(QString::fromStdU16String(text));
}

// The pause button's caption is not touched here; only setPauseText changes it.
void QxRenderWnd_RenderingProgressDlg::clear() {
    rowText_->clear();
    timeText_->clear();
    progress_->setValue(0);
}

void QxRenderWnd_RenderingProgressDlg::onPauseClicked() {
    // Calling an empty std::function throws, so a button without a handler has to be skipped.
    if (pause)
        pause();
}

void QxRenderWnd_RenderingProgressDlg::onStopClicked() {
    if (stop)
        stop();
}

void QxRenderWnd_RenderingProgressDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!ready_)
        return;
    const int paneWidth = width();
    progress_->setGeometry(progress_->x(), progress_->y(), paneWidth, progress_->height());
    // Order matters: pause is placed from the new stop position, and the texts from the new pause
    // position. At a width of 400, stop goes to 336, pause to 267 and each text gets 131.
    stop_->move(progress_->x() + paneWidth - stop_->width(), stop_->y());
    pause_->move(stop_->x() - pause_->width() - progressButtonGap, pause_->y());
    // The pane has no minimum width of its own. At 100 pixels pause lands at -33 and the formula
    // gives -19, which the clamp turns into 0.
    const int textWidth = std::max(0, (pause_->x() - progressButtonGap) / 2);
    rowText_->setGeometry(0, rowText_->y(), textWidth, rowText_->height());
    timeText_->setGeometry(textWidth, timeText_->y(), textWidth, timeText_->height());
    update();
}
