#pragma once
// The program's runners of form dialogs (figures/core/QxFormDialog.h): a
// runner that shows its dialog over the dialog parent it was made with, and
// a group of runners made over one parent and installed at start-up, then
// uninstalled and destroyed together.

#include "figures/core/QxFormDialog.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <tuple>
#include <type_traits>

template <class Form> class QxParentedFormDialog : public QxFormDialog<Form> {
public:
    explicit QxParentedFormDialog(QWidget* parent) : parent_(parent) {}

protected:
    // Null once the parent is gone.
    QWidget* dialogParent() const { return parent_; }

private:
    QPointer<QWidget> parent_;
};

template <class... Runners> class QxFormDialogGroup {
public:
    // Each runner made with `dialogParent` where it takes one.
    static void install(QWidget* dialogParent) {
        runners() = std::make_unique<std::tuple<Runners...>>(make<Runners>(dialogParent)...);
        (installFormDialog(&std::get<Runners>(*runners())), ...);
    }
    static void remove() {
        (installFormDialog(formDialogOf(static_cast<Runners*>(nullptr))), ...);
        runners().reset();
    }
    // Whether every form of the group has a dialog installed.
    static bool installed() {
        return (isInstalled(formDialogOf(static_cast<Runners*>(nullptr))) && ...);
    }

private:
    static std::unique_ptr<std::tuple<Runners...>>& runners() {
        static std::unique_ptr<std::tuple<Runners...>> made;
        return made;
    }
    template <class Runner> static Runner make(QWidget* dialogParent) {
        if constexpr (std::is_constructible_v<Runner, QWidget*>)
            return Runner(dialogParent);
        else
            return Runner();
    }
    template <class Form> static QxFormDialog<Form>* formDialogOf(QxFormDialog<Form>* runner) {
        return runner;
    }
    template <class Form> static bool isInstalled(QxFormDialog<Form>*) {
        return installedFormDialog<Form>() != nullptr;
    }
};
