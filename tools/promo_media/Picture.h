#pragma once
// A small software painter for the generated promotional media: RGB
// pictures with soft-edged shapes, enough for a fish swimming over a sea.

#include <cstdint>
#include <vector>

namespace promo {

struct Color {
    float r = 0, g = 0, b = 0;
};

Color Mix(Color a, Color b, float t);
// A colour of the given hue (0..1) at the given saturation and value.
Color FromHsv(float h, float s, float v);

class Picture {
public:
    Picture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // RGB, 3 bytes a pixel, rows from the top.
    std::vector<uint8_t> Rgb() const;
    // RGBA with the given alpha outside the rounded rectangle of radius `corner`.
    std::vector<uint8_t> RgbaRounded(float corner) const;

    void VerticalGradient(Color top, Color bottom);
    // A soft band of light from the top edge, leaning by `slant`.
    void LightRay(float x, float width, float slant, float strength);
    void Ellipse(float cx, float cy, float rx, float ry, Color c, float alpha = 1);
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c, float alpha = 1);
    void Ring(float cx, float cy, float r, float thickness, Color c, float alpha = 1);
    // A fish facing +x (or -x when `facing` < 0): body, tail beating with `tail`, eye.
    void Fish(float cx, float cy, float length, float facing, float tail, Color body, Color belly);

private:
    void Blend(int x, int y, Color c, float alpha);
    int width_;
    int height_;
    std::vector<Color> pixels_;
};

}  // namespace promo
