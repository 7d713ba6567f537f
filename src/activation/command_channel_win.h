#pragma once
// The receiving end of WM_COPYDATA: texts from further starts of the program and
// from the Explorer context-menu entries.
#include <string_view>

namespace nimbril {

class TfrmVeltrane;

// Acts on the received bytes (only the bytes given; no terminator is trusted).
void ReceiveCommandText(TfrmVeltrane& form, std::string_view bytes);

}  // namespace nimbril
