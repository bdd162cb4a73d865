/*
 * Binds edits and check boxes to values held by reference and moves data between them, skipping a
 * control while its mixed flag is set. Each binding is a heap record in fields_ or boxes_;
 * readFields and writeFields walk these lists, and the event filter and signal handlers use the
 * records to clear flags. A derived dialog calls beginLayout, binds its controls, then calls
 * endLayout, which shows the values. OK runs accept, which reads the fields and asks checkOnOk
 * before closing. Colour and material sit apart from the bindings, and the swatch paints directly
 * from them.
 */
#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/controls/QxStandardMessages.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxColourRow.h"
#include "app/dialogs/QxMetaDialogParts.h"
#include "app/dialogs/QxOkCancelButtons.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

namespace {

// The whole trimmed text as one number.
bool parseNumber(const QString& text, double& out) {
    // from_chars does not depend on the locale, so the decimal separator is a point on every
    // system. It also stops quietly at the first character it cannot use, hence the end check:
    // "1.5" passes, while "1.5mm" parses as 1.5 but is refused because the pointer stops before
    // "mm".
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return false;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), out);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

QString realText(double value) {
    return QString::fromStdU16String(formatReal(value, 8));
}

// Keys that move the focus or belong to the dialog, not to the field.
bool isNavigationKey(int key) {
    // A key not listed here counts as an edit and ends the mixed state, so that passing through a
    // blank field with Tab or moving the cursor leaves it mixed. Delete and Backspace are not
    // listed and do end it.
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

// One bound edit. mixed and the references captured in text and read point into the caller's data,
// which must therefore outlive the binding; text formats the current value, and read stores a
// typed one or returns false when it does not parse.
struct QxFigurePropertyDlg::Field {
    QLineEdit* edit = nullptr;
    bool* mixed = nullptr;
    std::function<QString()> text;
    std::function<bool(const QString&)> read;
};

struct QxFigurePropertyDlg::Box {
    QCheckBox* box = nullptr;
    bool* value = nullptr;
    bool* mixed = nullptr;
};

QxFigurePropertyDlg::QxFigurePropertyDlg(const QString& title, QxMaterialByColor* materials,
                                         QxDocumentServices* document,
                                         QxMaterialChooser* chooser, QWidget* parent)
    : QDialog(parent), document_(document), materials_(materials), chooser_(chooser) {
    setWindowTitle(title);
    colourRun = metaColourDialogRun(this);
}

QxFigurePropertyDlg::~QxFigurePropertyDlg() {
    for (Field* f : fields_)
        delete f;
    for (Box* b : boxes_)
        delete b;
}

Qx3DViewInputEdit* QxFigurePropertyDlg::bindField(QWidget* parent, int id, int kind, bool& mixed,
                                                  std::function<QString()> text,
                                                  std::function<bool(const QString&)> read) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = static_cast<QxInputEdit::ValueKind>(kind);
    auto* field = new Field{edit, &mixed, std::move(text), std::move(read)};
    fields_.push_back(field);
    // The record is in fields_ before this call, because the filter and handlers installed here
    // find it through fieldOf.
    guardField(*field);
    return edit;
}

Qx3DViewInputEdit* QxFigurePropertyDlg::bindReal(QWidget* parent, int id, float& value,
                                                 bool& mixed, int kind) {
    return bindField(parent, id, kind, mixed, [&value] { return realText(value); },
                     [&value](const QString& text) {
                         double v = 0.0;
                         if (!parseNumber(text, v))
                             return false;
                         value = static_cast<float>(v);
                         return true;
                     });
}

Qx3DViewInputEdit* QxFigurePropertyDlg::bindReal(QWidget* parent, int id, double& value,
                                                 bool& mixed, int kind) {
    return bindField(parent, id, kind, mixed, [&value] { return realText(value); },
                     [&value](const QString& text) { return parseNumber(text, value); });
}

Qx3DViewInputEdit* QxFigurePropertyDlg::bindInteger(QWidget* parent, int id, int& value,
                                                    bool& mixed, int kind) {
    return bindField(parent, id, kind, mixed, [&value] { return QString::number(value); },
                     [&value](const QString& text) {
                         bool ok = false;
                         const int v = text.trimmed().toInt(&ok);
                         if (ok)
                             value = v;
                         return ok;
                     });
}

void QxFigurePropertyDlg::guardField(Field& field) {
    QLineEdit* edit = field.edit;
    edit->installEventFilter(this);
    // textEdited comes from user edits and not from setText, so writing a value into the edit does
    // not clear its flag.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        if (Field* f = fieldOf(edit))
            *f->mixed = false;
    });
    // The field rewrites its text when the focus leaves it; a blank mixed
    // field stays blank.
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
        Field* f = fieldOf(edit);
        if (f && *f->mixed && !text.isEmpty()) {
            const QSignalBlocker blocker(edit);
            edit->clear();
        }
    });
}

