// Orvane started in a chosen folder, and the moves that fill its window as a user fills it: a folder listed
// in folder mode, a file picked in file-by-file mode. For the tests of what the window then offers, and for
// the README's screenshots.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "list_test_files.hpp"
#include "orvane_app.hpp"

namespace orvane_e2e {

// Makes an empty file (a sample image needs no picture to be listed).
testing::AssertionResult MakeEmptyFile(const std::wstring& path);

class OrvaneTour : public Orvane {
protected:
    // Starts Orvane with folder as its current folder, which Dir1 opens at start.
    void StartIn(const std::wstring& folder);
    void TearDown() override;

    // "Toutes les images" chosen in the submenu of "&Dossier complet (100 images maximum)".
    void ChooseAllImages();
    // Opens the subfolder name of the folder Dir1 shows, by a double-click on its entry, and waits until
    // Picture1 shows a listing.
    void OpenFolder(const std::wstring& name);
    // Chooses "&Fichier par fichier", picks path in the open-file dialog, and waits for the dialog to be
    // shown again with Text1 on the path. Returns that dialog.
    HWND PickInFileMode(const std::wstring& path);

private:
    std::wstring previous_folder_;
};

}  // namespace orvane_e2e
