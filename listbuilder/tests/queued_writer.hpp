// Another process at the list, for the tests that hold it: started at the moment a test chooses, it finds the
// list closed to writers, says so, then makes one append of its lines, which waits for the list.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "driver.hpp"
#include "win/base/unique_handle.hpp"

namespace orvane::test {

class QueuedWriter {
public:
    // Its lines are c:\TAG\0.jpg, c:\TAG\1.jpg, ...
    QueuedWriter(std::wstring list, std::wstring tag, int lines)
        : list_(std::move(list)),
          tag_(std::move(tag)),
          lines_(lines),
          blocked_name_(L"orvane-list-queue-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(GetTickCount()) + L"-" + tag_),
          blocked_(CreateEventW(nullptr, TRUE, FALSE, blocked_name_.c_str())) {}

    bool ready() const { return static_cast<bool>(blocked_); }

    // Starts it and waits until it found the list held, or ended; whether it found the list held.
    bool StartAndWaitBlocked() {
        process_.emplace(e2e::Process::Start(e2e::WinPath(LIST_APPEND_PROBE),
                                             L"list_append_probe queue \"" + list_ + L"\" " + tag_ + L" " +
                                                 std::to_wstring(lines_) + L" " + blocked_name_));
        e2e::WaitUntil(
            [&] { return WaitForSingleObject(blocked_.get(), 0) == WAIT_OBJECT_0 || !process_->Running(); });
        return WaitForSingleObject(blocked_.get(), 0) == WAIT_OBJECT_0;
    }

    bool started() const { return process_.has_value(); }
    // 0 once its append went through; 3 when it found the list open to writers.
    DWORD WaitExit() { return process_->WaitExit(); }

private:
    std::wstring list_;
    std::wstring tag_;
    int lines_;
    std::wstring blocked_name_;
    UniqueHandle blocked_;
    std::optional<e2e::Process> process_;
};

}  // namespace orvane::test
