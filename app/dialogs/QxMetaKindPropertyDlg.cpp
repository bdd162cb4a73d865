#include "app/dialogs/QxMetaKindPropertyDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxMFCColorDialog.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxDialogMessage.h"
#include "app/dialogs/QxMetaWarpDlg.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "metaball/QxMetaBallPropertyForm.h"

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

// The colour swatch: the colour, or "?" while the figures' materials differ.
class Swatch : public QWidget {
public:
    Swatch(const QxMetaKindPropertyForm& form, QWidget* parent) : QWidget(parent), form_(form) {}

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
    const QxMetaKindPropertyForm& form_;
};

} // namespace

QxMetaKindPropertyDlg::QxMetaKindPropertyDlg(QxMetaKindPropertyForm& form,
                                             QxDocumentServices& document,
                                             QxMaterialChooser* chooser, const QString& caption,
                                             QWidget* parent)
    : QDialog(parent), form_(form), document_(document), chooser_(chooser) {
    setWindowTitle(caption);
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
    connect(changeColour, &QPushButton::clicked, this, &QxMetaKindPropertyDlg::onChangeColour);
    connect(chooseMaterial, &QPushButton::clicked, this, &QxMetaKindPropertyDlg::onChooseMaterial);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(QStringLiteral("色："), this));
    colourRow->addWidget(swatch_);
    colourRow->addWidget(changeColour);
    colourRow->addWidget(chooseMaterial);
    colourRow->addStretch(1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &QxMetaKindPropertyDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QxMetaKindPropertyDlg::reject);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(ok);
    buttonColumn->addWidget(cancel);
    buttonColumn->addStretch(1);

    body_ = new QGridLayout;
    weight_ = makeEdit(this, 1394, QxInputEdit::Real);
    bind(weight_, form_.weight, &form_.weightVaries);

    // Softness.
    softness_ = new QLineEdit(this);
    softness_->setObjectName(QStringLiteral("1397"));
    softness_->setReadOnly(true);
    softness_->setFixedWidth(64);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName(QStringLiteral("1396"));
    scroll_->setRange(0, 100);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(10);
    scroll_->setMinimumWidth(140);
    scroll_->setSliderPosition(form_.scrollPosition());
    connect(scroll_, &QScrollBar::actionTriggered, this, &QxMetaKindPropertyDlg::onScroll);
    auto* softnessGrid = new QGridLayout;
    softnessGrid->addWidget(rightLabel(QStringLiteral("柔らかさ："), this), 0, 0);
    softnessGrid->addWidget(softness_, 0, 1);
    softnessGrid->addWidget(scroll_, 1, 0, 1, 2);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("硬い"), this));
    ends->addStretch(1);
    ends->addWidget(new QLabel(QStringLiteral("柔らかい"), this));
    softnessGrid->addLayout(ends, 2, 0, 1, 2);

    auto* warpButton = new QPushButton(QStringLiteral("変形..."), this);
    warpButton->setObjectName(QStringLiteral("1665"));
    warpButton->setEnabled(form_.canEditWarp());
    connect(warpButton, &QPushButton::clicked, this, &QxMetaKindPropertyDlg::onEditWarp);

    auto* top = new QHBoxLayout;
    top->addLayout(colourRow, 1);
    top->addLayout(buttonColumn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(warpButton, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addLayout(softnessGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body_);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

Qx3DViewInputEdit* QxMetaKindPropertyDlg::makeEdit(QWidget* parent, int id,
                                                   QxInputEdit::ValueKind kind) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = kind;
    edit->setFixedWidth(80);
    return edit;
}

Qx3DViewInputEdit* QxMetaKindPropertyDlg::makeSizeEdit(QWidget* parent, int id, double minimum) {
    Qx3DViewInputEdit* edit = makeEdit(parent, id, QxInputEdit::NonNegativeReal);
    edit->hasMinimum = true;
    edit->realMinimum = minimum;
    return edit;
}

QLabel* QxMetaKindPropertyDlg::rightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent != nullptr ? parent : this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGroupBox* QxMetaKindPropertyDlg::makeAxisGroup(const QString& title,
                                                const char16_t* const labels[3], int firstLabelId,
                                                Qx3DViewInputEdit* const edits[3]) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < 3; ++row) {
        const int id = firstLabelId + row;
        auto* label = rightLabel(QString::fromUtf16(labels[row]), box);
        label->setObjectName(QString::number(id));
        if (id >= 1670 && id <= 1681) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, controlsAxisColor((id - 1670) % 3));
            label->setPalette(palette);
        }
        edits[row]->setParent(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(edits[row], row, 1);
    }
    return box;
}

