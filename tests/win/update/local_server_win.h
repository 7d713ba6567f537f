#pragma once
// The update tests' local HTTPS server (started by the CTest fixture) and the scopes
// the tests need around it: its CA trusted by the current user, and the shell's
// https handler pointed at the open recorder.
#include <windows.h>

#include <optional>
#include <string>

#include "base/handles_win.h"

namespace nimbril::testing {

struct LocalServer {
  int https_port = 0;      // certificate of the test CA, for localhost
  int untrusted_port = 0;  // a certificate nobody trusts
  int http_port = 0;
  std::wstring folder;     // where the server keeps its state, as a Windows path

  // https://localhost:<port>/<update case>: an update server for the case.
  std::wstring Server(const std::wstring& update_case, bool trusted = true) const;
  // Paths the server was asked for, one a line.
  std::string Requests() const;
};

// The server of NIMBRIL_TEST_SERVER_DIR; nothing when the fixture did not start it.
std::optional<LocalServer> FindLocalServer();

// The test CA in the current user's root store for the scope's life.
class TrustedTestCa {
 public:
  explicit TrustedTestCa(const LocalServer& server);
  ~TrustedTestCa();
  TrustedTestCa(const TrustedTestCa&) = delete;
  TrustedTestCa& operator=(const TrustedTestCa&) = delete;
  bool ok() const { return added_; }

 private:
  std::string der_;
  bool added_ = false;
};

// HKCR\http and https "open" commands run the recorder, which logs to `log`; the
// previous commands come back at the end of the scope.
class RecordedBrowser {
 public:
  RecordedBrowser(const std::wstring& recorder, const std::wstring& log);
  ~RecordedBrowser();
  RecordedBrowser(const RecordedBrowser&) = delete;
  RecordedBrowser& operator=(const RecordedBrowser&) = delete;

 private:
  std::optional<std::wstring> saved_[2];
};

}  // namespace nimbril::testing
