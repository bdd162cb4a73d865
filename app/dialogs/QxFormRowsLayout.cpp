/*
 * Turns a form's declared rows into widgets on a four-column grid and keeps them in a map by
 * control id, through which the dialog later shows, reads and enables them. The constructor makes
 * the grid and addRows fills it, one grid line per row, handing edit rows and radio sets to their
 * own builders and calling itself for group boxes. Lookups go through find and a cast of the
 * stored control, so an unknown id or a control of another kind gives null, and the value methods
 * then do nothing or return zero.
 */
#include "app/dialogs/QxFormRowsLayout.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxOkCancelButtons.h"
#include "app/dialogs/QxSpinButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The values also serve as widths: controlColumn is 1, the label column alone, spinColumn is 2,
// label plus control, and columnCount is the whole line.
enum Column { labelColumn = 0, controlColumn = 1, spinColumn = 2, unitColumn = 3, columnCount = 4 };

// How many columns a row that spans them takes: where a row has a button
// beside it, the rows leave the buttons' column.
int spanOf(const QxFormRows& rows) {
    // One row with a button narrows the spanning rows of this grid to two columns. Radio sets do
    // not follow it, and a group's held rows are judged by their own call.
    for (const QxFormRow& row : rows) {
        if (row.besideId != 0)
            return spinColumn;
    }
    return columnCount;
}

QString rowText(std::u16string_view text) {
    // The length is passed because a string view need not end in a null character.
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The name is the id in decimal, which radio() compares with; id 0 leaves the control unnamed.
void nameControl(QWidget* widget, int id) {
    if (id != 0)
        widget->setObjectName(QString::number(id));
}

// The edit kind of a numeric row, Text for the other kinds (a Text row too).
QxInputEdit::ValueKind editKind(QxFormRowKind kind) {
    constexpr std::pair<QxFormRowKind, QxInputEdit::ValueKind> kinds[] = {
        {QxFormRowKind::Real, QxInputEdit::Real},
        {QxFormRowKind::NonNegativeReal, QxInputEdit::NonNegativeReal},
        {QxFormRowKind::Integer, QxInputEdit::Integer},
        {QxFormRowKind::NonNegativeInteger, QxInputEdit::NonNegativeInteger}};
    for (const auto& [row, edit] : kinds) {
        if (row == kind)
            return edit;
    }
    return QxInputEdit::Text;
}

// editKind answers Text for a Text row and for kinds without an edit alike, so Text has to be
// tested for itself first.
bool isEditRow(QxFormRowKind kind) {
    return kind == QxFormRowKind::Text || editKind(kind) != QxInputEdit::Text;
}

QPushButton* makeRowButton(QWidget* parent, std::u16string_view text) {
    // Enter stays with the dialog's own default button.
    auto* button = new QPushButton(rowText(text), parent);
    button->setAutoDefault(false);
    return button;
}

bool isIntegerRow(QxFormRowKind kind) {
    return kind == QxFormRowKind::Integer || kind == QxFormRowKind::NonNegativeInteger;
}

} // namespace

QxFormRowsLayout::QxFormRowsLayout(QWidget* parent, const QxFormRows& rows, SpinHandler onSpin)
    : grid_(new QGridLayout) {
    addRows(parent, grid_, rows, onSpin);
}

void QxFormRowsLayout::addRows(QWidget* parent, QGridLayout* grid, const QxFormRows& rows,
                               const SpinHandler& onSpin) {
    grid->setColumnStretch(controlColumn, 1);
    const int span = spanOf(rows);
    int line = 0;
    for (const QxFormRow& row : rows) {
        if (isEditRow(row.kind)) {
            addEditRow(parent, grid, row, line++, onSpin);
            continue;
        }
        QWidget* control = nullptr;
        std::vector<QRadioButton*> radios;
        switch (row.kind) {
        case QxFormRowKind::Check:
            control = new QCheckBox(rowText(row.label), parent);
            break;
        case QxFormRowKind::Radio: {
            auto* radio = new QRadioButton(rowText(row.label), parent);
            // Also kept in the row's radios, so radio() finds it by the row id. Such rows under
            // one parent exclude one another, as Qt does with sibling radio buttons.
            radios.push_back(radio);
            control = radio;
            break;
        }
        case QxFormRowKind::Button:
            control = makeRowButton(parent, row.label);
            break;
        case QxFormRowKind::Combo: {
            auto* combo = new QComboBox(parent);
            for (const QxFormChoice& choice : row.choices)
                combo->addItem(rowText(choice.text));
            nameControl(combo, row.id);
            // A labelled combo is placed and stored here, its label as a part so that
            // setRowEnabled reaches both. It spans 4 - 1 = 3 columns, up to the right edge.
            if (!row.label.empty()) {
                QLabel* label = makeFieldLabel(parent, rowText(row.label), row.labelId, row.axis);
                place(grid, label, line, row.indent, 1);
                grid->addWidget(combo, line, controlColumn, 1, columnCount - controlColumn);
                rows_[row.id] = Row{combo, {label}, {}};
                ++line;
                continue;
            }
            control = combo;
            break;
        }
        case QxFormRowKind::Radios:
            addRadios(parent, grid, row, line++);
            continue;
        case QxFormRowKind::Line: {
            auto* text = new QLineEdit(rowText(row.label), parent);
            text->setReadOnly(true);
            text->setFrame(false);
            control = text;
            break;
        }
        case QxFormRowKind::Group: {
            // The held rows are the box's children, in a grid of the same columns.
            auto* box = new QGroupBox(rowText(row.label), parent);
            auto* held = new QGridLayout(box);
            // The lines start again at 0 in the box's grid, but the rows go into the same map, so
            // held rows are found like the others and ids must differ across the whole form.
            addRows(box, held, row.held, onSpin);
            control = box;
            break;
        }
        default: {
            auto* note = new QLabel(rowText(row.label), parent);
            control = note;
            break;
        }
        }
        nameControl(control, row.id);
        place(grid, control, line, row.indent, span);
        Row built{control, {}, std::move(radios)};
        // Called before the row is moved into the map, so that the button is among its parts. A
        // row without an id is shown but cannot be looked up.
        addBeside(parent, grid, row, line++, built);
        if (row.id != 0)
            rows_[row.id] = std::move(built);
    }
}

