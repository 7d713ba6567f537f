#pragma once
// Keyboard and mouse input as a user gives it, through SendInput.
#include <windows.h>

#include <initializer_list>
#include <string>

namespace nimbril::testing {

// Presses and releases one key.
void PressKey(WORD key);
void SetKeyDown(WORD key, bool down);
// Presses the keys in order, then releases them in reverse order (a chord such as Ctrl+Right).
void SendKeys(std::initializer_list<WORD> down_then_up);

// Types the text as a keyboard would, character by character (KEYEVENTF_UNICODE).
void TypeText(const std::wstring& text);

// Moves the pointer to the screen point.
void MoveMouse(int x, int y);
// Turns the wheel under the pointer by delta (WHEEL_DELTA per notch).
void Wheel(int delta);
// Moves the pointer, lets the move arrive, then clicks the left button.
void Click(int x, int y);
// The same with the right button.
void RightClick(int x, int y);
// Moves the pointer and clicks the left button in one batch of input.
void ClickAt(int x, int y);
// A press held across other input: moves the pointer there and presses the left
// button, later moves it with the button down, and releases it where it then is.
void PressLeft(int x, int y);
void MoveWithLeftDown(int x, int y);
void ReleaseLeft(int x, int y);

}  // namespace nimbril::testing
