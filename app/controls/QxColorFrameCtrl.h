#pragma once

#include <QColor>
#include <QWidget>

// The colour swatch that dialogs place beside a colour label: painted in its
// colour, it opens the colour dialog when clicked.
class QxColorFrameCtrl : public QWidget {
    Q_OBJECT

public:
    explicit QxColorFrameCtrl(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }

signals:
    // The user accepted a colour in the dialog (also when it is the same).
    void colorAccepted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor color_{0, 0, 0};
};
