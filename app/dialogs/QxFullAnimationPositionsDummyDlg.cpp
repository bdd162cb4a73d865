#include "app/dialogs/QxFullAnimationPositionsDummyDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

template <typename T> T* positionsDummyControl(T* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
}

} // namespace

QxFullAnimationPositionsDummyDlg::QxFullAnimationPositionsDummyDlg(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("479"));
    hide();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = positionsDummyControl(new QFrame(this), 1787);
    frame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(4, 2, 4, 2);
    auto* text = positionsDummyControl(new QLabel(QStringLiteral("0.0001"), frame), 1880);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setMinimumWidth(text->sizeHint().width());
    row->addWidget(text);
    row->addWidget(positionsDummyControl(new QSlider(Qt::Horizontal, frame), 1878), 1);
    row->addWidget(positionsDummyControl(new QPushButton(QStringLiteral("設定..."), frame), 1876));
    row->addWidget(positionsDummyControl(new QPushButton(QStringLiteral("実行"), frame), 1877));
    auto* more = positionsDummyControl(new QPushButton(QStringLiteral(">>"), frame), 1875);
    more->setFixedWidth(more->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 16);
    row->addWidget(more);
    resize(sizeHint().expandedTo(QSize(480, 0)));
    outer->activate();
    row->activate();
}

QRect QxFullAnimationPositionsDummyDlg::controlRect(int id) const {
    const QWidget* control = findChild<QWidget*>(QString::number(id));
    if (control == nullptr)
        return QRect();
    return QRect(control->mapTo(this, QPoint(0, 0)), control->size());
}
