/*
 * Lets tests run commands that ask the user something, without any window. Names, colours,
 * messages and progress go through one ScriptedCommandDialogs object, which a ScopedCommandDialogs
 * installs, while a ScriptedFormDialog installs itself for its own form type. Both installers
 * register a plain pointer and put null back when they end, so the dialog object must live as long
 * as commands may use it. Null is put back whatever was installed before: when scopes for the same
 * form are nested, the end of the inner one leaves no dialog at all.
 */
#pragma once
// Scripted stand-ins for the windows document commands open: answers queued
// in advance, everything shown recorded. Install with ScopedCommandDialogs.

#include "commands/document/QxCommandDialogs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ScriptedCommandDialogs : public QxCommandDialogs {
public:
    struct NameRequest {
        std::u16string title;
        std::u16string prompt;
        std::u16string proposed;
    };
    struct MessageList {
        std::u16string title;
        std::u16string text;
    };
    struct ProgressLog {
        std::vector<std::u16string> tasks;
        std::vector<std::u16string> counters;
        std::vector<int> percents;
        bool closed = false;
    };

    // Queued answers; an empty optional (or an empty queue) cancels.
    std::deque<std::optional<std::u16string>> names;
    std::deque<std::optional<std::uint32_t>> colors;

    std::vector<NameRequest> nameRequests;
    std::vector<MessageList> messageLists;
    std::vector<std::uint32_t> colorRequests;
    // Shared with the progress windows, so a log stays readable after the command has destroyed
    // its window.
    std::vector<std::shared_ptr<ProgressLog>> progressWindows;

    bool inputName(const std::u16string& title, const std::u16string& prompt,
                   std::u16string& name) override {
        // Recorded before the answer is looked at, so a cancelled request is logged too. At this
        // point `name` still holds the command's proposal.
        nameRequests.push_back({title, prompt, name});
        if (names.empty())
            return false;
        std::optional<std::u16string> answer = names.front();
        names.pop_front();
        if (!answer)
            return false;
        // Written only on an accepted answer; on cancel the caller's text keeps its value.
        name = *answer;
        return true;
    }
    void showMessageList(const std::u16string& title, const std::u16string& text) override {
        messageLists.push_back({title, text});
    }
    std::unique_ptr<QxCommandProgress> openProgress() override {
        auto log = std::make_shared<ProgressLog>();
        progressWindows.push_back(log);
        return std::make_unique<Progress>(log);
    }
    bool chooseColor(std::uint32_t& colorBgr) override {
        // Logs the colour the command proposes, before an answer can replace it.
        colorRequests.push_back(colorBgr);
        if (colors.empty())
            return false;
        std::optional<std::uint32_t> answer = colors.front();
        colors.pop_front();
        if (!answer)
            return false;
        colorBgr = *answer;
        return true;
    }

private:
    class Progress : public QxCommandProgress {
    public:
        explicit Progress(std::shared_ptr<ProgressLog> log) : log_(std::move(log)) {}
        // A window counts as closed once the command lets go of it, which lets a test check that
        // it was not kept.
        ~Progress() override { log_->closed = true; }
        void setTaskText(const std::u16string& text) override { log_->tasks.push_back(text); }
        void setCounterText(const std::u16string& text) override { log_->counters.push_back(text); }
        void setProgress(double fraction) override {
            log_->percents.push_back(progressPercent(fraction));
        }

    private:
        std::shared_ptr<ProgressLog> log_;
    };
};

// Installs the dialogs for the scope (and uninstalls them after).
class ScopedCommandDialogs {
public:
    explicit ScopedCommandDialogs(QxCommandDialogs& dialogs) { installCommandDialogs(&dialogs); }
    ~ScopedCommandDialogs() { installCommandDialogs(nullptr); }
    // A copy would uninstall the dialogs at its own end, while the first guard is still in scope.
    ScopedCommandDialogs(const ScopedCommandDialogs&) = delete;
    ScopedCommandDialogs& operator=(const ScopedCommandDialogs&) = delete;
};

// A form dialog answering from a script: the function edits the form and
// gives OK (true) or Cancel (false). Installed for the scope.
template <class Form>
class ScriptedFormDialog : public QxFormDialog<Form> {
public:
    explicit ScriptedFormDialog(std::function<bool(Form&)> answer) : answer_(std::move(answer)) {
        installFormDialog<Form>(this);
    }
    ~ScriptedFormDialog() override { installFormDialog<Form>(nullptr); }
    bool run(Form& form) override {
        // Counted before the script answers, so cancelled runs are included.
        ++runs;
        // An empty function acts as Cancel.
        return answer_ ? answer_(form) : false;
    }
    int runs = 0;

private:
    std::function<bool(Form&)> answer_;
};
