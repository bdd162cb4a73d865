#pragma once

#include <QPushButton>

// A push button showing one 16 × 16 icon of the resources instead of text.
class QxIconButton : public QPushButton {
    Q_OBJECT

public:
    explicit QxIconButton(QWidget* parent = nullptr);

    using QPushButton::setIcon;
    // Loads the icon with the id (":/icons/<id>") and shows it alone.
    // Returns false, changing nothing, when there is no such icon.
    bool setIcon(int id);

    // The id of the icon shown, or 0.
    int iconId() const { return iconId_; }

private:
    int iconId_ = 0;
};
