/*
 * Runs a modal dialog over an add form, matching controls to form fields by object name, which
 * holds the field id in decimal. A derived constructor builds its controls with field() and the
 * layout helpers and calls setBody last, which adds the common rows and fills everything through
 * writeFields. A check, choice or list goes through changeField, which reads the typed numbers,
 * lets the form react and rewrites all controls. Otherwise typed numbers stay in their edits until
 * accept, which closes the dialog only when the form has accepted.
 */
#include "app/dialogs/QxAddFigureDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxDialogButtons.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxColourRow.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h" // propertyDialogColourPicker
#include "commands/QxAddFigureForm.h"
#include "figures/materials/QxMaterialChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <string>

namespace {

// Six significant digits, as the float exchange shows them; integers whole.
QString fieldText(const QxAddField& field) {
    // Forty characters are ample: a long long needs at most 20 and a six-digit float fewer. As
    // float, 12.3456789 becomes 12.3457 and 1234567 becomes 1.23457e+06.
    char buffer[40];
    const auto [end, error] =
        field.isInteger()
            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(field.value))
            : std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(field.value),
                            std::chars_format::general, 6);
    return error == std::errc() ? QString::fromLatin1(buffer, static_cast<int>(end - buffer)) : QString();
}

// The field's number; false when the text is none.
bool parseFieldText(const QxAddField& field, const QString& text, double& value) {
    const std::string s = text.trimmed().toStdString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars takes a leading minus but no plus, so "+5" is parsed from the 5.
    if (!s.empty() && *first == '+')
        ++first;
    std::from_chars_result result{};
    if (field.isInteger()) {
        long long parsed = 0;
        result = std::from_chars(first, last, parsed);
        value = static_cast<double>(parsed);
    } else {
        result = std::from_chars(first, last, value);
    }
    // The whole text must be used up: "12abc" stops at the a and fails, as does "1.5" in an
    // integer field, which stops at the point.
    return result.ec == std::errc() && result.ptr == last && first != last;
}

} // namespace

