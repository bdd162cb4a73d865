#pragma once
// The up-down control beside an edit: up reports a position change of -1,
// down of +1, as the edit's owner subtracts the change from its value.

#include <functional>

class QWidget;

// Buttons named "<id>.up" and "<id>.down" in a widget named `id`.
QWidget* makeSpinButtons(QWidget* parent, int id, std::function<void(int positionChange)> onSpin);
