#include "app/dialogs/QxMeshBooleanDlg.h"

#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A title bar's icon, buttons and margins, generously.
constexpr int titleBarDecorationWidth = 160;

} // namespace

QxMeshBooleanDlg::QxMeshBooleanDlg(QxMeshBooleanForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("三角形メッシュのブーリアン演算"));

    // The frame 1575 holds everything but the message.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("1575"));
    const struct {
        int id;
        const char* text;
    } operations[3] = {{1410, "交差計算"}, {1574, "和演算"}, {1573, "積演算"}};
    auto* choices = new QVBoxLayout;
    for (int k = 0; k < 3; ++k) {
        operations_[k] = new QRadioButton(QString::fromUtf8(operations[k].text), frame);
        operations_[k]->setObjectName(QString::number(operations[k].id));
        choices->addWidget(operations_[k]);
    }
    choices->addStretch(1);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addLayout(choices, 1);
    frameLayout->addLayout(makeOkCancelColumn(this));

    message_ = new QTextEdit(this);
    message_->setObjectName(QStringLiteral("1003"));
    message_->setReadOnly(true);
    message_->setPlainText(QString::fromStdU16String(form_.message));
    message_->setFixedHeight(message_->fontMetrics().lineSpacing() * 3 + 8);

    // The three choices alone are narrower than the title: a window manager
    // would cut it to "三角形… 演算". Room for the title text, the window's
    // icon and its three buttons keeps it whole.
    frame->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + titleBarDecorationWidth);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(message_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const int chosen = (form_.operation >= 0 && form_.operation < 3) ? form_.operation : 0;
    operations_[form_.restricted ? 0 : chosen]->setChecked(true);
    operations_[1]->setEnabled(!form_.restricted);
    operations_[2]->setEnabled(!form_.restricted);
    // Without the restriction the message area is cut off.
    message_->setVisible(form_.restricted);
    colorAxisLabels(this);
}

void QxMeshBooleanDlg::accept() {
    for (int k = 0; k < 3; ++k) {
        if (operations_[k]->isChecked())
            form_.operation = k;
    }
    if (form_.accept())
        QDialog::accept();
}
