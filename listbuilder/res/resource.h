// Resource and control identifiers of Orvane, shared by the resource script, the window and the tests.
#pragma once

#define IDI_ORVANE 1
#define IDR_MENU 100

// Menu entries. Entries with children carry an identifier too (MENUEX), so an opened submenu maps to its
// entry.
#define IDM_SAISIE 200
#define IDM_DOSSIER 201
#define IDM_CHOIM 202
#define IDM_ICOCUR 203
#define IDM_METAIM 204
#define IDM_BITIM 205
#define IDM_JPEGIM 206
#define IDM_PHOTIM 207
#define IDM_GIFIM 208
#define IDM_AUTIM 209
#define IDM_TOUIM 210
#define IDM_FICHIER 211
#define IDM_REAMENAGEMENT 220
#define IDM_MOD 221
#define IDM_SUPR 222
#define IDM_QUITTER 230

// Controls, so other processes can find each one with GetDlgItem.
#define IDC_TEXT2 1001
#define IDC_FILE1 1002
#define IDC_COMMAND1 1003
#define IDC_PICTURE4 1004
#define IDC_PICTURE3 1005
#define IDC_PICTURE2 1006
#define IDC_PICTURE1 1007
#define IDC_DIR1 1008
#define IDC_DRIVE1 1009
#define IDC_TEXT1 1010
#define IDC_LABEL2 1011
#define IDC_LABEL1 1012

// Texts of the window and its controls.
#define IDS_CAPTION 300
#define IDS_TEXT2 301
#define IDS_COMMAND1 302
#define IDS_LABEL2 303
#define IDS_LABEL1 304
#define IDS_OUT_OF_MEMORY 305
#define IDS_START_FAILED 306
#define IDS_UNCAUGHT 307
#define IDS_UNKNOWN_EXCEPTION 308

// Folder mode's reports; %1 is the folder or drive.
#define IDS_FOLDER_UNREADABLE 340
#define IDS_DRIVE_UNREADABLE 341
#define IDS_FILES_UNREADABLE 342
#define IDS_FOLDER_TRAILING 343
#define IDS_FOLDER_CHARACTER 344

// The list file's reports; %1 is the ANSI code page's number.
#define IDS_APPEND_FAILED 360
#define IDS_CUT_BACK_FAILED 361
#define IDS_LIST_UNICODE 362
#define IDS_LIST_UNICODE_WHY 363
#define IDS_REFUSED_CODE_PAGE 364
#define IDS_REFUSED_CODE_PAGE_WHY 365
#define IDS_REFUSED_CHARACTER 366
#define IDS_REFUSED_CHARACTER_WHY 367
#define IDS_REFUSED_TRAILING 368
#define IDS_REFUSED_TRAILING_WHY 369
// The same reports for a single path.
#define IDS_APPEND_ONE_FAILED 370
#define IDS_CUT_BACK_ONE_FAILED 371
#define IDS_REFUSED_CODE_PAGE_ONE 372
#define IDS_REFUSED_CODE_PAGE_ONE_WHY 373
#define IDS_REFUSED_CHARACTER_ONE 374
#define IDS_REFUSED_TRAILING_ONE 375

// Paths added from Explorer: the report of what was skipped, and of a hand-over that failed.
#define IDS_DROP_SKIPPED_ONE 380
#define IDS_DROP_SKIPPED_MANY 381
#define IDS_DROP_SKIPPED_MORE 382
#define IDS_SKIP_NOT_IMAGE 383
#define IDS_SKIP_MISSING 384
#define IDS_SKIP_DEVICE 385
#define IDS_SKIP_NOT_FULL_PATH 386
#define IDS_SKIP_UNREADABLE 387
#define IDS_REFUSED_MORE 388
#define IDS_HAND_OVER_NO_ANSWER 389
