#pragma once
// A minimal owner window for an engine: paints the engine's last picture 1:1
// and hands its size to the engine.

#include <QWidget>

#include <memory>

class QxGLPicture;
class QxGLViewEngine;

class QxGLOwnerWidget : public QWidget {
    Q_OBJECT
public:
    explicit QxGLOwnerWidget(QWidget* parent = nullptr);
    ~QxGLOwnerWidget() override;

    // The engine whose pictures are shown; null shows nothing. The engine
    // must outlive the widget or be detached first.
    void setEngine(QxGLViewEngine* engine);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QxGLViewEngine* engine = nullptr;
    std::shared_ptr<QxGLPicture> picture;
};
