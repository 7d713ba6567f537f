#include "items/icon_extract_win.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>

#include <vector>

#include "base/file_io.h"
#include "base/path_util.h"
#include "base/text.h"
#include "items/icon_canvas.h"
#include "items/icon_compose.h"
#include "items/icon_rules.h"
#include "toolkit/image_codec_win.h"

namespace nimbril {
namespace {

// IImageList's interface id (the import library of some toolchains lacks it).
constexpr IID kIidImageList = {0x46EB5926, 0x582E, 0x4017, {0x9F, 0xDF, 0xE8, 0x99, 0x8D, 0xAA, 0x09, 0x50}};

// Owns the bitmaps GetIconInfo hands out.
struct IconBitmaps {
  UniqueBitmap color;
  UniqueBitmap mask;
};

bool ReadBitmapBits(HBITMAP bitmap, int width, int height, int bit_count,
                    std::vector<std::uint8_t>& out, int& stride) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bit_count);
  info.header.biCompression = BI_RGB;
  stride = ((width * bit_count + 31) / 32) * 4;
  out.assign(static_cast<std::size_t>(stride) * height, 0);
  UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return false;
  return GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(height), out.data(),
                   reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height;
}

bool MaskBit(const std::vector<std::uint8_t>& bits, int stride, int x, int y) {
  return (bits[static_cast<std::size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
}

// The icon's pixels: colour (straight BGRA) and the mask's transparency. A
// monochrome icon keeps both halves in its mask: AND on top, XOR below.
bool ReadIconPixels(HICON icon, IconPixels& pixels) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  IconBitmaps owned{UniqueBitmap(info.hbmColor), UniqueBitmap(info.hbmMask)};
  BITMAP mask_header{};
  if (!owned.mask || !GetObjectW(owned.mask.get(), sizeof(mask_header), &mask_header)) return false;
  const bool monochrome = !owned.color;
  const int width = mask_header.bmWidth;
  const int height = monochrome ? mask_header.bmHeight / 2 : mask_header.bmHeight;
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024) return false;

  std::vector<std::uint8_t> mask_bits;
  int mask_stride = 0;
  const int mask_rows = monochrome ? height * 2 : height;
  if (!ReadBitmapBits(owned.mask.get(), width, mask_rows, 1, mask_bits, mask_stride)) return false;

  pixels.width = width;
  pixels.height = height;
  pixels.color.assign(static_cast<std::size_t>(width) * height, 0);
  pixels.mask_alpha.assign(static_cast<std::size_t>(width) * height, 0);
  std::vector<std::uint8_t> color_bits;
  int color_stride = 0;
  if (!monochrome &&
      !ReadBitmapBits(owned.color.get(), width, height, 32, color_bits, color_stride)) {
    return false;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      const bool transparent = MaskBit(mask_bits, mask_stride, x, y);
      pixels.mask_alpha[i] = transparent ? 0 : 255;
      if (monochrome) {
        const bool white = MaskBit(mask_bits, mask_stride, x, y + height);
        pixels.color[i] = white ? 0x00FFFFFFu : 0;
      } else {
        const std::uint8_t* p = color_bits.data() + static_cast<std::size_t>(y) * color_stride + x * 4;
        pixels.color[i] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                          static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      }
    }
  }
  return true;
}

// A module loaded only to read its resources.
struct ResourceModuleTraits {
  static HMODULE Invalid() noexcept { return nullptr; }
  static bool IsValid(HMODULE h) noexcept { return h != nullptr; }
  static void Close(HMODULE h) noexcept { FreeLibrary(h); }
};
using UniqueResourceModule = UniqueResource<HMODULE, ResourceModuleTraits>;

// The name of the first icon group, the one the shell shows for a program. Names
// that are texts are copied: their pointers die with the enumeration.
struct FirstIconGroup {
  std::wstring text;
  WORD id = 0;
  bool found = false;
  LPCWSTR Name() const { return text.empty() ? MAKEINTRESOURCEW(id) : text.c_str(); }
};

BOOL CALLBACK TakeFirstIconGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) noexcept {
  auto* first = reinterpret_cast<FirstIconGroup*>(param);
  try {
    if (IS_INTRESOURCE(name)) {
      first->id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    } else {
      first->text = name;
    }
    first->found = true;
  } catch (...) {
  }
  return FALSE;
}

