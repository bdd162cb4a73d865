#pragma once
// Lays out the rows a form declares (figures/core/QxFormRows.h) as the
// widgets of its dialog, top to bottom in a grid of label, control, spin and
// unit columns, each named by its control id (a group row's box holds a
// grid of its own rows in the same columns). Edit rows are the shared
// input edit with the row's kind and limits, so a value outside them is
// refused with the message naming the range. The dialog keeps the layout,
// binds the values through it and puts it beside its buttons.

#include "figures/core/QxFormRows.h"

#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QDialog;
class QLayout;
class QLineEdit;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;
class Qx3DViewInputEdit;

class QxFormRowsLayout {
public:
    // Called with the spin's id and its position change (up -1, down +1).
    using SpinHandler = std::function<void(int spinId, int positionChange)>;

    QxFormRowsLayout(QWidget* parent, const QxFormRows& rows, SpinHandler onSpin = {});

    // Owned by the parent once the dialog installs it.
    QGridLayout* layout() const { return grid_; }

    // The row's control by its id; null for another kind or an unknown id.
    Qx3DViewInputEdit* field(int id) const;
    QCheckBox* check(int id) const;
    QComboBox* combo(int id) const;
    // A button row's button, or a button beside a row by its id.
    QPushButton* button(int id) const;
    QGroupBox* group(int id) const;
    // A line row's read-only edit.
    QLineEdit* line(int id) const;
    // A radio button by its choice's id, or a radio row's button by its id.
    QRadioButton* radio(int choiceId) const;

    // A radio group is named by its row id, or without one by its first
    // choice's id. Its buttons (none for an unknown group).
    const std::vector<QRadioButton*>& radios(int groupId) const;
    // The index of the checked choice, -1 with none.
    int checkedChoice(int groupId) const;
    // Out-of-range indexes check nothing.
    void checkChoice(int groupId, int index) const;

    void showReal(int id, float value) const;
    float readReal(int id) const;
    void showCount(int id, int value) const;
    int readCount(int id) const;

    // The row's control with its label, spin, unit and the button beside it.
    void setRowEnabled(int id, bool enabled) const;

private:
    struct Row {
        QWidget* control = nullptr;
        std::vector<QWidget*> parts;
        std::vector<QRadioButton*> radios;
    };

    // `rows` into `grid`, their widgets children of `parent`.
    void addRows(QWidget* parent, QGridLayout* grid, const QxFormRows& rows,
                 const SpinHandler& onSpin);
    void addEditRow(QWidget* parent, QGridLayout* grid, const QxFormRow& row, int line,
                    const SpinHandler& onSpin);
    void addRadios(QWidget* parent, QGridLayout* grid, const QxFormRow& row, int line);
    // The row's button beside its control (none without an id).
    void addBeside(QWidget* parent, QGridLayout* grid, const QxFormRow& row, int line, Row& built);
    static void place(QGridLayout* grid, QWidget* widget, int line, int indent, int span);
    const Row* find(int id) const;
    template <class Control> Control* control(int id) const;

    QGridLayout* grid_;
    std::map<int, Row> rows_;
};

// The dialog's layout: `rows` above the OK (1, default) and "ｷｬﾝｾﾙ" (2)
// buttons.
void layOutAboveOkCancel(QDialog* dialog, QLayout* rows);
