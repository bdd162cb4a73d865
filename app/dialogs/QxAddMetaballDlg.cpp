/*
 * Builds one dialog for eight metaball kinds, with the form's kind choosing the member fields. The
 * constructor stacks those fields, the intensity and the softness row. Softness cannot be typed:
 * the bar changes it through the form, and the read-only edit shows the result. The form and the
 * bar must therefore be updated together, which scrollSoftness does.
 */
#include "app/dialogs/QxAddMetaballDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMetaDialogParts.h" // metaScrollAction
#include "commands/QxAddMetaballForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using F = QxAddMetaballForm;
using Kind = QxMetaballAddKind;

// The ball, box and pyramid show the softness in a signed-real edit, the
// others in a plain one; it is read-only in all.
bool metaballSoftnessIsRealEdit(Kind kind) {
    // The choice changes only how the edit treats its text; softnessRow sets Text for the other
    // five kinds.
    return kind == Kind::ball || kind == Kind::box || kind == Kind::pyramid;
}

} // namespace

QxAddMetaballDlg::QxAddMetaballDlg(QxAddMetaballForm& form, QxMaterialChooser* chooser, QWidget* parent)
    : QxAddFigureDlg(form, chooser, parent), metaball_(form) {
    // The rows are added from top to bottom; softnessRow also creates the bar that scrollSoftness
    // relies on.
    auto* body = new QVBoxLayout;
    body->addLayout(memberBody());
    body->addLayout(fieldGrid({{QStringLiteral("強度："), F::intensity}}));
    body->addLayout(softnessRow());
    setBody(body);
}

// Lays out the fields of one kind in a grid of two columns. The centre is always at row 0, column
// 0, and each case fills the cells around it.
QLayout* QxAddMetaballDlg::memberBody() {
    const Kind kind = metaball_.kind();
    auto* grid = new QGridLayout;
    // A line has no centre: the same position fields hold its start point, and the end point gets
    // a group of its own.
    const QString centreTitle = kind == Kind::line ? QStringLiteral("始点") : QStringLiteral("中心");
    grid->addWidget(centreGroup(centreTitle), 0, 0);
    // Made on demand, because calling it creates the widgets. The ball and the line never call it
    // and so have no angle group.
    const auto angles = [this] {
        return angleGroup(1676, QStringLiteral("傾き（回転角度）"));
    };
    switch (kind) {
    case Kind::ball:
        grid->addLayout(fieldGrid({{QStringLiteral("半径："), F::radius}}), 0, 1);
        break;
    case Kind::ellipsoid:
        grid->addWidget(axisGroup(QStringLiteral("半径"), {F::radiusX, F::radiusY, F::radiusZ}, 1673), 0, 1);
        grid->addWidget(angles(), 1, 0);
        grid->addWidget(axisGroup(QStringLiteral("丸み係数"), {F::roundnessX, F::roundnessY, F::roundnessZ}, 1679),
                        1, 1);
        break;
    // F::radius, the plain radius of a ball, is the radius at the start point here, paired with
    // endRadius for the other end.
    case Kind::line:
        grid->addWidget(axisGroup(QStringLiteral("終点"), {F::endX, F::endY, F::endZ}, 1673), 0, 1);
        grid->addWidget(fieldGroup(QStringLiteral("半径"),
                                {{QStringLiteral("始点："), F::radius}, {QStringLiteral("終点："), F::endRadius}}),
                        1, 0);
        break;
    case Kind::box:
        grid->addWidget(axisGroup(QStringLiteral("大きさ"), {F::sizeX, F::sizeY, F::sizeZ}, 1673), 0, 1);
        grid->addWidget(angles(), 1, 0);
        grid->addLayout(fieldGrid({{QStringLiteral("丸みの大きさ："), F::rounding}}), 1, 1);
        break;
    // The pyramid shares the size ids of the box, with sizeZ labelled as its height. It uses
    // fieldGroup instead of axisGroup because the third caption is not an axis name.
    case Kind::pyramid:
        grid->addWidget(fieldGroup(QStringLiteral("大きさ"), {{QStringLiteral("Ｘ："), F::sizeX},
                                                           {QStringLiteral("Ｙ："), F::sizeY},
                                                           {QStringLiteral("高さ："), F::sizeZ}}),
                        0, 1);
        grid->addWidget(angles(), 1, 0);
        grid->addLayout(fieldGrid({{QStringLiteral("丸みの大きさ："), F::rounding}}), 1, 1);
        break;
    // The torus has no further size group, so the angles move up beside the centre and the two
    // radii go below it.
    case Kind::torus:
        grid->addWidget(angles(), 0, 1);
        grid->addLayout(fieldGrid({{QStringLiteral("外径："), F::outerRadius}, {QStringLiteral("内径："), F::innerRadius}}),
                        1, 0);
        break;
    case Kind::cylinder:
    // The braces give the case its own scope, which the local variable needs inside a switch.
    case Kind::cone: {
        grid->addWidget(angles(), 0, 1);
        auto* sizes = fieldGrid({{QStringLiteral("半径："), F::radius},
                                 {QStringLiteral("高さ："), F::height},
                                 {QStringLiteral("丸みの大きさ："), F::rounding}});
        grid->addLayout(sizes, 1, 0);
        // Only the cylinder offers the top and bottom caps; for a cone the cell at row 1, column 1
        // stays empty.
        if (kind == Kind::cylinder) {
            auto* caps = new QVBoxLayout;
            caps->addWidget(field(F::topCap, QStringLiteral("上面")));
            caps->addWidget(field(F::bottomCap, QStringLiteral("下面")));
            caps->addStretch(1);
            grid->addLayout(caps, 1, 1);
        }
        break;
    }
    }
    return grid;
}

