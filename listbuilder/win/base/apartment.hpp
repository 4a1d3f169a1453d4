// The calling thread's COM apartment, entered for an object's life: COM alone, or COM with OLE for a thread
// whose windows take drops.
#pragma once

namespace orvane {

class Apartment {
public:
    enum class Kind {
        kCom,  // a single-threaded COM apartment, as a window that serves accessible objects needs
        kOle,  // OleInitialize: the same with OLE in it, which drag and drop needs too
    };
    explicit Apartment(Kind kind);
    ~Apartment();
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

private:
    Kind kind_;
    bool entered_;
};

}  // namespace orvane
