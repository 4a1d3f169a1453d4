// The working controls and the visibility steps that put the window in each mode. A mode is stored nowhere:
// it is only the set of visible working controls, so each handler applies its own steps in its own order.
#pragma once

#include <array>
#include <span>

namespace orvane {

enum class Control {
    Text1,
    Text2,
    Command1,
    Label1,
    Label2,
    Drive1,
    Dir1,
    Picture1,
    Picture2,
    Picture3,
    Picture4
};
inline constexpr int kWorkingControls = 11;

struct VisibilityStep {
    Control control;
    bool visible;
};

// Start sequence: every working control hidden, in this order.
inline constexpr std::array<VisibilityStep, kWorkingControls> kLoadHides{{
    {Control::Text1, false},
    {Control::Dir1, false},
    {Control::Drive1, false},
    {Control::Picture1, false},
    {Control::Label1, false},
    {Control::Label2, false},
    {Control::Picture2, false},
    {Control::Picture3, false},
    {Control::Picture4, false},
    {Control::Command1, false},
    {Control::Text2, false},
}};

// CacheTout: blank mode.
inline constexpr std::array<VisibilityStep, kWorkingControls> kCacheTout{{
    {Control::Command1, false},
    {Control::Label1, false},
    {Control::Label2, false},
    {Control::Text2, false},
    {Control::Text1, false},
    {Control::Drive1, false},
    {Control::Dir1, false},
    {Control::Picture1, false},
    {Control::Picture2, false},
    {Control::Picture3, false},
    {Control::Picture4, false},
}};

// Click of Dossier: folder mode.
inline constexpr std::array<VisibilityStep, kWorkingControls> kDossier{{
    {Control::Text1, false},
    {Control::Label1, true},
    {Control::Label2, true},
    {Control::Drive1, true},
    {Control::Dir1, true},
    {Control::Picture1, true},
    {Control::Picture2, true},
    {Control::Picture3, true},
    {Control::Picture4, true},
    {Control::Command1, true},
    {Control::Text2, false},
}};

// First step of the Click of Fichier: file-by-file mode.
inline constexpr std::array<VisibilityStep, kWorkingControls> kFichier{{
    {Control::Text1, true},
    {Control::Dir1, false},
    {Control::Drive1, false},
    {Control::Picture1, false},
    {Control::Picture2, false},
    {Control::Picture3, false},
    {Control::Picture4, false},
    {Control::Label1, false},
    {Control::Label2, false},
    {Control::Command1, false},
    {Control::Text2, false},
}};

// End of the Click of Command1: confirmed mode, entered from folder mode.
inline constexpr std::array<VisibilityStep, 2> kConfirmed{
    {{Control::Text2, true}, {Control::Command1, false}}};

// Confirmed mode from any mode, as a drop leaves the window: what "&Confirmer" shows, whatever was shown
// before.
inline constexpr std::array<VisibilityStep, kWorkingControls> kDropConfirmed{{
    {Control::Text1, false},
    {Control::Command1, false},
    {Control::Label1, true},
    {Control::Label2, true},
    {Control::Drive1, true},
    {Control::Dir1, true},
    {Control::Picture1, true},
    {Control::Picture2, true},
    {Control::Picture3, true},
    {Control::Picture4, true},
    {Control::Text2, true},
}};

}  // namespace orvane
