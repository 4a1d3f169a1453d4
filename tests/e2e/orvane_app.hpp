// Orvane.exe started fresh for each case, and the user's moves on it: menus by their access keys, clicks.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "driver.hpp"
#include "resource.h"
#include "said.hpp"
#include "win/explorer/principale_class.hpp"

namespace orvane_e2e {

using namespace e2e;
using orvane::test::Said;

// The window's caption, from the built Orvane.exe.
inline std::wstring Caption() {
    return Said(IDS_CAPTION);
}
inline constexpr const wchar_t* kClass = orvane::kPrincipaleClass;
inline const std::wstring kListFile = L"c:\\windows\\temp\\diaporama.ima";
inline constexpr COLORREF kBackground = RGB(0, 192, 192);

// The working controls, in the order of the modes' table.
inline constexpr std::array<int, 11> kWorkingIds = {IDC_TEXT1,    IDC_TEXT2,    IDC_COMMAND1, IDC_LABEL1,
                                                    IDC_LABEL2,   IDC_DRIVE1,   IDC_DIR1,     IDC_PICTURE1,
                                                    IDC_PICTURE2, IDC_PICTURE3, IDC_PICTURE4};
using Visibility = std::array<bool, 11>;
//                                      Text1  Text2  Cmd1   Lab1   Lab2   Drive1 Dir1   Pic1   Pic2   Pic3
//                                      Pic4
inline constexpr Visibility kBlank{};
inline constexpr Visibility kFolder{false, false, true, true, true, true, true, true, true, true, true};
inline constexpr Visibility kConfirmed{false, true, false, true, true, true, true, true, true, true, true};
inline constexpr Visibility kFileByFile{true,  false, false, false, false, false,
                                        false, false, false, false, false};

std::string Describe(const Visibility& visibility);

enum class Move {
    OpenSaisie,         // "&Saisie" opened and closed again
    OpenDossier,        // down to the submenu of "&Dossier complet (100 images maximum)"
    ReachChoix,         // down to the submenu of "Choix d'images"
    ChooseIcocur,       // "Icônes et curseurs" chosen
    Fichier,            // "&Fichier par fichier" chosen
    OpenReamenagement,  // "&Réaménagement" opened and closed without a choice
    Voir,               // "&Voir et ranger la liste…"
    Modifier,           // "&Modifier"
    Supprimer,          // "&Supprimer"
    ClickCommand1,      // "&Confirmer" clicked
    AltCCommand1,       // "&Confirmer" by its access key
};
const char* NameOf(Move move);

class Orvane : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND ControlOf(int id) const { return Control(window_, id); }
    Visibility Visible() const;
    // Waits for the visibility set, since input is handled after SendInput returns.
    testing::AssertionResult Reaches(const Visibility& expected) const;
    void Do(Move move);
    // Folder mode, then "&Confirmer" by its access key.
    void EnterConfirmedMode();
    // Escapes out of every open menu and out of the menu bar.
    void CloseMenus();
    bool InMenuMode() const;
    bool MenusClosed() const;
    // Fails, saying what was sent, unless every menu closes.
    void WaitMenusGone(const char* sent);
    void OpenMenus(WORD top_key, std::initializer_list<std::pair<WORD, bool>> keys);
    // A message box of Orvane's, if one is up.
    HWND MessageBox(std::chrono::milliseconds limit) const {
        return WaitForWindow(process_->id(), L"#32770", nullptr, limit);
    }
    std::wstring Shot(const char* name) const;

    std::optional<Process> process_;
    HWND window_ = nullptr;
};

// The client area of a window of another process, in screen coordinates.
RECT ClientOnScreen(HWND window);

// An empty file, made or emptied.
void MakeFile(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL);
// The list file's lines; a last line without its CR LF is marked "<no CR LF>".
std::vector<std::string> ListFileLines();
// An entry of a list box of Orvane's, without the spaces Dir1 indents its entries with; empty past the end.
std::wstring ListEntry(HWND list, LRESULT index);

}  // namespace orvane_e2e
