// The list window's buttons and the questions it asks, each answer with its text's id: the one table that the
// window builds them from and that its tests walk, so that no two answers of a question, nor two buttons of
// the window, share an access key, and Enter takes the answer that loses nothing.
#pragma once

#include <windows.h>

#include <span>

#include "res/resource.h"

namespace orvane {

struct ListeButton {
    int id;
    UINT text;
};
// In their tab order, after the list-view.
inline constexpr ListeButton kListeButtons[] = {
    {IDC_LISTE_ADD_PICTURES, IDS_LISTE_ADD_PICTURES},
    {IDC_LISTE_ADD_FOLDER, IDS_LISTE_ADD_FOLDER},
    {IDC_LISTE_UP, IDS_LISTE_UP},
    {IDC_LISTE_DOWN, IDS_LISTE_DOWN},
    {IDC_LISTE_REMOVE, IDS_LISTE_REMOVE},
    {IDC_LISTE_DUPLICATES, IDS_LISTE_DUPLICATES},
    {IDC_LISTE_MISSING, IDS_LISTE_MISSING},
    {IDC_LISTE_BOTH, IDS_LISTE_BOTH},
    {IDC_LISTE_NOT_SHOWN, IDS_LISTE_NOT_SHOWN},
    {IDC_LISTE_SORT, IDS_LISTE_SORT},
    {IDC_LISTE_UNDO, IDS_LISTE_UNDO},
    {IDC_LISTE_CHECK, IDS_LISTE_CHECK},
    {IDC_LISTE_THUMBNAILS, IDS_LISTE_THUMBNAILS},
    {IDC_LISTE_SAVE, IDS_LISTE_SAVE},
    {IDC_LISTE_SAVE_COPY, IDS_LISTE_SAVE_COPY},
    {IDC_LISTE_OPEN_OTHER, IDS_LISTE_OPEN_OTHER},
    {IDC_LISTE_CLOSE, IDS_LISTE_CLOSE},
};

struct Answer {
    int id;  // what the box returns for it; IDCANCEL is also Esc's
    UINT text;
};
struct Question {
    UINT text;
    std::span<const Answer> answers;  // in the order shown
    int default_id;                   // Enter's
};

inline constexpr Answer kAskSaveAnswers[] = {
    {IDYES, IDS_LISTE_SAVE}, {IDNO, IDS_LISTE_ANSWER_DISCARD}, {IDCANCEL, IDS_LISTE_ANSWER_CANCEL}};
// Closing with changes.
inline constexpr Question kAskSave{IDS_LISTE_ASK_SAVE, kAskSaveAnswers, IDYES};

inline constexpr Answer kAskReadOnlyAnswers[] = {{IDNO, IDS_LISTE_ANSWER_DISCARD},
                                                 {IDCANCEL, IDS_LISTE_ANSWER_CANCEL}};
// Closing with changes that cannot be saved: "Enregistrer" would only fail.
inline constexpr Question kAskReadOnly{IDS_LISTE_ASK_READ_ONLY, kAskReadOnlyAnswers, IDNO};

inline constexpr Answer kChangedOnDiskAnswers[] = {{IDRETRY, IDS_LISTE_ANSWER_RELOAD},
                                                   {IDOK, IDS_LISTE_ANSWER_OVERWRITE},
                                                   {IDCANCEL, IDS_LISTE_ANSWER_GO_ON}};
// A save that found the list changed on disk (%1 what of it would go: IDS_LISTE_LOSE_*): reading it again
// loses the edits, writing over it loses the other program's lines; going on editing loses nothing.
inline constexpr Question kChangedOnDisk{IDS_LISTE_CHANGED_ON_DISK, kChangedOnDiskAnswers, IDCANCEL};

inline constexpr Answer kUnwritableAnswers[] = {{IDOK, IDS_LISTE_ANSWER_WITHOUT},
                                                {IDCANCEL, IDS_LISTE_ANSWER_CANCEL}};
// A save that met lines the code page cannot hold, named after the text: saving without them loses them.
inline constexpr Question kUnwritable{IDS_LISTE_UNWRITABLE, kUnwritableAnswers, IDCANCEL};
inline constexpr Answer kUnwritableOneAnswers[] = {{IDOK, IDS_LISTE_ANSWER_WITHOUT_ONE},
                                                   {IDCANCEL, IDS_LISTE_ANSWER_CANCEL}};
// The same of one line, said in the singular.
inline constexpr Question kUnwritableOne{IDS_LISTE_UNWRITABLE_ONE, kUnwritableOneAnswers, IDCANCEL};

inline constexpr Answer kAskSubfoldersAnswers[] = {{IDYES, IDS_LISTE_ANSWER_WITH_SUBFOLDERS},
                                                   {IDNO, IDS_LISTE_ANSWER_FOLDER_ONLY},
                                                   {IDCANCEL, IDS_LISTE_ANSWER_CANCEL}};
// A folder to add that has subfolders (%1 the folder): the folder alone adds the least.
inline constexpr Question kAskSubfolders{IDS_LISTE_ASK_SUBFOLDERS, kAskSubfoldersAnswers, IDNO};

inline constexpr const Question* kListeQuestions[] = {&kAskSave,    &kAskReadOnly,   &kChangedOnDisk,
                                                      &kUnwritable, &kUnwritableOne, &kAskSubfolders};

}  // namespace orvane
