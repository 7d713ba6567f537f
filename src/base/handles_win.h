/*
 * Ties the lifetime of Win32 and COM resources to C++ objects. UniqueResource holds one value and
 * asks a traits type for the empty value, the validity test and the closing call; the aliases pair
 * each handle type with its traits. WindowDc and SelectObjectGuard undo a GetDC or SelectObject at
 * scope exit, ComPtr counts interface references, and ComApartment balances CoInitializeEx. Locals
 * are destroyed in reverse order, so declare a ComPtr after the ComApartment it depends on, and a
 * SelectObjectGuard after the owners of its DC and object.
 */
#pragma once
// Move-only owners for Win32 handles and COM interfaces: every handle the program
// opens is closed by exactly one of these.
#include <windows.h>
#include <objbase.h>

#include <utility>

namespace nimbril {

// Traits supplies Invalid(), IsValid() and Close() as static functions, so the object stores
// nothing but the value. After a release, a move out or a plain reset() it holds Invalid(), and
// the destructor closes nothing.
template <typename T, typename Traits>
class UniqueResource {
 public:
  UniqueResource() noexcept = default;
  // Takes ownership. The result of a failed call may be passed too: it tests false and is not
  // closed.
  explicit UniqueResource(T value) noexcept : value_(value) {}
  ~UniqueResource() { reset(); }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  UniqueResource(UniqueResource&& other) noexcept : value_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  T get() const noexcept { return value_; }
  explicit operator bool() const noexcept { return Traits::IsValid(value_); }
  // The caller becomes responsible for closing the returned value.
  T release() noexcept { return std::exchange(value_, Traits::Invalid()); }
  // The new value is stored before the old one is closed, so code reached from Close, such as a
  // window procedure during DestroyWindow, already sees the new state.
  void reset(T value = Traits::Invalid()) noexcept {
    T old = std::exchange(value_, value);
    if (Traits::IsValid(old)) Traits::Close(old);
  }
  // For out-parameters: frees the current value and hands out its address.
  T* put() noexcept {
    // Without this, the callee would overwrite a live handle and leak it. If the callee fails
    // without writing, the object stays empty.
    reset();
    return &value_;
  }

 private:
  T value_ = Traits::Invalid();
};

struct KernelHandleTraits {  // CreateEvent, CreateMutex, OpenProcess, threads …
  static HANDLE Invalid() noexcept { return nullptr; }
  static bool IsValid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) noexcept { CloseHandle(h); }
};
struct FileHandleTraits {  // CreateFile, whose failure value is INVALID_HANDLE_VALUE
  static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) noexcept { CloseHandle(h); }
};
// Search handles from FindFirstFile need FindClose; CloseHandle is the wrong call for them.
struct FindHandleTraits {
  static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static bool IsValid(HANDLE h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) noexcept { FindClose(h); }
};
struct RegKeyTraits {
  static HKEY Invalid() noexcept { return nullptr; }
  static bool IsValid(HKEY h) noexcept { return h != nullptr; }
  static void Close(HKEY h) noexcept { RegCloseKey(h); }
};
// A GDI object must not be deleted while it is selected into a DC, so a SelectObjectGuard using it
// has to end before its owner does.
template <typename G>
struct GdiObjectTraits {
  static G Invalid() noexcept { return nullptr; }
  static bool IsValid(G h) noexcept { return h != nullptr; }
  static void Close(G h) noexcept { DeleteObject(h); }
};
struct IconTraits {
  static HICON Invalid() noexcept { return nullptr; }
  static bool IsValid(HICON h) noexcept { return h != nullptr; }
  static void Close(HICON h) noexcept { DestroyIcon(h); }
};
// DestroyWindow works only on the thread that created the window, so the owner must be reset or
// destroyed on that thread.
struct WindowTraits {
  static HWND Invalid() noexcept { return nullptr; }
  static bool IsValid(HWND h) noexcept { return h != nullptr; }
  static void Close(HWND h) noexcept { DestroyWindow(h); }
};
// For DCs made by CreateCompatibleDC or CreateDC. One from GetDC is released, not deleted, and
// belongs in WindowDc.
struct MemoryDcTraits {
  static HDC Invalid() noexcept { return nullptr; }
  static bool IsValid(HDC h) noexcept { return h != nullptr; }
  static void Close(HDC h) noexcept { DeleteDC(h); }
};

