#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

glm::vec4 SpriteUv(const Sprite* s) {
    return s != nullptr ? s->uv : glm::vec4(0, 0, 1, 1);
}

// The uv of a local point inside [lo, hi], mapped onto the sprite's uv rect.
glm::vec2 UvAt(const Sprite* s, glm::vec2 lo, glm::vec2 hi, glm::vec2 p) {
    glm::vec4 uv = SpriteUv(s);
    glm::vec2 t = (p - lo) / glm::max(hi - lo, glm::vec2(1e-6f));
    glm::vec2 v(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    return {v.x, 1.0f - v.y};  // image rows from the top
}

}  // namespace

void Image::Reflect(TypeBuilder<Image>& t) {
    ReflectGraphic(t);
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in documents
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property<float>(
            "fillAmount", [](const Image& i) { return i.fillAmount(); },
            [](Image& i, const float& v) { i.SetFillAmount(v); });
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || sprite.empty()) {
        return;
    }
    if (const Sprite* s = world().Service<UiSystem>().sprites().Get(sprite)) {
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta(s->size);
    }
}

void Image::Populate(UiDrawContext& ctx, std::vector<UiQuad>& out) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    const Sprite* s = sprite.empty() ? nullptr : ctx.ui.sprites().Get(sprite);
    UiRect r = rt->rect();
    glm::vec2 lo = r.min();
    glm::vec2 hi = r.max();
    glm::vec4 c = color * tint();
    if (preserveAspect && s != nullptr && s->size.x > 0 && s->size.y > 0 && type != Type::Sliced) {
        float spriteAspect = s->size.x / s->size.y;
        glm::vec2 size = hi - lo;
        glm::vec2 fit = size.x / std::max(size.y, 1e-6f) > spriteAspect
                            ? glm::vec2(size.y * spriteAspect, size.y)
                            : glm::vec2(size.x, size.x / spriteAspect);
        glm::vec2 mid = (lo + hi) * 0.5f;
        lo = mid - fit * 0.5f;
        hi = mid + fit * 0.5f;
    }
    const UiImage* img = s != nullptr ? s->image : nullptr;
    bool sliced = type == Type::Sliced ||
                  (type == Type::Simple && s != nullptr && s->generated && s->border != glm::vec4(0.0f));
    if (type == Type::Filled) {
        PopulateFilled(s, lo, hi, c, out);
    } else if (type == Type::Tiled && s != nullptr && s->size.x > 0 && s->size.y > 0) {
        PopulateTiled(*s, lo, hi, c, out);
    } else if (sliced && s != nullptr && s->border != glm::vec4(0.0f)) {
        PopulateSliced(*s, lo, hi, c, out);
    } else {
        out.push_back(MakeQuad(lo, hi, SpriteUv(s), c, img));
    }
}

void Image::PopulateSliced(const Sprite& s, glm::vec2 lo, glm::vec2 hi, glm::vec4 c,
                           std::vector<UiQuad>& out) const {
    // Borders shrink together when the rect is smaller than both of them.
    glm::vec2 size = hi - lo;
    glm::vec2 borderSum(s.border.x + s.border.z, s.border.y + s.border.w);
    float shrink = 1.0f;
    if (borderSum.x > size.x && borderSum.x > 0) {
        shrink = std::min(shrink, size.x / borderSum.x);
    }
    if (borderSum.y > size.y && borderSum.y > 0) {
        shrink = std::min(shrink, size.y / borderSum.y);
    }
    float xs[4] = {lo.x, lo.x + s.border.x * shrink, hi.x - s.border.z * shrink, hi.x};
    float ys[4] = {lo.y, lo.y + s.border.y * shrink, hi.y - s.border.w * shrink, hi.y};
    glm::vec4 uv = s.uv;
    float us[4] = {uv.x, uv.x + (uv.z - uv.x) * s.border.x / s.size.x,
                   uv.z - (uv.z - uv.x) * s.border.z / s.size.x, uv.z};
    float vs[4] = {uv.y, uv.y + (uv.w - uv.y) * s.border.y / s.size.y,
                   uv.w - (uv.w - uv.y) * s.border.w / s.size.y, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) {
                continue;
            }
            out.push_back(MakeQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]},
                                   {us[i], vs[j], us[i + 1], vs[j + 1]}, c, s.image));
        }
    }
}

void Image::PopulateTiled(const Sprite& s, glm::vec2 lo, glm::vec2 hi, glm::vec4 c,
                          std::vector<UiQuad>& out) const {
    // The sprite repeats at its own size from the bottom-left corner; the last row and column
    // show only the part of a tile that fits. A sprite tiny against its rect would make
    // thousands of quads, so past kMaxTiles a side the tiles grow instead.
    constexpr float kMaxTiles = 64.0f;
    const glm::vec2 size = hi - lo;
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    glm::vec2 tile = glm::max(s.size, size / kMaxTiles);
    const glm::vec4 uv = s.uv;
    for (float y = lo.y; y < hi.y - 1e-3f; y += tile.y) {
        const float y1 = std::min(y + tile.y, hi.y);
        const float v1 = uv.y + (uv.w - uv.y) * (y1 - y) / tile.y;
        for (float x = lo.x; x < hi.x - 1e-3f; x += tile.x) {
            const float x1 = std::min(x + tile.x, hi.x);
            const float u1 = uv.x + (uv.z - uv.x) * (x1 - x) / tile.x;
            out.push_back(MakeQuad({x, y}, {x1, y1}, {uv.x, uv.y, u1, v1}, c, s.image));
        }
    }
}

