#pragma once

#include <string>
#include <vector>

// Writes 8-bit RGB rows (top row first) as a PNG that replaces `path` whole
// (see ReplacingFile): a failure leaves no partial file and `path` as it was.
// On failure returns false with a message in `error`.
bool writePng(const std::string& path, int width, int height,
              const std::vector<unsigned char>& rgbTopDown, std::string& error);
