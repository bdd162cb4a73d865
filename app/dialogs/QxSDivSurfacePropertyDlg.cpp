/*
 * Edits the attributes of one or more subdivision surfaces through working copies. The constructor
 * copies the incoming values and mixed flags into members and binds each control to its member and
 * flag; checkOnOk copies the members back and marks which attributes are to be applied. Until then
 * values_ stays as it was passed in. The controls for the mirrored shape are collected in
 * mirrorControls_ and enabled together.
 */
#include "app/dialogs/QxSDivSurfacePropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "figures/materials/QxMaterial.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

QxSDivSurfacePropertyDlg::QxSDivSurfacePropertyDlg(QxSDivSurfaceAttributeValues& values,
                                                   QxMaterialByColor* materials,
                                                   QxDocumentServices* document,
                                                   QxMaterialChooser* chooser, QWidget* parent)
    : QxFigurePropertyDlg(QStringLiteral("細分割曲面の属性"), materials, document, chooser,
                          parent),
      values_(values), mixed_(values.mixed),
      display_{values.showWireframe, values.showSurface, values.showControlPolygon},
      smooth_(values.smoothDrawing), level_(values.level), mirror_(values.mirror),
      connectRim_(values.connectRim),
      point_{values.mirrorPoint[0], values.mirrorPoint[1], values.mirrorPoint[2]},
      direction_{values.mirrorDirection[0], values.mirrorDirection[1],
                 values.mirrorDirection[2]} {
    // Set ahead of the bindCheck calls, so that it holds for all the boxes made below.
    greyMixedBoxes = true;
    // Without a material the colour starts as white.
    QVBoxLayout* layout = beginLayout(values.material ? values.material->getDiffuse() : 0xFFFFFF,
                                      values.material, values.mixed.material);
    auto* displayRow = new QHBoxLayout;
    static const char16_t* const names[3] = {u"ワイヤーフレーム", u"表面", u"制御多角形"};
    for (int k = 0; k < 3; ++k)
        displayRow->addWidget(bindCheck(this, 1454 + k, QString::fromUtf16(names[k]), display_[k],
                                        mixed_.display,
                                        [this, k] { keepOneOfThreeShown(display_, k); }));
    layout->addLayout(displayRow);
    layout->addWidget(bindCheck(this, 1087, QStringLiteral("滑らかに描画"), smooth_, mixed_.smooth));

    auto* levelRow = new QHBoxLayout;
    Qx3DViewInputEdit* level = bindInteger(this, 1464, level_, mixed_.level);
    // The limit on the field covers typed numbers. The spin below has its own clamp to 0 to 10, so
    // a change of range must be made in both places.
    level->hasMaximum = true;
    level->intMaximum = 10;
    levelRow->addWidget(new QLabel(QStringLiteral("描画の細かさ："), this));
    levelRow->addWidget(level);
    levelRow->addWidget(makeSpin(1461, [this, level](int delta) {
        stepField(level, level_, delta, [](int v) { return std::clamp(v, 0, 10); });
    }));
    layout->addLayout(levelRow);

    mirrorBox_ = bindCheck(this, 2254, QStringLiteral("反転形状も作成"), mirror_, mixed_.mirror,
                           [this] {
                               // The click must first be read into mirror_, since
                               // enableMirrorControls goes by that member and not by the box.
                               readFields();
                               enableMirrorControls();
                           });
    layout->addWidget(mirrorBox_);
    static const int pointIds[3] = {2257, 2258, 2259};
    static const int directionIds[3] = {1021, 1023, 1025};
    auto* groups = new QHBoxLayout;
    // Pass 0 makes the base point and pass 1 the direction. The ids follow from g: the axis labels
    // start at 1670 and 1673, and the groups are named 2255 and 2256.
    for (int g = 0; g < 2; ++g) {
        QGroupBox* box = makeAxisGroup(
            g == 0 ? QStringLiteral("基準点") : QStringLiteral("反転方向"), 1670 + 3 * g,
            [&](QWidget* group, int k) {
                Qx3DViewInputEdit* edit =
                    g == 0 ? bindReal(group, pointIds[k], point_[k], mixed_.mirrorPoint[k])
                           : bindReal(group, directionIds[k], direction_[k],
                                      mixed_.mirrorDirection[k]);
                mirrorControls_.push_back(edit);
                return edit;
            });
        box->setObjectName(QString::number(2255 + g));
        mirrorControls_.push_back(box);
        groups->addWidget(box);
    }
    layout->addLayout(groups);
    QCheckBox* rim = bindCheck(this, 2260, QStringLiteral("縁をつなぐ面作成"), connectRim_,
                               mixed_.connectRim);
    mirrorControls_.push_back(rim);
    layout->addWidget(rim);
    endLayout(layout, makeInformation(values.information));
    // Comes after the last push_back, so that the starting state reaches every control in the
    // list.
    enableMirrorControls();
}

// While the surfaces differ in this setting there is no single state to follow, so the controls
// are left as they are.
void QxSDivSurfacePropertyDlg::enableMirrorControls() {
    if (mixed_.mirror)
        return;
    for (QWidget* w : mirrorControls_)
        w->setEnabled(mirror_);
}

bool QxSDivSurfacePropertyDlg::checkOnOk() {
    values_.showWireframe = display_[0];
    values_.showSurface = display_[1];
    values_.showControlPolygon = display_[2];
    // An attribute counts as changed when it is not mixed, whether or not the user touched it.
    // With mixed_.level set, for example, level is still copied but levelChanged is false, which
    // marks it as not to be applied.
    values_.displayChanged = !mixed_.display;
    values_.smoothDrawing = smooth_;
    values_.smoothChanged = !mixed_.smooth;
    values_.level = level_;
    values_.levelChanged = !mixed_.level;
    values_.mirror = mirror_;
    values_.mirrorChanged = !mixed_.mirror;
    values_.connectRim = connectRim_;
    values_.connectRimChanged = !mixed_.connectRim;
    for (int k = 0; k < 3; ++k) {
        values_.mirrorPoint[k] = point_[k];
        // The flags are kept per coordinate, so one component can be set for all the surfaces
        // while the others keep their differing values.
        values_.mirrorPointChanged[k] = !mixed_.mirrorPoint[k];
        values_.mirrorDirection[k] = direction_[k];
        values_.mirrorDirectionChanged[k] = !mixed_.mirrorDirection[k];
    }
    values_.material = material;
    // The material goes by colorMixed instead of a flag in mixed_.
    values_.materialChanged = !colorMixed;
    values_.mixed = mixed_;
    return true;
}