// The form is held by reference and the chooser by pointer, so both must outlive the dialog.
QxAddFigureDlg::QxAddFigureDlg(QxAddFigureForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QDialog(parent), form_(form), chooser_(chooser) {
    setWindowTitle(QString::fromStdU16String(form_.caption()));
}

// The output type and save settings ids are options of the form itself and are recognised without
// a bound field. Any other id the form does not know gets a plain edit with no limits set.
QWidget* QxAddFigureDlg::field(int id, const QString& text) {
    const QxAddField* bound = form_.findField(id);
    QWidget* control = nullptr;
    if (id == QxAddFigureForm::outputTypeId || (bound && bound->kind == QxAddFieldKind::choice)) {
        auto* combo = new QComboBox(this);
        const QString items = id == QxAddFigureForm::outputTypeId
                                  ? QStringLiteral("三角形メッシュ\n細分割曲面")
                                  : text;
        // Each line becomes one entry and its index is the stored value, so the order of the lines
        // matters. For the output type the index is cast straight to QxAddOutputType.
        combo->addItems(items.split(QLatin1Char('\n')));
        // activated fires only when the user picks an entry, not on setCurrentIndex, so
        // writeFields does not lead back into changeField.
        connect(combo, &QComboBox::activated, this, [this, id](int index) {
            if (id == QxAddFigureForm::outputTypeId) {
                form_.outputType = static_cast<QxAddOutputType>(index);
                return;
            }
            changeField(id, index);
        });
        control = combo;
    } else if (id == QxAddFigureForm::saveSettingsId || (bound && bound->kind == QxAddFieldKind::check)) {
        auto* check = new QCheckBox(text, this);
        // clicked is likewise not emitted by setChecked.
        connect(check, &QCheckBox::clicked, this, [this, id](bool on) {
            if (id == QxAddFigureForm::saveSettingsId) {
                form_.saveSettings = on;
                return;
            }
            changeField(id, on ? 1 : 0);
        });
        control = check;
    } else {
        auto* edit = new Qx3DViewInputEdit(this);
        edit->setTextColor(palette().color(QPalette::WindowText));
        if (bound) {
            // The cast relies on the numeric field kinds having the same values as the edit's
            // ValueKind; a change to one enum must be matched in the other.
            edit->valueKind = static_cast<QxInputEdit::ValueKind>(bound->kind);
            edit->hasMinimum = bound->hasMinimum;
            edit->hasMaximum = bound->hasMaximum;
            edit->intMinimum = static_cast<int>(bound->minimum);
            edit->intMaximum = static_cast<int>(bound->maximum);
            edit->realMinimum = bound->minimum;
            edit->realMaximum = bound->maximum;
        }
        control = edit;
    }
    // writeFields and readFields find the control by this name; without it the field would be
    // skipped.
    control->setObjectName(QString::number(id));
    return control;
}

QLabel* QxAddFigureDlg::label(const QString& text, int id) {
    auto* made = new QLabel(text, this);
    made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An unnumbered label keeps an empty name, and writeFields leaves its text alone.
    if (id != 0)
        made->setObjectName(QString::number(id));
    return made;
}

// The ids must come in X, Y, Z order and be no more than three, since the label tables have three
// entries.
QGroupBox* QxAddFigureDlg::axisGroup(const QString& title, std::initializer_list<int> ids, int firstLabelId,
                                     bool axisWords) {
    static const char16_t* const letters[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    static const char16_t* const words[3] = {u"Ｘ軸：", u"Ｙ軸：", u"Ｚ軸："};
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    int axis = 0;
    for (const int id : ids) {
        QLabel* axisLabel = label(QString::fromStdU16String(axisWords ? words[axis] : letters[axis]),
                                  firstLabelId + axis);
        // label() and field() parent to the dialog, so both are moved into the group. findChild
        // searches recursively and still finds them.
        axisLabel->setParent(group);
        QWidget* control = field(id);
        control->setParent(group);
        grid->addWidget(axisLabel, axis, 0);
        grid->addWidget(control, axis, 1);
        ++axis;
    }
    return group;
}

// The grid has no parent yet; the caller must put it into a group or a body.
QGridLayout* QxAddFigureDlg::fieldGrid(std::initializer_list<std::pair<QString, int>> rows) {
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [text, id] : rows) {
        grid->addWidget(label(text), row, 0);
        grid->addWidget(field(id), row, 1);
        ++row;
    }
    return grid;
}

QGroupBox* QxAddFigureDlg::fieldGroup(const QString& title, std::initializer_list<std::pair<QString, int>> rows) {
    auto* group = new QGroupBox(title, this);
    group->setLayout(fieldGrid(rows));
    return group;
}

// The first three standard placement ids are the centre, the next three the angles.
QGroupBox* QxAddFigureDlg::centreGroup(const QString& title) {
    const int* ids = QxAddFigureForm::standardPlacementIds;
    return axisGroup(title, {ids[0], ids[1], ids[2]}, 1670);
}

QGroupBox* QxAddFigureDlg::angleGroup(int firstLabelId, const QString& title) {
    const int* ids = QxAddFigureForm::standardPlacementIds;
    return axisGroup(title, {ids[3], ids[4], ids[5]}, firstLabelId, true);
}

// With the angles beside the centre, row 1 stays free for more fields; with them below, column 1
// does.
QGridLayout* QxAddFigureDlg::placementBody(const QString& centreTitle, AnglesPlace anglesPlace, int angleLabelId) {
    auto* body = new QGridLayout;
    body->addWidget(centreGroup(centreTitle), 0, 0);
    if (anglesPlace == AnglesPlace::beside)
        body->addWidget(angleGroup(angleLabelId), 0, 1);
    else
        body->addWidget(angleGroup(angleLabelId), 1, 0);
    return body;
}

QGridLayout* QxAddFigureDlg::sizedPlacementBody() {
    const int* ids = QxAddFigureForm::standardSizeIds;
    auto* body = new QGridLayout;
    body->addWidget(centreGroup(QStringLiteral("中心")), 0, 0);
    body->addWidget(axisGroup(QStringLiteral("大きさ"), {ids[0], ids[1], ids[2]}, 1673), 0, 1);
    body->addWidget(angleGroup(1676), 1, 0);
    return body;
}

QGridLayout* QxAddFigureDlg::placementAboveFields(const QString& centreTitle,
                                                  std::initializer_list<std::pair<QString, int>> rows) {
    // The angles must go beside the centre, because the fields take row 1 across both columns.
    QGridLayout* body = placementBody(centreTitle, AnglesPlace::beside);
    body->addLayout(fieldGrid(rows), 1, 0, 1, 2);
    return body;
}

// All four arguments are field ids, not sizes or counts.
QGridLayout* QxAddFigureDlg::placementAboveRectangle(int width, int length, int acrossCount, int downCount) {
    return placementAboveFields(QStringLiteral("中心"), {{QStringLiteral("横："), width},
                                                         {QStringLiteral("縦："), length},
                                                         {QStringLiteral("横の分割数："), acrossCount},
                                                         {QStringLiteral("縦の分割数："), downCount}});
}

// Call this once, after all the fields exist: it creates the dialog's layout, and writeFields can
// fill only controls that are already there.
void QxAddFigureDlg::setBody(QLayout* body) {
    auto* layout = new QVBoxLayout(this);
    // Without a material swatch_ stays null, which showSwatch allows for.
    if (form_.hasMaterial()) {
        swatch_ = new QLabel(this);
        swatch_->setMinimumSize(40, 20);
        swatch_->setAutoFillBackground(true);
        swatch_->setFrameShape(QFrame::Box);
        const QxColourRow row = makeColourRow(this, swatch_, chooser_ != nullptr);
        // Enter stays with OK.
        row.changeColour->setAutoDefault(false);
        row.chooseMaterial->setAutoDefault(false);
        connect(row.changeColour, &QPushButton::clicked, this, &QxAddFigureDlg::changeColour);
        connect(row.chooseMaterial, &QPushButton::clicked, this, &QxAddFigureDlg::chooseMaterial);
        layout->addLayout(row.layout);
    }
    layout->addLayout(body);

    auto* bottom = new QHBoxLayout;
    if (form_.hasOutputType()) {
        bottom->addWidget(new QLabel(QStringLiteral("図形のタイプ："), this));
        bottom->addWidget(field(QxAddFigureForm::outputTypeId));
    }
    if (form_.hasSaveSettings())
        bottom->addWidget(field(QxAddFigureForm::saveSettingsId, QStringLiteral("設定の保存")));
    bottom->addStretch(1);
    auto* ok = makeDefaultOkButton(this);
    auto* cancel = makeSideButton(QStringLiteral("ｷｬﾝｾﾙ"), 2, this);
    connect(ok, &QPushButton::clicked, this, &QxAddFigureDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QxAddFigureDlg::reject);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    writeFields();
    colorAxisLabels(this);
}

void QxAddFigureDlg::writeFields() {
    for (const QxAddField& bound : form_.fields()) {
        QWidget* control = findChild<QWidget*>(QString::number(bound.id));
        // A form field that the dialog did not lay out is passed over.
        if (control == nullptr)
            continue;
        control->setEnabled(bound.enabled);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(fieldText(bound));
        else if (auto* check = qobject_cast<QCheckBox*>(control))
            check->setChecked(bound.value != 0.0);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentIndex(static_cast<int>(bound.value));
        else if (auto* list = qobject_cast<QListWidget*>(control))
            list->setCurrentRow(static_cast<int>(bound.value));
    }
    // These two options are members of the form and not values in its field list, so they are
    // written separately.
    if (auto* type = findChild<QComboBox*>(QString::number(QxAddFigureForm::outputTypeId)))
        type->setCurrentIndex(static_cast<int>(form_.outputType));
    if (auto* save = findChild<QCheckBox*>(QString::number(QxAddFigureForm::saveSettingsId)))
        save->setChecked(form_.saveSettings);
    for (QLabel* shown : findChildren<QLabel*>()) {
        bool numbered = false;
        const int id = shown->objectName().toInt(&numbered);
        if (!numbered)
            continue;
        // An empty answer keeps the label's present text, so the form needs to name only the
        // labels it wants to change.
        const std::u16string text = form_.fieldLabel(id);
        if (!text.empty())
            shown->setText(QString::fromStdU16String(text));
    }
    showSwatch();
}

void QxAddFigureDlg::changeField(int id, double value) {
    // Typed numbers must reach the form first, since writeFields then replaces the text of every
    // edit with the form's values.
    readFields();
    form_.setValue(id, value);
    // Comes after setValue so that the form reacts to the new value, for example by changing other
    // fields or their enabled states.
    form_.fieldChanged(id);
    writeFields();
}

// Stops at the first text that is no number; fields before it in the list have already been
// stored.
bool QxAddFigureDlg::readFields() {
    for (const QxAddField& bound : form_.fields()) {
        // A disabled field keeps the value the form has for it, whatever its edit shows.
        if (!bound.isNumeric() || !bound.enabled)
            continue;
        auto* edit = findChild<QLineEdit*>(QString::number(bound.id));
        if (edit == nullptr)
            continue;
        double value = 0;
        if (!parseFieldText(bound, edit->text(), value)) {
            showDialogMessage(this, numberMessage());
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        form_.setValue(bound.id, value);
    }
    return true;
}

void QxAddFigureDlg::showSwatch() {
    if (swatch_ == nullptr)
        return;
    // Only the Window colour is replaced; the label paints it because setBody turned on
    // autoFillBackground.
    QPalette palette = swatch_->palette();
    palette.setColor(QPalette::Window, packedToColour(form_.colour));
    swatch_->setPalette(palette);
    swatch_->update();
}

void QxAddFigureDlg::changeColour() {
    QColor colour = packedToColour(form_.colour);
    // The picker is a shared callable that may be empty. It gets the current colour and changes it
    // in place; an empty or refusing picker leaves the form as it was.
    QxColourPicker& picker = propertyDialogColourPicker();
    if (!picker || !picker(this, colour))
        return;
    form_.changeColour(colourToPacked(colour));
    showSwatch();
}

void QxAddFigureDlg::chooseMaterial() {
    // The swatch is redrawn only when the form reports that a material was taken.
    if (chooser_ != nullptr && form_.chooseMaterial(*chooser_))
        showSwatch();
}

void QxAddFigureDlg::accept() {
    if (!readFields())
        return;
    const std::u16string refusal = form_.accept();
    // The form's state decides, not the text, because a refusal may come without a message.
    if (!form_.isAccepted()) {
        if (!refusal.empty())
            showDialogMessage(this, QString::fromStdU16String(refusal));
        // A value outside its field's range (one the program wrote from the
        // 3D cursor, say: typed ones are refused by the field) is shown there.
        if (auto* edit = findChild<QLineEdit*>(QString::number(form_.refusedField()));
            edit != nullptr && form_.refusedField() != 0) {
            edit->setFocus();
            edit->selectAll();
        }
        return;
    }
    // Reached only after the form has accepted, so exec() returning Accepted means the same for
    // QxAddDialogRunner.
    QDialog::accept();
}

// QDialog also sends Esc and the window's close button here, so the form is cancelled on those
// ways out too.
void QxAddFigureDlg::reject() {
    form_.cancel();
    QDialog::reject();
}
