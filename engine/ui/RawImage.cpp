/*
 * Emits a single quad over the element's rect, tinted by its colour. A render texture takes
 * precedence over the in-memory image, and that over the texture path.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
    ReflectGraphic(t);
    t.Field("texture", &RawImage::texture)
        .Field("renderTextureName", &RawImage::renderTextureName)
        .Field("uvRect", &RawImage::uvRect);
}

void RawImage::Populate(UiDrawContext& ctx, std::vector<UiQuad>& out) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    if (renderTexture == 0 && !renderTextureName.empty()) {
        // The lookup repeats on each draw while the id is still 0; once found, the id is kept.
        renderTexture = world().Service<Renderer>().RenderTextureId(renderTextureName);
    }
    const UiImage* img = nullptr;
    if (renderTexture == 0) {
        img = image ? image.get() : !texture.empty() ? ctx.ui.sprites().GetTexture(texture) : nullptr;
    }
    UiRect r = rt->rect();
    // Turns origin and size into two corners: (0.25, 0, 0.5, 1) becomes (0.25, 0, 0.75, 1).
    glm::vec4 uv(uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w);
    UiQuad q = MakeQuad(r.min(), r.max(), uv, color * tint(), img);
    q.renderTexture = renderTexture;
    out.push_back(q);
}

}  // namespace engine