using UniqueHandle = UniqueResource<HANDLE, KernelHandleTraits>;
using UniqueFile = UniqueResource<HANDLE, FileHandleTraits>;
using UniqueFind = UniqueResource<HANDLE, FindHandleTraits>;
using UniqueRegKey = UniqueResource<HKEY, RegKeyTraits>;
using UniqueBitmap = UniqueResource<HBITMAP, GdiObjectTraits<HBITMAP>>;
using UniqueFont = UniqueResource<HFONT, GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueResource<HBRUSH, GdiObjectTraits<HBRUSH>>;
using UniqueRegion = UniqueResource<HRGN, GdiObjectTraits<HRGN>>;
using UniqueIcon = UniqueResource<HICON, IconTraits>;
using UniqueWindow = UniqueResource<HWND, WindowTraits>;
using UniqueMemoryDc = UniqueResource<HDC, MemoryDcTraits>;

// A window DC from GetDC, released to its window.
class WindowDc {
 public:
  // A null hwnd gives the DC of the whole screen. If GetDC fails, dc_ is null and the destructor
  // does nothing.
  explicit WindowDc(HWND hwnd) noexcept : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ~WindowDc() {
    // ReleaseDC must run on the thread that called GetDC, so the object should not cross threads.
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Selects an object into a DC and puts the previous one back on scope exit.
class SelectObjectGuard {
 public:
  SelectObjectGuard(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(SelectObject(dc, obj)) {}
  ~SelectObjectGuard() {
    // Null and HGDI_ERROR are SelectObject's failure results; then there is no previous object to
    // restore.
    if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }
  SelectObjectGuard(const SelectObjectGuard&) = delete;
  SelectObjectGuard& operator=(const SelectObjectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A COM interface pointer that releases its reference.
template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr& o) noexcept : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr& operator=(const ComPtr& o) noexcept {
    // Adding the new reference before dropping the old one keeps the object alive on
    // self-assignment, when this pointer may hold the last reference.
    if (o.p_) o.p_->AddRef();
    reset();
    p_ = o.p_;
    return *this;
  }
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& o) noexcept {
    // Without this test a self-move would release the reference and leave the pointer empty.
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  // Takes over a reference the caller already owns.
  static ComPtr Attach(T* p) noexcept {
    ComPtr c;
    c.p_ = p;
    return c;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  void reset() noexcept {
    // p_ is cleared before Release runs, so code reached from the object's destruction finds an
    // empty pointer and cannot release it twice.
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  T** put() noexcept {
    reset();
    return &p_;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
  template <typename U>
  ComPtr<U> As() const noexcept {
    ComPtr<U> out;
    // QueryInterface has already added the reference that out takes over. When the interface is
    // not supported, out stays null.
    if (p_) p_->QueryInterface(__uuidof(U), out.put_void());
    return out;
  }

 private:
  T* p_ = nullptr;
};

// CoInitializeEx for one thread's lifetime.
class ComApartment {
 public:
  // S_FALSE, returned when the thread is already initialized in the same model, counts as success
  // and needs its own CoUninitialize. RPC_E_CHANGED_MODE is a failure and must not be balanced.
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) noexcept
      : ok_(SUCCEEDED(CoInitializeEx(nullptr, model))) {}
  ~ComApartment() {
    if (ok_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool ok() const noexcept { return ok_; }

 private:
  bool ok_;
};

}  // namespace nimbril
