// Entering and leaving the thread's COM apartment.
#include "win/base/apartment.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

namespace orvane {

Apartment::Apartment(Kind kind)
    : kind_(kind),
      entered_(SUCCEEDED(kind == Kind::kOle
                             ? OleInitialize(nullptr)
                             : CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

Apartment::~Apartment() {
    if (!entered_) return;
    if (kind_ == Kind::kOle) {
        OleUninitialize();
    } else {
        CoUninitialize();
    }
}

}  // namespace orvane
