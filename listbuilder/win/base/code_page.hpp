// The code page a conversion runs in.
#pragma once

#include <windows.h>

namespace orvane {

// CP_ACP as the number it stands for (GetACP()), which a refusal or a report can name; any other as it is.
inline UINT ActualCodePage(UINT code_page) {
    return code_page == CP_ACP ? GetACP() : code_page;
}

}  // namespace orvane
