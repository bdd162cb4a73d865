#include "app/dialogs/QxCalcProgressDlg.h"

#include "commands/document/QxCommandDialogs.h"

#include <QCoreApplication>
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
    // No event loop runs while the computation goes on: let the window be
    // exposed and laid out, but take no user input into the running command.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible())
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
