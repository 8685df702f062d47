#pragma once

#include <cstdint>
#include <vector>

// The program's icon, drawn once and sampled at every size: a slanted disc of
// glowing particles, as the saver shows it, on nothing. Fully determined by
// its constants (no clock, no seed from outside).

struct Rgba8 {
    std::uint8_t r, g, b, a;  // straight (not premultiplied) alpha
};

// `size` x `size` pixels, top row first. The glow is light over black: its
// alpha is its brightness, its colour what it adds, so over black it shows as
// the saver does and over anything else as a glow.
std::vector<Rgba8> drawIcon(int size);
