#pragma once
// The shell's drag and drop into a scene window: an OLE drop target that reads the
// file list (CF_HDROP) or the text (CF_UNICODETEXT) of what is dragged and hands
// it, with the pointer in client pixels, to a sink that asks the scene.
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/handles_win.h"
#include "toolkit/scene/events.h"

namespace nimbril::host {

struct DraggedData {
  std::vector<std::wstring> files;
  std::wstring text;
  bool Empty() const { return files.empty() && text.empty(); }
};

class DropSink {
 public:
  virtual ~DropSink() = default;
  // Whether a drop at the client point would be taken.
  virtual bool OnDragOver(POINT client, const scene::KeyModifiers& mods, const DraggedData& data) = 0;
  virtual void OnDragLeave() = 0;
  virtual bool OnDrop(POINT client, const scene::KeyModifiers& mods, const DraggedData& data) = 0;
};

// Files and text of a data object; empty when it offers neither.
DraggedData ReadDraggedData(IDataObject* data);

// Reference counted: it starts with one reference, which its owner keeps in a
// ComPtr (ComPtr<DropTarget>::Attach(new DropTarget(...))).
class DropTarget final : public IDropTarget {
 public:
  DropTarget(HWND window, DropSink* sink);
  // The window is going away: every later call does nothing.
  void Disconnect() { sink_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) noexcept override;
  ULONG STDMETHODCALLTYPE AddRef() noexcept override;
  ULONG STDMETHODCALLTYPE Release() noexcept override;
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) noexcept override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) noexcept override;
  HRESULT STDMETHODCALLTYPE DragLeave() noexcept override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) noexcept override;

 private:
  ~DropTarget() = default;
  POINT ToClient(POINTL pt) const;
  DWORD Answer(bool accepted, DWORD allowed) const;

  std::atomic<ULONG> refs_{1};
  HWND window_;
  DropSink* sink_;
  DraggedData current_;
};

// Modifier keys and buttons from the key state OLE reports (MK_*).
scene::KeyModifiers ModifiersFromKeyState(DWORD keys);

}  // namespace nimbril::host
