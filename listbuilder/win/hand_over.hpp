// Orvane started with paths ("Envoyer vers", a command line) while another Orvane runs in the session hands
// the paths to that one, which adds them, and ends: one gesture never makes two windows append at once.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/unique_handle.hpp"

namespace orvane {

// The paths given on a command line, without the program's own name; empty ones kept, so they are reported.
std::vector<std::wstring> CommandLinePaths(const wchar_t* command_line);

// Every Orvane holds the session's mark for its whole life; the one whose window is up says so.
class InstanceMark {
public:
    InstanceMark();
    // Whether another Orvane held the mark when this one took it.
    bool OthersRunning() const { return others_; }
    // This Orvane's window is up and takes hand-overs.
    void WindowReady() const;
    HANDLE ready() const { return ready_.get(); }

private:
    UniqueHandle ready_;
    bool others_ = false;
};

enum class HandOverResult {
    kHandedOver,  // the running Orvane took the paths
    kNoWindow,    // no Orvane window came up: this Orvane adds them itself
    kNoAnswer,    // a window is there but did not take them in time: nothing was added, by either
};

// Hands the paths to the running Orvane's window and brings it to the front.
[[nodiscard]] HandOverResult HandOver(const InstanceMark& mark, std::span<const std::wstring> paths);

// What marks a WM_COPYDATA as a hand-over; its data is JoinHandOver's text.
inline constexpr ULONG_PTR kHandOverTag = 0x4E56524F;  // "ORVN"

// The paths of a WM_COPYDATA from another Orvane, or nothing when it is not one or is malformed.
[[nodiscard]] std::optional<std::vector<std::wstring>> ReceiveHandOver(const COPYDATASTRUCT* data);

}  // namespace orvane
