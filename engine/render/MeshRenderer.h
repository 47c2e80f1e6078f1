#pragma once
// Draws a mesh of a named shape with a named shader:
//   "Unlit"   vertex colours times m_Color;
//   "SkyDome" a gradient from "_MinColor" at the horizon to "_MaxColor" at
//             the zenith, by each vertex's height on the dome;
//   "Aurora"  additive curtains coloured along their height by the
//             "_aurora_ramp" ramp, fading at both edges and rippling in time.
// Shapes: "Sphere", "Band", "Quad", "Disc", "StarField", "Points" (m_Radius, m_Segments,
// m_Rings, m_Bottom/m_Top heights, m_From/m_To bearings, m_Count, m_Seed), or
// a mesh set by code. A clear m_Color draws nothing: the mesh only holds a shape.
#include <cstdint>
#include <string>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"
#include "engine/scene/FieldsFwd.h"

namespace eng {

class MeshRenderer : public Renderable {
public:
    std::string m_Shape = "Quad";
    std::string m_Shader = "Unlit";
    std::string m_Texture;  // a picture by name, for "Unlit"
    Color m_Color = Color::White();
    bool m_Additive = false;
    int m_RenderQueue = 0;
    float m_Radius = 1;
    int m_Rings = 24;
    int m_Segments = 48;
    float m_Bottom = 0;
    float m_Top = 1;
    float m_From = 0;
    float m_To = 90;
    int m_Count = 400;
    float m_Size = 1;
    float m_MinHeight = 0;
    int m_Seed = 1;

    static void Describe(Fields<MeshRenderer>& f);

    void OnCreate() override;
    void Render(RenderContext& aContext) override;
    [[nodiscard]] int RenderQueue() const override { return m_RenderQueue; }

    // The mesh drawn (built from the shape when first needed).
    [[nodiscard]] const Mesh& GetMesh();
    void SetMesh(Mesh aMesh);
    // The renderer's own property values (copies in and out, as engines do).
    void GetPropertyBlock(MaterialPropertyBlock& aBlock) const { aBlock = mBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& aBlock) { mBlock = aBlock; }
    [[nodiscard]] const MaterialPropertyBlock& PropertyBlock() const { return mBlock; }
    // A picture that changes from frame to frame (the camera's), drawn in place of m_Texture.
    void SetImage(const Bitmap* aImage, std::uint64_t aRevision) { mImage = aImage, mImageRevision = aRevision; }

    // The colour the "SkyDome" shader gives a point of height y on a dome of radius r.
    [[nodiscard]] static Color DomeColor(const MaterialPropertyBlock& aBlock, float aHeight, float aRadius);

private:
    void BuildShape();

    Mesh mMesh;
    bool mBuilt = false;
    MaterialPropertyBlock mBlock;
    std::vector<Color> mColors;  // per vertex, reused each frame
    const Bitmap* mImage = nullptr;
    std::uint64_t mImageRevision = 0;
};

}  // namespace eng
