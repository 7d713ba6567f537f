/*
 * Runs the low-level hooks on a dedicated thread and posts each change of a watched input to the
 * target window. Start passes a request to HookThreadMain, which seeds the filter, installs the
 * hooks, signals the result and then pumps messages until WM_QUIT; Windows calls the hook
 * procedures on that thread while it pumps. Afterwards the class steers the thread through posted
 * thread messages. Its own members have no lock, so its methods belong on one thread.
 */
#include "activation/input_hook_thread_win.h"

#include <atomic>

#include "activation/input_events.h"
#include "base/callback_guard.h"

namespace nimbril {
namespace {

// Thread messages to the hook thread.
constexpr UINT kReinstallHooks = WM_APP + 1;
constexpr UINT kDropHooks = WM_APP + 2;

struct HookTraits {
  static HHOOK Invalid() noexcept { return nullptr; }
  static bool IsValid(HHOOK h) noexcept { return h != nullptr; }
  static void Close(HHOOK h) noexcept { UnhookWindowsHookEx(h); }
};
using UniqueHook = UniqueResource<HHOOK, HookTraits>;

// Low-level hook procedures get no context, and one hook thread runs at a time: the
// filter lives here and is touched only by that thread.
struct HookTarget {
  std::atomic<HWND> window{nullptr};
  std::atomic<UINT> message{0};
};
HookTarget g_target;
InputEventFilter g_filter;

// Posting only queues the event. Sending it would hold up input until the window thread had
// answered.
void Post(const InputEvent& event) noexcept {
  PostMessageW(g_target.window.load(std::memory_order_relaxed), g_target.message.load(std::memory_order_relaxed),
               PackInputEvent(event), 0);
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM wp, LPARAM lp) noexcept {
  if (code == HC_ACTION && lp) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp);
    // The flag tells release from press for ordinary keys and for Alt combinations alike, so wp
    // need not be examined.
    if (auto event = g_filter.OnKey(key->vkCode, (key->flags & LLKHF_UP) == 0)) Post(*event);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

LRESULT CALLBACK MouseHook(int code, WPARAM wp, LPARAM lp) noexcept {
  if (code == HC_ACTION && wp != WM_MOUSEMOVE) {
    std::optional<InputEvent> event;
    switch (wp) {
      case WM_LBUTTONDOWN: event = g_filter.OnButton(MouseButton::Left, true); break;
      case WM_LBUTTONUP: event = g_filter.OnButton(MouseButton::Left, false); break;
      case WM_MBUTTONDOWN: event = g_filter.OnButton(MouseButton::Middle, true); break;
      case WM_MBUTTONUP: event = g_filter.OnButton(MouseButton::Middle, false); break;
      case WM_RBUTTONDOWN: event = g_filter.OnButton(MouseButton::Right, true); break;
      case WM_XBUTTONDOWN: event = g_filter.OnButton(MouseButton::X, true); break;
      default: break;
    }
    if (event) Post(*event);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// The top bit of the SHORT means the key is down now, which makes the value negative.
bool AsyncHeld(int key) { return GetAsyncKeyState(key) < 0; }

// What is held right now, so that the first release the hook sees is understood.
void SeedFilter() {
  g_filter.Reset();
  // Low-level hooks report the left and right codes of a modifier. Seeding the generic code
  // instead would leave its family held, as no release would clear that entry.
  for (unsigned key : {vk::kF12, vk::kLControl, vk::kRControl, vk::kLMenu, vk::kRMenu, vk::kLShift, vk::kRShift}) {
    g_filter.SetHeld(key, AsyncHeld(static_cast<int>(key)));
  }
  g_filter.SetHeld(MouseButton::Left, AsyncHeld(VK_LBUTTON));
  g_filter.SetHeld(MouseButton::Middle, AsyncHeld(VK_MBUTTON));
}

struct Hooks {
  UniqueHook keyboard;
  UniqueHook mouse;
};

bool Install(Hooks& hooks, bool keyboard, bool mouse) {
  // The old hooks go before new ones are set, so two sets do not coexist, and the filter is seeded
  // before the first new event can arrive.
  hooks = Hooks{};
  SeedFilter();
  HINSTANCE module = GetModuleHandleW(nullptr);
  if (keyboard) hooks.keyboard.reset(SetWindowsHookExW(WH_KEYBOARD_LL, &KeyboardHook, module, 0));
  if (mouse) hooks.mouse.reset(SetWindowsHookExW(WH_MOUSE_LL, &MouseHook, module, 0));
  // A hook that was not asked for counts as success.
  return (!keyboard || hooks.keyboard) && (!mouse || hooks.mouse);
}

struct StartRequest {
  bool keyboard = false;
  bool mouse = false;
  HANDLE ready = nullptr;
  bool installed = false;
};

DWORD WINAPI HookThreadMain(void* param) noexcept {
  return GuardCallback(
      [param]() -> DWORD {
        auto* request = static_cast<StartRequest*>(param);
        const bool keyboard = request->keyboard;
        const bool mouse = request->mouse;
        MSG msg;
        // A message posted to a thread without a queue is lost, so a Stop right after Start could
        // otherwise miss its WM_QUIT.
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // the thread's queue exists now
        Hooks hooks;
        request->installed = Install(hooks, keyboard, mouse);
        // Copied because the request sits on Start's stack, which may unwind as soon as the event
        // is set.
        const bool installed = request->installed;
        SetEvent(request->ready);  // `request` is gone after this
        if (!installed) return 1;
        // GetMessageW returns 0 for WM_QUIT and -1 on an error; either ends the loop.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
          if (msg.hwnd == nullptr && msg.message == kReinstallHooks) {
            Install(hooks, keyboard, mouse);
          } else if (msg.hwnd == nullptr && msg.message == kDropHooks) {
            hooks = Hooks{};
          } else {
            DispatchMessageW(&msg);
          }
        }
        return 0;
      },
      DWORD{1});
}

}  // namespace

bool InputHookThread::Start(bool keyboard, bool mouse) {
  Stop();
  if (!keyboard && !mouse) return true;
  // Stored before the thread exists, so the first hook call already finds its destination.
  g_target.window.store(target_);
  g_target.message.store(message_);
  UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!ready) return false;
  StartRequest request{keyboard, mouse, ready.get(), false};
  DWORD id = 0;
  // Created suspended so that the priority is in place before the thread runs its first
  // instruction.
  UniqueHandle thread(CreateThread(nullptr, 64 * 1024, &HookThreadMain, &request,
                                   STACK_SIZE_PARAM_IS_A_RESERVATION | CREATE_SUSPENDED, &id));
  if (!thread) return false;
  // Keys of the whole system pass through this thread: it must never queue behind others.
  SetThreadPriority(thread.get(), THREAD_PRIORITY_ABOVE_NORMAL);
  ResumeThread(thread.get());
  // The thread handle is waited on too: a thread that ends without setting the event would
  // otherwise block Start forever, and installed then still reads false.
  const HANDLE waits[] = {ready.get(), thread.get()};
  WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  if (!request.installed) {
    WaitForSingleObject(thread.get(), kStopWaitMs);
    return false;
  }
  thread_ = std::move(thread);
  thread_id_ = id;
  keyboard_ = keyboard;
  mouse_ = mouse;
  return true;
}

void InputHookThread::Stop() noexcept {
  if (!thread_) return;
  PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  WaitForSingleObject(thread_.get(), kStopWaitMs);
  thread_.reset();
  thread_id_ = 0;
  keyboard_ = mouse_ = false;
}

void InputHookThread::Reinstall() noexcept {
  if (thread_) PostThreadMessageW(thread_id_, kReinstallHooks, 0, 0);
}

void InputHookThread::DropHooksSilently() noexcept {
  if (thread_) PostThreadMessageW(thread_id_, kDropHooks, 0, 0);
}

}  // namespace nimbril
