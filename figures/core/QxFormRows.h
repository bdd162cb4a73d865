#pragma once
// The rows of a form's dialog, declared by the Qt-free form beside the
// fields they show: per row the control id, its label, its kind and range.
// One builder in the dialogs' folder lays them out top to bottom in this
// order, which is also the tab order; the dialog binds the values. A group
// row holds a run of rows of its own inside a titled box.

#include <string_view>
#include <utility>
#include <vector>

enum class QxFormRowKind {
    Note, // a static text (id optional)
    Line, // a frameless read-only line edit showing the label (a prompt)
    Text, // an edit without number checks, with the label before it (an edit
          // without a label takes the label's column too, and the whole line
          // when no spin, unit or button follows it)
    Real, // numeric edits, likewise
    NonNegativeReal,
    Integer,
    NonNegativeInteger,
    Check,  // a check box, the label its text
    Radios, // a group of radio buttons (the choices), the label its title
    Radio,  // one radio button between other rows, the label its text; the
            // radio rows of one box (or of the dialog) are one exclusive set
    Group,  // a box titled by the label around the rows it holds
    Combo,  // a drop-down list of the choices' texts
    Button, // a push button, the label its text
};

struct QxFormChoice {
    int id = 0;
    std::u16string_view text;
};

struct QxFormRow {
    QxFormRowKind kind = QxFormRowKind::Note;
    int id = 0;
    std::u16string_view label;
    int labelId = 0;
    // A text after the edit ("度"), with its own id.
    std::u16string_view unit;
    int unitId = 0;
    // Limits of a numeric edit beyond its kind's; the edit names them when
    // it refuses a value.
    bool hasMinimum = false;
    double minimum = 0.0;
    bool hasMaximum = false;
    double maximum = 0.0;
    // Up-down buttons beside the edit, named by this id.
    int spinId = 0;
    // A push button after the row's control, in the spin column ("適用"
    // beside its value); the rows that span the columns then leave that
    // column to the buttons. Not on a row with a spin.
    int besideId = 0;
    std::u16string_view besideText;
    // Space before the row, in pixels (a row that belongs to the one above).
    int indent = 0;
    // 0 … 2: the label drawn in that axis's colour.
    int axis = -1;
    std::vector<QxFormChoice> choices;
    // The rows inside a group row, laid out in its box in the same columns.
    std::vector<QxFormRow> held;

    static QxFormRow note(std::u16string_view text, int id = 0) {
        return make(QxFormRowKind::Note, id, text);
    }
    static QxFormRow line(int id, std::u16string_view text) {
        return make(QxFormRowKind::Line, id, text);
    }
    // An edit kind (Text … NonNegativeInteger).
    static QxFormRow edit(QxFormRowKind kind, int id, std::u16string_view label, int labelId = 0) {
        QxFormRow row = make(kind, id, label);
        row.labelId = labelId;
        return row;
    }
    static QxFormRow check(int id, std::u16string_view text) {
        return make(QxFormRowKind::Check, id, text);
    }
    static QxFormRow button(int id, std::u16string_view text) {
        return make(QxFormRowKind::Button, id, text);
    }
    static QxFormRow radios(int id, std::u16string_view title, std::vector<QxFormChoice> buttons) {
        return make(QxFormRowKind::Radios, id, title).with(&QxFormRow::choices, std::move(buttons));
    }
    static QxFormRow radio(int id, std::u16string_view text) {
        return make(QxFormRowKind::Radio, id, text);
    }
    static QxFormRow group(int id, std::u16string_view title, std::vector<QxFormRow> rows) {
        return make(QxFormRowKind::Group, id, title).with(&QxFormRow::held, std::move(rows));
    }
    static QxFormRow combo(int id, std::u16string_view label, std::vector<QxFormChoice> items) {
        return make(QxFormRowKind::Combo, id, label).with(&QxFormRow::choices, std::move(items));
    }

    QxFormRow atLeast(double value) const {
        return with(&QxFormRow::hasMinimum, true).with(&QxFormRow::minimum, value);
    }
    QxFormRow atMost(double value) const {
        return with(&QxFormRow::hasMaximum, true).with(&QxFormRow::maximum, value);
    }
    QxFormRow within(double low, double high) const { return atLeast(low).atMost(high); }
    QxFormRow withSpin(int id) const { return with(&QxFormRow::spinId, id); }
    QxFormRow withUnit(std::u16string_view text, int id = 0) const {
        return with(&QxFormRow::unit, text).with(&QxFormRow::unitId, id);
    }
    QxFormRow beside(int id, std::u16string_view text) const {
        return with(&QxFormRow::besideId, id).with(&QxFormRow::besideText, text);
    }
    QxFormRow indented(int pixels) const { return with(&QxFormRow::indent, pixels); }
    QxFormRow inAxisColour(int axisIndex) const { return with(&QxFormRow::axis, axisIndex); }

private:
    template <class Member, class Value>
    QxFormRow with(Member QxFormRow::*member, Value value) const {
        QxFormRow row = *this;
        row.*member = std::move(value);
        return row;
    }
    static QxFormRow make(QxFormRowKind kind, int id, std::u16string_view label) {
        QxFormRow row;
        row.kind = kind;
        row.id = id;
        row.label = label;
        return row;
    }
};

using QxFormRows = std::vector<QxFormRow>;
