/*
 * Paints simple shapes onto a grid of float colours and turns the result into 8-bit RGB or RGBA
 * bytes. The shapes work out how much of each pixel they cover and hand that to Blend, which clips
 * to the picture and mixes the colour in, so later calls lie over earlier ones. VerticalGradient
 * overwrites every pixel instead and so belongs first. Rows run from the top down, and colours are
 * limited to 0..1 only on export.
 */
#include "tools/promo_media/Picture.h"

#include <algorithm>
#include <cmath>

namespace promo {

// `t` is not limited here: 0 gives `a`, 1 gives `b`, and values outside that range overshoot, so
// callers keep it within 0..1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Color FromHsv(float h, float s, float v) {
    // Hue is counted in whole turns and wraps, so 1.25 and -0.75 both mean 0.25.
    h = h - std::floor(h);
    const float k[3] = {5.0f, 3.0f, 1.0f};
    float out[3];
    for (int i = 0; i < 3; ++i) {
        const float n = std::fmod(k[i] + h * 6.0f, 6.0f);
        // For h = 1/3 with s = v = 1, n is 1, 5 and 3 for red, green and blue; the inner term
        // becomes 1, 0 and 1, which gives pure green (0, 1, 0).
        out[i] = v - v * s * std::max(0.0f, std::min({n, 4.0f - n, 1.0f}));
    }
    return {out[0], out[1], out[2]};
}

Picture::Picture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height)) {}

std::vector<uint8_t> Picture::Rgb() const {
    std::vector<uint8_t> out(pixels_.size() * 3);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // Clamping first keeps the cast within a byte, and adding 0.5 rounds to nearest: 0.5
        // becomes 128, 1.0 stays 255.
        out[i * 3 + 0] = static_cast<uint8_t>(std::clamp(pixels_[i].r, 0.0f, 1.0f) * 255.0f + 0.5f);
        out[i * 3 + 1] = static_cast<uint8_t>(std::clamp(pixels_[i].g, 0.0f, 1.0f) * 255.0f + 0.5f);
        out[i * 3 + 2] = static_cast<uint8_t>(std::clamp(pixels_[i].b, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return out;
}

std::vector<uint8_t> Picture::RgbaRounded(float corner) const {
    const std::vector<uint8_t> rgb = Rgb();
    std::vector<uint8_t> out(pixels_.size() * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t i = static_cast<size_t>(y * width_ + x);
            // Distance outside the rounded rectangle, for a one-pixel soft edge.
            const float dx = std::max({corner - (x + 0.5f), (x + 0.5f) - (width_ - corner), 0.0f});
            const float dy = std::max({corner - (y + 0.5f), (y + 0.5f) - (height_ - corner), 0.0f});
            const float d = std::sqrt(dx * dx + dy * dy) - corner;
            // With a corner of 10, pixel (0, 0) has dx = dy = 9.5, so d is about 3.4 and alpha 0;
            // halfway along the left edge dy is 0, d is -0.5 and alpha 1. Inner pixels have d =
            // -corner, so `corner` must be at least 0.5 for them to be opaque.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            out[i * 4 + 0] = rgb[i * 3 + 0];
            out[i * 4 + 1] = rgb[i * 3 + 1];
            out[i * 4 + 2] = rgb[i * 3 + 2];
            out[i * 4 + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    }
    return out;
}

// The bounds check here lets shapes hang over the picture's edge without clipping themselves.
void Picture::Blend(int x, int y, Color c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) {
        return;
    }
    Color& p = pixels_[static_cast<size_t>(y * width_ + x)];
    p = Mix(p, c, std::min(alpha, 1.0f));
}

void Picture::VerticalGradient(Color top, Color bottom) {
    for (int y = 0; y < height_; ++y) {
        // Dividing by height - 1 makes the last row exactly `bottom`; the max keeps a one-row
        // picture from dividing by zero.
        const Color c =
            Mix(top, bottom, static_cast<float>(y) / static_cast<float>(std::max(1, height_ - 1)));
        for (int x = 0; x < width_; ++x) {
            pixels_[static_cast<size_t>(y * width_ + x)] = c;
        }
    }
}

// `slant` is the sideways shift per row, and `width` reaches to each side of the centre line, so
// it must not be 0. Strength falls with the square of the distance: halfway out, a quarter is
// left.
void Picture::LightRay(float x0, float width, float slant, float strength) {
    for (int y = 0; y < height_; ++y) {
        const float fade = 1.0f - static_cast<float>(y) / static_cast<float>(height_);
        const float centre = x0 + slant * static_cast<float>(y);
        for (int x = 0; x < width_; ++x) {
            const float d = std::fabs(static_cast<float>(x) - centre) / width;
            if (d < 1) {
                Blend(x, y, {0.85f, 0.95f, 1.0f}, strength * fade * (1 - d) * (1 - d));
            }
        }
    }
}

void Picture::Ellipse(float cx, float cy, float rx, float ry, Color c, float alpha) {
    const int x0 = static_cast<int>(std::floor(cx - rx - 1)), x1 = static_cast<int>(std::ceil(cx + rx + 1));
    const int y0 = static_cast<int>(std::floor(cy - ry - 1)), y1 = static_cast<int>(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // d is 1 on the rim whatever the radii; multiplying by the smaller radius below turns
            // it roughly into pixels. With radii 20 and 10, coverage is 0.5 at the rim and reaches
            // 0 at d = 1.05.
            const float d = std::sqrt(dx * dx + dy * dy);
            // About a pixel of soft edge.
            const float edge = std::clamp((1 - d) * std::min(rx, ry) + 0.5f, 0.0f, 1.0f);
            Blend(x, y, c, alpha * edge);
        }
    }
}

void Picture::Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c, float alpha) {
    const int x0 = static_cast<int>(std::floor(std::min({ax, bx, cx}))),
              x1 = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
    const int y0 = static_cast<int>(std::floor(std::min({ay, by, cy}))),
              y1 = static_cast<int>(std::ceil(std::max({ay, by, cy})));
    auto side = [](float px, float py, float qx, float qy, float x, float y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    // Twice the signed area. Dividing by it makes the three weights positive inside for either
    // corner order; a triangle with almost no area is skipped, as the division would blow up.
    const float area = side(ax, ay, bx, by, cx, cy);
    if (std::fabs(area) < 1e-3f) {
        return;
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // For corners (0,0), (4,0), (0,4) the area is 16, and pixel (0, 0) gets weights 0.75,
            // 0.125 and 0.125, so it is painted. Edges are hard, unlike those of Ellipse.
            const float w0 = side(bx, by, cx, cy, px, py) / area;
            const float w1 = side(cx, cy, ax, ay, px, py) / area;
            const float w2 = side(ax, ay, bx, by, px, py) / area;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) {
                Blend(x, y, c, alpha);
            }
        }
    }
}

