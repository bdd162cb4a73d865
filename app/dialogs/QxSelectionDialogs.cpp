/*
 * Builds four option dialogs over their forms and registers the factories that open them. Each
 * constructor makes the option rows, connects clicks so that they write straight into the form,
 * and ends with showFormValues, which copies the form into the widgets. OK calls a form method
 * instead of closing the window here. The two wait dialogs also take their caption, prompt, button
 * states and visibility from the form, so a change made to such a form appears once showFormValues
 * runs again. The row makers, binders and show functions are shared between a plain dialog and the
 * wait dialog with the same options.
 */
#include "app/dialogs/QxSelectionDialogs.h"

#include "app/controls/QxDialogButtons.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string_view>
#include <vector>

namespace {

// Set by installSelectionDialogs and cleared by removeSelectionDialogs; it records the last of
// these calls and does not look at the factories themselves.
bool installed = false;

// The options of the figure selection, in its own dialog and in the one
// before a command: the area radios and the same-group box.
QxFormRows figureOptionRows(std::u16string_view sameGroupText) {
    // The order of the two entries is the area mode: rectangle is 0 and polygon is 1. The first
    // radio's id also stands for the whole group when the radios are looked up later.
    return {QxFormRow::radios(0, u"",
                              {{QxFigureSelectionForm::rectangleRadioId, u"枠/クリックで選択"},
                               {QxFigureSelectionForm::polygonRadioId, u"多角形で選択"}}),
            QxFormRow::check(QxFigureSelectionForm::sameGroupCheckId, sameGroupText)};
}

// Likewise the part selection's two boxes.
QxFormRows partOptionRows() {
    return {QxFormRow::check(QxPartSelectionForm::onlySelectedCheckId, u"選択されている図形のみ"),
            QxFormRow::check(QxPartSelectionForm::frontOnlyCheckId, u"表側のみ")};
}

// Works for both figure forms. The ids come from QxFigureSelectionForm in either case, because
// figureOptionRows made the rows with them.
template <class Form>
void bindFigureOptions(QxFormOptionDlg<Form>* dialog, const QxFormRowsLayout& options) {
    const std::vector<QRadioButton*>& radios =
        options.radios(QxFigureSelectionForm::rectangleRadioId);
    // The bound matches the two radios of figureOptionRows; another area mode needs a change in
    // both places and in showFigureOptions.
    for (int m = 0; m < 2; ++m) {
        // clicked is emitted for the user's action but not for setChecked, so filling the dialog
        // from the form does not write back into it. The form is fetched at each click, since it
        // may be gone by then.
        QObject::connect(radios[size_t(m)], &QRadioButton::clicked, dialog, [dialog, m] {
            if (Form* form = dialog->form())
                form->chooseAreaMode(m);
        });
    }
    QObject::connect(options.check(QxFigureSelectionForm::sameGroupCheckId), &QCheckBox::clicked,
                     dialog, [dialog](bool on) {
                         if (Form* form = dialog->form())
                             form->sameGroup = on;
                     });
}

// The reverse of bindFigureOptions: form to widgets.
template <class Form> void showFigureOptions(const QxFormRowsLayout& options, const Form& form) {
    // Mode 1 checks the polygon radio and any other value falls back to the rectangle, so a mode
    // of 2 would check index 0.
    options.checkChoice(QxFigureSelectionForm::rectangleRadioId, form.areaMode == 1 ? 1 : 0);
    options.check(QxFigureSelectionForm::sameGroupCheckId)->setChecked(form.sameGroup);
}

// Same scheme as bindFigureOptions: each box stores its new state in the form at once, so OK has
// nothing left to collect.
template <class Form>
void bindPartOptions(QxFormOptionDlg<Form>* dialog, const QxFormRowsLayout& options) {
    QObject::connect(options.check(QxPartSelectionForm::onlySelectedCheckId), &QCheckBox::clicked,
                     dialog, [dialog](bool on) {
                         if (Form* form = dialog->form())
                             form->onlySelected = on;
                     });
    QObject::connect(options.check(QxPartSelectionForm::frontOnlyCheckId), &QCheckBox::clicked,
                     dialog, [dialog](bool on) {
                         if (Form* form = dialog->form())
                             form->frontOnly = on;
                     });
}

template <class Form> void showPartOptions(const QxFormRowsLayout& options, const Form& form) {
    options.check(QxPartSelectionForm::onlySelectedCheckId)->setChecked(form.onlySelected);
    options.check(QxPartSelectionForm::frontOnlyCheckId)->setChecked(form.frontOnly);
}

// The prompt is a read-only text box named after its control id, so that it can be found by that
// number.
QPlainTextEdit* makePrompt(QWidget* parent) {
    auto* prompt = new QPlainTextEdit(parent);
    prompt->setObjectName(QString::number(QxSelectionWaitFormBase::promptEditId));
    prompt->setReadOnly(true);
    prompt->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for three lines plus 10 pixels: with a line spacing of 16 the box is 16 * 3 + 10 = 58
    // pixels high. Lines do not wrap, so the line count is that of the text.
    prompt->setFixedHeight(prompt->fontMetrics().lineSpacing() * 3 + 10);
    return prompt;
}

// Brings the form's line ends to the form the text box returns: "A\r\nB" becomes "A\nB". Without
// this the comparison in showWaitForm would find a difference on every refresh of a text with such
// line ends.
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
    // Setting the text resets the cursor and the scroll position, so an unchanged prompt is left
    // alone.
    if (prompt->toPlainText() != text)
        prompt->setPlainText(text);
    // The button's state also gates QxSelectionWaitDlg::accept, so a disabled OK blocks the Enter
    // key too.
    ok->setEnabled(form.okEnabled);
    switchButton->setEnabled(form.switchEnabled);
    // Acts only when the wanted and the actual visibility differ, so refreshing an open dialog
    // does not show it again.
    if (form.shown && !dialog.isVisible())
        dialog.show();
    else if (!form.shown && dialog.isVisible())
        dialog.hide();
}

