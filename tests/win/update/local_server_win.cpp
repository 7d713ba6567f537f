/*
 * Finds the already running local HTTPS server from its state folder and changes the machine for a
 * scope so that programs accept the server's certificate and opened addresses are recorded.
 * FindLocalServer comes first, since the LocalServer it returns carries the ports for building
 * addresses and the folder that TrustedTestCa reads its certificate from. TrustedTestCa and
 * RecordedBrowser make their change in the constructor and undo it in the destructor, so each must
 * outlive the processes that depend on it. Registry and store failures don't throw; only
 * TrustedTestCa reports its outcome, through ok().
 */
#include "local_server_win.h"

#include <wincrypt.h>

#include <sstream>

#include "support/test_support_win.h"

namespace nimbril::testing {
namespace {

constexpr const wchar_t* kSchemes[] = {L"http", L"https"};

// "/tmp/srv" becomes "Z:\tmp\srv\". The closing backslash is a rule that callers rely on: they
// append bare file names such as "ports.txt" to the folder.
std::wstring WindowsPath(const std::string& unix_path) {
  std::wstring out = L"Z:";
  for (char c : unix_path) out.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c)));
  if (out.back() != L'\\') out.push_back(L'\\');
  return out;
}

std::wstring OpenCommandKey(const wchar_t* scheme) {
  return std::wstring(L"Software\\Classes\\") + scheme + L"\\shell\\open\\command";
}

std::optional<std::wstring> ReadDefault(const std::wstring& key_path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  UniqueRegKey owned(key);
  wchar_t value[4096] = {};
  // One character of the zeroed buffer is held back, so the text stays terminated even when the
  // stored value has no terminator.
  DWORD bytes = sizeof(value) - sizeof(wchar_t);
  if (RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

void WriteDefault(const std::wstring& key_path, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  UniqueRegKey owned(key);
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

std::wstring LocalServer::Server(const std::wstring& update_case, bool trusted) const {
  return L"https://localhost:" + std::to_wstring(trusted ? https_port : untrusted_port) + L"/" + update_case;
}

std::string LocalServer::Requests() const { return ReadBytes(folder + L"requests.log"); }

std::optional<LocalServer> FindLocalServer() {
  char dir[1024] = {};
  if (!GetEnvironmentVariableA("NIMBRIL_TEST_SERVER_DIR", dir, sizeof(dir) - 1)) return std::nullopt;
  LocalServer server;
  server.folder = WindowsPath(dir);
  std::istringstream ports(ReadBytes(server.folder + L"ports.txt"));
  // The order is fixed: trusted HTTPS, untrusted HTTPS, plain HTTP. Fewer than three readable
  // numbers count as no server.
  if (!(ports >> server.https_port >> server.untrusted_port >> server.http_port)) return std::nullopt;
  return server;
}

TrustedTestCa::TrustedTestCa(const LocalServer& server) : der_(ReadBytes(server.folder + L"ca.der")) {
  HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
  if (!store || der_.empty()) return;
  // Replacing an existing entry lets the add succeed when the same certificate is already in the
  // store.
  added_ = CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der_.data()),
                                            static_cast<DWORD>(der_.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                            nullptr) != FALSE;
  CertCloseStore(store, 0);
}

TrustedTestCa::~TrustedTestCa() {
  if (!added_) return;
  HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
  if (!store) return;
  PCCERT_CONTEXT wanted = CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der_.data()), static_cast<DWORD>(der_.size()));
  if (wanted) {
    // The store is searched for the very certificate that was added, which is why der_ is kept for
    // the object's whole life.
    PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted, nullptr);
    if (found) CertDeleteCertificateFromStore(found);  // frees `found`
    CertFreeCertificateContext(wanted);
  }
  CertCloseStore(store, 0);
}

RecordedBrowser::RecordedBrowser(const std::wstring& recorder, const std::wstring& log) {
  SetEnvironmentVariableW(L"NIMBRIL_OPEN_LOG", log.c_str());
  for (int i = 0; i < 2; ++i) {
    // The old command has to be read before the next line overwrites it; an empty saved_ entry
    // tells the destructor that there was none to put back.
    saved_[i] = ReadDefault(OpenCommandKey(kSchemes[i]));
    // The shell puts the address in place of %1. Both parts are quoted so that spaces in the
    // recorder's path or in the address don't split them.
    WriteDefault(OpenCommandKey(kSchemes[i]), L"\"" + recorder + L"\" \"%1\"");
  }
}

RecordedBrowser::~RecordedBrowser() {
  for (int i = 0; i < 2; ++i) {
    if (saved_[i]) {
      WriteDefault(OpenCommandKey(kSchemes[i]), *saved_[i]);
    } else {
      RegDeleteKeyW(HKEY_LOCAL_MACHINE, OpenCommandKey(kSchemes[i]).c_str());
    }
  }
  SetEnvironmentVariableW(L"NIMBRIL_OPEN_LOG", nullptr);
}

}  // namespace nimbril::testing