void Picture::Ring(float cx, float cy, float r, float thickness, Color c, float alpha) {
    const int x0 = static_cast<int>(cx - r - thickness - 1), x1 = static_cast<int>(cx + r + thickness + 1);
    const int y0 = static_cast<int>(cy - r - thickness - 1), y1 = static_cast<int>(cy + r + thickness + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Distance from the circle of radius r, which runs through the middle of the band: a
            // thickness of 4 is solid up to 1.5 pixels away and gone at 2.5.
            const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
            Blend(x, y, c, alpha * std::clamp(thickness * 0.5f - d + 0.5f, 0.0f, 1.0f));
        }
    }
}

void Picture::Fish(float cx, float cy, float length, float facing, float tail, Color body, Color belly) {
    // Every sideways offset below is multiplied by f, so the fish mirrors as a whole; a facing of
    // 0 counts as right.
    const float f = facing < 0 ? -1.0f : 1.0f;
    const float half = length * 0.5f;
    // Tail first, so the body covers its root.
    const float tx = cx - f * half * 0.8f;
    // `tail` moves both tips up or down by a tenth of the length per unit while the root stays
    // put.
    Triangle(tx, cy, tx - f * length * 0.38f, cy - length * 0.26f + tail * length * 0.1f,
             tx - f * length * 0.38f, cy + length * 0.26f + tail * length * 0.1f, body);
    // The fin's two lower corners lie inside the body ellipse drawn next, so only its tip shows.
    Triangle(cx - f * length * 0.05f, cy - length * 0.16f, cx + f * length * 0.15f, cy - length * 0.36f,
             cx + f * length * 0.22f, cy - length * 0.12f, Mix(body, {0, 0, 0}, 0.2f));
    Ellipse(cx, cy, half, length * 0.22f, body);
    Ellipse(cx + f * length * 0.05f, cy + length * 0.08f, half * 0.75f, length * 0.1f, belly, 0.8f);
    // The eye comes last, over body and belly, with the pupil set slightly towards the nose.
    const float ex = cx + f * half * 0.58f, ey = cy - length * 0.05f;
    Ellipse(ex, ey, length * 0.05f, length * 0.05f, {1, 1, 1});
    Ellipse(ex + f * length * 0.012f, ey, length * 0.025f, length * 0.025f, {0.05f, 0.05f, 0.1f});
}

}  // namespace promo
