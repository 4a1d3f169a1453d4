// The window "Liste du diaporama" of a fresh Orvane, opened from the menu by keys, and what its end-to-end
// cases all read and press on it: the list file, its rows, the buttons of its boxes.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_app.hpp"

namespace orvane_e2e {

inline constexpr wchar_t kListeClass[] = L"OrvaneListe";

// The list file's bytes, or "<none>" when it cannot be read.
std::string ListBytes();
// The list file made of these bytes, then given these attributes.
void WriteList(const std::string& bytes, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
// The button of a box whose caption is this one.
HWND ButtonOf(HWND box, const std::wstring& caption);
HWND ButtonOf(HWND box, UINT text);
// The virtual key of a caption's access key, as its text in the resources marks it; 0 when none is.
WORD AccessKeyOf(UINT text);
// Pixels of the screen, top-down, as 0x00RRGGBB; place is clipped to the screen first, since a maximised
// window reaches past it.
std::vector<DWORD> ScreenPixels(RECT& place);

class OrvaneListeWindow : public Orvane {
protected:
    // with_com: COM on the case's thread, in a single-threaded apartment, for WIC and oleacc.
    explicit OrvaneListeWindow(bool with_com = false) : with_com_(with_com) {}

    // No list file as Orvane starts, unless Prepare() writes one.
    void SetUp() override;
    void TearDown() override;
    // What a case makes before Orvane starts.
    virtual void Prepare() {}

    // The list file naming these files of the folder, one a line.
    void ListFiles(const std::vector<std::wstring>& names);
    // Opens the window from the menu by keys alone and finds its rows, without waiting for it to settle.
    void OpenByMenu();
    // The same, then waits until it is in front with its rows focused and the first one selected by Home.
    void Open();
    // After a box of the window closed: the window active again with the rows focused, so keys reach it.
    testing::AssertionResult BackInFront() const;
    LRESULT Selected() const;
    // The row both focused and selected.
    LRESULT Focused() const;
    // The names the rows show, as the list's lines give them.
    std::vector<std::wstring> Shown() const;
    // Waits for the names shown to be these, in order.
    testing::AssertionResult ShowsNames(const std::vector<std::wstring>& names) const;
    // Presses a button of the window by its access key, out of any menu mode a lost key left.
    void PressButton(UINT text) const;
    // A point of a row: its upper or lower quarter, in the name column.
    POINT InRow(size_t row, bool lower) const;
    // Presses the left button on a row (or a thumbnail) and moves past the drag threshold in steps towards a
    // point, the button still held.
    testing::AssertionResult DragFromRowTowards(size_t row, POINT to) const;

    orvane::test::TempFolder folder_;
    HWND liste_ = nullptr;
    HWND view_ = nullptr;

private:
    const bool with_com_;
    bool com_ = false;
};

}  // namespace orvane_e2e