QxFigurePropertyDlg::Field* QxFigurePropertyDlg::fieldOf(const QObject* edit) {
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [edit](const Field* f) { return f->edit == edit; });
    return it == fields_.end() ? nullptr : *it;
}

bool QxFigurePropertyDlg::eventFilter(QObject* watched, QEvent* event) {
    Field* field = fieldOf(watched);
    if (field && event->type() == QEvent::FocusOut) {
        // Let the field finish with its text first.
        watched->event(event);
        fieldLeft(field->edit);
        // The edit has already handled the event above; passing it on would run its focus handling
        // twice.
        return true;
    }
    // The flag is cleared before the edit receives the event, because the textChanged handler
    // would otherwise blank any text the event sets. Wheel, input method and drop events can
    // change the text without a key press and so count too.
    if (field && *field->mixed) {
        bool userEdit = false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            userEdit = !isNavigationKey(key->key());
            break;
        }
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Drop:
            userEdit = true;
            break;
        default:
            break;
        }
        if (userEdit)
            *field->mixed = false;
    }
    return QDialog::eventFilter(watched, event);
}

void QxFigurePropertyDlg::touchField(QLineEdit* edit) {
    Field* field = fieldOf(edit);
    if (field && *field->mixed) {
        *field->mixed = false;
        // The flag has to be down before setText, or the textChanged handler would empty the edit
        // again. The blank is thereby replaced by the stored value, and later reads include the
        // field.
        field->edit->setText(field->text());
    }
}

QCheckBox* QxFigurePropertyDlg::bindCheck(QWidget* parent, int id, const QString& text,
                                          bool& value, bool& mixed,
                                          std::function<void()> onClick) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    auto* bound = new Box{box, &value, &mixed};
    boxes_.push_back(bound);
    // clicked comes from the user and not from setChecked, so writeFields does not disturb flag or
    // value. The flag is cleared before onClick runs, since a callback that calls readFields would
    // otherwise have this box skipped.
    connect(box, &QCheckBox::clicked, this, [this, bound, onClick](bool checked) {
        *bound->mixed = false;
        *bound->value = checked;
        if (onClick)
            onClick();
        refreshBoxColours();
    });
    return box;
}

void QxFigurePropertyDlg::refreshBoxColours() {
    for (Box* b : boxes_) {
        const bool grey = greyMixedBoxes && *b->mixed;
        b->box->setStyleSheet(grey ? QStringLiteral("QCheckBox { color: #808080; }") : QString());
    }
}

bool QxFigurePropertyDlg::readFields() {
    for (Field* f : fields_) {
        if (*f->mixed)
            continue;
        // Reading stops at the first bad field. Unmixed fields before it have already stored their
        // values, while those after it and all the boxes have not been read.
        if (!f->read(f->edit->text())) {
            showDialogMessage(this, numberMessage());
            f->edit->setFocus();
            f->edit->selectAll();
            return false;
        }
    }
    for (Box* b : boxes_) {
        if (!*b->mixed)
            *b->value = b->box->isChecked();
    }
    return true;
}

void QxFigurePropertyDlg::writeFields() {
    for (Field* f : fields_) {
        if (!*f->mixed)
            f->edit->setText(f->text());
    }
    for (Box* b : boxes_)
        b->box->setChecked(!*b->mixed && *b->value);
    refreshBoxColours();
}

void QxFigurePropertyDlg::accept() {
    // checkOnOk runs only after a successful read, so an override can rely on every unmixed field
    // having stored its typed value.
    if (!readFields() || !checkOnOk())
        return;
    QDialog::accept();
}

QWidget* QxFigurePropertyDlg::makeSpin(int id, std::function<void(int delta)> step) {
    auto* spin = new QWidget(this);
    spin->setObjectName(QString::number(id));
    auto* layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int delta : {-1, 1}) {
        auto* arrow = new QToolButton(spin);
        arrow->setObjectName(delta < 0 ? QStringLiteral("up") : QStringLiteral("down"));
        arrow->setArrowType(delta < 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(16, 11);
        connect(arrow, &QToolButton::clicked, this, [step, delta] { step(delta); });
        layout->addWidget(arrow);
    }
    return spin;
}

// Touching the field first turns a mixed blank into its stored value, so readFields has a number
// to read. The position change is inverted for the value: with 5 in the field the upper arrow
// sends -1 and limit receives 6, the lower sends 1 and limit receives 4. A bad text in any unmixed
// bound field, not just this one, stops the step.
void QxFigurePropertyDlg::stepField(QLineEdit* edit, int& value, int delta,
                                    const std::function<int(int)>& limit) {
    touchField(edit);
    if (!readFields())
        return;
    value = limit(value - delta);
    writeFields();
}