// The calls are virtual and reach the dialog's own accept and reject, the same path as the
// keyboard takes. The dialog is also the context object, so the connections end with it.
void connectWaitOkCancel(QDialog* dialog, QPushButton* ok, QPushButton* cancel) {
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
}

// The caller names Dialog; Form is deduced from the argument.
template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> openShown(Form& form, QWidget* parent) {
    return showAtFormPlace<Dialog>(form, parent);
}

// The wait dialogs open hidden; the operation shows the one of its mode.
template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> openHidden(Form& form, QWidget* parent) {
    auto* dialog = new Dialog(form, parent);
    // The constructor has already run showFormValues, so the dialog is still hidden here as long
    // as form.shown is false, and it first appears at this place.
    dialog->move(form.windowPlace.x, form.windowPlace.y);
    return std::make_unique<QxOptionDialogHandle>(dialog);
}

} // namespace

// ---- 245 ----

QxFigureSelectionDlg::QxFigureSelectionDlg(QxFigureSelectionForm& form, QWidget* parent)
    : QxFormOptionDlg(QStringLiteral("図形の選択"), form, parent),
      options_(this, figureOptionRows(u"同じグループ/関節を選択")) {
    setObjectName(QStringLiteral("245"));
    bindFigureOptions(this, options_);
    addOkCancel(options_.layout());
    // Comes last because it needs the option rows. Called from the constructor, it runs this
    // class's own version.
    showFormValues();
}

void QxFigureSelectionDlg::showFormValues() {
    if (form_)
        showFigureOptions(options_, *form_);
}

// The base accept is not called: the form decides what OK does, and this method does not close the
// window itself.
void QxFigureSelectionDlg::accept() {
    if (form_)
        form_->pressOk();
}

// ---- 388 ----

QxPartSelectionDlg::QxPartSelectionDlg(QxPartSelectionForm& form, QWidget* parent)
    : QxFormOptionDlg(QStringLiteral("図形の部分選択"), form, parent),
      options_(this, partOptionRows()) {
    setObjectName(QStringLiteral("388"));
    bindPartOptions(this, options_);
    addOkCancel(options_.layout());
    showFormValues();
}

void QxPartSelectionDlg::showFormValues() {
    if (form_)
        showPartOptions(options_, *form_);
}

// As in the figure dialog, OK is only passed on to the form; without a form nothing happens.
void QxPartSelectionDlg::accept() {
    if (form_)
        form_->pressOk();
}

// ---- 653 ----

template <class Form>
QxSelectionWaitDlg<Form>::QxSelectionWaitDlg(Form& form, QWidget* parent, const QxFormRows& options)
    : QxFormOptionDlg<Form>(QString(), form, parent), prompt_(makePrompt(this)),
      options_(this, options) {}

// The constructor template is defined here and not in the header, so these lines emit it for the
// two wait forms. A further form used from another source file would need its own line.
template class QxSelectionWaitDlg<QxSelectionWaitFigureForm>;
template class QxSelectionWaitDlg<QxSelectionWaitPartForm>;

