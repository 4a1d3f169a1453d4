// An interface pointer that a COM call hands out, released when its owner goes: for WIC's objects, which come
// one from another in a chain that any step may break.
#pragma once

#include <objbase.h>

namespace orvane {

template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() {
        if (p_ != nullptr) p_->Release();
    }
    Interface* operator->() const { return p_; }
    Interface* get() const { return p_; }
    // Where a call puts a new pointer: this one must be empty.
    Interface** out() { return &p_; }
    void** void_out() { return reinterpret_cast<void**>(&p_); }

private:
    Interface* p_ = nullptr;
};

}  // namespace orvane
