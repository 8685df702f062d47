#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make-icon/icon_drawing.h"

// The images of an icon file, each as the directory lists it and its bytes.
// Palette and 32-bit images are DIBs (BITMAPINFOHEADER, colours, the AND
// mask after the colour rows, both bottom row first, the height counting
// both); the largest is a PNG, as Vista and later read it.

using Bytes = std::vector<std::uint8_t>;

struct IconImage {
    int size;      // pixels a side; 256 is written as 0 in the directory
    int colours;   // palette entries the directory names: 16, or 0 for none or 256
    int bitCount;  // 4, 8 or 32
    Bytes data;
};

// A pixel with less alpha than this is transparent where only the AND mask counts.
constexpr std::uint8_t kOpaqueFrom = 64;

// 4 bits: the 16 colours every Windows display has (the VGA palette).
IconImage paletteImage4(const std::vector<Rgba8>& pixels, int size);
// 8 bits: 255 colours chosen for the image by median cut, and black.
IconImage paletteImage8(const std::vector<Rgba8>& pixels, int size);
// 32 bits: BGRA with alpha, and the AND mask for the systems that ignore alpha.
IconImage trueColourImage(const std::vector<Rgba8>& pixels, int size);
// PNG, 8-bit RGBA, with no chunk that varies from run to run. False with
// `error` set when libpng fails.
bool pngImage(const std::vector<Rgba8>& pixels, int size, IconImage& image, std::string& error);

// The .ico file: the directory, then the images in the order given.
Bytes iconFile(const std::vector<IconImage>& images);
