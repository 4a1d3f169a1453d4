// The way into the window "Liste du diaporama" from Principale, apart from the window's own header, so the
// main window's room needs nothing of the list's model.
#pragma once

#include <windows.h>

#include <string>

namespace orvane {

class CommonDialog;

// Shows the list window over owner, which takes no input meanwhile, and returns once it is closed. pictures:
// the open-file dialog its "Ajouter des images…" shows, file-by-file mode's, so that both open where the last
// pick was; the window's own when none is given.
void OpenListe(HWND owner, const std::wstring& list_file, CommonDialog* pictures = nullptr);

// The list window open over owner, on this thread, or null.
HWND ListeOver(HWND owner);
// Lines were appended to the list file (a hand-over), these bytes: the list window open over owner, if any,
// takes them in.
void ListeHandedOver(HWND owner, std::string bytes);

}  // namespace orvane
