// The image types of the menu, one row each: the entry, its caption, the submenu it lies in and the pattern
// list its Click stores in filtre. The menu, its Click and the tests all read this table, so a new type is
// one row here and its two ids and caption in res/.
#pragma once

#include <string_view>

#include "core/paths/patterns.hpp"
#include "res/resource.h"

namespace orvane {

struct ImageType {
    std::wstring_view entry;  // the entry's domain name
    unsigned id;              // IDM_..., what the menu reports
    unsigned caption;         // IDS_..., the caption in the string table
    unsigned submenu;         // the entry whose submenu holds it, appended there in the table's order
    std::wstring_view patterns;
};

inline constexpr ImageType kImageTypes[] = {
    {L"icocur", IDM_ICOCUR, IDS_ICOCUR, IDM_CHOIM, L"*.ico;*.cur"},
    {L"metaim", IDM_METAIM, IDS_METAIM, IDM_CHOIM, L"*.wmf"},
    {L"bitim", IDM_BITIM, IDS_BITIM, IDM_CHOIM, L"*.bmp;*.dib;*.rle"},
    {L"jpegim", IDM_JPEGIM, IDS_JPEGIM, IDM_CHOIM, L"*.jpg;*.jif"},
    {L"photim", IDM_PHOTIM, IDS_PHOTIM, IDM_CHOIM, L"*.pcd"},
    {L"gifim", IDM_GIFIM, IDS_GIFIM, IDM_CHOIM, L"*.gif"},
    {L"autim", IDM_AUTIM, IDS_AUTIM, IDM_CHOIM,
     L"*.tga;*.pcx;*.pic;*.ras;*.mac;*.lbm;*.iff;*.tif;*.fbm;*.pbm;*.pgm;*.gem;*.cpt;*.hrz"},
    {L"touim", IDM_TOUIM, IDS_TOUIM, IDM_DOSSIER, kTouimPatterns},
};

// The row of a menu identifier, or null.
constexpr const ImageType* ImageTypeOf(unsigned id) {
    for (const ImageType& type : kImageTypes) {
        if (type.id == id) return &type;
    }
    return nullptr;
}

}  // namespace orvane
