/*
 * Shows texture names in a list and reports the row the user moves to through onTextureChosen.
 * Rows keep the order of the names passed in, so a row number is also the index of its name.
 */
#include "app/dialogs/QxPaintTextureListDlg.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QVBoxLayout>

QxPaintTextureListDlg::QxPaintTextureListDlg(QWidget* parent)
    : QWidget(parent, Qt::Tool), names(new QListWidget(this)) {
    setObjectName(QString::number(dialogId));
    setWindowTitle(QStringLiteral("テクスチャ一覧"));
    names->setObjectName(QString::number(listId));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(names);
    resize(180, 120);
    connect(names, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling && row >= 0 && onTextureChosen)
            onTextureChosen(row);
    });
}

void QxPaintTextureListDlg::setTextureNames(const std::vector<std::u16string>& textureNames) {
    // Clearing and selecting row 0 both move the current row; the flag keeps those moves from
    // being reported as a choice.
    filling = true;
    names->clear();
    for (const std::u16string& name : textureNames)
        names->addItem(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
    if (names->count() > 0)
        names->setCurrentRow(0);
    filling = false;
}

void QxPaintTextureListDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
    if (onClosed)
        onClosed();
}