void QxFormRowsLayout::addEditRow(QWidget* parent, QGridLayout* grid, const QxFormRow& row,
                                  int line, const SpinHandler& onSpin) {
    Row built;
    if (!row.label.empty()) {
        QLabel* label = makeFieldLabel(parent, rowText(row.label), row.labelId, row.axis);
        place(grid, label, line, row.indent, 1);
        built.parts.push_back(label);
    }
    Qx3DViewInputEdit* field = makeRealField(parent, row.id, editKind(row.kind));
    field->hasMinimum = row.hasMinimum;
    field->hasMaximum = row.hasMaximum;
    // Integer kinds have their limits in the edit's int members, so the cast drops a fraction; the
    // other kinds use the real ones.
    if (isIntegerRow(row.kind)) {
        field->intMinimum = int(row.minimum);
        field->intMaximum = int(row.maximum);
    } else {
        field->realMinimum = row.minimum;
        field->realMaximum = row.maximum;
    }
    // Without a label the edit takes the label's column too, and the whole
    // line when nothing stands after it.
    if (row.label.empty()) {
        // An unlabelled edit with a unit spans 1 - 0 + 1 = 2 columns and leaves 2 and 3 free;
        // alone it spans all 4.
        const bool alone = row.spinId == 0 && row.unit.empty() && row.besideId == 0;
        grid->addWidget(field, line, labelColumn, 1,
                        alone ? int(columnCount) : controlColumn - labelColumn + 1);
    } else
        grid->addWidget(field, line, controlColumn);
    built.control = field;
    if (row.spinId != 0) {
        const int spinId = row.spinId;
        // The lambda holds its own copies of the id and the handler, since row and onSpin are
        // references that need not outlive the building of the layout.
        QWidget* spin = makeSpinButtons(parent, spinId, [onSpin, spinId](int change) {
            if (onSpin)
                onSpin(spinId, change);
        });
        grid->addWidget(spin, line, spinColumn);
        built.parts.push_back(spin);
    }
    if (!row.unit.empty()) {
        auto* unit = new QLabel(rowText(row.unit), parent);
        nameControl(unit, row.unitId);
        grid->addWidget(unit, line, unitColumn);
        built.parts.push_back(unit);
    }
    addBeside(parent, grid, row, line, built);
    rows_[row.id] = std::move(built);
}

void QxFormRowsLayout::addBeside(QWidget* parent, QGridLayout* grid, const QxFormRow& row, int line,
                                 Row& built) {
    if (row.besideId == 0)
        return;
    QPushButton* button = makeRowButton(parent, row.besideText);
    nameControl(button, row.besideId);
    grid->addWidget(button, line, spinColumn);
    built.parts.push_back(button);
    // Stored under its own id as well, so button() finds it, while setRowEnabled on the row
    // reaches it as a part.
    rows_[row.besideId] = Row{button, {}, {}};
}

void QxFormRowsLayout::addRadios(QWidget* parent, QGridLayout* grid, const QxFormRow& row,
                                 int line) {
    Row built;
    QWidget* holder = nullptr;
    QVBoxLayout* buttons = nullptr;
    if (!row.label.empty()) {
        auto* box = new QGroupBox(rowText(row.label), parent);
        buttons = new QVBoxLayout(box);
        holder = box;
    } else {
        // The holder gives the set a parent of its own: sibling radio buttons exclude one another,
        // so two sets placed straight on the dialog would act as one.
        holder = new QWidget(parent);
        buttons = new QVBoxLayout(holder);
        buttons->setContentsMargins(0, 0, 0, 0);
    }
    nameControl(holder, row.id);
    for (const QxFormChoice& choice : row.choices) {
        auto* radio = new QRadioButton(rowText(choice.text), holder);
        nameControl(radio, choice.id);
        buttons->addWidget(radio);
        built.radios.push_back(radio);
    }
    built.control = holder;
    place(grid, holder, line, row.indent, columnCount);
    // A set without a row id whose choices are 2218 and 2219 is stored under 2218, and callers
    // name the group by that.
    const int key = row.id != 0 ? row.id : (row.choices.empty() ? 0 : row.choices.front().id);
    rows_[key] = std::move(built);
}

