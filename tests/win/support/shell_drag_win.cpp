#include "support/shell_drag_win.h"

#include <shlobj.h>

#include <cstring>

namespace nimbril::testing {
namespace {

// An HGLOBAL holding the files as the shell's DROPFILES block.
HGLOBAL MakeDropFiles(const std::vector<std::wstring>& files) {
  std::wstring list;
  for (const std::wstring& f : files) list += f + L'\0';
  list += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

HGLOBAL MakeText(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

HRESULT StandInData::QueryInterface(REFIID riid, void** out) {
  if (riid == IID_IUnknown || riid == IID_IDataObject) {
    *out = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT StandInData::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = format_ == CF_HDROP ? MakeDropFiles(files_) : MakeText(text_);
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT StandInData::QueryGetData(FORMATETC* format) {
  return format && format->cfFormat == format_ && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
}

HRESULT StandInData::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT StandInData::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
  if (direction != DATADIR_GET) return E_NOTIMPL;
  FORMATETC format{format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return SHCreateStdEnumFmtEtc(1, &format, out);
}

HRESULT StandInSource::QueryInterface(REFIID riid, void** out) {
  if (riid == IID_IUnknown || riid == IID_IDropSource) {
    *out = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT StandInSource::QueryContinueDrag(BOOL escape, DWORD) {
  if (escape) return DRAGDROP_S_CANCEL;
  // Under Wine the cursor position read back can lag behind the one set: after
  // enough looks, and long enough for a loaded machine to catch up, the user lets
  // go wherever the pointer is.
  if (++looks_ >= kMaxLooks && GetTickCount64() - started_ms_ >= kMaxHoldMs) return DRAGDROP_S_DROP;
  // A first nudge beside the point: the drag loop then sees the pointer arrive at
  // the point itself, however late the move before the drag was delivered.
  if (looks_ == 1) {
    SetCursorPos(point_.x + 1, point_.y);
    polls_ = 0;
    return S_OK;
  }
  POINT now{};
  GetCursorPos(&now);
  if (now.x != point_.x || now.y != point_.y) {
    SetCursorPos(point_.x, point_.y);
    polls_ = 0;
    return S_OK;
  }
  return ++polls_ >= 4 ? DRAGDROP_S_DROP : S_OK;
}

DWORD DropAtScreenPoint(POINT screen, IDataObject* data) {
  StandInSource source(screen);
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT hr = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

}  // namespace nimbril::testing
