/*
 * Keeps the walkthrough window's choices and passes its buttons on to callbacks, which may be
 * unset. The constructor reads the static remembered values and only the destructor writes the
 * choices back, so edits reach the next form once this one is destroyed.
 */
#include "view/QxWalkthroughForm.h"

#include <algorithm>

float QxWalkthroughForm::rememberedSpeed = 1.0f;
bool QxWalkthroughForm::rememberedXYPlane = false;
bool QxWalkthroughForm::rememberedTilt = true;

QxWalkthroughForm::QxWalkthroughForm()
    : speed(rememberedSpeed), moveOnXYPlane(rememberedXYPlane), tiltView(rememberedTilt) {}

QxWalkthroughForm::~QxWalkthroughForm() {
    rememberedSpeed = speed;
    rememberedXYPlane = moveOnXYPlane;
    rememberedTilt = tiltView;
}

void QxWalkthroughForm::resetRemembered() {
    rememberedSpeed = 1.0f;
    rememberedXYPlane = false;
    rememberedTilt = true;
}

void QxWalkthroughForm::chooseKind(int kind) {
    // A rejected kind leaves the current one in place and sends no notification.
    if (kind < forwardKind || kind > tiltKind || (kind == tiltKind && !tiltView))
        return;
    movementKind = kind;
    if (kindChanged)
        kindChanged();
}

void QxWalkthroughForm::setTiltView(bool on) {
    tiltView = on;
    // The tilt kind cannot be chosen without tilting, so a current one falls back to forward.
    if (!on && movementKind == tiltKind)
        movementKind = forwardKind;
}

int QxWalkthroughForm::scrollPosition() const {
    // Speed 2.5 gives 25; typed speeds above 10 stay as they are while the bar rests at 100.
    return std::min(static_cast<int>(speed * 10.0f), 100);
}

void QxWalkthroughForm::scrollTo(int position) {
    position = std::clamp(position, 0, 100);
    // Position 0 gives 0.01, so the speed stays above zero.
    speed = std::max(static_cast<float>(position) * 0.1f, 0.01f);
}

void QxWalkthroughForm::speedEdited(float value) { speed = std::max(value, 0.01f); }

void QxWalkthroughForm::pressRecord() {
    if (recordPosition)
        recordPosition();
}

void QxWalkthroughForm::pressClose() {
    if (close)
        close();
}
