// A control named through its accessible object: what oleacc's clients read, in this process, before and
// after what the control shows changes, and once the control is gone.
#include <gtest/gtest.h>
#include <oleacc.h>
#include <windows.h>

#include <string>

#include "win/base/apartment.hpp"
#include "win/controls/accessible.hpp"

namespace orvane {
namespace {

// A child id of CHILDID_SELF in a VT_I4 asks about the object itself, not one of its children.
VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// Takes ownership of the string: the copy goes by its stored length, so a null character inside
// would not cut it short, and the BSTR is then freed. Null gives an empty string.
std::wstring Taken(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

// The apartment is a member, so it exists before SetUp makes the windows and lasts until after
// TearDown has released the accessible object.
class OrvaneAccessibleName : public testing::Test {
protected:
    void SetUp() override {
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        // The edit's own text differs from every name the tests give, so a name read from the
        // window's text would not pass for the given one.
        edit_ = CreateWindowExW(0, L"EDIT", L"Saisie confirmée\r\n", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 5,
                                5, 200, 60, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(edit_, nullptr);
    }
    void TearDown() override {
        if (accessible_ != nullptr) accessible_->Release();
        // Destroying the parent takes the edit with it, and works as well when a test has already
        // destroyed the edit.
        DestroyWindow(parent_);
    }

    // The fixture keeps the only reference it hands out: callers don't release it, and a second
    // call ends the first pointer's use. A failure is recorded without ending the test, so callers
    // check for null.
    IAccessible* Object(HWND control) {
        if (accessible_ != nullptr) accessible_->Release();
        accessible_ = nullptr;
        EXPECT_EQ(AccessibleObjectFromWindow(control, OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&accessible_)),
                  S_OK);
        return accessible_;
    }
    std::wstring Name(IAccessible* object, HRESULT expected = S_OK) {
        BSTR name = nullptr;
        EXPECT_EQ(object->get_accName(Self(), &name), expected);
        return Taken(name);
    }
    long Role(IAccessible* object) {
        VARIANT role;
        VariantInit(&role);
        EXPECT_EQ(object->get_accRole(Self(), &role), S_OK);
        // A role may also come as a string; -1 then matches no role constant.
        return role.vt == VT_I4 ? role.lVal : -1;
    }

    Apartment apartment_{Apartment::Kind::kCom};
    HWND parent_ = nullptr;
    HWND edit_ = nullptr;
    IAccessible* accessible_ = nullptr;
};

TEST_F(OrvaneAccessibleName, IsReadEachTimeAndTheRoleIsTheOneGiven) {
    // The callback holds this string by reference, so a later change must show through the same
    // object, with no second GiveAccessibleName.
    std::wstring shown = L"premier";
    ASSERT_TRUE(GiveAccessibleName(edit_, ROLE_SYSTEM_STATICTEXT, [&] { return shown; }));
    IAccessible* object = Object(edit_);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Name(object), L"premier");
    EXPECT_EQ(Role(object), ROLE_SYSTEM_STATICTEXT);
    shown = L"a.gif\r\nb.jpg";
    EXPECT_EQ(Name(object), L"a.gif\r\nb.jpg");
    // Nothing shown is no name: S_FALSE and no string.
    shown.clear();
    // A pointer that is not null at the start proves that get_accName itself clears it. It must
    // never be freed.
    BSTR none = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(object->get_accName(Self(), &none), S_FALSE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(OrvaneAccessibleName, LeavesEveryOtherAnswerToThePlatform) {
    ASSERT_TRUE(GiveAccessibleName(edit_, ROLE_SYSTEM_TEXT, [] { return std::wstring(L"nom"); }));
    IAccessible* object = Object(edit_);
    ASSERT_NE(object, nullptr);
    // The place is the control's own.
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Self()), S_OK);
    RECT box{};
    GetWindowRect(edit_, &box);
    // The edit is made 200 by 60, so the floors of 150 and 40 below tell its real place from an
    // empty one.
    EXPECT_GE(left, box.left);
    EXPECT_LE(left + width, box.right);
    EXPECT_GT(width, 150);
    EXPECT_GT(height, 40);
    VARIANT state;
    VariantInit(&state);
    ASSERT_EQ(object->get_accState(Self(), &state), S_OK);
    ASSERT_EQ(state.vt, VT_I4);
    EXPECT_EQ(state.lVal & STATE_SYSTEM_INVISIBLE, 0);
    // The window behind the object, as WindowFromAccessibleObject finds it.
    HWND found = nullptr;
    ASSERT_EQ(WindowFromAccessibleObject(object, &found), S_OK);
    EXPECT_EQ(found, edit_);
    IDispatch* parent = nullptr;
    ASSERT_EQ(object->get_accParent(&parent), S_OK);
    ASSERT_NE(parent, nullptr);
    // get_accParent hands over a reference of its own, which the fixture does not track.
    parent->Release();
}

TEST_F(OrvaneAccessibleName, IsTheSameThroughIDispatch) {
    ASSERT_TRUE(GiveAccessibleName(edit_, ROLE_SYSTEM_TEXT, [] { return std::wstring(L"par Invoke"); }));
    IAccessible* object = Object(edit_);
    ASSERT_NE(object, nullptr);
    VARIANT self = Self();
    // One positional argument, the child id, and no named ones: the form in which a late-bound
    // client reads the property.
    DISPPARAMS parameters{&self, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(object->Invoke(DISPID_ACC_NAME, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                             &parameters, &result, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(Taken(result.bstrVal), L"par Invoke");
}

TEST_F(OrvaneAccessibleName, IsNoLongerAskedForOnceTheControlIsGone) {
    bool asked_after = false;
    bool gone = false;
    ASSERT_TRUE(GiveAccessibleName(edit_, ROLE_SYSTEM_TEXT, [&] {
        // Once true it stays true, so a single call after the control's end is enough to fail the
        // test.
        asked_after = asked_after || gone;
        return std::wstring(L"vivant");
    }));
    IAccessible* object = Object(edit_);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Name(object), L"vivant");
    DestroyWindow(edit_);
    // Set only after DestroyWindow returns, so a call made during the destruction itself does not
    // count.
    gone = true;
    BSTR name = nullptr;
    // The result is left unchecked because either outcome is accepted; the name starts null, so
    // freeing it is harmless if nothing was written.
    object->get_accName(Self(), &name);
    SysFreeString(name);
    EXPECT_FALSE(asked_after);
}

}  // namespace
}  // namespace orvane
