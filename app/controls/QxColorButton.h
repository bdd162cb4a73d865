#pragma once

#include <QColor>
#include <QPushButton>

// A push button drawn in chosen colours: subclasses pick the background and
// the text colour. Drawn raised, sunken while pressed with the focus, with a
// focus rectangle 3 pixels inside while focused.
class QxColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit QxColorButton(QWidget* parent = nullptr);
    explicit QxColorButton(const QString& text, QWidget* parent = nullptr);

    // The button-face and button-text colours of the palette by default.
    virtual QColor backgroundColor() const;
    virtual QColor textColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
