// Shell drag and drop into the scene: a stand-in drag source runs the system's
// drag loop over the window and drops a file list or a text.
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "host_fixture_win.h"
#include "input_driver_win.h"
#include "support/test_support_win.h"
#include "toolkit/host/edit_node.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril::testing {
namespace {

using namespace std::chrono_literals;

// An HGLOBAL holding the files as the shell's DROPFILES block, or the text.
HGLOBAL MakeDropFiles(const std::vector<std::wstring>& files) {
  // Each path ends in a null and one more null ends the list: the files "a" and "b" give a, null,
  // b, null, null, five characters in all.
  std::wstring list;
  for (const std::wstring& f : files) list += f + L'\0';
  list += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
  // The caller owns the block. Zeroed memory leaves the header fields that aren't set below at 0.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // The offset from the start of the block to the list, which follows directly after the header.
  drop->pFiles = sizeof(DROPFILES);
  // The paths are UTF-16; without this flag they would be read as single-byte text.
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

HGLOBAL MakeText(const std::wstring& text) {
  // One character more for the terminating null, so "ab" takes 6 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);
  return memory;
}

// What Explorer offers when a file is dragged: one format, copied on request.
class StandInData final : public IDataObject {
 public:
  StandInData(CLIPFORMAT format, std::vector<std::wstring> files, std::wstring text)
      : format_(format), files_(std::move(files)), text_(std::move(text)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
      *out = static_cast<IDataObject*>(this);
      // COM requires a reference to be added for each interface pointer handed out.
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the test's stack

  // Makes a new block for each request. With pUnkForRelease null the receiver owns it and frees it
  // through ReleaseStgMedium, so the same block must never be handed out twice.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = format_ == CF_HDROP ? MakeDropFiles(files_) : MakeText(text_);
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // tymed is a set of flags, so a caller that accepts several kinds of storage matches as long
    // as HGLOBAL is among them.
    return format && format->cfFormat == format_ && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // The COM contract wants this pointer cleared even when the call isn't implemented.
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    // Formats are listed for reading only, as SetData isn't implemented.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC format{format_, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &format, out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  // Starts at 1 for the test that owns the object on its stack.
  std::atomic<ULONG> refs_{1};
  CLIPFORMAT format_;
  std::vector<std::wstring> files_;
  std::wstring text_;
};

// A user holding the pointer still over the target for a few looks of the drag
// loop, then letting go.
class StandInSource final : public IDropSource {
 public:
  // The point is in screen coordinates, the ones GetCursorPos and SetCursorPos use.
  explicit StandInSource(POINT screen_point) : point_(screen_point) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IDropSource) {
      *out = static_cast<IDropSource*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The source lives on the stack of DragOnto and outlasts the drag loop, so no count is kept and
  // fixed values are returned.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The drag loop asks this over and over. If the pointer has strayed it is put back and the count
  // starts again; otherwise the first three looks go on and the fourth drops. The button state is
  // ignored, as no real button is held.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    if (escape) return DRAGDROP_S_CANCEL;
    POINT now{};
    GetCursorPos(&now);
    if (now.x != point_.x || now.y != point_.y) {
      SetCursorPos(point_.x, point_.y);
      polls_ = 0;
      return S_OK;
    }
    return ++polls_ >= 4 ? DRAGDROP_S_DROP : S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  POINT point_;
  int polls_ = 0;
};

// Takes client coordinates and returns the effect the target chose, or none if the drag ended
// without a drop. DoDragDrop blocks until the source ends the drag, so the target's handlers have
// already run when this returns.
DWORD DragOnto(HWND window, int x, int y, IDataObject* data) {
  MoveTo(window, x, y);
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  StandInSource source(screen);
  DWORD effect = DROPEFFECT_NONE;
  // Copy and link are offered but not move, so a target can't ask for the original to be taken
  // away.
  const HRESULT hr = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

TEST_F(SceneWindowTest, FileDroppedFromTheShellArrivesWithItsPath) {
  auto& zone = scene().Root().Add<scene::RectangleNode>();
  zone.SetBounds(0, 0, kWidth, kHeight);
  std::vector<std::wstring> offered, dropped;
  scene::PointF drop_point;
  // Records what is offered during the drag, so the test can tell that the files are known before
  // the drop.
  zone.on.drag_over = [&](scene::Node&, scene::DragEvent& e) {
    offered = e.files;
    e.accept = true;
  };
  zone.on.drop = [&](scene::Node&, scene::DragEvent& e) {
    dropped = e.files;
    drop_point = e.scene;
    e.accept = true;
  };
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 10, 10));

  const std::vector<std::wstring> files{L"C:\\Program Files\\Tool\\tool.exe", L"C:\\Users\\me\\notes with spaces.txt"};
  StandInData data(CF_HDROP, files, L"");
  const DWORD effect = DragOnto(hwnd(), 150, 120, &data);
  PumpFor(50ms);
  EXPECT_EQ(dropped, files);
  EXPECT_EQ(offered, files);
  // The zone fills the window from 0, 0, and the drop's scene point is expected to equal the
  // client point given to DragOnto.
  EXPECT_EQ(drop_point.x, 150);
  EXPECT_EQ(drop_point.y, 120);
  // A shell drop into the scene links, never moves.
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
}

TEST_F(SceneWindowTest, DropOnANodeThatRefusesIsRefused) {
  auto& zone = scene().Root().Add<scene::RectangleNode>();
  zone.SetBounds(0, 0, kWidth, kHeight);
  bool dropped = false;
  // The refusal comes while the drag is over the node, so the drop handler must not be called at
  // all; the flag would show if it were.
  zone.on.drag_over = [&](scene::Node&, scene::DragEvent& e) { e.accept = false; };
  zone.on.drop = [&](scene::Node&, scene::DragEvent& e) {
    dropped = true;
    e.accept = false;
  };
  Settle();
  ASSERT_TRUE(MakeForeground(hwnd(), 10, 10));
  StandInData data(CF_HDROP, {L"C:\\a.txt"}, L"");
  // DragOnto gives no effect both for a refused drop and for a cancelled drag.
  EXPECT_EQ(DragOnto(hwnd(), 150, 120, &data), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_FALSE(dropped);
}

TEST_F(SceneWindowTest, TextDroppedOnATextBoxIsInserted) {
  auto& edit = scene().Root().Add<host::TkxEdit>();
  edit.SetBounds(20, 100, 240, 26);
  edit.SetText(L"ab");
  int changes = 0;
  edit.on_change = [&](host::TkxEdit&) { ++changes; };
  Settle();
  // The point lies outside the text box, which spans x 20 to 260 and y 100 to 126.
  ASSERT_TRUE(MakeForeground(hwnd(), 400, 10));
  // The text holds a line break, which the box can't show on its single line; the result has one
  // space in place of the two characters.
  StandInData data(CF_UNICODETEXT, {}, L"dropped\r\ntext");
  // Which effect the box picks is left open; it just has to accept.
  EXPECT_NE(DragOnto(hwnd(), 100, 113, &data), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(edit.Text(), L"abdropped text");
  // The whole text goes in as one change, not one per character.
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace nimbril::testing