void Image::PopulateFilled(const Sprite* s, glm::vec2 lo, glm::vec2 hi, glm::vec4 c,
                           std::vector<UiQuad>& out) const {
    if (fillAmount_ <= 0.0f) {
        return;
    }
    const UiImage* img = s != nullptr ? s->image : nullptr;
    glm::vec4 uv = SpriteUv(s);
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a = lo;
        glm::vec2 b = hi;
        glm::vec4 u = uv;
        float span = hi[axis] - lo[axis];
        float uvSpan = axis == 0 ? uv.z - uv.x : uv.w - uv.y;
        if (fillOrigin == 1) {  // from the right / the top
            a[axis] = hi[axis] - span * fillAmount_;
            (axis == 0 ? u.x : u.y) = (axis == 0 ? uv.z : uv.w) - uvSpan * fillAmount_;
        } else {
            b[axis] = lo[axis] + span * fillAmount_;
            (axis == 0 ? u.z : u.w) = (axis == 0 ? uv.x : uv.y) + uvSpan * fillAmount_;
        }
        out.push_back(MakeQuad(a, b, u, c, img));
        return;
    }
    if (fillAmount_ >= 1.0f) {
        out.push_back(MakeQuad(lo, hi, uv, c, img));
        return;
    }
    PopulateRadial(s, lo, hi, c, out);
}

void Image::PopulateRadial(const Sprite* s, glm::vec2 lo, glm::vec2 hi, glm::vec4 c,
                           std::vector<UiQuad>& out) const {
    // A pie around a centre, swept from the origin direction; each slice is a
    // triangle (a quad whose first two corners meet) between two points of the
    // edge, split at the corners so edges stay straight. Angles are taken in
    // the unit square and stretched onto the rect, so an eighth of a turn
    // always reaches a corner, whatever the rect's shape.
    const float pi = glm::pi<float>();
    const glm::vec2 rectLo = lo;
    const glm::vec2 rectHi = hi;
    lo = glm::vec2(0.0f);
    hi = glm::vec2(1.0f);
    glm::vec2 mid = (lo + hi) * 0.5f;
    glm::vec2 centre = mid;
    float start = 0;  // angle of the origin direction, radians counter-clockwise from +x
    float range = 2 * pi;
    int origin = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-pi / 2, pi, pi / 2, 0};  // bottom, left, top, right
        start = starts[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        // Centre on the origin edge; sweep half a turn across the rect.
        const glm::vec2 centres[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
        const float cwStarts[4] = {pi, pi / 2, 0, -pi / 2};  // clockwise begins at this edge end
        centre = centres[origin];
        range = pi;
        start = fillClockwise ? cwStarts[origin] : cwStarts[origin] - pi;
    } else {  // Radial90: centre on the origin corner
        const glm::vec2 centres[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        const float cwStarts[4] = {pi / 2, 0, -pi / 2, pi};
        centre = centres[origin];
        range = pi / 2;
        start = fillClockwise ? cwStarts[origin] : cwStarts[origin] - pi / 2;
    }
    float sweep = range * fillAmount_;
    float dir = fillClockwise ? -1.0f : 1.0f;
    auto edgePoint = [&](float angle) {
        glm::vec2 d(std::cos(angle), std::sin(angle));
        float t = 1e30f;
        if (d.x > 1e-7f)
            t = std::min(t, (hi.x - centre.x) / d.x);
        if (d.x < -1e-7f)
            t = std::min(t, (lo.x - centre.x) / d.x);
        if (d.y > 1e-7f)
            t = std::min(t, (hi.y - centre.y) / d.y);
        if (d.y < -1e-7f)
            t = std::min(t, (lo.y - centre.y) / d.y);
        t = std::max(t, 0.0f);
        return glm::clamp(centre + d * t, lo, hi);
    };
    // Angles of the rect's corners seen from the centre: the sweep is split there.
    std::vector<float> cuts;
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (const glm::vec2& k : corners) {
        glm::vec2 d = k - centre;
        if (glm::dot(d, d) < 1e-8f) {
            continue;
        }
        float a = std::atan2(d.y, d.x);
        // Distance along the sweep from the start, in [0, 2pi).
        float along = std::fmod((a - start) * dir + 4 * pi, 2 * pi);
        if (along > 1e-5f && along < sweep - 1e-5f) {
            cuts.push_back(along);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(sweep);
    float prev = 0;
    for (float next : cuts) {
        glm::vec2 p0 = edgePoint(start + dir * prev);
        glm::vec2 p1 = edgePoint(start + dir * next);
        UiQuad q;
        const glm::vec2 unit[4] = {centre, centre, p0, p1};
        for (int i = 0; i < 4; ++i) {
            q.uv[i] = UvAt(s, lo, hi, unit[i]);
            q.corners[i] = rectLo + unit[i] * (rectHi - rectLo);
        }
        q.color = c;
        q.image = s != nullptr ? s->image : nullptr;
        out.push_back(q);
        prev = next;
    }
}

}  // namespace engine
