#include "tools/make-icon/icon_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// The disc, in units of the image's side: tilted towards the viewer
// (minor/major axis ratio) and turned a little in the image plane, with three
// arms that sweep as they leave the axis.
constexpr float kRadius = 0.453f;
constexpr float kFlatten = 0.5f;
constexpr float kTurn = -0.45f;  // radians
constexpr int kArms = 3;
constexpr float kSweep = 2.4f;  // radians from axis to rim

struct Light {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    void add(const Light& c, float amount) {
        r += c.r * amount;
        g += c.g * amount;
        b += c.b * amount;
    }
};

// Faint glow is blue, bright glow white; the specks take the saver's colours.
constexpr Light kFaint{0.30f, 0.36f, 1.0f};
constexpr Light kWhite{1.0f, 1.0f, 1.0f};
constexpr Light kSpeckColours[] = {
    {0.85f, 0.10f, 0.10f}, {0.10f, 0.80f, 0.50f}, {1.0f, 0.95f, 0.20f},
    {0.80f, 0.55f, 0.60f}, {0.35f, 0.55f, 1.0f},
};
constexpr int kSpecks = 18;

struct DiscPoint {
    float r;      // 0 at the axis, 1 at the rim
    float angle;  // radians
};

DiscPoint toDisc(float x, float y) {
    const float dx = x - 0.5f;
    const float dy = y - 0.5f;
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
    x = c * u - s * v + 0.5f;
    y = s * u + c * v + 0.5f;
}

// Brightness of the glow at one point: a hot core, a body fading to the rim,
// the arms on top, and a faint haze just past the rim.
float glow(DiscPoint p) {
    const float core = 1.2f * std::exp(-p.r * p.r / 0.04f);
    float body = 0.0f;
    float arms = 0.0f;
    if (p.r < 1.0f) {
        const float fade = 1.0f - p.r;
        body = 0.45f * std::sqrt(fade);
        const float wave = 0.5f + 0.5f * std::cos(kArms * (p.angle - kSweep * p.r));
        arms = 0.5f * std::pow(wave, 4.0f) * fade;
    }
    const float haze = 0.12f * std::exp(-8.0f * std::fabs(p.r - 1.0f));
    return core + body + arms + haze;
}

float smoothStep(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A small fixed linear congruential source for the specks.
class Speckle {
  public:
    float next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<float>((state_ >> 8) & 0xffffu) / 65536.0f;
    }

  private:
    std::uint32_t state_ = 20240601u;
};

struct Speck {
    float x, y;
    Light colour;
};

std::vector<Speck> specks() {
    std::vector<Speck> out;
    Speckle random;
    for (int i = 0; i < kSpecks; ++i) {
        const int arm = i % kArms;
        const float r = 0.22f + 0.65f * random.next();
        const float jitter = (random.next() - 0.5f) * 0.5f;
        Speck s{};
        toImage({r, arm * 2.0f * kPi / kArms + kSweep * r + jitter}, s.x, s.y);
        s.colour = kSpeckColours[static_cast<int>(random.next() * 5.0f) % 5];
        out.push_back(s);
    }
    return out;
}

// The light at one point. A speck is a white point under a glow of its colour,
// never narrower than about a pixel, so the small sizes keep them.
Light lightAt(float x, float y, const std::vector<Speck>& all, float pixel) {
    const float brightness = glow(toDisc(x, y));
    Light light;
    light.add(kFaint, brightness * (1.0f - smoothStep(0.25f, 0.95f, brightness)));
    light.add(kWhite, brightness * smoothStep(0.25f, 0.95f, brightness));
    const float sigma = std::max(0.011f, 0.45f * pixel);
    for (const Speck& s : all) {
        const float d2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
        light.add(kWhite, 0.6f * std::exp(-d2 / (2.0f * sigma * sigma)));
        light.add(s.colour, 0.35f * std::exp(-d2 / (2.0f * 4.0f * sigma * sigma)));
    }
    return light;
}

std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

std::vector<Rgba8> drawIcon(int size) {
    // Samples per pixel and axis: soft edges at every size, about as fine.
    const int samples = size <= 48 ? 8 : 2;
    const float pixel = 1.0f / static_cast<float>(size);
    const std::vector<Speck> all = specks();
    std::vector<Rgba8> image(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Light sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const float px = (static_cast<float>(x) + (sx + 0.5f) / samples) * pixel;
                    const float py = (static_cast<float>(y) + (sy + 0.5f) / samples) * pixel;
                    Light one = lightAt(px, py, all, pixel);
                    // Light beyond white is white.
                    one.r = std::min(one.r, 1.0f);
                    one.g = std::min(one.g, 1.0f);
                    one.b = std::min(one.b, 1.0f);
                    sum.add(one, 1.0f / static_cast<float>(samples * samples));
                }
            }
            const float alpha = std::max({sum.r, sum.g, sum.b});
            Rgba8& out = image[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                               static_cast<std::size_t>(x)];
            out.a = toByte(alpha);
            if (out.a == 0) {
                out = {0, 0, 0, 0};
            } else {
                out.r = toByte(sum.r / alpha);
                out.g = toByte(sum.g / alpha);
                out.b = toByte(sum.b / alpha);
            }
        }
    }
    return image;
}
