#include "app/dialogs/QxMetaBallPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxDialogMessage.h"
#include "app/dialogs/QxMetaWarpDlg.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace {

QColor toQColor(std::uint32_t rgb) {
    return QColor(int(rgb & 0xffu), int((rgb >> 8) & 0xffu), int((rgb >> 16) & 0xffu));
}

std::uint32_t fromQColor(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
           (std::uint32_t(c.blue()) << 16);
}

QString realText(float value) {
    return QString::fromStdU16String(formatReal(double(value), 8));
}

// The softness as shown beside its bar, two decimals ("1.00").
QString softnessText(float value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

float readReal(const QLineEdit* edit) {
    return static_cast<float>(parseLeadingReal(edit->text().toStdU16String()));
}

// The colour swatch: the colour, or "?" while the figures' materials differ.
class Swatch : public QWidget {
public:
    Swatch(const QxMetaBallPropertyForm& form, QWidget* parent) : QWidget(parent), form_(form) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (form_.materialVaries) {
            painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("?"));
        } else {
            painter.fillRect(rect(), toQColor(form_.colour));
        }
    }

private:
    const QxMetaBallPropertyForm& form_;
};

Qx3DViewInputEdit* makeEdit(QWidget* parent, int id, QxInputEdit::ValueKind kind) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = kind;
    return edit;
}

QLabel* rightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QxMetaBallPropertyDlg::QxMetaBallPropertyDlg(QxMetaBallPropertyForm& form,
                                             QxDocumentServices& document,
                                             QxMaterialChooser* chooser, QWidget* parent)
    : QDialog(parent), form_(form), document_(document), chooser_(chooser) {
    setWindowTitle(QStringLiteral("メタボールの属性"));
    warpRun = QxMetaWarpDlg::runner(this);
    colourRun = [this](std::uint32_t current, std::uint32_t& chosen) {
        QxMFCColorDialog dialog(toQColor(current), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = fromQColor(dialog.newColor());
        return true;
    };

    // Colour row.
    swatch_ = new Swatch(form_, this);
    swatch_->setObjectName(QStringLiteral("1034"));
    swatch_->setFixedSize(34, 20);
    auto* changeColour = new QPushButton(QStringLiteral("変更..."), this);
    changeColour->setObjectName(QStringLiteral("1031"));
    auto* chooseMaterial = new QPushButton(QStringLiteral("材質..."), this);
    chooseMaterial->setObjectName(QStringLiteral("1036"));
    chooseMaterial->setEnabled(chooser_ != nullptr);
    connect(changeColour, &QPushButton::clicked, this, &QxMetaBallPropertyDlg::onChangeColour);
    connect(chooseMaterial, &QPushButton::clicked, this, &QxMetaBallPropertyDlg::onChooseMaterial);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("色："), this));
    colourRow->addWidget(swatch_);
    colourRow->addWidget(changeColour);
    colourRow->addWidget(chooseMaterial);
    colourRow->addStretch(1);

    // Centre group.
    auto* centreBox = new QGroupBox(QStringLiteral("中心"), this);
    auto* centreGrid = new QGridLayout(centreBox);
    static const char16_t* const axisLabels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    for (int axis = 0; axis < 3; ++axis) {
        auto* label = rightLabel(QString::fromUtf16(axisLabels[axis]), centreBox);
        label->setObjectName(QString::number(1670 + axis));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, controlsAxisColor(axis));
        label->setPalette(palette);
        centre_[axis] = makeEdit(centreBox, 1140 + axis, QxInputEdit::Real);
        centre_[axis]->setEnabled(!form_.centreLocked);
        centreGrid->addWidget(label, axis, 0);
        centreGrid->addWidget(centre_[axis], axis, 1);
    }

    // Radius and weight.
    radius_ = makeEdit(this, 1143, QxInputEdit::NonNegativeReal);
    weight_ = makeEdit(this, 1394, QxInputEdit::Real);
    auto* valueGrid = new QGridLayout;
    valueGrid->addWidget(rightLabel(QStringLiteral("半径："), this), 0, 0);
    valueGrid->addWidget(radius_, 0, 1);
    valueGrid->addWidget(rightLabel(QStringLiteral("強度："), this), 1, 0);
    valueGrid->addWidget(weight_, 1, 1);
    valueGrid->setRowStretch(2, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &QxMetaBallPropertyDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QxMetaBallPropertyDlg::reject);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(ok);
    buttonColumn->addWidget(cancel);
    buttonColumn->addStretch(1);

    // Softness.
    softness_ = new QLineEdit(this);
    softness_->setObjectName(QStringLiteral("1397"));
    softness_->setReadOnly(true);
    softness_->setFixedWidth(48);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("1396"));
    scroll_->setRange(0, 100);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(10);
    scroll_->setMinimumWidth(140);
    scroll_->setSliderPosition(form_.scrollPosition());
    connect(scroll_, &QScrollBar::actionTriggered, this, &QxMetaBallPropertyDlg::onScroll);
    auto* softnessGrid = new QGridLayout;
    softnessGrid->addWidget(rightLabel(QStringLiteral("柔らかさ："), this), 0, 0);
    softnessGrid->addWidget(softness_, 0, 1);
    softnessGrid->addWidget(scroll_, 0, 2, 1, 2);
    softnessGrid->addWidget(new QLabel(QStringLiteral("硬い"), this), 1, 2, Qt::AlignLeft);
    softnessGrid->addWidget(new QLabel(QStringLiteral("柔らかい"), this), 1, 3, Qt::AlignRight);

    auto* warpButton = new QPushButton(QStringLiteral("変形..."), this);
    warpButton->setObjectName(QStringLiteral("1665"));
    warpButton->setEnabled(form_.canEditWarp());
    connect(warpButton, &QPushButton::clicked, this, &QxMetaBallPropertyDlg::onEditWarp);

    auto* top = new QHBoxLayout;
    top->addLayout(colourRow, 1);
    top->addLayout(buttonColumn);
    auto* middle = new QHBoxLayout;
    middle->addWidget(centreBox);
    middle->addLayout(valueGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(softnessGrid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(warpButton);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Typing into a field takes its value even where the figures differ.
    for (int axis = 0; axis < 3; ++axis) {
        connect(centre_[axis], &QLineEdit::textEdited, this,
                [this, axis] { form_.centreVaries[axis] = false; });
    }
    connect(radius_, &QLineEdit::textEdited, this, [this] { form_.radiusVaries = false; });
    connect(weight_, &QLineEdit::textEdited, this, [this] { form_.weightVaries = false; });
    writeEdits();
}

void QxMetaBallPropertyDlg::writeEdits() {
    for (int axis = 0; axis < 3; ++axis) {
        if (!form_.centreVaries[axis])
            centre_[axis]->setText(realText(form_.centre[axis]));
    }
    if (!form_.radiusVaries)
        radius_->setText(realText(form_.radius));
    if (!form_.weightVaries)
        weight_->setText(realText(form_.weight));
    if (!form_.softnessVaries)
        softness_->setText(softnessText(form_.softness));
}

void QxMetaBallPropertyDlg::readEdits() {
    for (int axis = 0; axis < 3; ++axis) {
        if (!form_.centreVaries[axis])
            form_.centre[axis] = readReal(centre_[axis]);
    }
    if (!form_.radiusVaries)
        form_.radius = readReal(radius_);
    if (!form_.weightVaries)
        form_.weight = readReal(weight_);
}

void QxMetaBallPropertyDlg::onScroll(int action) {
    if (form_.softnessVaries) {
        form_.softnessVaries = false;
        writeEdits();
    }
    readEdits();
    QxScrollAction kind = QxScrollAction::Other;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        kind = QxScrollAction::LineLeft;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        kind = QxScrollAction::LineRight;
        break;
    case QAbstractSlider::SliderPageStepSub:
        kind = QxScrollAction::PageLeft;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        kind = QxScrollAction::PageRight;
        break;
    case QAbstractSlider::SliderMove:
        kind = QxScrollAction::ThumbTrack;
        break;
    default:
        break;
    }
    form_.scroll(kind, scroll_->sliderPosition());
    // The bar takes the form's position when the action completes.
    scroll_->setSliderPosition(form_.scrollPosition());
    writeEdits();
}

