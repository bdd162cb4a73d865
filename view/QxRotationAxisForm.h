#pragma once
// "回転軸を指定" (dialog 223) without its controls: the specified rotation
// axis in the current user coordinate system, typed, given by two clicks or
// taken from the 3D cursor's Z axis (button 1380). It has the fields and
// rules of the move-direction form; its own type gets its own window.

#include "interaction/QxMoveDirectionForm.h"

class QxRotationAxisForm : public QxMoveDirectionForm {
public:
    using QxMoveDirectionForm::QxMoveDirectionForm;
};
