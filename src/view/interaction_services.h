#pragma once
// What the pointer part needs of the launcher window and the system: whether the
// launcher shows or runs an effect, hiding it, the confirmation box, texts, waiting
// while messages run, the close box picture, retiring a deleted shortcut's cached
// icon and saving the drag setting.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/raster/bitmap.h"

namespace nimbril {

class TscItemData;

class InteractionServices {
 public:
  virtual ~InteractionServices() = default;
  virtual bool LauncherShowing() const = 0;
  // An appear or disappear effect runs.
  virtual bool EffectRunning() const = 0;
  virtual bool DeskMode() const = 0;
  virtual void HideLauncher() = 0;
  // The OK/Cancel question; true only for OK.
  [[nodiscard]] virtual bool Confirm(const std::wstring& text) = 0;
  virtual std::wstring Translate(std::wstring_view text) = 0;
  // Lets queued messages run for ms milliseconds.
  virtual void Wait(std::uint32_t ms) = 0;
  virtual raster::SharedBitmap LoadCloseBoxPicture() = 0;
  // Moves a deleted shortcut's cached icon into the backup's icon folder.
  virtual void RetireItemIcon(const TscItemData& item) = 0;
  virtual void SaveDisableIconDragMove(bool on) = 0;

 protected:
  InteractionServices() = default;
  InteractionServices(const InteractionServices&) = default;
  InteractionServices& operator=(const InteractionServices&) = default;
};

}  // namespace nimbril
