#include "launch/system_actions_win.h"

#include <oleauto.h>
#include <shellapi.h>

#include <optional>

#include "base/handles_win.h"

namespace nimbril {
namespace {

class OwnedBstr {
 public:
  explicit OwnedBstr(const std::wstring& text) : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~OwnedBstr() { SysFreeString(value_); }
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  BSTR get() const { return value_; }

 private:
  BSTR value_;
};

class OwnedVariant {
 public:
  OwnedVariant() { VariantInit(&value_); }
  ~OwnedVariant() { VariantClear(&value_); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  VARIANT* get() { return &value_; }

 private:
  VARIANT value_;
};

struct ModuleTraits {
  static HMODULE Invalid() noexcept { return nullptr; }
  static bool IsValid(HMODULE h) noexcept { return h != nullptr; }
  static void Close(HMODULE h) noexcept { FreeLibrary(h); }
};
using UniqueModule = UniqueResource<HMODULE, ModuleTraits>;

// Calls a method of an automation object by name, with at most one text argument.
bool InvokeMethod(const wchar_t* prog_id, const wchar_t* method, const std::optional<std::wstring>& argument) {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(prog_id, &clsid))) return false;
  ComPtr<IDispatch> object;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                              object.put_void()))) {
    return false;
  }
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(method);
  if (FAILED(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) return false;

  std::optional<OwnedBstr> text;
  VARIANT arg;
  VariantInit(&arg);
  DISPPARAMS params{};
  if (argument) {
    text.emplace(*argument);
    if (!text->get()) return false;
    arg.vt = VT_BSTR;
    arg.bstrVal = text->get();  // owned by `text`
    params.rgvarg = &arg;
    params.cArgs = 1;
  }
  OwnedVariant result;
  return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.get(),
                                  nullptr, nullptr));
}

[[nodiscard]] bool EnableShutdownPrivilege() {
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid)) return false;
  return AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr) &&
         GetLastError() == ERROR_SUCCESS;
}

// An invisible top-most window on this thread: a box it owns stays above the
// full-screen launcher without tying this thread's input to the launcher's.
class TopmostOwner {
 public:
  TopmostOwner()
      : window_(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr)) {}
  HWND get() const { return window_.get(); }

 private:
  UniqueWindow window_;
};

}  // namespace

bool RunCommandLine(const std::wstring& command) { return InvokeMethod(L"WScript.Shell", L"Run", command); }

bool CallShellApplication(const wchar_t* method) {
  return InvokeMethod(L"Shell.Application", method, std::nullopt);
}

bool SuspendMachine() {
  using SetSuspendStateFn = BOOLEAN(WINAPI*)(BOOLEAN hibernate, BOOLEAN force_critical, BOOLEAN disable_wake);
  UniqueModule powrprof(LoadLibraryExW(L"powrprof.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!powrprof) return false;
  const auto set_suspend_state =
      reinterpret_cast<SetSuspendStateFn>(reinterpret_cast<void*>(GetProcAddress(powrprof.get(), "SetSuspendState")));
  if (!set_suspend_state) return false;
  // Without the privilege the call below fails by itself.
  (void)EnableShutdownPrivilege();
  return set_suspend_state(FALSE, FALSE, FALSE) != FALSE;
}

bool MonitorOff(HWND target) {
  const bool low = PostMessageW(target, WM_SYSCOMMAND, SC_MONITORPOWER, 1);
  const bool off = PostMessageW(target, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  return low && off;
}

bool EmptyRecycleBin() {
  TopmostOwner owner;
  return SUCCEEDED(SHEmptyRecycleBinW(owner.get(), nullptr, SHERB_NOPROGRESSUI | SHERB_NOSOUND));
}

}  // namespace nimbril
