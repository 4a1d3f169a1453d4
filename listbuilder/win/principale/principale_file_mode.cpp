// File-by-file mode: the Click of Fichier puts the window in the mode, then shows the open-file dialog again
// and again until a cancel, appending each picked file at once in an append operation of its own.
#include <span>

#include "core/paths/patterns.hpp"
#include "res/resource.h"
#include "win/base/texts.hpp"
#include "win/files/list_append.hpp"
#include "win/principale/principale.hpp"

namespace orvane {

void Principale::Fichier_Click() {
    if (!ControlsMade()) return;
    Apply(kFichier);
    filtre = kTouimPatterns;
    common_dialog1_.SetFilter(PicturesFilter());
    for (;;) {
        // A failure of the dialog itself or of an append ends the loop: showing again would only fail again.
        // The window stays in the mode, Text1 on the last path appended; earlier lines stay in the file.
        if (auto failure = common_dialog1_.ShowOpen(hwnd())) {
            ReportFailure(hwnd(), *failure);
            return;
        }
        const std::wstring picked = common_dialog1_.FileName();
        if (picked.empty()) return;
        // Emptied whatever follows, so every show starts with no name, the next use of the mode included.
        common_dialog1_.SetFileName(L"");
        const AppendResult result = AppendLines(paths_.list_file_capital_d, std::span(&picked, 1));
        if (result.failure) {
            ReportFailure(hwnd(), *result.failure);
            return;
        }
        // A path that cannot stand on a line as it is (see AppendLines): nothing was written, the list is
        // whole, and the user may pick another file.
        if (!result.refused.empty()) {
            ReportFailure(hwnd(), RefusedPathsFailure(result.refused, result.code_page));
            continue;
        }
        SetWindowTextW(text1_, picked.c_str());
        ShowWindow(text1_, SW_SHOWNA);
    }
}

}  // namespace orvane
