#include "app/dialogs/QxMakeCurveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kindIds[4] = {1503, 1505, 1507, 1738};

} // namespace

QxMakeCurveDlg::QxMakeCurveDlg(QxMakeCurveForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("曲線を作成"));
    const QString texts[4] = {QStringLiteral("頂点を制御点とする曲線"),
                              QStringLiteral("頂点を通る曲線"),
                              QStringLiteral("形を変えずに曲線を作成"),
                              QStringLiteral("指定誤差内で作成")};
    auto* group = new QButtonGroup(this);
    auto* left = new QVBoxLayout;
    for (int k = 0; k < 4; ++k) {
        auto* radio = new QRadioButton(texts[k], this);
        radio->setObjectName(QString::number(kindIds[k]));
        group->addButton(radio, k);
        kinds_[std::size_t(k)] = radio;
        left->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this] {
            readFields();
            refreshEnabled();
        });
    }
    tolerance_ = makeRealField(this, 1739, QxInputEdit::NonNegativeReal);
    auto* toleranceRow = new QHBoxLayout;
    toleranceRow->addSpacing(20);
    toleranceRow->addWidget(makeFieldLabel(this, QStringLiteral("誤差：")));
    toleranceRow->addWidget(tolerance_);
    left->addLayout(toleranceRow);

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(makeOkCancelColumn(this));

    if (form_.kind >= 0 && form_.kind < 4)
        kinds_[std::size_t(form_.kind)]->setChecked(true);
    showRealField(*tolerance_, form_.tolerance);
    refreshEnabled();
}

void QxMakeCurveDlg::readFields() {
    for (int k = 0; k < 4; ++k) {
        if (kinds_[std::size_t(k)]->isChecked())
            form_.kind = k;
    }
    form_.tolerance = readRealField(*tolerance_);
}

void QxMakeCurveDlg::refreshEnabled() {
    tolerance_->setEnabled(form_.isToleranceEnabled());
}

void QxMakeCurveDlg::accept() {
    readFields();
    const std::u16string message = form_.accept();
    if (!message.empty()) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    QDialog::accept();
}

bool QxMakeCurveDialogRunner::run(QxMakeCurveForm& form) {
    QxMakeCurveDlg dialog(form, parent_);
    return dialog.exec() == QDialog::Accepted;
}
