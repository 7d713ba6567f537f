#pragma once
// Picture files made on the spot: the tests hand them to the launcher as the
// user's background or as the desktop wallpaper.
#include <functional>
#include <string>

namespace nimbril::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The bytes of a 24-bit bottom-up BMP painted by colour(x, y), y counted from the top.
std::string Bmp(int width, int height, const std::function<Rgb(int x, int y)>& colour);

}  // namespace nimbril::testing
