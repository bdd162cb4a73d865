#include "app/dialogs/QxCalcProgressDlg.h"

#include "commands/document/QxCommandDialogs.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QProgressBar>

namespace {

QLineEdit* calcProgressReadOnlyText(QWidget* parent, int id, int width) {
    auto* text = new QLineEdit(parent);
    text->setObjectName(QString::number(id));
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    text->setMinimumWidth(width);
    return text;
}

} // namespace

QxCalcProgressDlg::QxCalcProgressDlg(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("220"));
    setWindowTitle(QStringLiteral("計算中..."));
    setModal(false);
    task_ = calcProgressReadOnlyText(this, 1003, 220);
    counter_ = calcProgressReadOnlyText(this, 1008, 80);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("1014"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setMinimumHeight(32);
    auto* layout = new QGridLayout(this);
    layout->addWidget(task_, 0, 0);
    layout->addWidget(counter_, 0, 1);
    layout->addWidget(bar_, 1, 0, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QxCalcProgressDlg::transferTexts() {
    task_->setText(taskText);
    counter_->setText(counterText);
}

void QxCalcProgressDlg::setProgress(double fraction) {
    bar_->setValue(progressPercent(fraction));
    transferTexts();
    repaintNow();
}

void QxCalcProgressDlg::repaintNow() {
    if (!isVisible())
        return;
    // The window system maps a shown window at once, but Qt marks it mapped
    // only when it handles the first expose, from the event loop that does
    // not run here; until then it would not paint. Painting to an unmapped
    // window is harmless: the expose handled later paints it again.
    if (!testAttribute(Qt::WA_Mapped))
        setAttribute(Qt::WA_Mapped);
    repaint();
}

int QxCalcProgressDlg::progressValue() const {
    return bar_->value();
}

QString QxCalcProgressDlg::shownTaskText() const {
    return task_->text();
}

QString QxCalcProgressDlg::shownCounterText() const {
    return counter_->text();
}

void QxCalcProgressDlg::paintEvent(QPaintEvent* event) {
    ++paints_;
    QDialog::paintEvent(event);
}
