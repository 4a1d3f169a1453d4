// Orvane's entry point: create the window Principale, run its start sequence, then its message loop.
#include <windows.h>

#include <cstdlib>

#include "res/resource.h"
#include "win/base/apartment.hpp"
#include "win/base/failure.hpp"
#include "win/base/texts.hpp"
#include "win/explorer/drop_target.hpp"
#include "win/explorer/hand_over.hpp"
#include "win/files/paths.hpp"
#include "win/principale/principale.hpp"

// The C++ runtime's default for an exception that no handler takes prints its demangled type on stderr, which
// a window program has not, and brings the demangler (some 45 KB) into the program: here it only ends it, as
// the default then does.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // A drive with no disk in it (a card reader, an empty DVD drive) fails the call and gets Orvane's own
    // report, never the system's box first.
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS);
    // Screen readers reach the controls' names through COM: the window's thread is an apartment of its own.
    // The drop target adds OLE to it just before the window is shown.
    orvane::Apartment apartment(orvane::Apartment::Kind::kCom);
    // Paths given ("Envoyer vers") go to an Orvane already running, if there is one, and this one ends.
    std::vector<std::wstring> paths = orvane::CommandLinePaths(GetCommandLineW());
    orvane::InstanceMark mark;
    if (!paths.empty() && mark.OthersRunning()) {
        switch (orvane::HandOver(mark, paths)) {
            case orvane::HandOverResult::kHandedOver:
                return 0;
            case orvane::HandOverResult::kNoAnswer:
                MessageBoxW(nullptr, orvane::ResourceString(IDS_HAND_OVER_NO_ANSWER).c_str(),
                            orvane::ResourceString(IDS_TITLE).c_str(), MB_OK | MB_ICONWARNING);
                return 1;
            case orvane::HandOverResult::kNotTaken:
                break;
        }
    }
    orvane::Principale principale({orvane::kListFile, orvane::kNotepad, orvane::kListFileCapitalD});
    if (auto failure = principale.Create()) {
        orvane::ReportFailure(nullptr, *failure);
        return 1;
    }
    principale.Load();
    mark.WindowReady();
    if (!paths.empty()) principale.OfferPaths(std::move(paths));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The dialog manager gives the window Tab navigation and the access key of "&Confirmer".
        if (principale.hwnd() == nullptr || !IsDialogMessageW(principale.hwnd(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    mark.WindowGone();
    return static_cast<int>(message.wParam);
}
