// A move-only owner of a kernel handle, in the shape of wil::unique_handle.
// Both nullptr and INVALID_HANDLE_VALUE mean "no handle", since CreateFileW and others disagree on which they
// return.
#pragma once

#include <windows.h>

#include <utility>

namespace orvane {

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return IsValid(handle_); }
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr) {
        HANDLE old = std::exchange(handle_, handle);
        if (IsValid(old)) CloseHandle(old);
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace orvane
