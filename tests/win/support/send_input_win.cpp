#include "support/send_input_win.h"

#include <chrono>
#include <utility>
#include <vector>

#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

INPUT Key(WORD key, bool down) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = key;
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  return in;
}

INPUT Mouse(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  return in;
}

// Absolute coordinates are on a 0..65535 scale across the primary screen.
INPUT MoveTo(int x, int y) {
  INPUT in = Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
  // On a screen 1920 wide, x = 0 gives 0, 960 gives 32784 and 1919 gives 65535. The product fits
  // an int up to x = 32768.
  in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  return in;
}

void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void PressKey(WORD key) { Send({Key(key, true), Key(key, false)}); }

void SetKeyDown(WORD key, bool down) { Send({Key(key, down)}); }

void SendKeys(std::initializer_list<WORD> down_then_up) {
  std::vector<INPUT> inputs;
  for (WORD key : down_then_up) inputs.push_back(Key(key, true));
  // The iterator steps back before it is read, as end() lies past the last key. Ctrl and Right
  // give Ctrl down, Right down, Right up, Ctrl up.
  for (auto it = down_then_up.end(); it != down_then_up.begin();) inputs.push_back(Key(*--it, false));
  Send(std::move(inputs));
}

void MoveMouse(int x, int y) { Send({MoveTo(x, y)}); }

void Wheel(int delta) {
  INPUT in = Mouse(MOUSEEVENTF_WHEEL);
  // A negative delta keeps its bits: -120 becomes 0xFFFFFF88, which Windows reads as signed again.
  in.mi.mouseData = static_cast<DWORD>(delta);
  Send({in});
}

void Click(int x, int y) {
  MoveMouse(x, y);
  PumpFor(std::chrono::milliseconds(100));
  Send({Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
}

void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wScan = input[1].ki.wScan = c;
    input[0].ki.dwFlags = KEYEVENTF_UNICODE;
    input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    PumpFor(std::chrono::milliseconds(10));
  }
}

void RightClick(int x, int y) {
  MoveMouse(x, y);
  PumpFor(std::chrono::milliseconds(100));
  Send({Mouse(MOUSEEVENTF_RIGHTDOWN), Mouse(MOUSEEVENTF_RIGHTUP)});
}

void ClickAt(int x, int y) {
  Send({MoveTo(x, y), Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)});
}

void PressLeft(int x, int y) {
  MoveMouse(x, y);
  PumpFor(std::chrono::milliseconds(100));
  Send({Mouse(MOUSEEVENTF_LEFTDOWN)});
}

void MoveWithLeftDown(int x, int y) { Send({MoveTo(x, y)}); }

void ReleaseLeft(int x, int y) { Send({MoveTo(x, y), Mouse(MOUSEEVENTF_LEFTUP)}); }

}  // namespace nimbril::testing
