#pragma once
// Input events as the scene hands them to nodes. Positions are given twice: in
// scene (client) pixels and in the receiving node's own coordinates.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/scene/geometry.h"

namespace nimbril::scene {

enum class PointerButton { None, Left, Right, Middle };

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left_button = false;
  bool right_button = false;
  bool middle_button = false;
};

struct PointerEvent {
  PointF scene;
  PointF local;
  PointerButton button = PointerButton::None;
  KeyModifiers modifiers;
  int wheel_delta = 0;  // positive away from the user, one notch = 120
  bool handled = false;
};

struct KeyEvent {
  int key = 0;        // virtual-key code
  wchar_t character = 0;  // for character events
  KeyModifiers modifiers;
  bool handled = false;
};

// A shell drag over the scene: a file list, or else a text. Text over a text box
// goes straight from the window host into the box; elsewhere it reaches the nodes.
struct DragEvent {
  PointF scene;
  PointF local;
  KeyModifiers modifiers;
  std::vector<std::wstring> files;  // paths offered by the drag source, if any
  std::wstring text;                // the text offered when there are no files
  bool accept = false;              // set by a drag-over handler that takes the drop
};

enum class Cursor { Default, Arrow, Hand, IBeam, SizeAll, No, Wait };

}  // namespace nimbril::scene
