#include "app/dialogs/QxSelectionDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

bool installed = false;

QRadioButton* makeRadio(QWidget* parent, const char16_t* text, int id) {
    auto* radio = new QRadioButton(QString::fromUtf16(text), parent);
    radio->setObjectName(QString::number(id));
    return radio;
}

QCheckBox* makeCheck(QWidget* parent, const char16_t* text, int id) {
    auto* check = new QCheckBox(QString::fromUtf16(text), parent);
    check->setObjectName(QString::number(id));
    return check;
}

QPlainTextEdit* makePrompt(QWidget* parent) {
    auto* prompt = new QPlainTextEdit(parent);
    prompt->setObjectName(QString::number(QxSelectionWaitFormBase::promptEditId));
    prompt->setReadOnly(true);
    prompt->setLineWrapMode(QPlainTextEdit::NoWrap);
    prompt->setFixedHeight(prompt->fontMetrics().lineSpacing() * 3 + 10);
    return prompt;
}

QString promptText(const std::u16string& text) {
    QString shown = QString::fromStdU16String(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// The caption, prompt, OK and switch state and the visibility of a wait
// dialog as its form holds them.
void showWaitForm(QDialog& dialog, const QxSelectionWaitFormBase& form, QPlainTextEdit* prompt,
                  QPushButton* ok, QPushButton* switchButton) {
    dialog.setWindowTitle(QString::fromStdU16String(form.caption));
    const QString text = promptText(form.prompt);
    if (prompt->toPlainText() != text)
        prompt->setPlainText(text);
    ok->setEnabled(form.okEnabled);
    switchButton->setEnabled(form.switchEnabled);
    if (form.shown && !dialog.isVisible())
        dialog.show();
    else if (!form.shown && dialog.isVisible())
        dialog.hide();
}

template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> openShown(Form& form, QWidget* parent) {
    return showOptionDialog(new Dialog(form, parent), {form.windowPlace.x, form.windowPlace.y});
}

// The wait dialogs open hidden; the operation shows the one of its mode.
template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> openHidden(Form& form, QWidget* parent) {
    auto* dialog = new Dialog(form, parent);
    dialog->move(form.windowPlace.x, form.windowPlace.y);
    return std::make_unique<QxOptionDialogHandle>(dialog);
}

} // namespace

// ---- 245 ----

QxFigureSelectionDlg::QxFigureSelectionDlg(QxFigureSelectionForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("図形の選択"), parent), form_(&form) {
    setObjectName(QStringLiteral("245"));
    auto* content = new QVBoxLayout;
    radios_[0] = makeRadio(this, u"枠/クリックで選択", QxFigureSelectionForm::rectangleRadioId);
    radios_[1] = makeRadio(this, u"多角形で選択", QxFigureSelectionForm::polygonRadioId);
    sameGroup_ = makeCheck(this, u"同じグループ/関節を選択", QxFigureSelectionForm::sameGroupCheckId);
    for (int m = 0; m < 2; ++m) {
        content->addWidget(radios_[m]);
        connect(radios_[m], &QRadioButton::clicked, this, [this, m] {
            if (form_)
                form_->chooseAreaMode(m);
        });
    }
    content->addWidget(sameGroup_);
    connect(sameGroup_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_)
            form_->sameGroup = on;
    });
    addOkCancel(content);
    showFormValues();
}

void QxFigureSelectionDlg::showFormValues() {
    if (!form_)
        return;
    radios_[form_->areaMode == 1 ? 1 : 0]->setChecked(true);
    sameGroup_->setChecked(form_->sameGroup);
}

void QxFigureSelectionDlg::accept() {
    if (form_)
        form_->pressOk();
}

void QxFigureSelectionDlg::reject() {
    if (form_)
        form_->pressCancel();
}

// ---- 388 ----

QxPartSelectionDlg::QxPartSelectionDlg(QxPartSelectionForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("図形の部分選択"), parent), form_(&form) {
    setObjectName(QStringLiteral("388"));
    auto* content = new QVBoxLayout;
    onlySelected_ =
        makeCheck(this, u"選択されている図形のみ", QxPartSelectionForm::onlySelectedCheckId);
    frontOnly_ = makeCheck(this, u"表側のみ", QxPartSelectionForm::frontOnlyCheckId);
    content->addWidget(onlySelected_);
    content->addWidget(frontOnly_);
    connect(onlySelected_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_)
            form_->onlySelected = on;
    });
    connect(frontOnly_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_)
            form_->frontOnly = on;
    });
    addOkCancel(content);
    showFormValues();
}

void QxPartSelectionDlg::showFormValues() {
    if (!form_)
        return;
    onlySelected_->setChecked(form_->onlySelected);
    frontOnly_->setChecked(form_->frontOnly);
}

void QxPartSelectionDlg::accept() {
    if (form_)
        form_->pressOk();
}

void QxPartSelectionDlg::reject() {
    if (form_)
        form_->pressCancel();
}

// ---- 653 ----

