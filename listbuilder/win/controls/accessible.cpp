// The accessible object that names a control: the platform's standard object for the control's client area,
// wrapped, with get_accName and get_accRole of the control itself answered here.
#include "win/controls/accessible.hpp"

#include <commctrl.h>
#include <oleacc.h>

#include <atomic>
#include <memory>

#include "win/base/late_bound.hpp"

namespace orvane {

namespace {

// Answers WM_GETOBJECT for a control with a wrapper whose name and role come from the program.
// GiveAccessibleName puts a shared Naming on the heap and installs NamingSubclass, which builds a
// NamedAccessible around the platform's object for each client-area request. The subclass and its
// wrappers share that Naming, so a wrapper can outlive the window. WM_NCDESTROY empties the name
// function, and the wrappers then forward name and role requests as well.
constexpr UINT_PTR kSubclassId = 0x0A11;

// oleacc and oleaut32 serve only a screen reader, so they are loaded at its first question.
constexpr wchar_t kOleAcc[] = L"oleacc.dll";
constexpr wchar_t kOleAut[] = L"oleaut32.dll";

// Overwrites the variant without freeing what it held, so it suits only fresh storage or an output
// argument. If the DLL function cannot be found, setting the type alone is enough to mark it
// empty.
void InitVariant(VARIANT* variant) {
    static const auto init = LateBound<decltype(VariantInit)>(kOleAut, "VariantInit");
    if (init != nullptr) {
        init(variant);
    } else {
        variant->vt = VT_EMPTY;
    }
}

// Besides giving the text, name serves as the sign of life: once it is empty, role is no longer
// used either.
struct Naming {
    long role;
    std::function<std::wstring()> name;  // emptied when the control is destroyed
};

// CHILDID_SELF is 0, so a VT_I4 holding 0 means the control, while a VT_I4 holding 3 or any other
// variant type goes to the standard object.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Lives by its reference count, so it must be created with new and let go through Release.
class NamedAccessible final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to standard without an AddRef; the destructor gives it
    // back.
    NamedAccessible(IAccessible* standard, HWND control, std::shared_ptr<const Naming> naming)
        : standard_(standard), control_(control), naming_(std::move(naming)) {}
    // A copy would release the same standard object a second time.
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    // IUnknown. IEnumVARIANT and the rest are not offered: they would hand out the standard object, whose
    // names are not ours; clients walk the children through get_accChild instead.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // Both bases derive from IUnknown, so IUnknown is always answered through the IAccessible
        // one: COM clients compare that pointer to tell whether two interfaces belong to one
        // object.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
        } else if (iid == IID_IOleWindow) {
            *object = static_cast<IOleWindow*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        // The count is kept in a local because the object may be gone by the return. The atomic
        // decrement lets just one caller see zero.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: the standard object's, except for the two properties answered here, so that a script reading
    // accName through Invoke gets the same name.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                        VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        // Writes to the name do not count as ours. The flags are tested as a mask, since a script
        // may set DISPATCH_METHOD together with DISPATCH_PROPERTYGET.
        const bool ours =
            (id == DISPID_ACC_NAME || id == DISPID_ACC_ROLE) && (flags & DISPATCH_PROPERTYGET) != 0;
        if (!ours) return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
        if (parameters == nullptr || parameters->cArgs > 1 || parameters->cNamedArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        if (result == nullptr) return E_POINTER;
        // The child is optional and defaults to the object itself.
        VARIANT child;
        InitVariant(&child);
        child.vt = VT_I4;
        child.lVal = CHILDID_SELF;
        static const auto change = LateBound<decltype(VariantChangeType)>(kOleAut, "VariantChangeType");
        // VT_ERROR is how automation marks an omitted argument, so child then stays on the control
        // itself. Other types are converted: a VT_I2 of 0 becomes a VT_I4 of 0 and passes IsSelf.
        // If the conversion function is not available, a given argument is reported as a mismatch.
        if (parameters->cArgs == 1 && parameters->rgvarg[0].vt != VT_ERROR &&
            (change == nullptr || FAILED(change(&child, &parameters->rgvarg[0], 0, VT_I4)))) {
            if (argument != nullptr) *argument = 0;
            return DISP_E_TYPEMISMATCH;
        }
        InitVariant(result);
        // Going through the methods below keeps their fallback: a child other than the control
        // still gets the standard object's answer.
        if (id == DISPID_ACC_ROLE) return get_accRole(child, result);
        BSTR name = nullptr;
        const HRESULT hr = get_accName(child, &name);
        // S_FALSE counts as success too, so a control without a name yields a VT_BSTR with a null
        // string, which automation reads as empty text. Ownership of the string passes to result.
        if (SUCCEEDED(hr)) {
            result->vt = VT_BSTR;
            result->bstrVal = name;
        }
        return hr;
    }

    // IAccessible: the control's own name and role; everything else is the standard object's.
    STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child) || !naming_->name) return standard_->get_accName(child, name);
        if (name == nullptr) return E_POINTER;
        const std::wstring text = naming_->name();
        // An empty name is no name at all.
        if (text.empty()) {
            *name = nullptr;
            return S_FALSE;
        }
        // The client frees the name with SysFreeString, so it has to come from the matching
        // allocator. The length is passed because the text is counted, not measured up to a null.
        static const auto allocate = LateBound<decltype(SysAllocStringLen)>(kOleAut, "SysAllocStringLen");
        *name = allocate != nullptr ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
        // The role does not need the name function, but an empty one means that the control is
        // destroyed, so name and role switch to the standard object together.
        if (!IsSelf(child) || !naming_->name) return standard_->get_accRole(child, role);
        if (role == nullptr) return E_POINTER;
        InitVariant(role);
        role->vt = VT_I4;
        role->lVal = naming_->role;
        return S_OK;
    }
    STDMETHODIMP get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    STDMETHODIMP get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    STDMETHODIMP get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    STDMETHODIMP get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    STDMETHODIMP accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    STDMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    STDMETHODIMP accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    // Setting a name here does not change what get_accName returns for the control while the name
    // function is there.
    STDMETHODIMP put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

    // IOleWindow: WindowFromAccessibleObject finds the control through it.
    STDMETHODIMP GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = control_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    // Private, so that outside code cannot delete an object that clients still hold or place one
    // on the stack.
    ~NamedAccessible() { standard_->Release(); }

    // Starts at one for the creator, so the new object is not destroyed before it has been handed
    // over.
    std::atomic<ULONG> references_{1};
    IAccessible* standard_;
    HWND control_;
    // Const here: the wrapper only reads it, while NamingSubclass empties the name through its own
    // pointer to the same Naming.
    std::shared_ptr<const Naming> naming_;
};