void QxMetaBallPropertyDlg::onChangeColour() {
    std::uint32_t chosen = form_.colour;
    if (!colourRun || !colourRun(form_.colour, chosen))
        return;
    form_.setColourWithMaterial(chosen, findOrCreateMaterialByColor(document_, chosen));
    swatch_->update();
}

void QxMetaBallPropertyDlg::onChooseMaterial() {
    if (chooser_ == nullptr)
        return;
    std::vector<QxMaterial*>& materials = document_.getMaterialList();
    int preselected = -1;
    if (!form_.materialVaries) {
        const auto it = std::find(materials.begin(), materials.end(), form_.material);
        if (it != materials.end())
            preselected = int(it - materials.begin());
    }
    int chosen = -1;
    if (!chooser_->chooseMaterial(preselected, chosen) || chosen < 0 ||
        chosen >= int(materials.size()))
        return;
    form_.setMaterial(materials[std::size_t(chosen)]);
    swatch_->update();
}

void QxMetaBallPropertyDlg::onEditWarp() {
    readEdits();
    form_.editWarp(warpRun);
}

void QxMetaBallPropertyDlg::accept() {
    readEdits();
    const std::u16string message = form_.accept();
    if (!message.empty()) {
        showDialogMessage(this, QString::fromStdU16String(message));
        radius_->setFocus();
        radius_->selectAll();
        return;
    }
    QDialog::accept();
}

bool QxMetaBallPropertyDialogRunner::run(QxMetaBallPropertyForm& form,
                                         QxDocumentServices& document) {
    QxMetaBallPropertyDlg dialog(form, document, chooser_, parent_);
    return dialog.exec() == QDialog::Accepted;
}
