#pragma once
// Reshaping animation curves over a frame range [S, E] of N frames: cutting
// out the range and extending it before and after (kept, held constant,
// repeated, repeated mirrored), shrinking the whole curve into the range and
// expanding the range over the whole animation. Each function returns a copy
// of the source curve when the curve cannot be reshaped, never an empty curve.

class QxBSplineCurve;

enum QxCurveExtendMode {
    extendKeep = 0,
    extendConstant = 1,
    extendRepeat = 2,
    extendMirrorRepeat = 3,
};

// The time of frame f: (f − 1)/(N − 1) as a 32-bit float.
float reshapeFrameTime(int frame, int frameCount);

// True when the settings change nothing: the whole range, or kept on every
// side that exists.
bool cutRepeatChangesNothing(int startFrame, int endFrame, int frameCount, int beforeMode,
                             int afterMode);

QxBSplineCurve cutRepeatAnimationCurve(const QxBSplineCurve& curve, int startFrame, int endFrame,
                                       int frameCount, int beforeMode, int afterMode);
// The part inside the range stretched over time 0 … 1.
QxBSplineCurve expandAnimationCurve(const QxBSplineCurve& curve, int startFrame, int endFrame,
                                    int frameCount);
// The whole curve squeezed into the range; its first value held before it and
// its last value after it (cubic curves; others are copied).
QxBSplineCurve shrinkAnimationCurve(const QxBSplineCurve& curve, int startFrame, int endFrame,
                                    int frameCount);
