#pragma once
// TXHTTPGet: one HTTPS GET on its own thread. The finished download is announced by
// a message posted to a window of the caller's thread; the caller then takes the
// result. Destroying the component abandons a running download: its connection is
// closed and nothing is posted. Nothing ever waits for the thread.
//
// WinHTTP stays inside http_get_win.cpp: its header clashes with WinINet's.
#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>

namespace nimbril {

struct HttpGetOptions {
  std::wstring agent;
  DWORD connect_timeout_ms = 10000;
  DWORD receive_timeout_ms = 20000;
  std::size_t max_body_bytes = 64 * 1024;
};

struct HttpGetResult {
  bool completed = false;  // the server answered and the whole body arrived in time
  DWORD status = 0;        // the HTTP status of the answer
  DWORD error = 0;         // the system's error code when not completed
  std::string body;
};

// What the download thread and its owner share.
struct HttpGetState;

class TXHTTPGet {
 public:
  // Posts `message` with `message_id` in wParam to `notify` once the download ends.
  TXHTTPGet(HWND notify, UINT message, WPARAM message_id);
  ~TXHTTPGet();
  TXHTTPGet(const TXHTTPGet&) = delete;
  TXHTTPGet& operator=(const TXHTTPGet&) = delete;

  // Starts the download of an https:// address; false when it is no such address
  // or the thread could not start (then no message comes).
  [[nodiscard]] bool Start(const std::wstring& url, HttpGetOptions options);
  // Ends a running download at once, without its message.
  void Abandon() noexcept;
  // The outcome, once the message came.
  HttpGetResult TakeResult();

  // 1 for an automatic check, 2 for one the user asked for.
  int Tag = 0;

 private:
  HWND notify_;
  UINT message_;
  WPARAM message_id_;
  std::shared_ptr<HttpGetState> state_;
};

// Runs the download on the calling thread (what the component's thread does).
HttpGetResult HttpGetNow(const std::wstring& url, const HttpGetOptions& options);

}  // namespace nimbril
