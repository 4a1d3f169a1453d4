// Folder mode: how a chosen type, drive and folder become a listing in four columns, and how "&Confirmer"
// appends it. Dir1 reads a folder once as it opens it; File1 takes the matching names from that reading.
#include <algorithm>
#include <span>

#include "core/paths/folder_listing.hpp"
#include "win/base/wait_cursor.hpp"
#include "win/files/list_file.hpp"
#include "win/principale/principale.hpp"

namespace orvane {

namespace {

// A pattern list that no file matches in practice.
constexpr wchar_t kNoFile[] = L"*.@#@";

}  // namespace

void Principale::EffaceListe() {
    for (std::wstring& entry : liste) entry.clear();
    for (PictureBox* column : {&picture1_, &picture2_, &picture3_, &picture4_}) column->Erase();
}

void Principale::Drive1_Change() {
    WaitCursor wait;
    // Dir1 reads the drive's current folder before it changes anything, and only once it has read it does it
    // open it and run Dir1_Change, which empties the listing and builds it again. A drive that cannot be
    // opened (no disk, a lost folder) thus leaves Dir1, the listing and what "&Confirmer" appends as they
    // were: emptying first would leave nothing but blank columns to confirm.
    file1_.SetPattern(kNoFile);
    if (auto failure = dir1_.SetPath(drive1_.Drive())) {
        // Drive1 goes back to the drive Dir1 still shows; the next arrow goes on past the drive refused.
        drive1_.Refuse(dir1_.Path());
        ReportFailure(hwnd(), *failure);
    }
}

void Principale::Dir1_DblClick() {
    // A double-click or Enter opens the entry; opening it runs Dir1_Change.
    if (auto failure = dir1_.OpenSelected()) ReportFailure(hwnd(), *failure);
}

void Principale::Dir1_Change() {
    WaitCursor wait;
    EffaceListe();
    file1_.SetPattern(filtre);
    // Dir1 gathered the folder's files for filtre as it read it: File1 takes them rather than read it again.
    const std::optional<Failure> failure = file1_.SetPath(dir1_.Path(), dir1_.TakeFiles());
    chemin = dir1_.Path();
    // Past 100 names the rest are dropped without a word; the menu's caption tells the limit.
    nombre = static_cast<std::int32_t>(std::min<size_t>(file1_.Count(), kListingCapacity));
    for (std::int32_t k = 1; k <= nombre; ++k)
        liste[static_cast<size_t>(k - 1)] = file1_.Names()[static_cast<size_t>(k - 1)];

    PictureBox* const columns[] = {&picture1_, &picture2_, &picture3_, &picture4_};
    const auto lines = ColumnLines(liste, nombre);
    for (size_t c = 0; c < lines.size() && !lines[c].empty(); ++c) {
        columns[c]->SetDrawingPosition(POINT{0, 0});
        for (const std::wstring& line : lines[c]) columns[c]->DrawLine(line);
    }
    // Drawn now, while the wait cursor is up, rather than whenever the queue empties.
    for (PictureBox* column : columns) UpdateWindow(column->hwnd());
    if (failure) ReportFailure(hwnd(), *failure);
}

void Principale::Command1_Click() {
    const std::span<const std::wstring> names(liste.data(), static_cast<size_t>(nombre));
    if (nombre > 0) nom = PathIn(chemin, names.back());
    // Given as names in chemin, so that the append checks each name as a name: one holding a backslash
    // (possible on the Unix side) is refused, not taken for a folder and a file.
    const AppendResult result = AppendNamesIn(paths_.list_file, chemin, names);
    // Nothing was appended: the failure is reported instead of the confirmation, and folder mode stays.
    if (result.failure) {
        ReportFailure(hwnd(), *result.failure);
        return;
    }
    // The other lines were appended, so the listing is confirmed all the same: pressing again would write
    // them twice.
    if (!result.refused.empty()) ReportFailure(hwnd(), RefusedPathsFailure(result.refused, result.code_page));
    Apply(kConfirmed);
}

}  // namespace orvane
