#pragma once
// The text a second start hands to the running launcher over WM_COPYDATA.
//
// On the wire it is 8-bit text in the system code page followed by a zero byte, as
// older senders speak it. Text that the code page cannot carry (a Chinese file name
// on an English system) travels as UTF-8 behind the UTF-8 byte-order mark instead,
// which the receiver recognises, so nothing is lost.
#include <cstddef>
#include <string>
#include <string_view>

namespace nimbril {

// More than any path or command needs; larger messages are cut here.
inline constexpr std::size_t kMaxCommandBytes = 256 * 1024;

// The bytes to send, without the terminating zero.
std::string EncodeCommandText(std::wstring_view text);
// The text of received bytes: up to the first zero byte, at most kMaxCommandBytes.
std::wstring DecodeCommandText(std::string_view bytes);

enum class CommandKind {
  kShow,          // begins with "Show": show the launcher
  kExit,          // begins with "exit": end the program
  kOptions,       // exactly "options": open the options dialog
  kBlurOver,      // begins with "blurover:": a ready-made blurred background picture
  kShowWithTray,  // no ":" at all (also empty) and no UNC path: show the launcher and its tray icon
  kAddPath,       // anything else: a path to add as a new item, once it passes the channel's rules
};

struct Command {
  CommandKind kind;
  std::wstring argument;  // the file of kBlurOver, the path of kAddPath
};

// Classifies a received text; letter case is ignored and blanks are trimmed.
Command ClassifyCommand(std::wstring_view text);

}  // namespace nimbril
