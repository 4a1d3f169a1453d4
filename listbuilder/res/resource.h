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

// Captions of the image-type entries, which the window adds to the menu from core/paths/image_types.hpp.
#define IDS_ICOCUR 470
#define IDS_METAIM 471
#define IDS_BITIM 472
#define IDS_JPEGIM 473
#define IDS_PHOTIM 474
#define IDS_GIFIM 475
#define IDS_AUTIM 476
#define IDS_TOUIM 477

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
// Not a working control: the status bar that tells what a drop added.
#define IDC_STATUS 1013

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
#define IDS_REFUSED_DEVICE 376
#define IDS_REFUSED_DEVICE_ONE 377
#define IDS_REFUSED_DEVICE_WHY 378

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
// The status bar's news of what a batch added; %1 the count.
#define IDS_ADDED_NONE 390
#define IDS_ADDED_ONE 391
#define IDS_ADDED_MANY 392
// A long batch's progress; %1 how many images were found so far, or checked of %2.
#define IDS_BATCH_READING 393
#define IDS_BATCH_CHECKING 394
#define IDS_BATCH_STOPPING 395
#define IDS_BATCH_STOPPED 396

// The frame of every box, and Notepad's failure.
#define IDS_TITLE 310
#define IDS_FAILURE_FILE 311
#define IDS_FAILURE_CAUSE 312
#define IDS_SYSTEM_ERROR 313
#define IDS_NOTEPAD_FAILED 314
// What the user can do about a cause, as the last paragraph of a box.
#define IDS_ADVICE_IN_USE 315
#define IDS_ADVICE_DISK_FULL 316
#define IDS_ADVICE_NOT_READY 317

// The open-file dialog: its filter, its failure, and the meaning of each of its extended errors; %1 the
// meaning, %2 the error's name, %3 its number.
#define IDS_FILTER_IMAGES 400
#define IDS_DIALOG_FAILED 401
#define IDS_DIALOG_ERROR 402
#define IDS_DIALOG_UNKNOWN_ERROR 403
#define IDS_CDERR_DIALOGFAILURE 410
#define IDS_CDERR_STRUCTSIZE 411
#define IDS_CDERR_INITIALIZATION 412
#define IDS_CDERR_NOTEMPLATE 413
#define IDS_CDERR_NOHINSTANCE 414
#define IDS_CDERR_LOADSTRFAILURE 415
#define IDS_CDERR_FINDRESFAILURE 416
#define IDS_CDERR_LOADRESFAILURE 417
#define IDS_CDERR_LOCKRESFAILURE 418
#define IDS_CDERR_MEMALLOCFAILURE 419
#define IDS_CDERR_MEMLOCKFAILURE 420
#define IDS_CDERR_NOHOOK 421
#define IDS_CDERR_REGISTERMSGFAIL 422
#define IDS_FNERR_SUBCLASSFAILURE 423
#define IDS_FNERR_INVALIDFILENAME 424
#define IDS_FNERR_BUFFERTOOSMALL 425

// The list window's lines and file: each line's state (%1 of the duplicate the earlier line's number), the
// refusals of a list read or saved, and what the window notes of a list read.
// "introuvable" says of a line what it says of a path a drop skips.
#define IDS_STATE_MISSING IDS_SKIP_MISSING
#define IDS_STATE_NOT_FULL_PATH 601
#define IDS_STATE_NOT_SLIDESHOW_TYPE 602
#define IDS_STATE_DUPLICATE_OF 603
#define IDS_STATE_EMPTY 604
#define IDS_STATE_TOO_LONG 605
#define IDS_STATE_BAD_NAME 606
#define IDS_STATE_HANDED_OVER 880
#define IDS_LIST_READ_FAILED 610
#define IDS_LIST_TOO_BIG_WHY 611
#define IDS_LIST_IS_FOLDER_WHY 612
#define IDS_LIST_READ_ONLY_NOTE 613
#define IDS_LIST_SAVE_FAILED 614
#define IDS_LIST_READ_ONLY_WHY 615
#define IDS_LIST_UNICODE_NOTE 616
#define IDS_LIST_ENDS_REPAIRED_NOTE 617
#define IDS_LIST_APPENDED_KEPT_ONE 618
#define IDS_LIST_APPENDED_KEPT 619

