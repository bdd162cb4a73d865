#pragma once
// What the two animation setting dialogs share below their fields:
// "アニメーションの繰り返し" (1422), "動画の保存" (1423) with "詳細..." (1424)
// beside it. Their forms hold `repeat` and `saveMovie` and say when the
// details and the repeat are enabled.

#include <QCheckBox>
#include <QPushButton>

#include <functional>

class QVBoxLayout;
class QWidget;

class QxAnimationRunChecks {
public:
    // Adds the checks to `layout`. "動画の保存" reads the dialog's values and
    // shows its enables; "詳細..." reads them and runs `details` (if any)
    // over the form with the dialog as parent.
    template <class Dialog, class Form>
    QxAnimationRunChecks(Dialog* dialog, QVBoxLayout* layout, void (Dialog::*readValues)(),
                         void (Dialog::*showEnables)(), Form& form,
                         const std::function<void(Form&, QWidget*)>& details)
        : QxAnimationRunChecks(
              dialog, layout,
              [dialog, readValues, showEnables] {
                  (dialog->*readValues)();
                  (dialog->*showEnables)();
              },
              [dialog, readValues, &form, &details] {
                  (dialog->*readValues)();
                  if (details)
                      details(form, dialog);
              }) {}

    template <class Form> void read(Form& form) const {
        form.repeat = static_cast<decltype(form.repeat)>(repeat_->isChecked());
        form.saveMovie = static_cast<decltype(form.saveMovie)>(save_->isChecked());
    }
    template <class Form> void show(const Form& form) const {
        repeat_->setChecked(form.repeat == 1);
        save_->setChecked(form.saveMovie == 1);
    }
    template <class Form> void showEnables(const Form& form) const {
        details_->setEnabled(form.isDetailsEnabled());
        repeat_->setEnabled(form.isRepeatEnabled());
    }

private:
    QxAnimationRunChecks(QWidget* parent, QVBoxLayout* layout, std::function<void()> saveToggled,
                         std::function<void()> detailsPressed);

    QCheckBox* repeat_;
    QCheckBox* save_;
    QPushButton* details_;
};
