#pragma once
// A flat plane, 10 units a side in its own X and Z axes, showing one texture:
// a named picture (authored) or a live texture set at run time (the camera's),
// which takes precedence while set.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/Texture.h"
#include "engine/scene/Fields.h"

namespace eng {

class PlaneRenderer : public Component {
public:
    std::string m_Picture;  // picture name in the picture library; "" shows nothing

    static void Describe(Fields<PlaneRenderer>& f) { f.Field("m_Picture", &PlaneRenderer::m_Picture); }

    // The material's main texture: a live texture, or none to show m_Picture.
    void SetMainTexture(std::shared_ptr<const Texture> aTexture) { mTexture = std::move(aTexture); }
    [[nodiscard]] const std::shared_ptr<const Texture>& MainTexture() const { return mTexture; }

private:
    std::shared_ptr<const Texture> mTexture;
};

}  // namespace eng
