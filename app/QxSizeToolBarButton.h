#pragma once
// Tool-bar widgets of the history bar: a text button of a set size framed in
// grey while it is not highlighted, and the combo that carries the history
// list. Both keep their sizes when the customisation dialog changes the bars.

#include <QComboBox>
#include <QSize>
#include <QToolButton>

class QDataStream;

class QxSizeToolBarButton : public QToolButton {
    Q_OBJECT
public:
    // 0 for either size takes the bar's default for it.
    explicit QxSizeToolBarButton(int buttonWidth = 0, int buttonHeight = 0,
                                 QWidget* parent = nullptr);

    int buttonWidth() const { return width_; }
    int buttonHeight() const { return height_; }
    void setButtonSize(int width, int height);
    // The size from the stored sizes and the bar's default size.
    static QSize sizeFor(int buttonWidth, int buttonHeight, QSize defaultSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The two sizes as two 32-bit ints; false (nothing changed) when fewer
    // than 8 bytes are left.
    void writeSizes(QDataStream& out) const;
    bool readSizes(QDataStream& in);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int width_ = 0;
    int height_ = 0;
};

class QxToolBarCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 150;
    static constexpr int dropDownHeight = 200;
    // The history combo (command 33587).
    explicit QxToolBarCombo(int commandId = 33587, QWidget* parent = nullptr);

    int comboWidth() const { return width_; }
    void resizeTo(int width);
    int commandId() const { return command_; }

    QSize sizeHint() const override;
    void showPopup() override;

private:
    int command_ = 0;
    int width_ = defaultWidth;
};
