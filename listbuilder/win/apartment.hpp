// The calling thread's COM apartment, entered for an object's life: COM alone, or COM with OLE for a thread
// whose windows take drops.
#pragma once

namespace orvane {

// A single-threaded COM apartment, as the thread of a window that serves accessible objects must be in.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool entered_;
};

// OleInitialize: a single-threaded apartment with OLE in it, which drag and drop needs; it serves accessible
// objects too.
class OleApartment {
public:
    OleApartment();
    ~OleApartment();
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;

private:
    bool entered_;
};

}  // namespace orvane
