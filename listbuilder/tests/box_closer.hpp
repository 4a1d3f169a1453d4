// The in-process window's message boxes, answered so that a test can go on and check what each said.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "driver.hpp"

namespace orvane::test {

// Closes every message box of this process with OK, keeping what each said: its text, or with kWithTitle
// "title: text".
class BoxCloser {
public:
    enum Keep { kText, kWithTitle };
    explicit BoxCloser(Keep keep = kText) : keep_(keep), thread_([this] { Run(); }) {}
    ~BoxCloser() {
        stop_ = true;
        thread_.join();
    }
    std::vector<std::wstring> Texts() {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    void Run() {
        while (!stop_) {
            HWND box = e2e::FindWindowOf(GetCurrentProcessId(), L"#32770");
            if (box == nullptr) {
                Sleep(10);
                continue;
            }
            std::wstring said = e2e::ChildTexts(box, L"Static");
            if (keep_ == kWithTitle) said = e2e::TextOf(box) + L": " + said;
            {
                std::lock_guard lock(mutex_);
                texts_.push_back(std::move(said));
            }
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            e2e::WaitUntil([&] { return !IsWindow(box); }, std::chrono::seconds(10));
        }
    }
    const Keep keep_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::wstring> texts_;
    std::thread thread_;
};

}  // namespace orvane::test
