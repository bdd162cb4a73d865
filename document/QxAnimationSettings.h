#pragma once
// What a document stores of the animation editor: frame count, frame
// interval, viewpoint mode, output size and the camera path followed during
// playback. The editor will own one; the native file reads and writes it.

class QxModelFigure;

class QxAnimationSettings {
public:
    // The most frames an animation has: every frame's position stays a
    // distinct float that reads back as that frame.
    static constexpr int maximumFrameCount = 1000000;

    void setFrameCount(int n) { frameCount = n; }
    // Frame 1 … frameCount of an animation position t in [0, 1]. A frame's
    // position is stored as a float that may lie just below (f − 1)/(N − 1):
    // the small lift makes it read back as frame f. In a long animation the
    // float's error outgrows the lift, so a position at or past the next
    // frame's own position is that frame.
    int frameOfPosition(float t) const {
        int frame =
            static_cast<int>(static_cast<double>(t) * static_cast<double>(frameCount - 1) + 1.0001);
        frame = frame < 1 ? 1 : (frame > frameCount ? frameCount : frame);
        if (frame < frameCount && positionOfFrame(frame + 1) <= t) {
            ++frame;
        }
        return frame;
    }
    // The animation position of frame f (0 for a count below 2).
    float positionOfFrame(int frame) const {
        if (frameCount < 2) {
            return 0.0f;
        }
        return static_cast<float>(static_cast<double>(frame - 1) /
                                  static_cast<double>(frameCount - 1));
    }

    int frameCount = 100;
    double frameInterval = static_cast<double>(0.1f);
    int viewpointMode = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    QxModelFigure* cameraPath = nullptr; // not owned
};