void QxFormRowsLayout::place(QGridLayout* grid, QWidget* widget, int line, int indent, int span) {
    if (indent <= 0) {
        grid->addWidget(widget, line, labelColumn, 1, span);
        return;
    }
    // A grid cell has no indent, so a nested row of a fixed gap and the widget takes the cells
    // instead; the grid owns it once added.
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(0, 0, 0, 0);
    indented->addSpacing(indent);
    indented->addWidget(widget, 1);
    grid->addLayout(indented, line, labelColumn, 1, span);
}

const QxFormRowsLayout::Row* QxFormRowsLayout::find(int id) const {
    const auto found = rows_.find(id);
    return found == rows_.end() ? nullptr : &found->second;
}

template <class Control> Control* QxFormRowsLayout::control(int id) const {
    const Row* row = find(id);
    return row == nullptr ? nullptr : qobject_cast<Control*>(row->control);
}

Qx3DViewInputEdit* QxFormRowsLayout::field(int id) const {
    return control<Qx3DViewInputEdit>(id);
}
QCheckBox* QxFormRowsLayout::check(int id) const {
    return control<QCheckBox>(id);
}
QLineEdit* QxFormRowsLayout::line(int id) const {
    // The input edit is a QLineEdit too, so ids that field() answers are ruled out first.
    const Row* row = find(id);
    return row == nullptr || field(id) != nullptr ? nullptr
                                                  : qobject_cast<QLineEdit*>(row->control);
}
QGroupBox* QxFormRowsLayout::group(int id) const {
    return control<QGroupBox>(id);
}
QComboBox* QxFormRowsLayout::combo(int id) const {
    return control<QComboBox>(id);
}
QPushButton* QxFormRowsLayout::button(int id) const {
    return control<QPushButton>(id);
}

QRadioButton* QxFormRowsLayout::radio(int choiceId) const {
    // The map's keys are row ids, so the rows are searched for the choice by its name. A choice
    // with id 0 has no name and is not found.
    for (const auto& [id, row] : rows_) {
        for (QRadioButton* radio : row.radios) {
            if (radio->objectName() == QString::number(choiceId))
                return radio;
        }
    }
    return nullptr;
}

const std::vector<QRadioButton*>& QxFormRowsLayout::radios(int groupId) const {
    // Static because the method returns a reference, which has to stay valid after the call.
    static const std::vector<QRadioButton*> none;
    const Row* row = find(groupId);
    return row == nullptr ? none : row->radios;
}

int QxFormRowsLayout::checkedChoice(int groupId) const {
    const Row* row = find(groupId);
    if (row == nullptr)
        return -1;
    for (size_t k = 0; k < row->radios.size(); ++k) {
        if (row->radios[k]->isChecked())
            return int(k);
    }
    return -1;
}

void QxFormRowsLayout::checkChoice(int groupId, int index) const {
    const Row* row = find(groupId);
    // The sign is tested before the cast to size_t, so the -1 of checkedChoice may be passed back
    // and checks nothing.
    if (row != nullptr && index >= 0 && size_t(index) < row->radios.size())
        row->radios[size_t(index)]->setChecked(true);
}

void QxFormRowsLayout::showReal(int id, float value) const {
    if (Qx3DViewInputEdit* edit = field(id))
        showRealField(*edit, value);
}

float QxFormRowsLayout::readReal(int id) const {
    const Qx3DViewInputEdit* edit = field(id);
    return edit == nullptr ? 0.0f : readRealField(*edit);
}

void QxFormRowsLayout::showCount(int id, int value) const {
    if (Qx3DViewInputEdit* edit = field(id))
        showCountField(*edit, value);
}

int QxFormRowsLayout::readCount(int id) const {
    const Qx3DViewInputEdit* edit = field(id);
    return edit == nullptr ? 0 : readCountField(*edit);
}

void QxFormRowsLayout::setRowEnabled(int id, bool enabled) const {
    const Row* row = find(id);
    if (row == nullptr)
        return;
    // A radio set needs no loop over its buttons: they are children of the holder and are disabled
    // with it.
    row->control->setEnabled(enabled);
    for (QWidget* part : row->parts)
        part->setEnabled(enabled);
}

void layOutAboveOkCancel(QDialog* dialog, QLayout* rows) {
    QDialogButtonBox* buttons = makeOkCancelButtons(dialog);
    // Making the column with the dialog installs it, so the dialog must not have a layout yet;
    // rows then belongs to the column.
    auto* column = new QVBoxLayout(dialog);
    column->addLayout(rows);
    column->addWidget(buttons);
}
