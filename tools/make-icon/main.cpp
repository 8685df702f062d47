// Draws the program's icon, a slanted disc of glowing particles, and writes it
// as a Windows .ico file: one 32 x 32 image, 16 colours (4 bits per pixel),
// stored as a DIB with XOR (colour) and AND (transparency) masks.
//
// The drawing is fully determined by the constants below (no clock, no seed
// from outside), so running the tool again reproduces res/orbivane.ico byte
// for byte.
//
//   make-icon <output.ico>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr int kColours = 16;
constexpr int kSubsamples = 4;  // per axis, for soft edges
constexpr float kPi = 3.14159265f;

struct Rgb {
    std::uint8_t r, g, b;
};

// Index 0 is black (and is what transparent pixels hold). Indices 1..kRampTop
// are the glow from faint blue to white; the rest are particle colours.
constexpr int kRampTop = 11;
constexpr Rgb kPalette[kColours] = {
    {0, 0, 0},       {18, 12, 52},    {30, 22, 92},    {42, 34, 134},
    {58, 50, 172},   {74, 74, 206},   {98, 106, 230},  {128, 140, 244},
    {164, 178, 250}, {200, 210, 255}, {230, 236, 255}, {255, 255, 255},
    {217, 0, 0},     {0, 204, 128},   {255, 255, 0},   {204, 153, 153},
};
constexpr int kFirstSpeck = 12;

// The disc: tilted towards the viewer (minor/major axis ratio) and turned a
// little in the image plane, with three arms that sweep as they leave the axis.
constexpr float kRadius = 14.5f;
constexpr float kFlatten = 0.5f;
constexpr float kTurn = -0.45f;  // radians
constexpr int kArms = 3;
constexpr float kSweep = 2.4f;  // radians from axis to rim

struct DiscPoint {
    float r;      // 0 at the axis, 1 at the rim
    float angle;  // radians
};

DiscPoint toDisc(float x, float y) {
    const float dx = x - kSize / 2.0f;
    const float dy = y - kSize / 2.0f;
    const float c = std::cos(kTurn);
    const float s = std::sin(kTurn);
    const float u = (c * dx + s * dy) / kRadius;
    const float v = (-s * dx + c * dy) / (kRadius * kFlatten);
    return {std::sqrt(u * u + v * v), std::atan2(v, u)};
}

void toImage(DiscPoint p, float& x, float& y) {
    const float u = p.r * std::cos(p.angle) * kRadius;
    const float v = p.r * std::sin(p.angle) * kRadius * kFlatten;
    const float c = std::cos(kTurn);
    const float s = std::sin(kTurn);
    x = c * u - s * v + kSize / 2.0f;
    y = s * u + c * v + kSize / 2.0f;
}

// Brightness of the glow at one point: a hot core, a body fading to the rim,
// the arms on top, and a faint haze just past the rim.
float glow(DiscPoint p) {
    const float core = std::exp(-p.r * p.r / 0.03f);
    float body = 0.0f;
    float arms = 0.0f;
    if (p.r < 1.0f) {
        const float fade = 1.0f - p.r;
        body = 0.28f * fade;
        const float wave = 0.5f + 0.5f * std::cos(kArms * (p.angle - kSweep * p.r));
        arms = 0.55f * std::pow(wave, 3.0f) * std::sqrt(fade);
    }
    const float haze = 0.1f * std::exp(-6.0f * std::fabs(p.r - 1.0f));
    return core + body + arms + haze;
}

// A small fixed linear congruential source for the coloured specks.
class Speckle {
  public:
    float next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<float>((state_ >> 8) & 0xffffu) / 65536.0f;
    }

  private:
    std::uint32_t state_ = 20240601u;
};

using Image = std::vector<std::uint8_t>;  // palette index per pixel, top row first

Image draw() {
    Image pixels(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float sum = 0.0f;
            for (int sy = 0; sy < kSubsamples; ++sy) {
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const float px = x + (sx + 0.5f) / kSubsamples;
                    const float py = y + (sy + 0.5f) / kSubsamples;
                    sum += glow(toDisc(px, py));
                }
            }
            const float level = sum / (kSubsamples * kSubsamples);
            const int index = static_cast<int>(level * kRampTop + 0.5f);
            pixels[y * kSize + x] = static_cast<std::uint8_t>(index > kRampTop ? kRampTop : index);
        }
    }
    // Particles scattered along the arms, each in one of the particle colours.
    Speckle random;
    for (int i = 0; i < 18; ++i) {
        const int arm = i % kArms;
        const float r = 0.25f + 0.6f * random.next();
        const float jitter = (random.next() - 0.5f) * 0.5f;
        const DiscPoint p{r, arm * 2.0f * kPi / kArms + kSweep * r + jitter};
        float fx, fy;
        toImage(p, fx, fy);
        const int x = static_cast<int>(fx);
        const int y = static_cast<int>(fy);
        const int colour = kFirstSpeck + static_cast<int>(random.next() * (kColours - kFirstSpeck));
        if (x >= 0 && x < kSize && y >= 0 && y < kSize && pixels[y * kSize + x] >= 3) {
            pixels[y * kSize + x] = static_cast<std::uint8_t>(colour);
        }
    }
    return pixels;
}

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// Index 0 is transparent: black in the XOR mask, set in the AND mask.
std::vector<std::uint8_t> encodeIco(const Image& pixels) {
    constexpr std::uint32_t xorRow = kSize * 4 / 8;            // already a multiple of 4
    constexpr std::uint32_t andRow = ((kSize + 31) / 32) * 4;  // 1 bit per pixel, 4-aligned
    constexpr std::uint32_t headerSize = 40;
    constexpr std::uint32_t imageSize =
        headerSize + kColours * 4 + (xorRow + andRow) * static_cast<std::uint32_t>(kSize);
    constexpr std::uint32_t directorySize = 6 + 16;

    std::vector<std::uint8_t> out;
    // Directory: reserved, type 1 (icon), one entry.
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    out.push_back(kSize);
    out.push_back(kSize);
    out.push_back(kColours);
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, 4);  // bits per pixel
    put32(out, imageSize);
    put32(out, directorySize);

    // BITMAPINFOHEADER; the height counts both masks.
    put32(out, headerSize);
    put32(out, kSize);
    put32(out, 2 * kSize);
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);  // BI_RGB
    put32(out, (xorRow + andRow) * kSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, kColours);
    put32(out, 0);
    for (const Rgb& c : kPalette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // Both masks are stored bottom row first.
    for (int y = kSize - 1; y >= 0; --y) {
        for (int x = 0; x < kSize; x += 2) {
            out.push_back(
                static_cast<std::uint8_t>(pixels[y * kSize + x] << 4 | pixels[y * kSize + x + 1]));
        }
    }
    for (int y = kSize - 1; y >= 0; --y) {
        for (std::uint32_t byte = 0; byte < andRow; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = static_cast<int>(byte) * 8 + bit;
                if (x < kSize && pixels[y * kSize + x] == 0)
                    bits |= static_cast<std::uint8_t>(0x80 >> bit);
            }
            out.push_back(bits);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.ico>\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> ico = encodeIco(draw());
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
