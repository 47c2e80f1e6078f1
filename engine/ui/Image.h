#pragma once
// A picture on a canvas: a sprite (by asset name; none draws the plain
// colour), tinted by the colour, with an optional material. A picture made at
// run time (a QR code) can stand in for the sprite as the main texture.
#include <memory>
#include <string>

#include "engine/media/Texture.h"

#include "engine/ui/Graphic.h"
#include "engine/scene/Fields.h"

namespace eng {

class Image : public Graphic {
public:
    std::string m_Sprite;
    std::string m_Material;

    static void Describe(Fields<Image>& f) {
        f.Inherit<Graphic>();
        f.Field("m_Sprite", &Image::m_Sprite);
        f.Field("m_Material", &Image::m_Material);
    }
    static void DescribeOperations(Operations<Image>& o) { o.Inherit<Graphic>(); }

    const std::string& GetSprite() const { return m_Sprite; }
    void SetSprite(std::string aSprite) { m_Sprite = std::move(aSprite); }
    const std::string& GetMaterial() const { return m_Material; }
    void SetMaterial(std::string aMaterial) { m_Material = std::move(aMaterial); }
    // Drawn in place of the sprite while it holds a picture; null: the sprite again.
    const std::shared_ptr<const Texture>& MainTexture() const { return mMainTexture; }
    void SetMainTexture(std::shared_ptr<const Texture> aTexture) { mMainTexture = std::move(aTexture); }

private:
    std::shared_ptr<const Texture> mMainTexture;
};

}  // namespace eng
