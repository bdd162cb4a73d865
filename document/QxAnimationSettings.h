#pragma once
// What a document stores of the animation editor: frame count, frame
// interval, viewpoint mode, output size and the camera path followed during
// playback. The editor will own one; the native file reads and writes it.

class QxModelFigure;

class QxAnimationSettings {
public:
    void setFrameCount(int n) { frameCount = n; }
    // Frame 1 … frameCount of an animation position t in [0, 1].
    int frameOfPosition(float t) const {
        return static_cast<int>(static_cast<float>(frameCount - 1) * t) + 1;
    }

    int frameCount = 100;
    double frameInterval = static_cast<double>(0.1f);
    int viewpointMode = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    QxModelFigure* cameraPath = nullptr; // not owned
};
