#include "app/dialogs/QxPasteOptionDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <atomic>

namespace {

// Process-wide, never stored in the settings file.
std::atomic<int> savedPlacement{0};
std::atomic<int> savedFitting{0};

QRadioButton* addRadio(QWidget* parent, QButtonGroup* group, QVBoxLayout* layout,
                       const char* id, const QString& text, int value) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(id));
    group->addButton(radio, value);
    layout->addWidget(radio);
    return radio;
}

} // namespace

int QxPasteOptionDlg::rememberedPlacement() {
    return savedPlacement.load();
}

int QxPasteOptionDlg::rememberedFitting() {
    return savedFitting.load();
}

void QxPasteOptionDlg::setRemembered(int placement, int fitting) {
    savedPlacement = placement == 1 ? 1 : 0;
    savedFitting = (fitting >= 0 && fitting <= 2) ? fitting : 0;
}

QxPasteOptionDlg::QxPasteOptionDlg(QWidget* parent)
    : QDialog(parent), placement(savedPlacement.load()), fitting(savedFitting.load()) {
    setWindowTitle(QStringLiteral("図形の貼り付け"));

    auto* placementBox = new QWidget(this);
    auto* placementLayout = new QVBoxLayout(placementBox);
    auto* placementGroup = new QButtonGroup(this);
    cursorPlacement_ = addRadio(placementBox, placementGroup, placementLayout, "1260",
                                QStringLiteral("三次元カーソルの位置にあわせる"), 0);
    keepPlacement_ = addRadio(placementBox, placementGroup, placementLayout, "1261",
                              QStringLiteral("図形の位置を変更しない"), 1);

    auto* fittingBox = new QGroupBox(this);
    auto* fittingLayout = new QVBoxLayout(fittingBox);
    auto* fittingGroup = new QButtonGroup(this);
    fitSize_ = addRadio(fittingBox, fittingGroup, fittingLayout, "1263",
                        QStringLiteral("カーソルのサイズに合わせる"), 0);
    fitPosition_ = addRadio(fittingBox, fittingGroup, fittingLayout, "1265",
                            QStringLiteral("位置のみを合わせる"), 1);
    fitProportional_ = addRadio(fittingBox, fittingGroup, fittingLayout, "1267",
                                QStringLiteral("比率を変更しない"), 2);

    (placement == 1 ? keepPlacement_ : cursorPlacement_)->setChecked(true);
    (fitting == 2 ? fitProportional_ : fitting == 1 ? fitPosition_ : fitSize_)->setChecked(true);
    connect(cursorPlacement_, &QRadioButton::toggled, this,
            &QxPasteOptionDlg::updateFittingEnabled);
    updateFittingEnabled();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QxPasteOptionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QxPasteOptionDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(placementBox);
    layout->addWidget(fittingBox);
    layout->addWidget(buttons);
}

QxPasteOptionDlg::~QxPasteOptionDlg() = default;

void QxPasteOptionDlg::updateFittingEnabled() {
    const bool enabled = cursorPlacement_->isChecked();
    fitSize_->setEnabled(enabled);
    fitPosition_->setEnabled(enabled);
    fitProportional_->setEnabled(enabled);
}

void QxPasteOptionDlg::done(int result) {
    placement = keepPlacement_->isChecked() ? 1 : 0;
    fitting = fitProportional_->isChecked() ? 2 : fitPosition_->isChecked() ? 1 : 0;
    setRemembered(placement, fitting);
    QDialog::done(result);
}
