/*
 * Lets the user pick one of three curve shapes and a start and end value, with the form object
 * deciding what is accepted. A click on a shape and OK both send the form the numbers of the two
 * edits, each empty when the text does not begin like a number. When the form takes a click,
 * showValues rewrites the widgets from it; when it takes OK, the dialog closes. The shapes'
 * pictures come from one table shared by all instances.
 */
#include "app/dialogs/QxFullAnimation_AddAnimationCurveDlg.h"

#include "animation/QxAnimationCurveShapeForm.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"
#include "app/controls/QxStartupPictures.h"
#include "app/dialogs/QxOkCancelRow.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

// Q_INIT_RESOURCE declares the resource's function where it is used; within a namespace the
// declaration would name a different function and the link would fail.
static void registerAnimationCurveIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_animation_curve_icons);
}

namespace {

// The shapes' pictures (":/icons/<id>"), decoded once (loadIcons).
constexpr std::array<int, 3> shapeIconIds = {498, 500, 501};

// Being local to the function, the table is built at the first call and does not depend on the
// order in which static objects start.
QxStartupPictures& shapePictures() {
    static QxStartupPictures table;
    return table;
}

// The edit's number; nullopt when it does not start with one.
std::optional<float> addCurveEditValue(const Qx3DViewInputEdit* edit) {
    const std::u16string text = edit->text().trimmed().toStdU16String();
    if (text.empty()) {
        return std::nullopt;
    }
    const char16_t first = text[0];
    // The first character is tested apart from the parsing, so "abc" gives nullopt whatever number
    // the parser returns for it, while "0" gives a real zero.
    const bool numeric = (first >= u'0' && first <= u'9') || first == u'-' || first == u'+' ||
                         first == u'.';
    const double value = parseLeadingReal(text);
    if (!numeric || !std::isfinite(value)) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

Qx3DViewInputEdit* addCurveValueEdit(QWidget* parent, int id) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = QxInputEdit::Real;
    return edit;
}

}  // namespace

void QxFullAnimation_AddAnimationCurveDlg::loadIcons() {
    // The static's initializer runs the registration once, however often loadIcons is called.
    static const bool registered = (registerAnimationCurveIcons(), true);
    (void)registered;
    shapePictures().decode("icons", shapeIconIds);
}

QxFullAnimation_AddAnimationCurveDlg::QxFullAnimation_AddAnimationCurveDlg(
    QxAddAnimationCurveForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    // Called here too, so the dialog has its pictures even if nothing loaded them earlier.
    loadIcons();
    setWindowTitle(QStringLiteral("アニメーション曲線の追加"));
    auto* layout = new QVBoxLayout(this);
    auto* shapeRow = new QHBoxLayout;
    shapeRow->addWidget(new QLabel(QStringLiteral("アニメーション曲線の形："), this));
    auto* group = new QButtonGroup(this);
    // Runs parallel to shapeIconIds, and the index is the shape number the form receives: index 1
    // is button 1915 with icon 500 and shape 1.
    const int ids[] = {1305, 1915, 1303};
    for (int i = 0; i < 3; ++i) {
        shapes_[i] = new QPushButton(this);
        shapes_[i]->setObjectName(QString::number(ids[i]));
        shapes_[i]->setCheckable(true);
        // Push buttons in a dialog are auto-default; without this, Enter on a focused shape button
        // would click it instead of OK.
        shapes_[i]->setAutoDefault(false);
        if (const QIcon icon = shapePictures().icon(shapeIconIds[static_cast<std::size_t>(i)]);
            !icon.isNull())
            shapes_[i]->setIcon(icon);
        shapes_[i]->setIconSize(QSize(32, 32));
        group->addButton(shapes_[i], i);
        shapeRow->addWidget(shapes_[i]);
    }
    shapeLabel_ = new QLabel(this);
    shapeLabel_->setObjectName(QStringLiteral("1916"));
    shapeRow->addWidget(shapeLabel_);
    shapeRow->addStretch();
    layout->addLayout(shapeRow);
    auto* values = new QGridLayout;
    auto* startLabel = new QLabel(QStringLiteral("開始："), this);
    startLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    startEdit_ = addCurveValueEdit(this, 1917);
    auto* endLabel = new QLabel(QStringLiteral("終了："), this);
    endLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    endEdit_ = addCurveValueEdit(this, 1918);
    values->addWidget(startLabel, 0, 0);
    values->addWidget(startEdit_, 0, 1);
    values->addWidget(endLabel, 0, 2);
    values->addWidget(endEdit_, 0, 3);
    layout->addLayout(values);
    layout->addLayout(makeOkCancelRow(this, QStringLiteral("キャンセル")).layout);
    // idClicked reports user clicks only, so the setChecked calls in showValues and shapeClicked
    // do not come back here.
    connect(group, &QButtonGroup::idClicked, this, [this](int shape) { shapeClicked(shape); });

    form_.open();
    showValues();
}

void QxFullAnimation_AddAnimationCurveDlg::shapeClicked(int shape) {
    if (form_.clickShape(shape, addCurveEditValue(startEdit_), addCurveEditValue(endEdit_))) {
        showValues();
    } else if (form_.curveShape >= 0 && form_.curveShape < 3) {
        // The click has already checked the new button in the exclusive group, so a refusal must
        // check the form's shape again. The edits keep their text.
        shapes_[form_.curveShape]->setChecked(true);
    }
}

void QxFullAnimation_AddAnimationCurveDlg::showValues() {
    // A shape outside 0 to 2 checks no button; the test also keeps the index within the array.
    if (form_.curveShape >= 0 && form_.curveShape < 3) {
        shapes_[form_.curveShape]->setChecked(true);
    }
    shapeLabel_->setText(QString::fromStdU16String(form_.shapeLabel));
    startEdit_->setText(QString::fromStdU16String(formatReal(form_.startValue, 6)));
    endEdit_->setText(QString::fromStdU16String(formatReal(form_.endValue, 6)));
    // A disabled end edit still holds its text, so shapeClicked and accept pass its number on as
    // well.
    endEdit_->setEnabled(form_.endEditable);
}

void QxFullAnimation_AddAnimationCurveDlg::accept() {
    // When the form refuses the values, the dialog stays open and shows no message from here.
    if (form_.accept(addCurveEditValue(startEdit_), addCurveEditValue(endEdit_))) {
        QDialog::accept();
    }
}

bool runAddAnimationCurveDlg(QxAddAnimationCurveForm& form, QWidget* parent) {
    QxFullAnimation_AddAnimationCurveDlg dialog(form, parent);
    return dialog.exec() == QDialog::Accepted;
}
