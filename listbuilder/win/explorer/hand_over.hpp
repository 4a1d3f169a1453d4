// Orvane started with paths ("Envoyer vers", a command line) while another Orvane runs in the session hands
// the paths to that one, which adds them, and ends: one gesture never makes two windows append at once.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/base/unique_handle.hpp"

namespace orvane {

// The paths given on a command line, without the program's own name; empty ones kept, so they are reported.
std::vector<std::wstring> CommandLinePaths(const wchar_t* command_line);

// The names of the session's mark: a mutex the Orvane that takes hand-overs owns for its whole life, so that
// one that ends, however it ends, leaves it free (abandoned) at once; and an event its window sets once it is
// up. Local\: the user's own session only.
inline constexpr wchar_t kHolderMarkName[] = L"Local\\Orvane.Detenteur";
inline constexpr wchar_t kReadyMarkName[] = L"Local\\Orvane.FenetrePrincipale";

// Every Orvane opens the session's mark; the first to find it free holds it, and says when its window is up.
class InstanceMark {
public:
    InstanceMark();
    ~InstanceMark();
    InstanceMark(const InstanceMark&) = delete;
    InstanceMark& operator=(const InstanceMark&) = delete;

    // Whether another Orvane had the mark open when this one opened it.
    bool OthersRunning() const { return others_; }
    // Whether this Orvane holds the mark: the Orvane hand-overs go to.
    bool Holds() const { return holds_; }
    // Waits until the holder's window is up (true), or the holder has gone or the time ran out (false).
    // When the holder has gone, this Orvane holds the mark from then on.
    bool WaitForWindow(DWORD milliseconds);
    // This Orvane's window is up and takes hand-overs, or has gone and takes no more.
    void WindowReady() const;
    void WindowGone() const;

private:
    // Whether the wait on the holder alone, or first of several, made this Orvane the holder.
    void Held(DWORD wait);

    UniqueHandle holder_;
    UniqueHandle ready_;
    bool others_ = false;
    bool holds_ = false;
};

enum class HandOverResult {
    kHandedOver,  // the running Orvane took the paths
    kNotTaken,    // no Orvane window came up, or the one there is closing: this Orvane adds them itself
    kNoAnswer,    // a window is there but did not answer in time: nothing was added, by either
};

// Hands the paths to the running Orvane's window and brings to the front the window of it the user can act
// on: a box or a dialog it has open, else the window itself.
[[nodiscard]] HandOverResult HandOver(InstanceMark& mark, std::span<const std::wstring> paths);

// What the window answers a hand-over it takes; any other answer means it did not take the paths.
inline constexpr LRESULT kHandOverTaken = TRUE;

// What marks a WM_COPYDATA as a hand-over; its data is JoinHandOver's text.
inline constexpr ULONG_PTR kHandOverTag = 0x4E56524F;  // "ORVN"

// The paths of a WM_COPYDATA from another Orvane, or nothing when it is not one or is malformed.
[[nodiscard]] std::optional<std::vector<std::wstring>> ReceiveHandOver(const COPYDATASTRUCT* data);

}  // namespace orvane
