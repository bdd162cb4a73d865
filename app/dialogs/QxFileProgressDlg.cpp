/*
 * Shows the title, percentage and text of a running load and lets another thread supply them. The
 * setters store values under a mutex and queue applyPending, which moves them into the widgets on
 * the dialog's thread. The first show runs the start action, finish() leads to accept() through
 * endIfFinished, and reject() runs the cancel action.
 */
#include "app/dialogs/QxFileProgressDlg.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString toQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QxFileProgressDlg::QxFileProgressDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ファイルの読み込み"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("text"));
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(title_);
    layout->addWidget(bar_);
    layout->addWidget(text_);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // Escape and closing the window also end in reject(), so they cancel the load the same way.
    connect(cancel, &QPushButton::clicked, this, &QxFileProgressDlg::reject);
    setMinimumWidth(360);
    // The end of a load whose end message could not be posted.
    finishPoll_ = new QTimer(this);
    finishPoll_->setInterval(100);
    connect(finishPoll_, &QTimer::timeout, this, &QxFileProgressDlg::endIfFinished);
    finishPoll_->start();
}

void QxFileProgressDlg::setTitle(const std::u16string& text) {
    if (cancelled_)
        return;
    {
        // The inner block ends the lock before postUpdate, which takes the same mutex.
        std::lock_guard lock(mutex_);
        pendingTitle_ = text;
        titleChanged_ = true;
    }
    postUpdate();
}

void QxFileProgressDlg::setText(const std::u16string& text) {
    if (cancelled_)
        return;
    {
        std::lock_guard lock(mutex_);
        pendingText_ = text;
        textChanged_ = true;
    }
    postUpdate();
}

void QxFileProgressDlg::setProgress(int percent) {
    // Values above 100 are dropped, not clamped: 101 leaves the last pending value in place.
    if (cancelled_ || percent > 100)
        return;
    {
        std::lock_guard lock(mutex_);
        pendingProgress_ = percent;
    }
    postUpdate();
}

void QxFileProgressDlg::postUpdate() {
    {
        std::lock_guard lock(mutex_);
        // One queued call serves every value stored before it runs: after 10, 11 and 12 the bar
        // goes straight to 12.
        if (updatePosted_)
            return;
        // Set before posting, because applyPending may run on the dialog's thread before
        // invokeMethod returns. Set afterwards, the flag could stay true with nothing queued and
        // block later updates.
        updatePosted_ = true;
    }
    try {
        QMetaObject::invokeMethod(this, [this] { applyPending(); }, Qt::QueuedConnection);
    } catch (...) {
        // Not posted: the next value posts again.
        std::lock_guard lock(mutex_);
        updatePosted_ = false;
        throw;
    }
}

void QxFileProgressDlg::applyPending() {
    std::u16string title, text;
    int progress;
    bool titleChanged, textChanged;
    {
        std::lock_guard lock(mutex_);
        // Cleared under the same lock that copies the values, so a value stored later posts again
        // and is not lost. The widgets are touched after the lock ends, which keeps the setters
        // from waiting on them.
        updatePosted_ = false;
        title = pendingTitle_;
        text = pendingText_;
        progress = pendingProgress_;
        titleChanged = titleChanged_;
        textChanged = textChanged_;
        titleChanged_ = textChanged_ = false;
        // -1 means no new percentage.
        pendingProgress_ = -1;
    }
    if (titleChanged)
        title_->setText(toQString(title));
    if (textChanged)
        text_->setText(toQString(text));
    if (progress >= 0)
        bar_->setValue(progress);
}

void QxFileProgressDlg::finish() noexcept {
    // Stored before posting, so that the queued call and the timer both find it set.
    finished_.store(true);
    try {
        QMetaObject::invokeMethod(this, [this] { endIfFinished(); }, Qt::QueuedConnection);
    } catch (...) {
        // No memory to post the end: the dialog's own timer sees the flag.
    }
}

void QxFileProgressDlg::endIfFinished() {
    // The queued call and the timer can both arrive; ended_ lets just the first one through.
    if (!finished_.load() || ended_)
        return;
    ended_ = true;
    finishPoll_->stop();
    // Shows the last values even if their queued update has not run yet.
    applyPending();
    if (!cancelled_)
        accept();
}

void QxFileProgressDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Values set before the dialog was visible appear before the load starts.
    applyPending();
    if (!started_) {
        // Set before the action runs, so a show event arriving during it, or a later one, does not
        // start the load twice.
        started_ = true;
        if (startAction_)
            startAction_();
    }
}

void QxFileProgressDlg::reject() {
    // Set first: while the cancel action runs, the setters already drop values and endIfFinished
    // no longer accepts.
    cancelled_ = true;
    if (cancelAction_)
        cancelAction_();
    QDialog::reject();
}

QString QxFileProgressDlg::titleText() const { return title_->text(); }
QString QxFileProgressDlg::lowerText() const { return text_->text(); }
int QxFileProgressDlg::progressValue() const { return bar_->value(); }