QGroupBox* QxMetaKindPropertyDlg::makeCentreGroup(const QString& title) {
    static const char16_t* const labels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    Qx3DViewInputEdit* edits[3];
    for (int axis = 0; axis < 3; ++axis) {
        edits[axis] = makeEdit(this, 1140 + axis, QxInputEdit::Real);
        edits[axis]->setEnabled(!form_.centreLocked);
        bind(edits[axis], form_.centre[axis], &form_.centreVaries[axis]);
    }
    return makeAxisGroup(title, labels, 1670, edits);
}

QGroupBox* QxMetaKindPropertyDlg::makeAngleGroup(int firstLabelId) {
    static const char16_t* const labels[3] = {u"Ｘ軸：", u"Ｙ軸：", u"Ｚ軸："};
    static const int ids[3] = {1181, 1183, 1184};
    Qx3DViewInputEdit* edits[3];
    for (int axis = 0; axis < 3; ++axis) {
        edits[axis] = makeEdit(this, ids[axis], QxInputEdit::Real);
        bind(edits[axis], form_.angles[axis], &form_.angleVaries[axis]);
    }
    return makeAxisGroup(QStringLiteral("傾き（回転角度）"), labels, firstLabelId, edits);
}

void QxMetaKindPropertyDlg::bind(Qx3DViewInputEdit* edit, float& value, bool* varies) {
    bindings_.push_back({edit, &value, varies});
    if (varies != nullptr)
        connect(edit, &QLineEdit::textEdited, this, [varies] { *varies = false; });
}

void QxMetaKindPropertyDlg::finishLayout() {
    writeEdits();
}

void QxMetaKindPropertyDlg::writeEdits() {
    for (const Binding& b : bindings_) {
        if (b.varies == nullptr || !*b.varies)
            b.edit->setText(realText(*b.value));
    }
    if (!form_.softnessVaries)
        softness_->setText(softnessText(form_.softness));
}

void QxMetaKindPropertyDlg::readEdits() {
    for (const Binding& b : bindings_) {
        if (b.varies == nullptr || !*b.varies)
            *b.value = static_cast<float>(parseLeadingReal(b.edit->text().toStdU16String()));
    }
}

void QxMetaKindPropertyDlg::onScroll(int action) {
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

void QxMetaKindPropertyDlg::onChangeColour() {
    std::uint32_t chosen = form_.colour;
    if (!colourRun || !colourRun(form_.colour, chosen))
        return;
    form_.setColourWithMaterial(chosen, findOrCreateMaterialByColor(document_, chosen));
    swatch_->update();
}

void QxMetaKindPropertyDlg::onChooseMaterial() {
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

void QxMetaKindPropertyDlg::onEditWarp() {
    readEdits();
    form_.editWarp(warpRun);
}

void QxMetaKindPropertyDlg::accept() {
    readEdits();
    const std::u16string message = form_.accept();
    if (!message.empty()) {
        showDialogMessage(this, QString::fromStdU16String(message));
        if (QWidget* focus = refusalFocus()) {
            focus->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(focus))
                edit->selectAll();
        }
        return;
    }
    QDialog::accept();
}
