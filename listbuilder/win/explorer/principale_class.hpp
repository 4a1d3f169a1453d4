// The window class of Principale, by which the hand-over, the tests and the benchmarks find a running
// Orvane's window.
#pragma once

namespace orvane {

inline constexpr wchar_t kPrincipaleClass[] = L"OrvanePrincipale";

}  // namespace orvane
