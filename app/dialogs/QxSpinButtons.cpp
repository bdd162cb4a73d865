/*
 * Builds two small stacked arrow buttons that report each step through one callback. Both
 * auto-repeat, so holding an arrow down keeps calling it.
 */
#include "app/dialogs/QxSpinButtons.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <utility>

QWidget* makeSpinButtons(QWidget* parent, int id, std::function<void(int positionChange)> onSpin) {
    auto* box = new QWidget(parent);
    const QString name = QString::number(id);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(box);
    up->setObjectName(name + QStringLiteral(".up"));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(box);
    down->setObjectName(name + QStringLiteral(".down"));
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up, down}) {
        button->setAutoRepeat(true);
        button->setFixedHeight(12);
        layout->addWidget(button);
    }
    // The two lambdas share one function object instead of each copying it, so any state the
    // callback keeps is common to both arrows. The connections keep it alive after this function
    // returns.
    auto shared = std::make_shared<std::function<void(int)>>(std::move(onSpin));
    QObject::connect(up, &QToolButton::clicked, box, [shared] { (*shared)(-1); });
    QObject::connect(down, &QToolButton::clicked, box, [shared] { (*shared)(1); });
    return box;
}
