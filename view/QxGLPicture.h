#pragma once
// The picture an engine publishes for its window: written by the drawing
// thread, read by the window's paint. Publishing posts an update to the window;
// once the window is gone the update is dropped.

#include <QImage>
#include <memory>
#include <mutex>

class QWidget;

class QxGLPicture : public std::enable_shared_from_this<QxGLPicture> {
public:
    QImage get() const;
    // Replaces the picture and posts an update to the attached window.
    void publish(QImage image);
    // The window to update; null detaches. Detaches by itself when the window
    // is destroyed. The picture must be held by a shared_ptr.
    void attach(QWidget* window);

private:
    mutable std::mutex mutex;
    QImage image;
    QWidget* window = nullptr;
};
