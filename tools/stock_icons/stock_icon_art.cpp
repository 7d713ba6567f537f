/*
 * Draws a fixed set of 256-pixel icons in code and returns them as named bitmaps. A table pairs
 * each name with a tile colour and a drawing function; a loop hands each row to a helper that
 * fills a rounded tile and then runs the function on it. The drawing functions share a small
 * wrapper that carries the painter and the tile colour. Later shapes cover earlier ones, so the
 * order of calls within a sign matters.
 */
#include "stock_icon_art.h"

#include <functional>

#include "toolkit/raster/painter.h"

namespace nimbril::tools {
namespace {

using raster::Affine;
using raster::Argb;
using raster::Painter;
using raster::PointF;
using raster::RectF;

constexpr Argb kWhite = 0xFFFFFFFFu;
const Affine kIdentity{};

// Lives only while one tile is drawn: it holds a reference to the caller's painter, so a sign must
// not keep it. Coordinates are absolute pixels on the 256-pixel canvas and don't follow
// kStockIconPx if that changes.
struct Sketch {
  Painter& p;
  Argb tile;

  void Rect(double x, double y, double w, double h, Argb c = kWhite) { p.FillRect({x, y, w, h}, kIdentity, c); }
  void Round(double x, double y, double w, double h, double r, Argb c = kWhite) {
    p.FillRoundRect({x, y, w, h}, r, kIdentity, c);
  }
  // A square whose corner radius is half its side, which rounds it into a circle.
  void Disc(double cx, double cy, double r, Argb c = kWhite) { Round(cx - r, cy - r, 2 * r, 2 * r, r, c); }
  void Ring(double cx, double cy, double r, double width, Argb c = kWhite) {
    p.StrokeRoundRect({cx - r, cy - r, 2 * r, 2 * r}, r, width, kIdentity, c);
  }
  void Frame(double x, double y, double w, double h, double width, Argb c = kWhite) {
    p.StrokeRoundRect({x, y, w, h}, 6, width, kIdentity, c);
  }
  void Tri(PointF a, PointF b, PointF c, Argb color = kWhite) { p.FillTriangle(a, b, c, kIdentity, color); }
  // Paints the tile colour over what is there instead of clearing to transparent, so it only
  // passes for a gap inside the tile.
  void Erase(double x, double y, double w, double h) { Rect(x, y, w, h, tile); }
  // The screen is inset 14 pixels on each side of the case. The stand ends at y 200 and the foot
  // starts at 196, so the overlap leaves no seam.
  void Monitor(bool dark_screen) {
    Round(40, 56, 176, 120, 12);
    Rect(54, 70, 148, 92, dark_screen ? 0xFF202830u : 0xFF3A7BD5u);
    Rect(116, 176, 24, 24);
    Round(84, 196, 88, 14, 6);
  }
};

using Drawing = std::function<void(Sketch&)>;

raster::Bitmap DrawTile(Argb tile, const Drawing& sign) {
  raster::Bitmap b(kStockIconPx, kStockIconPx);
  Painter painter(b.View());
  // Leaves an 8-pixel margin on every side: 8 + 240 + 8 = 256.
  painter.FillRoundRect({8, 8, 240, 240}, 44, kIdentity, tile);
  Sketch sketch{painter, tile};
  sign(sketch);
  return b;
}

void Globe(Sketch& s) {
  s.Ring(128, 128, 80, 12);
  s.p.StrokeRoundRect({96, 48, 64, 160}, 32, 10, kIdentity, kWhite);
  s.Rect(48, 123, 160, 10);
  s.Rect(123, 48, 10, 160);
  // This bar and the next are centred on y 92 and 164, 36 pixels either side of the middle. They
  // are shorter than the equator so that their ends stay within the circle.
  s.Rect(62, 88, 132, 8);
  s.Rect(62, 160, 132, 8);
}

void Folder(Sketch& s) {
  s.Round(40, 64, 72, 40, 10, 0xFFFFE9A8u);
  s.Round(40, 84, 176, 116, 14, 0xFFFFF4D2u);
}

void Document(Sketch& s) {
  s.Round(68, 40, 120, 176, 10);
  // Rows start at y 76, 102, 128, 154 and 180; the last is 48 wide instead of 80, like the short
  // end of a paragraph.
  for (int i = 0; i < 5; ++i) s.Rect(88, 76 + 26 * i, i == 4 ? 48 : 80, 10, s.tile);
}

}  // namespace

std::vector<StockIconArt> DrawStockIcons() {
  const std::vector<std::pair<std::wstring, std::pair<Argb, Drawing>>> designs = {
      {L"http", {0xFF2F80ED, Globe}},
      {L"ie", {0xFF1E88E5, Globe}},
      {L"Browser", {0xFF1E88E5, Globe}},
      {L"ftp", {0xFF2E9E6A, [](Sketch& s) {
         s.Tri({96, 48}, {48, 112}, {144, 112});
         // Starts 2 pixels above the arrowhead's base at y 112, so shaft and head join without a
         // gap.
         s.Rect(84, 110, 24, 90);
         s.Tri({160, 208}, {112, 144}, {208, 144});
         s.Rect(148, 56, 24, 90);
       }}},
      {L"Disk", {0xFF607080, [](Sketch& s) {
         s.Round(40, 92, 176, 72, 14);
         s.Disc(184, 128, 10, 0xFF4CD964u);
         s.Rect(60, 122, 88, 12, s.tile);
       }}},
      {L"Folder", {0xFFE0A526, Folder}},
      {L"Computer", {0xFF455A74, [](Sketch& s) { s.Monitor(false); }}},
      {L"Desktop", {0xFF3D6E8F, [](Sketch& s) {
         s.Monitor(false);
         s.Rect(70, 84, 60, 44, kWhite);
       }}},
      {L"ShowDesktop", {0xFF3D6E8F, [](Sketch& s) {
         s.Monitor(false);
         s.Rect(66, 146, 40, 10);
         s.Rect(112, 146, 40, 10);
       }}},
      {L"CloseMonitor", {0xFF37474F, [](Sketch& s) { s.Monitor(true); }}},
      {L"Document", {0xFF5C6BC0, Document}},
      {L"Pictures", {0xFF26A69A, [](Sketch& s) {
         s.Frame(44, 60, 168, 136, 12);
         s.Tri({60, 184}, {116, 104}, {172, 184});
         s.Tri({128, 184}, {160, 136}, {196, 184});
         s.Disc(170, 96, 14);
       }}},
      {L"Music", {0xFFD81B60, [](Sketch& s) {
         s.Disc(100, 178, 26);
         s.Rect(114, 56, 14, 124);
         s.Tri({128, 56}, {128, 100}, {180, 112});
       }}},
      {L"Network", {0xFF00897B, [](Sketch& s) {
         s.Round(100, 44, 56, 44, 8);
         s.Round(44, 168, 56, 44, 8);
         s.Round(156, 168, 56, 44, 8);
         s.Rect(122, 88, 12, 48);
         s.Rect(66, 130, 124, 12);
         s.Rect(66, 130, 12, 40);
         s.Rect(178, 130, 12, 40);
       }}},
      {L"RecycleBin", {0xFF78909C, [](Sketch& s) {
         s.Round(60, 64, 136, 16, 6);
         s.Rect(108, 48, 40, 18);
         // Two triangles sharing a diagonal form the tapering body, 112 pixels wide at the top and
         // 88 at the bottom.
         s.Tri({72, 88}, {184, 88}, {172, 208});
         s.Tri({72, 88}, {172, 208}, {84, 208});
         for (int i = 0; i < 3; ++i) s.Rect(100 + 24 * i, 104, 8, 88, s.tile);
       }}},
      {L"ControlPanel", {0xFF8E24AA, [](Sketch& s) {
         for (int i = 0; i < 3; ++i) {
           s.Rect(56, 74 + 54 * i, 144, 8);
           // Knob centres fall at x 96, 160 and 128 for i = 0, 1, 2; y is the track's top plus
           // half its 8-pixel height.
           s.Disc(i == 1 ? 160 : 96 + 16 * i, 78 + 54 * i, 16);
         }
       }}},
      {L"Run", {0xFF43A047, [](Sketch& s) {
         s.Frame(44, 52, 168, 152, 12);
         s.Rect(44, 52, 168, 28);
         s.Tri({108, 104}, {108, 180}, {168, 142});
       }}},
      {L"Shutdown", {0xFFE53935, [](Sketch& s) {
         s.Ring(128, 136, 66, 18);
         // Opens the top of the ring, and must come before the bar, which runs through the same
         // area.
         s.Erase(104, 50, 48, 60);
         s.Round(119, 40, 18, 100, 9);
       }}},
      {L"Restart", {0xFFFB8C00, [](Sketch& s) {
         s.Ring(128, 132, 70, 18);
         s.Erase(128, 48, 70, 60);
         s.Tri({112, 38}, {112, 100}, {160, 69});
       }}},
      {L"Logout", {0xFF6D4C41, [](Sketch& s) {
         s.Frame(48, 48, 100, 160, 14);
         s.Rect(100, 120, 80, 16);
         s.Tri({176, 92}, {176, 164}, {216, 128});
       }}},
      {L"Sleep", {0xFF3949AB, [](Sketch& s) {
         s.Disc(120, 128, 76);
         // A second disc in the tile colour, shifted up and right, hides part of the first and
         // leaves a crescent.
         s.Disc(156, 104, 66, s.tile);
       }}},
      {L"RasLink", {0xFF546E7A, [](Sketch& s) {
         s.p.StrokeRoundRect({40, 96, 108, 64}, 32, 16, kIdentity, kWhite);
         s.p.StrokeRoundRect({108, 96, 108, 64}, 32, 16, kIdentity, kWhite);
       }}},
  };
  std::vector<StockIconArt> out;
  // Results keep the table's order, and no check is made for duplicate names.
  for (const auto& [name, design] : designs) {
    out.push_back({name, DrawTile(design.first, design.second)});
  }
  return out;
}

}  // namespace nimbril::tools
