// Named access to the animatable properties of every node.
#include <array>

#include "base/text.h"
#include "toolkit/scene/node.h"

namespace nimbril::scene {
namespace {

// One row ties a property name to plain function pointers. set goes through the node's public
// setters, so a write by name has the same effects as a direct call.
struct NamedProperty {
  const wchar_t* name;
  float (*get)(const Node&);
  void (*set)(Node&, float);
};

// Takes the thickness by value and hands back the copy with one side replaced, because SetMargins
// and SetPadding accept only a whole Thickness. Sides count 0 left, 1 top, 2 right, and any other
// number means bottom: {1, 2, 3, 4} with side 1 and v 9 gives {1, 9, 3, 4}.
Thickness WithSide(Thickness t, int side, float v) {
  (side == 0 ? t.left : side == 1 ? t.top : side == 2 ? t.right : t.bottom) = v;
  return t;
}

// Built on the first call and kept for the life of the program, so the row pointers returned by
// Find stay valid. The array size must match the rows: a larger size would leave a row with a null
// name for Find to compare.
const std::array<NamedProperty, 19>& Table() {
  static const std::array<NamedProperty, 19> table{{
      {L"Position.X", [](const Node& n) { return n.X(); }, [](Node& n, float v) { n.SetX(v); }},
      {L"Position.Y", [](const Node& n) { return n.Y(); }, [](Node& n, float v) { n.SetY(v); }},
      {L"Position.Z", [](const Node& n) { return n.Z(); }, [](Node& n, float v) { n.SetZ(v); }},
      {L"Scale.X", [](const Node& n) { return n.ScaleX(); }, [](Node& n, float v) { n.SetScale(v, n.ScaleY()); }},
      {L"Scale.Y", [](const Node& n) { return n.ScaleY(); }, [](Node& n, float v) { n.SetScale(n.ScaleX(), v); }},
      {L"Opacity", [](const Node& n) { return n.Opacity(); }, [](Node& n, float v) { n.SetOpacity(v); }},
      {L"RotateAngle.z", [](const Node& n) { return n.RotateAngle(); }, [](Node& n, float v) { n.SetRotateAngle(v); }},
      {L"RotateAngle", [](const Node& n) { return n.RotateAngle(); }, [](Node& n, float v) { n.SetRotateAngle(v); }},
      {L"Width", [](const Node& n) { return n.Width(); }, [](Node& n, float v) { n.SetWidth(v); }},
      {L"Height", [](const Node& n) { return n.Height(); }, [](Node& n, float v) { n.SetHeight(v); }},
      {L"Depth", [](const Node& n) { return n.Depth(); }, [](Node& n, float v) { n.SetDepth(v); }},
      {L"Margins.Left", [](const Node& n) { return n.Margins().left; }, [](Node& n, float v) { n.SetMargins(WithSide(n.Margins(), 0, v)); }},
      {L"Margins.Top", [](const Node& n) { return n.Margins().top; }, [](Node& n, float v) { n.SetMargins(WithSide(n.Margins(), 1, v)); }},
      {L"Margins.Right", [](const Node& n) { return n.Margins().right; }, [](Node& n, float v) { n.SetMargins(WithSide(n.Margins(), 2, v)); }},
      {L"Margins.Bottom", [](const Node& n) { return n.Margins().bottom; }, [](Node& n, float v) { n.SetMargins(WithSide(n.Margins(), 3, v)); }},
      {L"Padding.Left", [](const Node& n) { return n.Padding().left; }, [](Node& n, float v) { n.SetPadding(WithSide(n.Padding(), 0, v)); }},
      {L"Padding.Top", [](const Node& n) { return n.Padding().top; }, [](Node& n, float v) { n.SetPadding(WithSide(n.Padding(), 1, v)); }},
      {L"Padding.Right", [](const Node& n) { return n.Padding().right; }, [](Node& n, float v) { n.SetPadding(WithSide(n.Padding(), 2, v)); }},
      {L"Padding.Bottom", [](const Node& n) { return n.Padding().bottom; }, [](Node& n, float v) { n.SetPadding(WithSide(n.Padding(), 3, v)); }},
  }};
  return table;
}

// Names are compared whole and without regard to case; the first match wins, and nullptr means the
// name is not in the table.
const NamedProperty* Find(std::wstring_view name) {
  for (const NamedProperty& p : Table()) {
    if (EqualsNoCase(name, p.name)) return &p;
  }
  return nullptr;
}

}  // namespace

// The table is asked first, so a subclass can add names through GetExtraProperty but cannot
// redefine the ones listed here.
std::optional<float> Node::GetProperty(std::wstring_view name) const {
  if (const NamedProperty* p = Find(name)) return p->get(*this);
  return GetExtraProperty(name);
}

bool Node::SetProperty(std::wstring_view name, float value) {
  if (const NamedProperty* p = Find(name)) {
    p->set(*this, value);
    // True means that the name was known, even if the setter found nothing to change.
    return true;
  }
  return SetExtraProperty(name, value);
}

}  // namespace nimbril::scene
