/*
 * Builds three radio buttons in one row and routes clicks on them to a single handler by index.
 */
#include "app/dialogs/QxRadioButtonRow.h"

#include <QHBoxLayout>
#include <QRadioButton>

QxRadioButtonTriple addRadioButtonRow(QWidget* parent, QHBoxLayout* row,
                                      const std::array<QString, 3>& texts, const int (&ids)[3],
                                      const std::function<void(int index)>& clicked) {
    QxRadioButtonTriple buttons{};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(texts[size_t(i)], parent);
        button->setObjectName(QString::number(ids[i]));
        row->addWidget(button);
        // The handler is copied into each connection, so the caller's function object need not
        // survive this call. Checking a button by setChecked does not emit clicked and so does not
        // run it.
        QObject::connect(button, &QRadioButton::clicked, parent, [clicked, i] { clicked(i); });
        buttons[size_t(i)] = button;
    }
    return buttons;
}
