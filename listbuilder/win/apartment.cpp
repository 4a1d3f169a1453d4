// Entering and leaving the thread's COM apartment.
#include "win/apartment.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

namespace orvane {

ComApartment::ComApartment()
    : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComApartment::~ComApartment() {
    if (entered_) CoUninitialize();
}

OleApartment::OleApartment() : entered_(SUCCEEDED(OleInitialize(nullptr))) {}

OleApartment::~OleApartment() {
    if (entered_) OleUninitialize();
}

}  // namespace orvane
