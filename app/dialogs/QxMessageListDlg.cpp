/*
 * Shows a report of several lines in a read-only box with a single closing button. The public text
 * reaches the box only when exec runs, so the caller sets it first; shownText reads the box, not
 * that member, and is empty until then.
 */
#include "app/dialogs/QxMessageListDlg.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QxMessageListDlg::QxMessageListDlg(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("288"));
    setWindowTitle(title);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("1003"));
    text_->setReadOnly(true);
    // Long lines (a notice of a sentence or two) wrap at the box's width:
    // the whole text shows without scrolling sideways.
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The report takes the colour of ordinary window text rather than that of an input field.
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    text_->setPalette(palette);
    text_->setMinimumSize(240, 190);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setDefault(true);
    close->setAutoDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    // The stretch gives the box all extra height when the window grows.
    layout->addWidget(text_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
}

int QxMessageListDlg::exec() {
    // Works on a copy, so the member keeps its line ends: "a\r\nb" stays as it is there and is
    // shown as "a\nb".
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text_->setPlainText(shown);
    return QDialog::exec();
}

QString QxMessageListDlg::shownText() const {
    return text_->toPlainText();
}
