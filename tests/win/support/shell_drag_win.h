#pragma once
// A stand-in for Explorer's side of a drag: the data object a file or text drag
// offers, and a drag source that holds the pointer still over the target for a few
// looks of the system's drag loop, then lets go.
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <string>
#include <vector>

namespace nimbril::testing {

// What Explorer offers when files (CF_HDROP) or a text (CF_UNICODETEXT) are
// dragged: one format, copied on request.
class StandInData final : public IDataObject {
 public:
  StandInData(CLIPFORMAT format, std::vector<std::wstring> files, std::wstring text)
      : format_(format), files_(std::move(files)), text_(std::move(text)) {}
  static StandInData Files(std::vector<std::wstring> files) { return {CF_HDROP, std::move(files), L""}; }
  static StandInData Text(std::wstring text) { return {CF_UNICODETEXT, {}, std::move(text)}; }
  StandInData(StandInData&& other) noexcept
      : format_(other.format_), files_(std::move(other.files_)), text_(std::move(other.text_)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the test's stack
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::atomic<ULONG> refs_{1};
  CLIPFORMAT format_;
  std::vector<std::wstring> files_;
  std::wstring text_;
};

// A user holding the pointer still at a screen point, then letting go.
class StandInSource final : public IDropSource {
 public:
  explicit StandInSource(POINT screen_point) : point_(screen_point), started_ms_(GetTickCount64()) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override;
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  static constexpr int kMaxLooks = 60;
  static constexpr ULONGLONG kMaxHoldMs = 3000;
  POINT point_;
  int polls_ = 0;
  int looks_ = 0;
  ULONGLONG started_ms_;
};

// Runs the system's drag loop with the data dropped at the screen point (the
// calling thread needs OLE); the effect the target chose, or DROPEFFECT_NONE
// when it refused.
DWORD DropAtScreenPoint(POINT screen, IDataObject* data);

}  // namespace nimbril::testing
