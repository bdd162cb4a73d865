/*
 * Edits the attributes of surfaces on working copies and hands them back on OK. The constructor
 * copies the caller's values into members and binds a control to each, building the rows for the
 * two directions from one small table. The spin buttons pass each new value through a limiting
 * function, atLeastOne for the degrees and fineness for the drawing fineness. checkOnOk replaces
 * zeros and copies the members to the caller's values, which must therefore outlive the dialog.
 */
#include "app/dialogs/QxNurbsSurfacePropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Changes only 0, which becomes 1; any other value comes back as given, so 3 stays 3.
int atLeastOne(int v) {
    return v == 0 ? 1 : v;
}

// On the unsigned value: 0 becomes 1, above 100 becomes 100 (so a step down
// from 0 gives 100).
int fineness(int v) {
    // The cast turns -1 into the largest unsigned value, so negative input falls into the "above
    // 100" case below.
    const unsigned u = static_cast<unsigned>(v);
    // A step down from 1 arrives here as 0 and so leaves 1.
    if (u == 0)
        return 1;
    return u > 100 ? 100 : static_cast<int>(u);
}

} // namespace

QxNurbsSurfacePropertyDlg::QxNurbsSurfacePropertyDlg(QxNurbsSurfaceAttributeValues& values,
                                                     QxMaterialByColor* materials,
                                                     QxDocumentServices* document,
                                                     QxMaterialChooser* chooser, QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("曲面の属性"), materials, document, chooser, parent),
      values_(values),
      display_{values.showWireframe, values.showSurface, values.showControlPolygon},
      displayMixed_(values.displayMixed), closedU_(values.closedU), closedV_(values.closedV),
      closedUMixed_(values.closedUMixed), closedVMixed_(values.closedVMixed),
      degreeU_(values.degreeU), degreeV_(values.degreeV), precision_(values.drawPrecision),
      degreeUMixed_(values.degreeUMixed), degreeVMixed_(values.degreeVMixed),
      precisionMixed_(values.drawPrecisionMixed) {
    greyMixedBoxes = true;
    QVBoxLayout* layout = beginLayout(values.color, values.material, values.materialMixed);

    auto* display = new QGroupBox(QStringLiteral("編集画面での表示："), this);
    auto* displayRow = new QHBoxLayout(display);
    static const char16_t* const names[3] = {u"ワイヤーフレーム", u"表面", u"制御多角形"};
    // Box k has the control id 1454 + k and is bound to display_[k], so names, ids and the array
    // share one order: wireframe, surface, control polygon. The click handler gets k to know which
    // box the user touched.
    for (int k = 0; k < 3; ++k)
        displayRow->addWidget(bindCheck(display, 1454 + k, QString::fromUtf16(names[k]),
                                        display_[k], displayMixed_,
                                        [this, k] { keepOneOfThreeShown(display_, k); }));
    layout->addWidget(display);

    auto* grid = new QGridLayout;
    // Three slots per direction: 0 to 2 for the horizontal one, 3 to 5 for the vertical one. The
    // loop that enables them at the end uses every slot without a null test, so each one must be
    // filled.
    QWidget* shapeControls[6] = {};
    // One row of the grid. The pointers lead to the dialog's members, so the same loop can bind
    // either direction.
    struct Direction {
        const char16_t* label;
        int closedId, degreeId, spinId;
        bool* closed;
        bool* closedMixed;
        int* degree;
        bool* degreeMixed;
    };
    // The entries follow the field order of Direction; swapping two pointers of the same type
    // would still compile but bind the wrong member.
    const Direction directions[2] = {
        {u"横方向：", 1457, 1459, 1462, &closedU_, &closedUMixed_, &degreeU_, &degreeUMixed_},
        {u"縦方向：", 1458, 1460, 1463, &closedV_, &closedVMixed_, &degreeV_, &degreeVMixed_},
    };
    grid->addWidget(new QLabel(QStringLiteral("次数"), this), 0, 3);
    // Direction d goes into grid row d + 1, as row 0 holds the heading of the degree column.
    for (int d = 0; d < 2; ++d) {
        const Direction& dir = directions[d];
        QCheckBox* closed =
            bindCheck(this, dir.closedId, QStringLiteral("閉じる"), *dir.closed, *dir.closedMixed);
        Qx3DViewInputEdit* degree = bindInteger(this, dir.degreeId, *dir.degree, *dir.degreeMixed);
        // Copied out of the table because the spin handler outlives it: `directions` ends with the
        // constructor, while the member this points to lasts as long as the dialog.
        int* value = dir.degree;
        QWidget* spin = makeSpin(dir.spinId, [this, degree, value](int delta) {
            stepField(degree, *value, delta, atLeastOne);
        });
        grid->addWidget(new QLabel(QString::fromUtf16(dir.label), this), d + 1, 0);
        grid->addWidget(closed, d + 1, 1);
        grid->addWidget(degree, d + 1, 3);
        grid->addWidget(spin, d + 1, 4);
        shapeControls[3 * d] = closed;
        shapeControls[3 * d + 1] = degree;
        shapeControls[3 * d + 2] = spin;
    }
    Qx3DViewInputEdit* precision = bindInteger(this, 1464, precision_, precisionMixed_);
    // The label spans three columns, which puts the fineness field in column 3 under the two
    // degree fields.
    grid->addWidget(new QLabel(QStringLiteral("描画の細かさ："), this), 3, 0, 1, 3);
    grid->addWidget(precision, 3, 3);
    grid->addWidget(makeSpin(1461,
                             [this, precision](int delta) {
                                 stepField(precision, precision_, delta, fineness);
                             }),
                    3, 4);
    layout->addLayout(grid);
    // Curves on the surfaces lock their shape; so does a posed joint.
    for (QWidget* w : shapeControls)
        w->setEnabled(!values.trimmed && !values.posedJoint);
    endLayout(layout, makeInformation(values.information));
}

// A zero in a degree or in the fineness becomes 1 rather than holding up OK; the result is always
// true.
bool QxNurbsSurfacePropertyDlg::checkOnOk() {
    degreeU_ = atLeastOne(degreeU_);
    degreeV_ = atLeastOne(degreeV_);
    precision_ = atLeastOne(precision_);
    // The indices must match the order in which the constructor filled display_.
    values_.showWireframe = display_[0];
    values_.showSurface = display_[1];
    values_.showControlPolygon = display_[2];
    values_.displayMixed = displayMixed_;
    values_.closedU = closedU_;
    values_.closedV = closedV_;
    values_.closedUMixed = closedUMixed_;
    values_.closedVMixed = closedVMixed_;
    values_.degreeU = degreeU_;
    values_.degreeV = degreeV_;
    values_.degreeUMixed = degreeUMixed_;
    values_.degreeVMixed = degreeVMixed_;
    values_.drawPrecision = precision_;
    values_.drawPrecisionMixed = precisionMixed_;
    values_.material = material;
    values_.color = color;
    values_.materialMixed = colorMixed;
    return true;
}
