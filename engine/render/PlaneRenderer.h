#pragma once
// A flat plane, 10 units a side in its own X and Z axes, showing one texture:
// a named picture (authored) or a live texture set at run time (the camera's),
// which takes precedence while set. The picture's top lies at +Z, or at +X
// when m_PictureOnItsSide: a plane turned for a phone sensor's pictures, which
// lie on their side, then shows an upright picture (every camera source's
// here, and a temporary picture) upright.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/media/Texture.h"
#include "engine/scene/Fields.h"

namespace eng {

class Camera;

class PlaneRenderer : public Component {
public:
    std::string m_Picture;  // picture name in the picture library; "" shows nothing
    bool m_PictureOnItsSide = false;

    static void Describe(Fields<PlaneRenderer>& f) {
        f.Field("m_Picture", &PlaneRenderer::m_Picture);
        f.Field("m_PictureOnItsSide", &PlaneRenderer::m_PictureOnItsSide);
    }

    // The camera a plane on aObject is seen through: the one it hangs under, else
    // its canvas's (a screen's); null when neither (the sky's then).
    [[nodiscard]] static const Camera* ViewCamera(const SceneObject& aObject);

    // The material's main texture: a live texture, or none to show m_Picture.
    void SetMainTexture(std::shared_ptr<const Texture> aTexture) { mTexture = std::move(aTexture); }
    [[nodiscard]] const std::shared_ptr<const Texture>& MainTexture() const { return mTexture; }

private:
    std::shared_ptr<const Texture> mTexture;
};

}  // namespace eng
