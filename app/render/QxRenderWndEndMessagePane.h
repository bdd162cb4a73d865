#pragma once
// The pane at the bottom of the render window after a render: the one-line
// end message (text 2123) and "閉じる" (button 1320), which asks the render
// window to hide the pane. The text stretches with the pane; the button
// keeps its distance to the right edge.

#include "app/controls/QxCtrlLayout.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

class QxRenderWnd_RenderingEndMessageDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int messageId = 2123;
    static constexpr int closeButtonId = 1320;

    explicit QxRenderWnd_RenderingEndMessageDlg(QWidget* parent = nullptr);

    // "閉じる": the render window hides the pane (when it is shown).
    std::function<void()> closeRequested;

    void setMessage(const std::u16string& text);
    std::u16string message() const;

    QLabel* messageText() const { return message_; }
    QPushButton* closeButton() const { return close_; }

    QSize sizeHint() const override;

    void onCloseClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* message_;
    QPushButton* close_;
    QxCtrlLayout layout_;
    bool ready_ = false;
};