// The list window "Liste du diaporama" (win/liste/): its menu entry, controls and texts.
#define IDM_VOIR 700
#define IDC_LISTE_VIEW 710
#define IDC_LISTE_UP 711
#define IDC_LISTE_DOWN 712
#define IDC_LISTE_REMOVE 713
#define IDC_LISTE_DUPLICATES 714
#define IDC_LISTE_MISSING 715
#define IDC_LISTE_UNDO 716
#define IDC_LISTE_CHECK 717
#define IDC_LISTE_SAVE 718
#define IDC_LISTE_CLOSE 719
#define IDC_LISTE_PROGRESS 720
#define IDC_LISTE_NOTE 721
// %1 the number of lines.
#define IDS_LISTE_CAPTION_NONE 730
#define IDS_LISTE_CAPTION_ONE 731
#define IDS_LISTE_CAPTION_MANY 732
#define IDS_LISTE_COL_NUMBER 733
#define IDS_LISTE_COL_NAME 734
#define IDS_LISTE_COL_FOLDER 735
#define IDS_LISTE_COL_STATE 736
#define IDS_LISTE_UP 737
#define IDS_LISTE_DOWN 738
#define IDS_LISTE_REMOVE 739
#define IDS_LISTE_DUPLICATES 740
#define IDS_LISTE_MISSING 741
#define IDS_LISTE_UNDO 742
#define IDS_LISTE_CHECK 743
#define IDS_LISTE_SAVE 744
#define IDS_LISTE_CLOSE 745
#define IDS_LISTE_VIEW_NAME 746
// The close prompt and its answers.
#define IDS_LISTE_ASK_SAVE 760
#define IDS_LISTE_ANSWER_DISCARD 762
#define IDS_LISTE_ANSWER_CANCEL 763
#define IDS_LISTE_CHECKING 764
#define IDS_LISTE_SAVED 765
// A save that found the list changed on disk (%1 the lines that would go), or lines it cannot write.
#define IDS_LISTE_CHANGED_ON_DISK 766
#define IDS_LISTE_ANSWER_RELOAD 767
#define IDS_LISTE_ANSWER_OVERWRITE 768
#define IDS_LISTE_ANSWER_GO_ON 769
#define IDS_LISTE_UNWRITABLE 770
#define IDS_LISTE_ANSWER_WITHOUT 771
#define IDS_LISTE_UNWRITABLE_ONE 940
#define IDS_LISTE_ANSWER_WITHOUT_ONE 941
// The command that removes both the duplicates and the lines not found, in one step.
#define IDC_LISTE_BOTH 772
#define IDS_LISTE_BOTH 773
// A changed list that cannot be saved, asked at the close; the note of a read-only list saved as Unicode (%1
// its encoding).
#define IDS_LISTE_ASK_READ_ONLY 780
#define IDS_LISTE_READ_ONLY_UNICODE 781
// The list window's preview pane and thumbnails: the pane, the toggle, what the pane says and screen readers
// hear (%1 the file name, %2 × %3 its pixels, or %2 why nothing is shown), a file's size, a thumbnail's label.
#define IDC_LISTE_PREVIEW 850
#define IDC_LISTE_THUMBNAILS 851
#define IDS_LISTE_THUMBNAILS 860
#define IDS_APERCU_NAME 861
#define IDS_APERCU_NAME_WHY 862
#define IDS_APERCU_NAME_NONE 863
#define IDS_APERCU_NONE 864
#define IDS_APERCU_LOADING 865
#define IDS_APERCU_PIXELS 866
#define IDS_APERCU_BYTES 867
#define IDS_APERCU_KILOBYTES 868
#define IDS_APERCU_MEGABYTES 869
#define IDS_APERCU_GIGABYTES 870
#define IDS_LISTE_THUMBNAIL_LABEL 871
// The count of the list window's lines, what its commands found, and the line it shows no picture of.
#define IDC_LISTE_NOT_SHOWN 920
#define IDS_LISTE_NOT_SHOWN 921
#define IDS_LISTE_CAPTION_OTHER_ONE 922
#define IDS_LISTE_CAPTION_OTHERS 923
#define IDS_LISTE_REMOVED_NONE 924
#define IDS_LISTE_REMOVED_SOME 925
#define IDS_LISTE_DUPLICATES_NONE 926
#define IDS_LISTE_DUPLICATES_ONE 927
#define IDS_LISTE_DUPLICATES_MANY 928
#define IDS_LISTE_CHECKED_NONE 929
#define IDS_LISTE_CHECKED_ONE 930
#define IDS_LISTE_CHECKED_MANY 931
#define IDS_LISTE_CHECK_STOPPED 932
// A drop on the list window stopped by Esc while its folders were read.
#define IDS_LISTE_DROP_STOPPED 1020
// The list window's commands that add pictures or a folder after the selected row, the folder picker's title,
// the question of a folder's subfolders (%1 the folder) and its answers.
#define IDC_LISTE_ADD_PICTURES 1040
#define IDC_LISTE_ADD_FOLDER 1041
#define IDS_LISTE_ADD_PICTURES 1042
#define IDS_LISTE_ADD_FOLDER 1043
#define IDS_LISTE_PICK_FOLDER 1044
#define IDS_LISTE_ASK_SUBFOLDERS 1045
#define IDS_LISTE_ANSWER_WITH_SUBFOLDERS 1046
#define IDS_LISTE_ANSWER_FOLDER_ONLY 1047
#define IDS_LISTE_NO_FOLDER_PICKER 1048
#define IDS_LISTE_LINES_ONE 933
#define IDS_LISTE_LINES_MANY 934
#define IDS_LISTE_SAVED_LINES 935
#define IDS_LISTE_LOSE_NONE 936
#define IDS_LISTE_LOSE_ONE 937
#define IDS_LISTE_LOSE_MANY 938
// "Trier…": its button, its menu's items and what it says.
#define IDC_LISTE_SORT 960
#define IDS_LISTE_SORT 961
#define IDS_LISTE_SORT_NAME 962
#define IDS_LISTE_SORT_TAKEN 963
#define IDS_LISTE_SORT_FILE_DATE 964
#define IDS_LISTE_SORT_FOLDER 965
#define IDS_LISTE_SORT_REVERSE 966
#define IDS_LISTE_SORT_READING 967
#define IDS_LISTE_SORT_STOPPED 968
#define IDM_LISTE_SORT_NAME 970
#define IDM_LISTE_SORT_TAKEN 971
#define IDM_LISTE_SORT_FILE_DATE 972
#define IDM_LISTE_SORT_FOLDER 973
#define IDM_LISTE_SORT_REVERSE 974
#define IDS_PICTURE_MISSING 939
// The list window's other lists: a copy of the rows saved under another name, another list read into them;
// and every row selected (Ctrl+A).
#define IDC_LISTE_SAVE_COPY 1060
#define IDS_LISTE_SAVE_COPY 1061
#define IDC_LISTE_OPEN_OTHER 1062
#define IDS_LISTE_OPEN_OTHER 1063
#define IDC_LISTE_SELECT_ALL 1064
#define IDS_LISTE_COPY_IS_LIST 1065
#define IDS_LISTE_LIST_FILTER 1066
#define IDS_LISTE_COPY_FAILED 1067
#define IDS_LISTE_COPY_SAVED 1068
#define IDS_LISTE_OTHER_READ 1069
#define IDS_LISTE_OTHER_READ_FAILED 1070
#define IDS_LISTE_COPY_TITLE 1071
#define IDS_LISTE_OTHER_TITLE 1072
// What a preview or a thumbnail shows instead of a picture, or says of it (%1 the format found).
#define IDS_PICTURE_UNSUPPORTED 800
#define IDS_PICTURE_UNOPENABLE 801
#define IDS_PICTURE_UNREADABLE 802
#define IDS_PICTURE_INCOMPLETE 803
#define IDS_PICTURE_MISNAMED 804
#define IDS_PICTURE_DECODER_FAILED 805
#define IDS_PICTURE_TOO_COMPLEX 900
#define IDS_PICTURE_TOO_LARGE 901
#define IDS_PICTURE_TOO_SLOW 902