// The base has already made the prompt and the options; this places them in a grid of four
// columns. The prompt spans the top row, the options take three columns beside the switch button,
// and the last row holds select all, OK and cancel in columns 1 to 3.
QxSelectionBeforeCommand_SelectionDlg::QxSelectionBeforeCommand_SelectionDlg(
    QxSelectionWaitFigureForm& form, QWidget* parent)
    : QxSelectionWaitDlg(form, parent, figureOptionRows(u"同じグループを選択")) {
    setObjectName(QStringLiteral("653"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(prompt_, 0, 0, 1, 4);
    layout->addLayout(options_.layout(), 1, 0, 1, 3);
    switch_ = makeButton(QStringLiteral("部分選択に\n切り替え"),
                         QxSelectionWaitFigureForm::switchButtonId);
    layout->addWidget(switch_, 1, 3);
    QPushButton* selectAll =
        makeButton(QStringLiteral("全て選択"), QxSelectionWaitFigureForm::selectAllButtonId);
    ok_ = makeDefaultOkButton(this);
    QPushButton* cancel = makeButton(QStringLiteral("キャンセル"), 2);
    layout->addWidget(selectAll, 2, 1);
    layout->addWidget(ok_, 2, 2);
    layout->addWidget(cancel, 2, 3);

    bindFigureOptions(this, options_);
    pressOnClick(switch_, &QxSelectionWaitFigureForm::pressSwitch);
    pressOnClick(selectAll, &QxSelectionWaitFigureForm::pressSelectAll);
    connectWaitOkCancel(this, ok_, cancel);
    // Must follow the creation of switch_ and ok_, which showWaitForm dereferences.
    showFormValues();
}

void QxSelectionBeforeCommand_SelectionDlg::showFormValues() {
    if (!form_)
        return;
    // The options are filled in first, because showWaitForm may make the window visible.
    showFigureOptions(options_, *form_);
    showWaitForm(*this, *form_, prompt_, ok_, switch_);
}

// ---- 654 ----

QxSelectionBeforeCommand_PartSelectionDlg::QxSelectionBeforeCommand_PartSelectionDlg(
    QxSelectionWaitPartForm& form, QWidget* parent)
    : QxSelectionWaitDlg(form, parent, partOptionRows()) {
    // Laid out like the figure dialog but with three columns, as there is no select-all button
    // here.
    setObjectName(QStringLiteral("654"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(prompt_, 0, 0, 1, 3);
    layout->addLayout(options_.layout(), 1, 0, 1, 2);
    switch_ =
        makeButton(QStringLiteral("図形選択に\n切り替え"), QxSelectionWaitPartForm::switchButtonId);
    layout->addWidget(switch_, 1, 2);
    ok_ = makeDefaultOkButton(this);
    QPushButton* cancel = makeButton(QStringLiteral("キャンセル"), 2);
    layout->addWidget(ok_, 2, 1);
    layout->addWidget(cancel, 2, 2);

    bindPartOptions(this, options_);
    pressOnClick(switch_, &QxSelectionWaitPartForm::pressSwitch);
    connectWaitOkCancel(this, ok_, cancel);
    showFormValues();
}

void QxSelectionBeforeCommand_PartSelectionDlg::showFormValues() {
    if (!form_)
        return;
    // Same order as in the figure dialog: values first, then the step that can show the window.
    showPartOptions(options_, *form_);
    showWaitForm(*this, *form_, prompt_, ok_, switch_);
}

// ---- Installation ----

void installSelectionDialogs(QWidget* dialogParent) {
    // The factories keep dialogParent as a plain pointer, so it has to stay alive for as long as
    // they can be called.
    installOptionWindow<QxFigureSelectionForm>([dialogParent](QxFigureSelectionForm& form) {
        return openShown<QxFigureSelectionDlg>(form, dialogParent);
    });
    installOptionWindow<QxPartSelectionForm>([dialogParent](QxPartSelectionForm& form) {
        return openShown<QxPartSelectionDlg>(form, dialogParent);
    });
    installOptionWindow<QxSelectionWaitFigureForm>([dialogParent](QxSelectionWaitFigureForm& form) {
        return openHidden<QxSelectionBeforeCommand_SelectionDlg>(form, dialogParent);
    });
    installOptionWindow<QxSelectionWaitPartForm>([dialogParent](QxSelectionWaitPartForm& form) {
        return openHidden<QxSelectionBeforeCommand_PartSelectionDlg>(form, dialogParent);
    });
    installed = true;
}

// Clears the factory of each form type that installSelectionDialogs sets; a type added there needs
// a line here as well.
void removeSelectionDialogs() {
    installOptionWindow<QxFigureSelectionForm>(nullptr);
    installOptionWindow<QxPartSelectionForm>(nullptr);
    installOptionWindow<QxSelectionWaitFigureForm>(nullptr);
    installOptionWindow<QxSelectionWaitPartForm>(nullptr);
    installed = false;
}

bool selectionDialogsInstalled() {
    return installed;
}
