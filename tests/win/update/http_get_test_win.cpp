// The download itself against the local HTTPS server: what counts as an answer,
// and what never does.
#include <gtest/gtest.h>

#include <optional>

#include "local_server_win.h"
#include "support/test_support_win.h"
#include "update/http_get_win.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

class HttpGetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = FindLocalServer();
    if (!server_) GTEST_SKIP() << "no local HTTPS server (run through CTest)";
    ca_.emplace(*server_);
    ASSERT_TRUE(ca_->ok());
  }
  std::wstring Url(const std::wstring& update_case, bool trusted = true) const {
    return server_->Server(update_case, trusted) + L"/update/checkupdate.txt";
  }
  static HttpGetOptions Options() {
    HttpGetOptions options;
    options.agent = L"Nimbril/test";
    return options;
  }

  std::optional<LocalServer> server_;
  std::optional<TrustedTestCa> ca_;
};

TEST_F(HttpGetTest, WhatTheServerAnswers) {
  struct Case {
    const wchar_t* update_case;
    bool trusted;
    bool completed;
    DWORD status;
  };
  const Case cases[] = {
      {L"newer", true, true, 200},
      {L"notfound", true, true, 404},          // an answer, which the check then refuses
      {L"huge", true, false, 0},               // larger than the cap
      {L"newer", false, false, 0},             // a certificate nobody vouches for
      {L"redirect", true, false, 0},           // https to http is never followed
  };
  for (const Case& c : cases) {
    const HttpGetResult result = HttpGetNow(Url(c.update_case, c.trusted), Options());
    EXPECT_EQ(result.completed, c.completed) << c.update_case << " trusted=" << c.trusted << " error " << result.error;
    if (c.completed) {
      EXPECT_EQ(result.status, c.status) << c.update_case;
    } else {
      EXPECT_NE(result.error, 0u) << c.update_case;
    }
  }
  EXPECT_NE(HttpGetNow(Url(L"newer"), Options()).body.find("=9.0.0"), std::string::npos);
}

TEST_F(HttpGetTest, ASilentServerEndsWithTheReceiveTimeout) {
  HttpGetOptions options = Options();
  options.receive_timeout_ms = 1500;
  const HttpGetResult result = HttpGetNow(Url(L"silent"), options);
  EXPECT_FALSE(result.completed);
}

// Waits for the answer message without dispatching anything else.
bool AnswerArrives(HWND window, UINT message, WPARAM id, std::chrono::milliseconds timeout) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
  MSG msg;
  do {
    while (PeekMessageW(&msg, window, message, message, PM_REMOVE)) {
      if (msg.wParam == id) return true;
    }
    Sleep(20);
  } while (GetTickCount64() < end);
  return false;
}

// A message-only window of the test's thread for the answers.
UniqueWindow AnswerWindow() {
  return UniqueWindow(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
}

TEST_F(HttpGetTest, TheComponentPostsItsAnswerToTheCallersWindow) {
  const UniqueWindow answers = AnswerWindow();
  ASSERT_TRUE(answers);
  TXHTTPGet get(answers.get(), WM_APP + 7, 42);
  ASSERT_TRUE(get.Start(Url(L"newer"), Options()));
  ASSERT_TRUE(AnswerArrives(answers.get(), WM_APP + 7, 42, 20s));
  const HttpGetResult result = get.TakeResult();
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.status, 200u);
}

TEST_F(HttpGetTest, AnAbandonedDownloadPostsNothing) {
  const UniqueWindow answers = AnswerWindow();
  ASSERT_TRUE(answers);
  {
    TXHTTPGet get(answers.get(), WM_APP + 8, 1);
    ASSERT_TRUE(get.Start(Url(L"silent"), Options()));
    Sleep(500);  // the request is on its way
  }  // abandoned here, without waiting for the 20 s of the server's silence
  EXPECT_FALSE(AnswerArrives(answers.get(), WM_APP + 8, 1, 2s));
}

TEST(HttpGetStart, OnlyHttpsAddressesAreFetched) {
  TXHTTPGet get(nullptr, WM_APP + 9, 1);
  EXPECT_FALSE(get.Start(L"http://localhost:1/update/checkupdate.txt", HttpGetOptions{}));
  EXPECT_FALSE(get.Start(L"not an address", HttpGetOptions{}));
}

}  // namespace
}  // namespace nimbril::testing
