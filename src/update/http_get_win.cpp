#include "update/http_get_win.h"

#include <winhttp.h>

#include <array>
#include <mutex>
#include <thread>
#include <utility>

#include "base/callback_guard.h"

namespace nimbril {

struct HttpGetState {
  std::mutex mutex;
  bool abandoned = false;
  // Open handles of the running download, closed by whichever side ends it.
  std::array<HINTERNET, 3> handles{};  // session, connection, request
  HttpGetResult result;
};

namespace {

enum HandleSlot { kSession = 0, kConnection = 1, kRequest = 2 };

constexpr std::size_t kReadChunkBytes = 8 * 1024;

// The handles of one download. With shared state, the owner may close them from
// its thread to abandon the download; a blocked call then returns with an error.
class Handles {
 public:
  explicit Handles(HttpGetState* shared) : shared_(shared) {}
  ~Handles() {
    if (shared_) {
      std::lock_guard lock(shared_->mutex);
      if (!shared_->abandoned) CloseAll(shared_->handles);
      return;
    }
    CloseAll(own_);
  }
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;

  // False when the download was abandoned (the new handle is closed then).
  [[nodiscard]] bool Keep(HandleSlot slot, HINTERNET handle) {
    if (!shared_) {
      own_[slot] = handle;
      return true;
    }
    std::lock_guard lock(shared_->mutex);
    if (shared_->abandoned) {
      WinHttpCloseHandle(handle);
      return false;
    }
    shared_->handles[slot] = handle;
    return true;
  }
  bool abandoned() const {
    if (!shared_) return false;
    std::lock_guard lock(shared_->mutex);
    return shared_->abandoned;
  }

  static void CloseAll(std::array<HINTERNET, 3>& handles) noexcept {
    // Children first: the request, then its connection, then the session.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
      if (*it) WinHttpCloseHandle(std::exchange(*it, nullptr));
    }
  }

 private:
  HttpGetState* shared_;
  std::array<HINTERNET, 3> own_{};
};

struct UrlParts {
  std::wstring host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTPS_PORT;
  std::wstring path;  // with the query
};

bool CrackHttpsUrl(const std::wstring& url, UrlParts* out) {
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  parts.dwSchemeLength = static_cast<DWORD>(-1);
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return false;
  if (parts.nScheme != INTERNET_SCHEME_HTTPS || parts.dwHostNameLength == 0) return false;
  out->host.assign(parts.lpszHostName, parts.dwHostNameLength);
  out->port = parts.nPort;
  out->path.assign(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
  if (parts.lpszExtraInfo) out->path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (out->path.empty()) out->path = L"/";
  return true;
}

HINTERNET OpenSession(const std::wstring& agent) {
  HINTERNET session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
  // Older systems do not know the automatic proxy and refuse it.
  if (!session) {
    session = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  }
  return session;
}

// The address the answer finally came from, after any redirects.
std::wstring AnsweringUrl(HINTERNET request) {
  DWORD bytes = 0;
  WinHttpQueryOption(request, WINHTTP_OPTION_URL, nullptr, &bytes);
  if (bytes == 0) return {};
  std::wstring url(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(url.size() * sizeof(wchar_t));
  if (!WinHttpQueryOption(request, WINHTTP_OPTION_URL, url.data(), &bytes)) return {};
  url.resize(wcsnlen(url.c_str(), url.size()));
  return url;
}

// A redirect that ended on plain http. The policy set on the session already
// refuses one; this holds even where a system would not apply the policy. (Not
// every WinHTTP reports the address, so an empty answer passes.)
bool LandedOnPlainHttp(const std::wstring& url) {
  return url.size() >= 7 && _wcsnicmp(url.c_str(), L"http://", 7) == 0;
}

HttpGetResult Fail(DWORD error = GetLastError()) {
  HttpGetResult result;
  result.error = error ? error : ERROR_GEN_FAILURE;
  return result;
}

HttpGetResult Download(const std::wstring& url, const HttpGetOptions& options, HttpGetState* shared) {
  UrlParts parts;
  if (!CrackHttpsUrl(url, &parts)) return Fail(ERROR_WINHTTP_UNRECOGNIZED_SCHEME);
  Handles handles(shared);

  HINTERNET session = OpenSession(options.agent);
  if (!session) return Fail();
  if (!handles.Keep(kSession, session)) return Fail(ERROR_WINHTTP_OPERATION_CANCELLED);
  const int connect_ms = static_cast<int>(options.connect_timeout_ms);
  const int receive_ms = static_cast<int>(options.receive_timeout_ms);
  if (!WinHttpSetTimeouts(session, connect_ms, connect_ms, receive_ms, receive_ms)) return Fail();
  // Every redirect stays on https (the system's default too, said out loud).
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
  WinHttpSetOption(session, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));

  HINTERNET connection = WinHttpConnect(session, parts.host.c_str(), parts.port, 0);
  if (!connection) return Fail();
  if (!handles.Keep(kConnection, connection)) return Fail(ERROR_WINHTTP_OPERATION_CANCELLED);
  HINTERNET request = WinHttpOpenRequest(connection, L"GET", parts.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                         WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE | WINHTTP_FLAG_REFRESH);
  if (!request) return Fail();
  if (!handles.Keep(kRequest, request)) return Fail(ERROR_WINHTTP_OPERATION_CANCELLED);
  // The wait for the answer's headers has a limit of its own (90 s by default).
  DWORD response_ms = options.receive_timeout_ms;
  WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response_ms, sizeof(response_ms));

  if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(request, nullptr)) {
    return Fail();
  }
  if (handles.abandoned()) return Fail(ERROR_WINHTTP_OPERATION_CANCELLED);
  if (LandedOnPlainHttp(AnsweringUrl(request))) return Fail(ERROR_WINHTTP_REDIRECT_FAILED);

