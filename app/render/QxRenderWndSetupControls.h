#pragma once
// The controls the render setup pages are built from, each carrying its
// control id as object name: numeric edits of a kind with their stepping
// bounds, sliders whose moves go through the pages' own arithmetic, the
// arrows of a spin button, and reading and writing numbers in the edits.

#include "app/controls/Qx3DViewInputEdit.h"
#include "render/window/QxRenderSetupForms.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QSlider;
class QWidget;

Qx3DViewInputEdit* makeSetupEdit(QWidget* parent, int id, QxInputEdit::ValueKind kind);
void setSetupEditBounds(Qx3DViewInputEdit* edit, std::optional<double> low,
                        std::optional<double> high);
QCheckBox* makeSetupCheck(QWidget* parent, int id, const QString& text);
QLabel* makeSetupLabel(QWidget* parent, int id, const QString& text);

// A horizontal slider 0..maximum. A move by the user goes through
// moveRenderSetupSlider; `moved` gets the new position (already set).
QSlider* makeSetupSlider(QWidget* parent, int id, int maximum, int lineStep, int pageStep,
                         std::function<void(int position)> moved);
// Puts the slider at position without running its handler.
void placeSetupSlider(QSlider* slider, int position);

// Two arrows (children "up" and "down"); `step` gets −1 for the upper arrow
// and 1 for the lower one.
QWidget* makeSetupSpin(QWidget* parent, int id, std::function<void(int delta)> step);

void showSetupNumber(Qx3DViewInputEdit* edit, double value);
void showSetupInteger(Qx3DViewInputEdit* edit, long long value);
// False, with the number message shown and the focus in the edit, when the
// text is not a number.
bool readSetupNumber(Qx3DViewInputEdit* edit, double& value);

// Check boxes as the pages' int members.
int setupCheckState(const QCheckBox* box);
void showSetupCheck(QCheckBox* box, int value);
void setSetupEnabled(std::initializer_list<QWidget*> widgets, bool on);
void setSetupEnabled(const std::vector<QWidget*>& widgets, bool on);
// Numbers read from edits (the number message on a refusal).
bool readSetupFloat(Qx3DViewInputEdit* edit, float& value);
bool readSetupInt(Qx3DViewInputEdit* edit, int& value);
bool readSetupUnsigned(Qx3DViewInputEdit* edit, unsigned& value);

// Packed colours (red low) and Qt's.
QColor setupColourOf(std::uint32_t packed);
std::uint32_t setupPackedColour(const QColor& colour);
