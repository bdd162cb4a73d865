#pragma once

#include <QPushButton>

// The two-state icon button (id 1061 of the option dialogs) that switches a
// dialog between its compact and its full size: icon 378 while compact,
// icon 377 while full.
class QxIconToggleButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int compactIcon = 378;
    static constexpr int fullIcon = 377;

    // Starts in the compact state (icon 378).
    explicit QxIconToggleButton(QWidget* parent = nullptr);

    // Shows icon 378 when on, icon 377 otherwise.
    void setState(bool on);
    bool state() const { return on_; }

private:
    bool on_ = true;
};
