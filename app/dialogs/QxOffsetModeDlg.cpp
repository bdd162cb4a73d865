/*
 * Builds and runs the common part of windows that edit an offset either as three components or,
 * with the mode box on, as one distance. A derived window lays it out with two buttons of its own
 * and supplies the form through virtual functions. Values go from the form to the controls through
 * showOffset, and back through readFields when a button handler asks for it. Each handler first
 * checks holdsForm, because the window can outlast its form.
 */
#include "app/dialogs/QxOffsetModeDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

QxOffsetModeDlg::QxOffsetModeDlg(const QString& title, const QString& modeText,
                                 const QxOffsetModeIds& ids, QWidget* parent)
    : QxOptionDialogBase(title, parent),
      offset_(this, QStringLiteral("移動距離"), ids.offset, ids.firstLabel),
      firstLabelId_(ids.firstLabel) {
    setObjectName(QString::number(ids.dialog));
    mode_ = new QCheckBox(modeText, this);
    mode_->setObjectName(QString::number(ids.mode));
    distanceLabel_ = new QLabel(QStringLiteral("距離："), offset_.group);
    distanceLabel_->setObjectName(QString::number(ids.distanceLabel));
    distanceLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hidden until showOffset decides between this label and the axis labels.
    distanceLabel_->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(offset_.group->layout()))
        grid->addWidget(distanceLabel_, 0, 0);
    apply_ = makeButton(QStringLiteral("適用"), ids.apply);
    zero_ = makeButton(QStringLiteral("0"), ids.zero);
    divisions_ = makeCountField(this, ids.divisions, ids.minimumDivisions);
    divisions_->hasMaximum = true;
    divisions_->intMaximum = ids.maximumDivisions;
}

void QxOffsetModeDlg::layOut(QPushButton* first, QPushButton* second) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(mode_, 0, 0, 1, 2);
    layout->addWidget(first, 0, 2);
    // The group spans three rows, so that `second`, "適用" and "0" stand beside it.
    layout->addWidget(offset_.group, 1, 0, 3, 2);
    layout->addWidget(second, 1, 2);
    layout->addWidget(apply_, 2, 2);
    layout->addWidget(zero_, 3, 2);
    layout->addWidget(makeFieldLabel(this, QStringLiteral("縦の分割数：")), 4, 0);
    layout->addWidget(divisions_, 4, 1);
    // The window follows its contents when showOffset hides or shows fields.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void QxOffsetModeDlg::showOffset(bool modeOn, const std::array<float, 3>& values, int divisions) {
    // setChecked doesn't emit clicked, so filling the window never sets off the mode handler.
    mode_->setChecked(modeOn);
    offset_.show(values);
    showCountField(*divisions_, divisions);
    const bool vectorMode = !modeOn;
    distanceLabel_->setVisible(!vectorMode);
    for (int i = 0; i < 3; ++i) {
        if (auto* label = offset_.group->findChild<QLabel*>(QString::number(firstLabelId_ + i)))
            label->setVisible(vectorMode);
        // Field 0 stays visible in both modes, since it also takes the single distance; fields 1
        // and 2 show only for the three components.
        if (i > 0)
            offset_.edits[static_cast<std::size_t>(i)]->setVisible(vectorMode);
    }
}

int QxOffsetModeDlg::typedDivisions() const {
    return readCountField(*divisions_);
}

// Call it once, from the derived window after it has its form: it ends by showing the form's
// values through a virtual function, and a second call would connect each button twice.
void QxOffsetModeDlg::connectOffsetButtons() {
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (!holdsForm())
            return;
        readFields();
        applyOffset();
    });
    connect(zero_, &QPushButton::clicked, this, [this] {
        if (holdsForm())
            zeroOffset();
    });
    connect(mode_, &QCheckBox::clicked, this, [this](bool on) {
        if (!holdsForm())
            return;
        // The typed values must reach the form before the mode changes, or showFormValues would
        // overwrite them with the old ones.
        readFields();
        setMode(on);
        showFormValues();
    });
    colorAxisLabels(this);
    showFormValues();
}
