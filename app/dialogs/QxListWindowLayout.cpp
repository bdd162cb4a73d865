#include "app/dialogs/QxListWindowLayout.h"

#include "app/controls/QxCtrlLayout.h"

#include <QListWidget>
#include <QPushButton>

std::unique_ptr<QxCtrlLayout> layOutListWindow(QWidget* window, const QxListWindowList& list,
                                               std::initializer_list<QxListWindowButton> buttons) {
    window->resize(220, 240);
    auto* listWidget = new QListWidget(window);
    listWidget->setObjectName(QString::fromLatin1(list.id));
    listWidget->setSelectionMode(list.selection);
    listWidget->setGeometry(7, 7, 130, 226);
    *list.made = listWidget;
    for (const QxListWindowButton& button : buttons) {
        auto* pushButton = new QPushButton(button.text, window);
        pushButton->setObjectName(QString::fromLatin1(button.id));
        pushButton->setGeometry(143, button.top, 70, button.height);
        *button.made = pushButton;
    }
    auto layout = std::make_unique<QxCtrlLayout>(window);
    layout->addControl(QString::fromLatin1(list.id), true, true, true, true);
    for (const QxListWindowButton& button : buttons)
        layout->addControl(QString::fromLatin1(button.id), false, true, true, false);
    return layout;
}
