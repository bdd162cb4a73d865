#pragma once
// The settings of one walkthrough animation, as the settings window
// "ウォークスルーアニメーションの設定" and its details window "動画の保存の詳細"
// edit them, and the rules of those two windows.

#include <string>
#include <vector>

struct QxWalkthroughAnimationSettings {
    double distance = 1.0;        // to the gaze point
    int divisions = 1;            // positions per path segment
    double interval = 0.5;        // seconds between positions
    bool repeat = false;
    bool saveMovie = false;
    bool bySpeed = false;
    double speed = 1.0;           // path units per second
    std::u16string speedUnit = u"/h";
    double framesPerSecond = 10.0;
    int outputKind = 0;           // 0 capture of the editing view, 1 rendering
    int imageWidth = 1;
    int imageHeight = 1;
    std::string outputFile;       // UTF-8 path
};

// Dialog 286, modal. Real values are held in single precision; the speed is
// shown in its unit.
class QxWalkthroughAnimationSetupForm {
public:
    QxWalkthroughAnimationSetupForm(const QxWalkthroughAnimationSettings& settings,
                                    double pathLength);

    float distance;
    int divisions;
    float interval;
    float pathLength;             // read-only
    bool bySpeed;
    float speed;                  // in speedUnit
    std::u16string speedUnit;
    float framesPerSecond;
    bool repeat;
    bool saveMovie;
    // The vertex count of each chosen path, for the number of positions.
    std::vector<int> pathVertexCounts;
    // Carried for the details window.
    int outputKind;
    int imageWidth;
    int imageHeight;
    std::string outputFile;

    // Enable rules: "詳細..." with the movie on, "アニメーションの繰り返し"
    // with it off; divisions and interval without "速度で指定", speed, unit
    // and frames per second with it.
    bool isDetailsEnabled() const { return saveMovie; }
    bool isRepeatEnabled() const { return !saveMovie; }
    bool areDivisionsEnabled() const { return !bySpeed; }
    bool isSpeedEnabled() const { return bySpeed; }

    // The shown speed converted to another unit (through units per second,
    // rounded down to 6 decimals).
    void changeUnit(const std::u16string& unit);

    // The longest time between positions, in seconds.
    static constexpr double maximumInterval = 1000.0;

    // OK: false with the first failing check's message (values at or below
    // 0, an interval past the maximum, more positions than a walkthrough
    // animation has).
    bool accept(std::u16string& message);

    // Speed in path units per second.
    double speedPerSecond() const;
    // The settings after OK (speed per second; interval from the frame rate
    // with "速度で指定").
    QxWalkthroughAnimationSettings result(const QxWalkthroughAnimationSettings& before) const;
};

// Dialog 287, modal: output kind, file and frame size of the movie.
class QxWalkthroughMovieForm {
public:
    // The main view's client size, for the kept aspect ratio.
    QxWalkthroughMovieForm(const QxWalkthroughAnimationSetupForm& setup, int viewWidth,
                           int viewHeight);

    int outputKind;
    std::string outputFile;
    int width;
    int height;
    // "比率を編集画面に合わせる。": while ticked, the height follows the width.
    bool keepRatio;
    int viewWidth;
    int viewHeight;

    // Ticking keep-ratio, or the width changing while it is ticked.
    void setKeepRatio(bool on);
    void followRatio();
    // OK: false with "出力ファイル名を指定してください。" for an empty file.
    bool accept(std::u16string& message);
    void applyTo(QxWalkthroughAnimationSetupForm& setup) const;
};