// Builds the read-only value and the bar, from hard on the left to soft on the right.
QLayout* QxAddMetaballDlg::softnessRow() {
    auto* row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral("柔らかさ：")));
    // The static_cast does no check at run time: it depends on field making a Qx3DViewInputEdit
    // for the softness id.
    auto* shown = static_cast<Qx3DViewInputEdit*>(field(F::softness));
    shown->setReadOnly(true);
    if (!metaballSoftnessIsRealEdit(metaball_.kind()))
        shown->valueKind = QxInputEdit::Text;
    // The width follows the dialog's font, measured on a number with six decimals.
    shown->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0.000000")));
    row->addWidget(shown);
    row->addWidget(new QLabel(QStringLiteral("硬い"), this));
    softnessBar_ = new QScrollBar(Qt::Horizontal, this);
    softnessBar_->setObjectName(QStringLiteral("1396"));
    softnessBar_->setRange(0, 100);
    softnessBar_->setSingleStep(1);
    softnessBar_->setPageStep(10);
    softnessBar_->setMinimumWidth(140);
    // Set before the connection is made. With tracking on, setSliderPosition raises a scroll
    // action itself, and connected earlier it would call scrollSoftness during construction.
    softnessBar_->setSliderPosition(metaball_.softnessPosition());
    connect(softnessBar_, &QScrollBar::actionTriggered, this, &QxAddMetaballDlg::scrollSoftness);
    row->addWidget(softnessBar_, 1);
    row->addWidget(new QLabel(QStringLiteral("柔らかい"), this));
    return row;
}

// The form works out the new softness first, then the fields are refreshed, and the bar is set
// last. During an action sliderPosition is already the new place: a page step from 50 is seen here
// as 60, while value is still 50.
void QxAddMetaballDlg::scrollSoftness(int sliderAction) {
    metaball_.scrollSoftness(metaScrollAction(sliderAction), softnessBar_->sliderPosition());
    // Reads the typed fields, keeps the new softness and writes every field.
    changeField(F::softness, metaball_.value(F::softness));
    // The bar takes this position when the action completes.
    softnessBar_->setSliderPosition(metaball_.softnessPosition());
}
