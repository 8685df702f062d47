/*
 * Turns square RGBA drawings into the images of a Windows icon and packs them into one .ico byte
 * sequence. The palette and true-colour functions each choose a palette and a way to index it,
 * then leave the layout to dib; the PNG image goes through libpng into the same kind of byte
 * vector. iconFile comes last, since its directory needs the length of each finished image.
 * Numbers in the DIBs and the directory go through put16 and put32, low byte first on any host.
 * `pixels` must hold size * size entries, top row first.
 */
#include "tools/make-icon/icon_images.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>

namespace {

struct Rgb {
    int r, g, b;
};

// The 16 colours of Windows' standard palette, in its order.
constexpr Rgb kVga[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

// Low half first: 40 is written as 28 00 00 00 in hexadecimal.
void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// Rows of DIBs are padded to 4 bytes.
std::uint32_t rowBytes(int size, int bits) {
    // Rounds up to whole 32-bit words: 48 pixels at 1 bit give 79 / 32 = 2 words, so 8 bytes, of
    // which 6 are used.
    return static_cast<std::uint32_t>((size * bits + 31) / 32 * 4);
}

// dib asks this both for the palette index and for the mask bit, so the two agree on which pixels
// show.
bool opaque(const Rgba8& p) {
    return p.a >= kOpaqueFrom;
}

// A colour difference weighted as the eye weighs the channels.
int distance(const Rgb& a, const Rgb& b) {
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    // Left squared, as only the order matters; the largest value, 9 * 255 * 255 = 585225, fits an
    // int.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// On a tie the lower index wins. The palette must not be empty, as the 0 returned then would point
// at nothing.
int nearest(const Rgb& colour, const std::vector<Rgb>& palette) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(palette.size()); ++i) {
        if (distance(colour, palette[static_cast<std::size_t>(i)]) <
            distance(colour, palette[static_cast<std::size_t>(best)]))
            best = i;
    }
    return best;
}

// What a palette image shows of a pixel: its light over black, as the saver
// draws it.
Rgb rgbOf(const Rgba8& p) {
    // Adding 127 rounds to the nearest: 200 at alpha 100 gives 20127 / 255 = 78. At alpha 255 the
    // channel is unchanged.
    const auto over = [&p](int c) { return (c * p.a + 127) / 255; };
    return {over(p.r), over(p.g), over(p.b)};
}

// BITMAPINFOHEADER, palette, colour rows and AND mask, both bottom row first.
// `index` gives a pixel's palette index (palette images) and is unused for 32 bits.
template <typename Index>
Bytes dib(const std::vector<Rgba8>& pixels, int size, int bits, const std::vector<Rgb>& palette,
          Index index) {
    const std::uint32_t colourRow = rowBytes(size, bits);
    const std::uint32_t maskRow = rowBytes(size, 1);
    const auto side = static_cast<std::uint32_t>(size);
    Bytes out;
    // The header's own length, the sum of the eleven fields written from here to the palette.
    put32(out, 40);
    put32(out, side);
    // Counts the colour rows and the mask rows together, so a 32-pixel image says 64.
    put32(out, 2 * side);
    put16(out, 1);
    put16(out, static_cast<unsigned>(bits));
    put32(out, 0);  // BI_RGB
    // At 32 pixels and 4 bits a colour row takes 16 bytes and a mask row 4, so 20 * 32 = 640.
    put32(out, (colourRow + maskRow) * side);
    put32(out, 0);
    put32(out, 0);
    // The reader finds the pixel rows by this count: 16 or 256 entries follow, or none at 32 bits.
    put32(out, static_cast<std::uint32_t>(palette.size()));
    put32(out, 0);
    for (const Rgb& c : palette) {
        out.push_back(static_cast<std::uint8_t>(c.b));
        out.push_back(static_cast<std::uint8_t>(c.g));
        out.push_back(static_cast<std::uint8_t>(c.r));
        out.push_back(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        const Rgba8* row = &pixels[static_cast<std::size_t>(y) * side];
        // Zeroed first: the padding must be defined, and the 4-bit case ORs its halves into the
        // byte.
        Bytes line(colourRow, 0);
        for (int x = 0; x < size; ++x) {
            const Rgba8& p = row[x];
            if (bits == 32) {
                // A pixel of alpha 0 is written as four zero bytes, whatever colour it carries.
                const bool seen = p.a > 0;
                line[static_cast<std::size_t>(x) * 4 + 0] = seen ? p.b : 0;
                line[static_cast<std::size_t>(x) * 4 + 1] = seen ? p.g : 0;
                line[static_cast<std::size_t>(x) * 4 + 2] = seen ? p.r : 0;
                line[static_cast<std::size_t>(x) * 4 + 3] = p.a;
            } else {
                // Transparent pixels are black: XORed on the screen they change nothing.
                const int i = opaque(p) ? index(p) : 0;
                if (bits == 8) {
                    line[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(i);
                } else {
                    // Two pixels share a byte, the left one in the high half: indices 9 and 1 give
                    // 0x91. An index must stay below 16.
                    line[static_cast<std::size_t>(x) / 2] |=
                        static_cast<std::uint8_t>(x % 2 == 0 ? i << 4 : i);
                }
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    // A set bit means transparent, with the leftmost pixel in the top bit: x = 10 sets 0x20 in
    // byte 1. The mask is written at every depth, 32 bits included.
    for (int y = size - 1; y >= 0; --y) {
        Bytes line(maskRow, 0);
        for (int x = 0; x < size; ++x) {
            if (!opaque(pixels[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)]))
                line[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Median cut: the box of colours with the widest channel is split at its
// median until there are `count` boxes; each gives its mean.
std::vector<Rgb> medianCut(const std::vector<Rgb>& colours, std::size_t count) {
    using Box = std::vector<Rgb>;
    std::vector<Box> boxes;
    // No colours give no box and so an empty palette, which paletteImage8 checks for.
    if (!colours.empty()) boxes.push_back(colours);
    const auto span = [](const Box& box, int channel) {
        int low = 255;
        int high = 0;
        for (const Rgb& c : box) {
            const int v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        return high - low;
    };
    while (boxes.size() < count) {
        int widest = -1;
        int widestChannel = 0;
        int widestSpan = 0;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            for (int channel = 0; channel < 3; ++channel) {
                const int s = span(boxes[static_cast<std::size_t>(i)], channel);
                // Being strict, this leaves ties to the earlier box and channel, and never picks a
                // box of a single colour. A chosen box thus has at least two entries, and neither
                // half comes out empty.
                if (s > widestSpan) {
                    widest = i;
                    widestChannel = channel;
                    widestSpan = s;
                }
            }
        }
        if (widest < 0) break;  // every box holds one colour
        Box& box = boxes[static_cast<std::size_t>(widest)];
        const auto key = [widestChannel](const Rgb& c) {
            const int v = widestChannel == 0 ? c.r : widestChannel == 1 ? c.g : c.b;
            // The whole colour follows the split channel, so entries that compare equal are
            // identical. std::sort may leave equal entries in any order, and the palette is still
            // the same each time.
            return std::array<int, 4>{v, c.r, c.g, c.b};
        };
        std::sort(box.begin(), box.end(),
                  [&](const Rgb& a, const Rgb& b) { return key(a) < key(b); });
        // The upper half is copied before the box shrinks: of 5 entries, 2 stay and 3 move.
        Box upper(box.begin() + static_cast<std::ptrdiff_t>(box.size() / 2), box.end());
        box.resize(box.size() / 2);
        // May reallocate `boxes` and leave `box` dangling, so it must come after the last use of
        // `box`.
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        long r = 0, g = 0, b = 0;
        for (const Rgb& c : box) {
            r += c.r;
            g += c.g;
            b += c.b;
        }
        const long n = static_cast<long>(box.size());
        // Half the count is added to round to the nearest: 10 and 13 give (23 + 1) / 2 = 12.
        // Repeated colours were kept, so common ones weigh more in the mean.
        palette.push_back({static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                           static_cast<int>((b + n / 2) / n)});
    }
    return palette;
}

// libpng hands over the file piece by piece; the pointer is the vector given to png_set_write_fn.
void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Must not return, as libpng cannot go on after an error. The message is copied first, then the
// jump lands at the setjmp in encodePng.
void onPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Replaces libpng's own handler, which would print warnings on standard error.
void onPngWarning(png_structp, png_const_charp) {}

// Kept apart from any C++ object with a destructor, since libpng unwinds by longjmp.
bool encodePng(const Rgba8* pixels, int size, Bytes* out, std::string* error) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, error, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first and 1 when onPngError jumps back, so any later error is cleaned up
    // here. `png` and `info` must not be changed after this point, or their values would be
    // indeterminate after the jump.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendPng, nullptr);
    png_set_compression_level(png, 9);
    const auto side = static_cast<png_uint_32>(size);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        // Rgba8 is four bytes in PNG's order.
        png_write_row(
            png, reinterpret_cast<png_const_bytep>(pixels + static_cast<std::size_t>(y) * side));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

IconImage paletteImage4(const std::vector<Rgba8>& pixels, int size) {
    // Entry 0 of this palette is already black, which is what dib gives transparent pixels.
    const std::vector<Rgb> palette(std::begin(kVga), std::end(kVga));
    return {size, 16, 4, dib(pixels, size, 4, palette, [&](const Rgba8& p) {
                return nearest(rgbOf(p), palette);
            })};
}

IconImage paletteImage8(const std::vector<Rgba8>& pixels, int size) {
    std::vector<Rgb> colours;
    for (const Rgba8& p : pixels) {
        // Pixels the mask hides are left out, so they take up no palette entries.
        if (opaque(p)) colours.push_back(rgbOf(p));
    }
    // Index 0 is the transparent pixels' black; the image's own colours follow.
    const std::vector<Rgb> chosen = medianCut(colours, 255);
    std::vector<Rgb> palette = {{0, 0, 0}};
    palette.insert(palette.end(), chosen.begin(), chosen.end());
    // An image with few colours is filled up with black, as the 0 in the directory's colour count
    // stands for 256.
    palette.resize(256, Rgb{0, 0, 0});
    return {size, 0, 8, dib(pixels, size, 8, palette, [&](const Rgba8& p) {
                // Searches the chosen colours alone and adds 1 to step over entry 0, so chosen[0]
                // is index 1. `chosen` is empty only when no pixel is opaque, and then dib never
                // calls this.
                return chosen.empty() ? 0 : 1 + nearest(rgbOf(p), chosen);
            })};
}

IconImage trueColourImage(const std::vector<Rgba8>& pixels, int size) {
    // With an empty palette no colour table is written, and at 32 bits dib never calls the index
    // function.
    return {size, 0, 32, dib(pixels, size, 32, {}, [](const Rgba8&) { return 0; })};
}

bool pngImage(const std::vector<Rgba8>& pixels, int size, IconImage& image, std::string& error) {
    static_assert(sizeof(Rgba8) == 4, "Rgba8 rows are PNG's RGBA rows");
    image = {size, 0, 32, {}};
    // Stands when a creation call returns null without a message; onPngError overwrites it
    // otherwise. It is also left there on success, so `error` counts only when the result is
    // false.
    error = "out of memory";
    return encodePng(pixels.data(), size, &image.data, &error);
}

Bytes iconFile(const std::vector<IconImage>& images) {
    Bytes out;
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, static_cast<unsigned>(images.size()));
    // The images start after a 6-byte header and 16 bytes per entry: with ten images the first
    // lies at 166.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const IconImage& image : images) {
        // 256 does not fit in a byte, so 0 stands for it.
        out.push_back(static_cast<std::uint8_t>(image.size >= 256 ? 0 : image.size));
        out.push_back(static_cast<std::uint8_t>(image.size >= 256 ? 0 : image.size));
        out.push_back(static_cast<std::uint8_t>(image.colours));
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, static_cast<unsigned>(image.bitCount));
        put32(out, static_cast<std::uint32_t>(image.data.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    // Must run in the order of the loop above, which worked out each offset from the lengths
    // before it.
    for (const IconImage& image : images)
        out.insert(out.end(), image.data.begin(), image.data.end());
    return out;
}
