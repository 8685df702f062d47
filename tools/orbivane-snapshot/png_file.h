#pragma once

#include <string>
#include <vector>

// Writes 8-bit RGB rows (top row first) as a PNG. The image goes to a
// temporary file beside `path` that is renamed over it only once complete, so
// a failure never leaves a partial file. On failure returns false with a
// message in `error`.
bool writePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgbTopDown, std::string& error);