  HttpGetResult result;
  DWORD status_bytes = sizeof(result.status);
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &result.status, &status_bytes, WINHTTP_NO_HEADER_INDEX)) {
    return Fail();
  }
  std::array<char, kReadChunkBytes> chunk;
  for (;;) {
    if (handles.abandoned()) return Fail(ERROR_WINHTTP_OPERATION_CANCELLED);
    DWORD read = 0;
    if (!WinHttpReadData(request, chunk.data(), static_cast<DWORD>(chunk.size()), &read)) return Fail();
    if (read == 0) break;
    if (result.body.size() + read > options.max_body_bytes) return Fail(ERROR_INSUFFICIENT_BUFFER);
    result.body.append(chunk.data(), read);
  }
  result.completed = true;
  return result;
}

}  // namespace

HttpGetResult HttpGetNow(const std::wstring& url, const HttpGetOptions& options) {
  return GuardCallback([&] { return Download(url, options, nullptr); }, Fail(ERROR_GEN_FAILURE));
}

TXHTTPGet::TXHTTPGet(HWND notify, UINT message, WPARAM message_id)
    : notify_(notify), message_(message), message_id_(message_id) {}

TXHTTPGet::~TXHTTPGet() { Abandon(); }

bool TXHTTPGet::Start(const std::wstring& url, HttpGetOptions options) {
  if (state_) return false;  // one download per component
  UrlParts parts;
  if (!CrackHttpsUrl(url, &parts)) return false;
  auto state = std::make_shared<HttpGetState>();
  try {
    std::thread([state, url, options = std::move(options), notify = notify_, message = message_,
                 id = message_id_]() noexcept {
      HttpGetResult result =
          GuardCallback([&] { return Download(url, options, state.get()); }, Fail(ERROR_GEN_FAILURE));
      std::lock_guard lock(state->mutex);
      if (state->abandoned) return;
      state->result = std::move(result);
      PostMessageW(notify, message, id, 0);
    }).detach();
  } catch (...) {
    return false;
  }
  state_ = std::move(state);
  return true;
}

void TXHTTPGet::Abandon() noexcept {
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  if (state_->abandoned) return;
  state_->abandoned = true;
  // Closing the handles ends a call blocked on the network at once.
  Handles::CloseAll(state_->handles);
}

HttpGetResult TXHTTPGet::TakeResult() {
  if (!state_) return {};
  std::lock_guard lock(state_->mutex);
  return std::move(state_->result);
}

}  // namespace nimbril
