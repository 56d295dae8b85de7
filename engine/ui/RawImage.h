#pragma once
// A texture shown as it is: an image file from the resources, a picture held
// in memory (a video's current frame, an icon decoded from the cache), or the
// colour target of a render texture (a camera's model preview), with a uv rectangle.

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::string texture;         // resource path of an image file
    uint32_t renderTexture = 0;  // non-zero: drawn instead of `texture`
    // A render texture by the name a camera's targetTexture gives it; looked up when first drawn.
    std::string renderTextureName;
    // Set in code, not in documents: drawn instead of `texture`, and
    // uploaded again whenever its version changes.
    std::shared_ptr<const UiImage> image;
    glm::vec4 uvRect{0, 0, 1, 1};  // x, y, width, height; y from the bottom

    void Populate(UiDrawContext& ctx, std::vector<UiQuad>& out) override;

    static void Reflect(TypeBuilder<RawImage>& type);
};

}  // namespace engine
