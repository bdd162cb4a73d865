#pragma once

#include <QColor>
#include <QLabel>

// A static text that opens a web address when clicked. Shown underlined in
// the link colour, in the highlight colour while the mouse is over it, with
// the address as its tool tip. An empty address takes the text, an empty
// text shows the address. The control is sized to its text.
class QxHyperlinkCtrl : public QLabel {
    Q_OBJECT

public:
    explicit QxHyperlinkCtrl(QWidget* parent = nullptr);
    explicit QxHyperlinkCtrl(const QString& text, QWidget* parent = nullptr);

    // Stores the address; once the control is set up (first shown) also
    // refits it to its text and updates the tool tip.
    void setUrl(const QString& url);
    QString url() const { return url_; }

    bool isHovering() const { return hovering_; }
    QColor linkColor() const { return linkColor_; }
    QColor hoverColor() const { return hoverColor_; }

    // Sizes the control to its text, keeping its alignment within the old
    // rectangle (left, centre or right; top or vertical centre).
    void refit();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void attach();
    void applyColour();

    QString url_;
    bool hovering_ = false;
    bool attached_ = false;
    bool pressed_ = false;
    QColor linkColor_{0, 0, 224};
    QColor hoverColor_;
};
