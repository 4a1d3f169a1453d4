// A COM object of one interface, reference-counted, that deletes itself on its last Release.
#pragma once

#include <objbase.h>

#include <atomic>

namespace orvane {

template <class Interface>
class ComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(Interface))) {
            *object = static_cast<Interface*>(this);
            // The pointer handed out carries its own reference, which the caller must release.
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local, since references_ is gone once the object has deleted itself.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Virtual, so that delete this in Release runs the derived destructor too.
    virtual ~ComObject() = default;

private:
    // Starts at 1: the creator already owns a reference and must release it.
    std::atomic<ULONG> references_{1};
};

}  // namespace orvane