QHBoxLayout* QxFigurePropertyDlg::makeColourRow() {
    swatch_ = new QxPropertySwatch(*this, this);
    swatch_->setFixedSize(48, 20);
    // The :: is needed because this member hides the free function of the same name. The last
    // argument leaves the material button disabled when there is no chooser.
    const QxColourRow row = ::makeColourRow(this, swatch_, chooser_ != nullptr);
    connect(row.changeColour, &QPushButton::clicked, this, &QxFigurePropertyDlg::onChangeColour);
    connect(row.chooseMaterial, &QPushButton::clicked, this,
            &QxFigurePropertyDlg::onChooseMaterial);
    return row.layout;
}

QVBoxLayout* QxFigurePropertyDlg::beginLayout(std::uint32_t shownColour,
                                              QxMaterial* shownMaterial, bool mixed) {
    color = shownColour;
    material = shownMaterial;
    colorMixed = mixed;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(makeColourRow());
    return layout;
}

void QxFigurePropertyDlg::endLayout(QVBoxLayout* layout, QWidget* information) {
    if (information != nullptr)
        layout->addWidget(information);
    layout->addLayout(makeButtons());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    colorAxisLabels(this);
    // Runs last so that all fields bound since beginLayout get their first text; a field bound
    // later would stay empty until the next writeFields.
    writeFields();
}

QGroupBox* QxFigurePropertyDlg::makeAxisGroup(
    const QString& title, int firstLabelId,
    const std::function<Qx3DViewInputEdit*(QWidget* box, int k)>& field) {
    static const char16_t* const labels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(QString::fromUtf16(labels[k]), box);
        label->setObjectName(QString::number(firstLabelId + k));
        grid->addWidget(label, k, 0);
        grid->addWidget(field(box, k), k, 1);
    }
    return box;
}

QHBoxLayout* QxFigurePropertyDlg::makeRenderRadiusRow(float& radius, bool& mixed) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("レンダリング時の半径："), this));
    row->addWidget(bindReal(this, 1669, radius, mixed, QxInputEdit::NonNegativeReal));
    return row;
}

// clicked is 0 for the wireframe, 1 for the surface and 2 for the control polygon, the same order
// as in shown. Reading first brings the state of the unmixed boxes up to date. Switching off the
// surface as the last one gives other[1] = 0, so the wireframe comes on, and writeFields updates
// the boxes.
void QxFigurePropertyDlg::keepOneOfThreeShown(bool (&shown)[3], int clicked) {
    readFields();
    if (!shown[0] && !shown[1] && !shown[2]) {
        // Control polygon → surface, wireframe → control polygon, surface → wireframe.
        static const int other[3] = {2, 0, 1};
        shown[other[clicked]] = true;
    }
    writeFields();
}

QWidget* QxFigurePropertyDlg::makeInformation(const std::u16string& text) {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("2247"));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("その他："), frame));
    auto* info = new QPlainTextEdit(frame);
    info->setObjectName(QStringLiteral("1086"));
    info->setReadOnly(true);
    info->setPlainText(QString::fromStdU16String(text).replace(QStringLiteral("\r\n"),
                                                               QStringLiteral("\n")));
    info->setFixedHeight(80);
    layout->addWidget(info);
    return frame;
}

QHBoxLayout* QxFigurePropertyDlg::makeButtons() {
    const QxOkCancelPair buttons = makeOkCancelPair(this);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    return row;
}

void QxFigurePropertyDlg::onChangeColour() {
    std::uint32_t chosen = color;
    // colourRun is a public member that can be replaced; when it is empty the button does nothing.
    // A cancelled choice leaves colour, material and flag as they were.
    if (!colourRun || !colourRun(color, chosen))
        return;
    color = chosen;
    colorMixed = false;
    // The material is made (and its step recorded) at once; it stays even
    // when this dialog is cancelled.
    if (materials_)
        material = materials_->getMaterialByColor(chosen);
    swatch_->update();
}

void QxFigurePropertyDlg::onChooseMaterial() {
    if (!chooser_ || !document_)
        return;
    std::vector<QxMaterial*>& list = document_->getMaterialList();
    // -1 means no preselection: the figures' materials differ, or the current one is not in the
    // list.
    int preselected = -1;
    if (!colorMixed) {
        const auto it = std::find(list.begin(), list.end(), material);
        if (it != list.end())
            preselected = static_cast<int>(it - list.begin());
    }
    int chosen = -1;
    if (!chooser_->chooseMaterial(preselected, chosen) || chosen < 0 ||
        chosen >= static_cast<int>(list.size()))
        return;
    material = list[static_cast<std::size_t>(chosen)];
    colorMixed = false;
    color = material ? material->getDiffuse() : 0xFFFFFF;
    swatch_->update();
}

QxPropertySwatch::QxPropertySwatch(const QxFigurePropertyDlg& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {}

void QxPropertySwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Colour and flag are read at each paint, so code that changes them has to call update() on
    // the swatch for the change to show.
    if (dialog_.colorMixed)
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("?"));
    else
        painter.fillRect(rect(), metaColourToQColor(dialog_.color));
}