// A resource's bytes; they stay valid while the module is loaded.
std::pair<const BYTE*, DWORD> ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return {nullptr, 0};
  HGLOBAL loaded = LoadResource(module, found);
  const DWORD size = SizeofResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes || size == 0) return {nullptr, 0};
  return {static_cast<const BYTE*>(bytes), size};
}

// The picture at the file's index in the system image list of the size class.
UniqueIcon SystemImageListIcon(const std::wstring& path, ShellIconSize size) {
  ComApartment com;
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                      SHGFI_SYSICONINDEX | SHGFI_SHELLICONSIZE)) {
    return {};
  }
  ComPtr<IImageList> list;
  const int list_kind = size == ShellIconSize::kJumbo ? SHIL_JUMBO : SHIL_EXTRALARGE;
  if (FAILED(SHGetImageList(list_kind, kIidImageList, list.put_void()))) return {};
  HICON icon = nullptr;
  if (FAILED(list->GetIcon(info.iIcon, ILD_NORMAL, &icon))) return {};
  return UniqueIcon(icon);
}

bool IsProgramFile(const std::wstring& path) {
  return EqualsNoCase(ExtensionPart(path), L".exe") && FileExists(path);
}

}  // namespace

UniqueIcon ProgramIconFromResources(const std::wstring& path, int size_px) {
  UniqueResourceModule module(LoadLibraryExW(
      path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) return {};
  FirstIconGroup group;
  EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirstIconGroup,
                     reinterpret_cast<LONG_PTR>(&group));
  if (!group.found) return {};
  const auto [directory, directory_size] =
      ResourceBytes(module.get(), group.Name(), MAKEINTRESOURCEW(14));
  if (!directory || directory_size < 6) return {};
  const int image_id = LookupIconIdFromDirectoryEx(const_cast<BYTE*>(directory), TRUE, size_px,
                                                   size_px, LR_DEFAULTCOLOR);
  if (image_id <= 0) return {};
  const auto [image, image_size] =
      ResourceBytes(module.get(), MAKEINTRESOURCEW(image_id), MAKEINTRESOURCEW(3) /* RT_ICON */);
  if (!image) return {};
  // Width and height 0: the image at its own size, so a program that only has a
  // 48 px picture is not blown up.
  return UniqueIcon(CreateIconFromResourceEx(const_cast<BYTE*>(image), image_size, TRUE,
                                             0x00030000, 0, 0, LR_DEFAULTCOLOR));
}

ShellIconSize PreferredShellIconSize() {
  // Every system this program runs on has the jumbo list (version 6 and later).
  return ShellIconSize::kJumbo;
}

UniqueIcon GetShellIcon(const std::wstring& path, ShellIconSize size) {
  // The shell shows a program's own first icon; read it from the file so the
  // result does not depend on a shell that hands out a generic picture instead.
  if (IsProgramFile(path)) {
    UniqueIcon own = ProgramIconFromResources(
        path, size == ShellIconSize::kJumbo ? kJumboIconPx : kLargeIconPx);
    if (own) return own;
  }
  return SystemImageListIcon(path, size);
}

raster::Bitmap IconToBitmap(HICON icon, ShellIconSize size) {
  IconPixels pixels;
  if (!icon || !ReadIconPixels(icon, pixels)) return {};
  return MakeIconCanvas(pixels, size == ShellIconSize::kJumbo);
}

bool IconToPng(HICON icon, const std::wstring& target, ShellIconSize size) {
  const raster::Bitmap canvas = IconToBitmap(icon, size);
  return !canvas.Empty() && SavePng(canvas.View(), target);
}

bool ImageFileToPng(const std::wstring& source, const std::wstring& target) {
  // Decoding at most four times the thumbnail keeps huge photos cheap and still
  // leaves the final shrink an area average.
  const std::optional<raster::Bitmap> picture = DecodeImageFile(source, kThumbnailPx * 4);
  if (!picture || picture->Empty()) return false;
  const raster::Bitmap thumbnail = MakeThumbnail(picture->View());
  return SavePng(thumbnail.View(), target);
}

bool ExtractIconToPng(const std::wstring& source, const std::wstring& target) {
  if (IsThumbnailPicture(source) && FileExists(source)) return ImageFileToPng(source, target);
  const ShellIconSize size = PreferredShellIconSize();
  const UniqueIcon icon = GetShellIcon(source, size);
  return icon && IconToPng(icon.get(), target, size);
}

}  // namespace nimbril
