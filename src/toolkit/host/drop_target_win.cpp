/*
 * Receives OLE drags over a window and passes them to a sink in client coordinates. DragEnter
 * reads the dragged files or text once into current_, and DragOver reuses that copy for each
 * movement until DragLeave or Drop clears it. Drop reads the data object anew. The sink answers
 * yes or no, and Answer turns this into an effect the drag source allows. Calls into the sink run
 * under GuardCallback, so an exception does not reach OLE.
 */
#include "toolkit/host/drop_target_win.h"

#include <shellapi.h>

#include "base/callback_guard.h"

namespace nimbril::host {

namespace {

// Releases a STGMEDIUM whatever it holds.
class Medium {
 public:
  Medium() = default;
  ~Medium() {
    if (medium_.tymed != TYMED_NULL) ReleaseStgMedium(&medium_);
  }
  Medium(const Medium&) = delete;
  Medium& operator=(const Medium&) = delete;
  STGMEDIUM* put() { return &medium_; }
  // Gives null for a medium of another kind, so a source that ignores the requested format is
  // treated like one without data.
  HGLOBAL global() const { return medium_.tymed == TYMED_HGLOBAL ? medium_.hGlobal : nullptr; }

 private:
  STGMEDIUM medium_{};
};

// Locks a global block for the guard's lifetime and accepts null, in which case data() is null and
// size() is 0.
class GlobalLock {
 public:
  // The leading colons are needed because the class hides the Windows function of the same name.
  explicit GlobalLock(HGLOBAL global) : global_(global), data_(global ? ::GlobalLock(global) : nullptr) {}
  ~GlobalLock() {
    if (data_) GlobalUnlock(global_);
  }
  GlobalLock(const GlobalLock&) = delete;
  GlobalLock& operator=(const GlobalLock&) = delete;
  void* data() const { return data_; }
  std::size_t size() const { return data_ ? GlobalSize(global_) : 0; }

 private:
  HGLOBAL global_;
  void* data_;
};

std::vector<std::wstring> ReadFiles(IDataObject* data) {
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  Medium medium;
  std::vector<std::wstring> files;
  if (FAILED(data->GetData(&format, medium.put())) || !medium.global()) return files;
  // Declared after the medium, so the block is unlocked before the medium is released.
  GlobalLock lock(medium.global());
  auto* drop = static_cast<HDROP>(lock.data());
  if (!drop) return files;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0) continue;
    // The reported length leaves out the terminator, so a path of 10 characters needs a buffer of
    // 11. The string is then cut to the count really copied.
    std::wstring path(length + 1, L'\0');
    const UINT copied = DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(copied);
    if (!path.empty()) files.push_back(std::move(path));
  }
  return files;
}

// Reads Unicode text up to the first zero or the end of the block, whichever comes first. Absent
// text and empty text both give an empty string.
std::wstring ReadText(IDataObject* data) {
  FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  Medium medium;
  if (FAILED(data->GetData(&format, medium.put())) || !medium.global()) return {};
  GlobalLock lock(medium.global());
  const auto* chars = static_cast<const wchar_t*>(lock.data());
  if (!chars) return {};
  // The block need not end in a zero: never read past its size.
  const std::size_t max = lock.size() / sizeof(wchar_t);
  std::size_t n = 0;
  while (n < max && chars[n] != L'\0') ++n;
  return std::wstring(chars, n);
}

}  // namespace

// Unpacks the mouse-message bits that OLE passes along. For example, keys = 9 is MK_LBUTTON (1)
// plus MK_CONTROL (8) and sets left_button and ctrl.
scene::KeyModifiers ModifiersFromKeyState(DWORD keys) {
  scene::KeyModifiers mods;
  mods.shift = (keys & MK_SHIFT) != 0;
  mods.ctrl = (keys & MK_CONTROL) != 0;
  mods.alt = (keys & MK_ALT) != 0;
  mods.left_button = (keys & MK_LBUTTON) != 0;
  mods.right_button = (keys & MK_RBUTTON) != 0;
  mods.middle_button = (keys & MK_MBUTTON) != 0;
  return mods;
}

DraggedData ReadDraggedData(IDataObject* data) {
  DraggedData result;
  if (!data) return result;
  result.files = ReadFiles(data);
  // Files take precedence: text is read only when no file path was found, so a result never
  // carries both.
  if (result.files.empty()) result.text = ReadText(data);
  return result;
}

DropTarget::DropTarget(HWND window, DropSink* sink) : window_(window), sink_(sink) {}

HRESULT DropTarget::QueryInterface(REFIID riid, void** object) noexcept {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDropTarget) {
    *object = static_cast<IDropTarget*>(this);
    // The caller receives a reference of its own and must release it.
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DropTarget::AddRef() noexcept { return ++refs_; }

ULONG DropTarget::Release() noexcept {
  // The count is kept in a local because the member is gone once the object deletes itself.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

POINT DropTarget::ToClient(POINTL pt) const {
  POINT p{pt.x, pt.y};
  // OLE reports screen positions, while the sink works in the window's client coordinates.
  ScreenToClient(window_, &p);
  return p;
}

// Picks one effect out of those the source allows, link before copy. If the source allows only a
// move, the answer is none even though the sink accepted.
DWORD DropTarget::Answer(bool accepted, DWORD allowed) const {
  if (!accepted) return DROPEFFECT_NONE;
  // A shell drop into the launcher makes a shortcut; it never moves the file.
  if (allowed & DROPEFFECT_LINK) return DROPEFFECT_LINK;
  if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  return DROPEFFECT_NONE;
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) noexcept {
  return GuardCallback([&] {
    current_ = ReadDraggedData(data);
    // Entering also counts as the first movement, so the sink is asked at once and the effect is
    // set for the entry point.
    return DragOver(keys, pt, effect);
  }, E_UNEXPECTED);
}

HRESULT DropTarget::DragOver(DWORD keys, POINTL pt, DWORD* effect) noexcept {
  if (!effect) return E_INVALIDARG;
  // The parameter carries the allowed effects in and the chosen one out. They are saved before it
  // is set to none, which then stands for an early return or an exception.
  const DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  return GuardCallback([&] {
    if (!sink_ || current_.Empty()) return S_OK;
    *effect = Answer(sink_->OnDragOver(ToClient(pt), ModifiersFromKeyState(keys), current_), allowed);
    return S_OK;
  }, E_UNEXPECTED);
}

HRESULT DropTarget::DragLeave() noexcept {
  return GuardCallback([&] {
    // Cleared before the sink is told, so the old data is gone even if the sink throws.
    current_ = {};
    if (sink_) sink_->OnDragLeave();
    return S_OK;
  }, E_UNEXPECTED);
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) noexcept {
  if (!effect) return E_INVALIDARG;
  const DWORD allowed = *effect;
  *effect = DROPEFFECT_NONE;
  return GuardCallback([&] {
    DraggedData dropped = ReadDraggedData(data);
    // The drag is over, so the stored copy goes before the sink runs; the sink works on the local
    // copy. OLE sends no DragLeave after a drop, so OnDrop is the last call the sink gets for this
    // drag.
    current_ = {};
    if (!sink_ || dropped.Empty()) return S_OK;
    *effect = Answer(sink_->OnDrop(ToClient(pt), ModifiersFromKeyState(keys), dropped), allowed);
    return S_OK;
  }, E_UNEXPECTED);
}

}  // namespace nimbril::host
