#pragma once
// A small setting page built on the dialog base the way the real dialogs are: its
// own class name, a caption set in TranslateCaptions, a control inside the frame.
// It reports what happened to it into counts that outlive it (closing frees it).
#include <functional>
#include <string>

#include "app/launcher_settings.h"
#include "app/settings_values.h"
#include "dialogs/show_setting_base_win.h"
#include "toolkit/scene/shape_nodes.h"

namespace nimbril::testing {

inline constexpr wchar_t kTestDialogClass[] = L"TfrmTestSetting";
inline constexpr raster::Argb kSwatchColour = 0xFFFF0000u;

struct DialogEvents {
  int translated = 0;
  int closes = 0;
  int destroyed = 0;
  int close_clicks_started = 0;
  std::function<void()> on_close_started;
};

class TfrmTestSetting final : public dialogs::TfrmShowSettingBase {
 public:
  explicit TfrmTestSetting(DialogEvents& events) : events_(events) {}

  void TranslateCaptions() override {
    ++events_.translated;
    WindowFrame1().SetTitle(L"Test page");
  }
  using TfrmCloseAni::WindowFrame1CloseClick;

 protected:
  const wchar_t* FormClassName() const override { return kTestDialogClass; }
  void FormCreate() override {
    TfrmShowSettingBase::FormCreate();
    // A red swatch in the far corner, where the collapse empties first.
    auto& swatch = WindowFrame1().Add<scene::RectangleNode>();
    swatch.SetBounds(dialogs::kShowSettingBaseWidth - 80, dialogs::kShowSettingBaseHeight - 60, 74, 54);
    scene::ShapeStyle style;
    style.fill = kSwatchColour;
    style.stroke_enabled = false;
    swatch.SetStyle(style);
  }
  void FormClose(dialogs::CloseAction& action) override {
    ++events_.closes;
    TfrmShowSettingBase::FormClose(action);
  }
  void FormDestroy() override {
    ++events_.destroyed;
    TfrmShowSettingBase::FormDestroy();
  }
  bool RepaintBeforeClose(const scene::Node& sender) const override {
    ++events_.close_clicks_started;
    if (events_.on_close_started) events_.on_close_started();
    return TfrmShowSettingBase::RepaintBeforeClose(sender);
  }

 private:
  DialogEvents& events_;
};

// Desk mode and the monitor index as a test sets them, put back afterwards.
class SettingsScope {
 public:
  SettingsScope() : saved_(MutableSettings()) {}
  ~SettingsScope() { MutableSettings() = saved_; }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;

 private:
  LauncherSettings saved_;
};

}  // namespace nimbril::testing
