#pragma once

#include <QCursor>
#include <QIcon>

// The eyedropper's button image and cursor, drawn at run time.
QIcon eyedropperIcon();
// The cursor's hot spot is the dropper's tip (bottom left).
QCursor eyedropperCursor();
