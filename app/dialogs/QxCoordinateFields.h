#pragma once
// A titled group of three coordinate fields ("Ｘ：", "Ｙ：", "Ｚ：" with
// their label ids) as the option dialogs of the picking and placing
// operations show them, and the reading and writing of their values.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QGroupBox;
class QWidget;
class Qx3DViewInputEdit;

struct QxCoordinateFields {
    QGroupBox* group = nullptr;
    std::array<Qx3DViewInputEdit*, 3> edits{};

    // Fields of kind Real named by `ids`, labels named firstLabelId … + 2.
    QxCoordinateFields(QWidget* parent, const QString& title, const int (&ids)[3],
                       int firstLabelId);

    std::array<double, 3> values() const;
    std::array<float, 3> floatValues() const;
    void show(const std::array<double, 3>& values);
    void show(const std::array<float, 3>& values);
    // Whether the edit is one of the three.
    bool contains(const QObject* object) const;
    Qx3DViewInputEdit* edit(int controlId) const;
};

// Calls `focused(controlId)` whenever one of the edits gets the keyboard
// focus; owned by `owner`.
void watchFieldFocus(QObject* owner, const QxCoordinateFields& fields,
                     std::function<void(int controlId)> focused);
