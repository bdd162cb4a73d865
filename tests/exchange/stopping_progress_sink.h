#pragma once
// A progress sink that sets the stop request at the first progress text, as
// a user's Cancel would, and keeps every text and percentage it was given.

#include "document/QxFileProgressSink.h"

#include <atomic>
#include <string>
#include <vector>

class StopAtFirstTextSink : public QxFileProgressSink {
public:
    explicit StopAtFirstTextSink(std::atomic<bool>& stop) : stop_(stop) {}
    void setText(const std::u16string& text) override {
        texts.push_back(text);
        stop_ = true;
    }
    void setProgress(int percent) override { percents.push_back(percent); }
    std::vector<std::u16string> texts;
    std::vector<int> percents;

private:
    std::atomic<bool>& stop_;
};