QxSelectionBeforeCommand_SelectionDlg::QxSelectionBeforeCommand_SelectionDlg(
    QxSelectionWaitFigureForm& form, QWidget* parent)
    : QxOptionDialogBase(QString(), parent), form_(&form) {
    setObjectName(QStringLiteral("653"));
    auto* layout = new QGridLayout(this);
    prompt_ = makePrompt(this);
    layout->addWidget(prompt_, 0, 0, 1, 4);
    auto* options = new QVBoxLayout;
    radios_[0] =
        makeRadio(this, u"枠/クリックで選択", QxFigureSelectionForm::rectangleRadioId);
    radios_[1] = makeRadio(this, u"多角形で選択", QxFigureSelectionForm::polygonRadioId);
    sameGroup_ = makeCheck(this, u"同じグループを選択", QxFigureSelectionForm::sameGroupCheckId);
    options->addWidget(radios_[0]);
    options->addWidget(radios_[1]);
    options->addWidget(sameGroup_);
    layout->addLayout(options, 1, 0, 1, 3);
    switch_ = makeButton(QStringLiteral("部分選択に\n切り替え"),
                         QxSelectionWaitFigureForm::switchButtonId);
    layout->addWidget(switch_, 1, 3);
    QPushButton* selectAll =
        makeButton(QStringLiteral("全て選択"), QxSelectionWaitFigureForm::selectAllButtonId);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    QPushButton* cancel = makeButton(QStringLiteral("キャンセル"), 2);
    layout->addWidget(selectAll, 2, 1);
    layout->addWidget(ok_, 2, 2);
    layout->addWidget(cancel, 2, 3);

    for (int m = 0; m < 2; ++m)
        connect(radios_[m], &QRadioButton::clicked, this, [this, m] {
            if (form_)
                form_->chooseAreaMode(m);
        });
    connect(sameGroup_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_)
            form_->sameGroup = on;
    });
    connect(switch_, &QPushButton::clicked, this, [this] {
        if (form_)
            form_->pressSwitch();
    });
    connect(selectAll, &QPushButton::clicked, this, [this] {
        if (form_)
            form_->pressSelectAll();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    showFormValues();
}

void QxSelectionBeforeCommand_SelectionDlg::showFormValues() {
    if (!form_)
        return;
    radios_[form_->areaMode == 1 ? 1 : 0]->setChecked(true);
    sameGroup_->setChecked(form_->sameGroup);
    showWaitForm(*this, *form_, prompt_, ok_, switch_);
}

void QxSelectionBeforeCommand_SelectionDlg::accept() {
    if (form_ && ok_->isEnabled())
        form_->pressOk();
}

void QxSelectionBeforeCommand_SelectionDlg::reject() {
    if (form_)
        form_->pressCancel();
}

// ---- 654 ----

QxSelectionBeforeCommand_PartSelectionDlg::QxSelectionBeforeCommand_PartSelectionDlg(
    QxSelectionWaitPartForm& form, QWidget* parent)
    : QxOptionDialogBase(QString(), parent), form_(&form) {
    setObjectName(QStringLiteral("654"));
    auto* layout = new QGridLayout(this);
    prompt_ = makePrompt(this);
    layout->addWidget(prompt_, 0, 0, 1, 3);
    auto* options = new QVBoxLayout;
    onlySelected_ =
        makeCheck(this, u"選択されている図形のみ", QxPartSelectionForm::onlySelectedCheckId);
    frontOnly_ = makeCheck(this, u"表側のみ", QxPartSelectionForm::frontOnlyCheckId);
    options->addWidget(onlySelected_);
    options->addWidget(frontOnly_);
    layout->addLayout(options, 1, 0, 1, 2);
    switch_ = makeButton(QStringLiteral("図形選択に\n切り替え"),
                         QxSelectionWaitPartForm::switchButtonId);
    layout->addWidget(switch_, 1, 2);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    QPushButton* cancel = makeButton(QStringLiteral("キャンセル"), 2);
    layout->addWidget(ok_, 2, 1);
    layout->addWidget(cancel, 2, 2);

    connect(onlySelected_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_)
            form_->onlySelected = on;
    });
    connect(frontOnly_, &QCheckBox::clicked, this, [this](bool on) {
        if (form_)
            form_->frontOnly = on;
    });
    connect(switch_, &QPushButton::clicked, this, [this] {
        if (form_)
            form_->pressSwitch();
    });
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    showFormValues();
}

void QxSelectionBeforeCommand_PartSelectionDlg::showFormValues() {
    if (!form_)
        return;
    onlySelected_->setChecked(form_->onlySelected);
    frontOnly_->setChecked(form_->frontOnly);
    showWaitForm(*this, *form_, prompt_, ok_, switch_);
}

void QxSelectionBeforeCommand_PartSelectionDlg::accept() {
    if (form_ && ok_->isEnabled())
        form_->pressOk();
}

void QxSelectionBeforeCommand_PartSelectionDlg::reject() {
    if (form_)
        form_->pressCancel();
}

// ---- Installation ----

void installSelectionDialogs(QWidget* dialogParent) {
    installOptionWindow<QxFigureSelectionForm>([dialogParent](QxFigureSelectionForm& form) {
        return openShown<QxFigureSelectionDlg>(form, dialogParent);
    });
    installOptionWindow<QxPartSelectionForm>([dialogParent](QxPartSelectionForm& form) {
        return openShown<QxPartSelectionDlg>(form, dialogParent);
    });
    installOptionWindow<QxSelectionWaitFigureForm>(
        [dialogParent](QxSelectionWaitFigureForm& form) {
            return openHidden<QxSelectionBeforeCommand_SelectionDlg>(form, dialogParent);
        });
    installOptionWindow<QxSelectionWaitPartForm>([dialogParent](QxSelectionWaitPartForm& form) {
        return openHidden<QxSelectionBeforeCommand_PartSelectionDlg>(form, dialogParent);
    });
    installed = true;
}

void removeSelectionDialogs() {
    installOptionWindow<QxFigureSelectionForm>(nullptr);
    installOptionWindow<QxPartSelectionForm>(nullptr);
    installOptionWindow<QxSelectionWaitFigureForm>(nullptr);
    installOptionWindow<QxSelectionWaitPartForm>(nullptr);
    installed = false;
}

bool selectionDialogsInstalled() { return installed; }
