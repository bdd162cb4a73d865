#pragma once
// The windows document commands share, on Qt: the name input (242), the
// message list (288), the progress window (220) and the colour dialog, all
// over the given parent. The program installs one at start-up
// (CMy3DViewAppHooks) and removes it at exit.

#include "commands/document/QxCommandDialogs.h"

class QWidget;

class QxCommandDialogsQt : public QxCommandDialogs {
public:
    explicit QxCommandDialogsQt(QWidget* parent) : parent_(parent) {}

    bool inputName(const std::u16string& title, const std::u16string& prompt,
                   std::u16string& name) override;
    void showMessageList(const std::u16string& title, const std::u16string& text) override;
    std::unique_ptr<QxCommandProgress> openProgress() override;
    bool chooseColor(std::uint32_t& colorBgr) override;

private:
    QWidget* parent_;
};
