// CommonDialog: GetOpenFileName with our filter and file name, and the texts of its extended errors.
#include "win/common_dialog.hpp"

#include <cderr.h>

#include <cwchar>
#include <vector>

namespace orvane {
namespace {

constexpr wchar_t kDialogAction[] = L"La boîte de dialogue d'ouverture de fichier a échoué.";
// The longest path Windows takes, with its terminating null: no pick is cut or refused for its length.
constexpr DWORD kFileNameSize = 32768;

BOOL SystemDialog(OPENFILENAMEW& dialog, DWORD& extended_error) {
    const BOOL picked = GetOpenFileNameW(&dialog);
    extended_error = picked ? 0 : CommDlgExtendedError();
    return picked;
}

// The folder part of a full path, with its backslash, as the dialog's starting folder.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

struct ExtendedError {
    DWORD code;
    const wchar_t* name;
    const wchar_t* meaning;
};

constexpr ExtendedError kExtendedErrors[] = {
    {CDERR_DIALOGFAILURE, L"CDERR_DIALOGFAILURE", L"la boîte de dialogue n'a pas pu être créée"},
    {CDERR_STRUCTSIZE, L"CDERR_STRUCTSIZE", L"la taille de la structure passée à la boîte est fausse"},
    {CDERR_INITIALIZATION, L"CDERR_INITIALIZATION",
     L"la boîte n'a pas pu s'initialiser, le plus souvent faute de mémoire"},
    {CDERR_NOTEMPLATE, L"CDERR_NOTEMPLATE", L"le modèle de la boîte manque"},
    {CDERR_NOHINSTANCE, L"CDERR_NOHINSTANCE", L"le module du modèle de la boîte manque"},
    {CDERR_LOADSTRFAILURE, L"CDERR_LOADSTRFAILURE", L"un texte de la boîte n'a pas pu être chargé"},
    {CDERR_FINDRESFAILURE, L"CDERR_FINDRESFAILURE", L"une ressource de la boîte est introuvable"},
    {CDERR_LOADRESFAILURE, L"CDERR_LOADRESFAILURE", L"une ressource de la boîte n'a pas pu être chargée"},
    {CDERR_LOCKRESFAILURE, L"CDERR_LOCKRESFAILURE", L"une ressource de la boîte n'a pas pu être verrouillée"},
    {CDERR_MEMALLOCFAILURE, L"CDERR_MEMALLOCFAILURE", L"la mémoire a manqué à la boîte"},
    {CDERR_MEMLOCKFAILURE, L"CDERR_MEMLOCKFAILURE", L"la mémoire de la boîte n'a pas pu être verrouillée"},
    {CDERR_NOHOOK, L"CDERR_NOHOOK", L"la procédure d'accroche de la boîte manque"},
    {CDERR_REGISTERMSGFAIL, L"CDERR_REGISTERMSGFAIL", L"un message de la boîte n'a pas pu être enregistré"},
    {FNERR_SUBCLASSFAILURE, L"FNERR_SUBCLASSFAILURE",
     L"la zone de liste de la boîte n'a pas pu être sous-classée, faute de mémoire"},
    {FNERR_INVALIDFILENAME, L"FNERR_INVALIDFILENAME", L"le nom de fichier donné à la boîte est invalide"},
    {FNERR_BUFFERTOOSMALL, L"FNERR_BUFFERTOOSMALL",
     L"le chemin choisi est trop long pour la zone qui le reçoit"},
};

}  // namespace

CommonDialog::CommonDialog() : show_(SystemDialog) {}

CommonDialog::CommonDialog(ShowStep show) : show_(std::move(show)) {}

std::optional<Failure> CommonDialog::ShowOpen(HWND owner) {
    // The dialog wants "description\0patterns\0...\0\0" where the component takes '|' between the parts.
    std::vector<wchar_t> filter(filter_.begin(), filter_.end());
    for (wchar_t& c : filter) {
        if (c == L'|') c = L'\0';
    }
    filter.push_back(L'\0');
    filter.push_back(L'\0');

    std::vector<wchar_t> name(kFileNameSize, L'\0');
    file_name_.copy(name.data(), name.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter_.empty() ? nullptr : filter.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    // Without a folder of our own, the first show opens where the system's default puts it.
    dialog.lpstrInitialDir = last_folder_.empty() ? nullptr : last_folder_.c_str();
    // The dialog itself tells the user, in the system's language, when a typed name names no file.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
    DWORD error = 0;
    if (show_(dialog, error)) {
        file_name_ = name.data();
        last_folder_ = FolderOf(file_name_);
        return std::nullopt;
    }
    file_name_.clear();
    if (error == 0) return std::nullopt;
    return Failure{kDialogAction, L"", 0, CommonDialogErrorText(error)};
}

std::wstring CommonDialogErrorText(DWORD code) {
    wchar_t hex[16];
    std::swprintf(hex, 16, L"0x%04lX", static_cast<unsigned long>(code));
    for (const ExtendedError& known : kExtendedErrors) {
        if (known.code == code) return std::wstring(known.meaning) + L" (" + known.name + L", " + hex + L").";
    }
    return std::wstring(L"erreur inconnue de la boîte de dialogue (") + hex + L").";
}

}  // namespace orvane