LRESULT CALLBACK NamingSubclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                DWORD_PTR data) {
    // The window owns this heap-allocated shared_ptr from a successful GiveAccessibleName until
    // WM_NCDESTROY.
    auto* naming = reinterpret_cast<std::shared_ptr<Naming>*>(data);
    switch (message) {
        // OBJID_CLIENT is -4. In 64 bits it may arrive as 0x00000000FFFFFFFC, which is not -4 as
        // an LPARAM; cutting it to a DWORD and reading that as a LONG gives -4 whether or not the
        // upper half was sign-extended.
        case WM_GETOBJECT: {
            // Only the client area is ours to name; the object ids come as a DWORD in lparam.
            if (static_cast<LONG>(static_cast<DWORD>(lparam)) != OBJID_CLIENT) break;
            static const auto standard_object =
                LateBound<decltype(CreateStdAccessibleObject)>(kOleAcc, "CreateStdAccessibleObject");
            static const auto to_result =
                LateBound<decltype(LresultFromObject)>(kOleAcc, "LresultFromObject");
            // If either function is missing or the standard object cannot be made, the break lets
            // the default procedure answer.
            IAccessible* standard = nullptr;
            if (standard_object == nullptr || to_result == nullptr ||
                FAILED(standard_object(window, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&standard))))
                break;
            // The wrapper now owns standard, so it must not be released here. It also copies the
            // shared_ptr, which keeps the Naming alive after the window's share is deleted.
            auto* named = new NamedAccessible(standard, window, *naming);
            const LRESULT result = to_result(IID_IAccessible, wparam, static_cast<IAccessible*>(named));
            // LresultFromObject holds its own reference when it succeeds. When it fails, this is
            // the last reference, and the release frees the wrapper and the standard object with
            // it.
            named->Release();
            // A failure leaves the client the platform's own object.
            if (result > 0) return result;
            break;
        }
        case WM_NCDESTROY:
            // Objects that clients still hold may outlive whatever the name is read from.
            (*naming)->name = nullptr;
            // Unhooked before the delete, so that no later message can arrive with a dangling data
            // pointer. The delete drops only the window's share, which is why the name had to be
            // emptied first for the wrappers that remain.
            RemoveWindowSubclass(window, NamingSubclass, id);
            delete naming;
            break;
        default:
            break;
    }
    // WM_NCDESTROY comes through here too, so the control and other subclasses can do their own
    // cleanup.
    return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

// Must be called on the thread that owns the control, as SetWindowSubclass does not work across
// threads. On false nothing is installed and the name function has been destroyed.
bool GiveAccessibleName(HWND control, long role, std::function<std::wstring()> name) {
    // Subclass data is a single pointer-sized value, so the shared_ptr itself lives on the heap
    // and its address is passed.
    auto* naming = new std::shared_ptr<Naming>(std::make_shared<Naming>(Naming{role, std::move(name)}));
    if (SetWindowSubclass(control, NamingSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(naming)))
        return true;
    // The window did not take the pointer, so no WM_NCDESTROY handler would free it.
    delete naming;
    return false;
}

}  // namespace orvane
