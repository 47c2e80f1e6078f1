#pragma once
// A component the renderer draws: it adds its triangles, lines and glows to
// the frame through a RenderContext. The sky's renderables draw through the
// sky camera; one under a canvas draws through that canvas's camera, above
// the UI.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"

namespace eng {

struct Mesh;
class PictureLibrary;

class RenderContext {
public:
    RenderContext(const CameraView& aView, DrawList& aList, double aTime) : mView(aView), mList(aList), mTime(aTime) {}

    [[nodiscard]] const CameraView& View() const { return mView; }
    [[nodiscard]] double Time() const { return mTime; }

    // A mesh placed by aObject's transform, one colour per vertex. Triangles
    // reaching behind the camera or lying wholly off screen are left out.
    void AddMesh(const Mesh& aMesh, const SceneObject& aObject, const std::vector<Color>& aColors, BlendMode aBlend,
                 const std::string& aTexture = {}, const Bitmap* aImage = nullptr, std::uint64_t aRevision = 0);
    // A line of aWidth pixels between two scene points, soft at its edges.
    void AddLine(Vector3 aFrom, Vector3 aTo, float aWidth, Color aColor, BlendMode aBlend = BlendMode::Alpha);
    // The same between two points of the screen, in pixels.
    void AddScreenLine(Vector2 aFrom, Vector2 aTo, float aWidth, Color aColor, BlendMode aBlend = BlendMode::Alpha);
    // A filled triangle of the screen, in pixels, its rim soft over one pixel (either winding).
    void AddScreenTriangle(Vector2 aA, Vector2 aB, Vector2 aC, Color aColor, BlendMode aBlend = BlendMode::Alpha);
    // A round glow of aRadius pixels at a scene point: bright core, fading rim.
    void AddGlow(Vector3 aAt, float aRadius, Color aColor, BlendMode aBlend = BlendMode::Additive);
    // Same, with the radius in scene units (it shrinks with distance).
    void AddGlowSized(Vector3 aAt, float aWorldRadius, Color aColor, BlendMode aBlend = BlendMode::Additive);

private:
    DrawCommand& MeshCommand(BlendMode aBlend);

    const CameraView& mView;
    DrawList& mList;
    double mTime;
};

class Renderable : public Component {
public:
    // Adds this frame's drawing. Called only while active and enabled.
    virtual void Render(RenderContext& aContext) = 0;
    // Lower draws first: the dome, the aurora, then stars, figures, particles.
    // Below BACKDROP_QUEUE a renderable belongs to the sky's soft backdrop.
    [[nodiscard]] virtual int RenderQueue() const { return 0; }
    static constexpr int BACKDROP_QUEUE = 25;
};

}  // namespace eng
