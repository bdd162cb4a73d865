/*
 * Holds the values of the two settings windows while they are edited and checks them on OK. Speed
 * is stored per second in the settings but shown in the chosen unit, so it is converted on the way
 * in and again on the way out. The movie form works on a copy of the setup form's output fields
 * and hands them back through applyTo. The setup form's accept should succeed before result is
 * taken, since it also settles the interval.
 */
#include "view/QxWalkthroughAnimationSettings.h"

#include "view/QxCameraPathPoses.h"

#include <cmath>

namespace {

// Factor from a per-second speed to the shown unit; any other unit text counts as per second. A
// speed of 0.5 per second shows as 1800 in "/h".
double unitFactor(const std::u16string& unit) {
    if (unit == u"/h")
        return 3600.0;
    if (unit == u"/min")
        return 60.0;
    return 1.0;
}

} // namespace

QxWalkthroughAnimationSetupForm::QxWalkthroughAnimationSetupForm(
    const QxWalkthroughAnimationSettings& s, double length)
    : distance(static_cast<float>(s.distance)), divisions(s.divisions),
      interval(static_cast<float>(s.interval)), pathLength(static_cast<float>(length)),
      bySpeed(s.bySpeed), speed(static_cast<float>(s.speed * unitFactor(s.speedUnit))),
      speedUnit(s.speedUnit), framesPerSecond(static_cast<float>(s.framesPerSecond)),
      repeat(s.repeat), saveMovie(s.saveMovie), outputKind(s.outputKind),
      imageWidth(s.imageWidth), imageHeight(s.imageHeight), outputFile(s.outputFile) {}

void QxWalkthroughAnimationSetupForm::changeUnit(const std::u16string& unit) {
    double perSecond = speed;
    const double from = unitFactor(speedUnit);
    // Only a speed shown per hour or per minute is divided and rounded down. For example 5 "/h" is
    // 0.00138888… per second, cut to 0.001388, which shows as 0.08328 in "/min".
    if (from != 1.0)
        perSecond = std::floor(perSecond / from * 1e6) / 1e6;
    speed = static_cast<float>(perSecond * unitFactor(unit));
    speedUnit = unit;
}

// The order matters: divisions, speed and frame rate are known to be positive before they are
// divided by or used to count positions. The constructor leaves pathVertexCounts empty, so the
// caller must fill it before the count by divisions means anything. An empty message at the end of
// the chain marks success.
bool QxWalkthroughAnimationSetupForm::accept(std::u16string& message) {
    constexpr float least = 5e-05f;
    if (!bySpeed && divisions <= 0)
        message = u"分割数は、0より大きな値を指定して下さい。";
    else if (distance < least)
        message = u"視点と画面の間の距離は、0より大きな値を指定して下さい。";
    else if (!bySpeed && interval < least)
        message = u"時間間隔は、0より大きな値を指定して下さい。";
    else if (bySpeed && speed < least)
        message = u"速度は、0より大きな値を指定して下さい。";
    else if (bySpeed && framesPerSecond < least)
        message = u"一秒間のフレーム数は、0より大きな値を指定して下さい。";
    else if (!bySpeed && interval > maximumInterval)
        message = u"時間間隔は、1000以下の値を指定して下さい。";
    else if (bySpeed && 1.0 / framesPerSecond > maximumInterval)
        message = u"一秒間のフレーム数は、0.001以上の値を指定して下さい。";
    else if (!bySpeed &&
             positionCountByDivisions(pathVertexCounts, divisions) > maximumWalkthroughPositions)
        message = u"アニメーションの位置の数が1000000を超えます。分割数を小さくして下さい。";
    else if (bySpeed && positionCountBySpeed(pathLength, speedPerSecond(), framesPerSecond) >
                            maximumWalkthroughPositions)
        message = u"アニメーションの位置の数が1000000を超えます。速度を大きくするか、一秒間の"
                  u"フレーム数を小さくして下さい。";
    else
        message.clear();
    if (!message.empty())
        return false;
    // With a given speed the frame rate sets the timing, so 10 frames per second replace the
    // interval with 0.1 seconds.
    if (bySpeed)
        interval = 1.0f / framesPerSecond;
    return true;
}

double QxWalkthroughAnimationSetupForm::speedPerSecond() const {
    return static_cast<double>(speed) / unitFactor(speedUnit);
}

QxWalkthroughAnimationSettings
QxWalkthroughAnimationSetupForm::result(const QxWalkthroughAnimationSettings& before) const {
    QxWalkthroughAnimationSettings s = before;
    s.distance = distance;
    s.divisions = divisions;
    s.interval = interval;
    s.bySpeed = bySpeed;
    s.speed = speedPerSecond();
    s.speedUnit = speedUnit;
    s.framesPerSecond = framesPerSecond;
    s.repeat = repeat;
    s.saveMovie = saveMovie;
    s.outputKind = outputKind;
    s.imageWidth = imageWidth;
    s.imageHeight = imageHeight;
    s.outputFile = outputFile;
    return s;
}

QxWalkthroughMovieForm::QxWalkthroughMovieForm(const QxWalkthroughAnimationSetupForm& setup,
                                               int w, int h)
    : outputKind(setup.outputKind), outputFile(setup.outputFile), width(setup.imageWidth),
      height(setup.imageHeight), viewWidth(w), viewHeight(h) {
    // The height test comes first so that a zero height leaves the box unticked instead of being
    // divided by.
    keepRatio = height > 0 &&
                std::fabs(static_cast<double>(width) / height -
                          static_cast<double>(viewWidth - 10) / (viewHeight - 10)) < 5e-05;
}

void QxWalkthroughMovieForm::setKeepRatio(bool on) {
    keepRatio = on;
    followRatio();
}

void QxWalkthroughMovieForm::followRatio() {
    // The product is formed in double and the fraction dropped: width 640 in an 800 by 600 view
    // gives height 480.
    if (keepRatio && viewWidth > 0)
        height = static_cast<int>(static_cast<double>(width) * viewHeight / viewWidth);
}

bool QxWalkthroughMovieForm::accept(std::u16string& message) {
    if (outputFile.empty()) {
        message = u"出力ファイル名を指定してください。";
        return false;
    }
    message.clear();
    // Catches a width changed since the height was last computed.
    followRatio();
    return true;
}

void QxWalkthroughMovieForm::applyTo(QxWalkthroughAnimationSetupForm& setup) const {
    setup.outputKind = outputKind;
    setup.outputFile = outputFile;
    setup.imageWidth = width;
    setup.imageHeight = height;
}
