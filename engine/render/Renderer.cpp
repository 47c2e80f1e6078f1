#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/world/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/Mesh.h"
#include "engine/render/PlaneRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderable.h"
#include "engine/render/ScreenLayer.h"

namespace eng {
namespace {

// The night colour behind everything when no sky is shown.
constexpr Color EMPTY_SKY{0.02f, 0.02f, 0.06f, 1};
// How much smaller the backdrop's picture is than the screen.
constexpr int BACKDROP_SCALE = 4;

// Stable, so renderables with equal queues keep the order they came in.
void SortByQueue(std::vector<Renderable*>& aItems) {
    std::stable_sort(aItems.begin(), aItems.end(),
                     [](const Renderable* a, const Renderable* b) { return a->RenderQueue() < b->RenderQueue(); });
}

// The context keeps a reference to aView, which has to live until the loop ends; a temporary in
// the caller's argument does.
void DrawRenderables(std::vector<Renderable*>& aItems, const CameraView& aView, DrawList& aList, double aTime) {
    SortByQueue(aItems);
    RenderContext context(aView, aList, aTime);
    for (Renderable* r : aItems) r->Render(context);
}

// A picture plane: 10 units a side in its X and Z axes, the picture's top at +Z (on its side: at +X, its left
// at +Z). It is a grid of small cells: a plane scaled past the screen (a picture cropped to cover it) then
// leaves its cells off the screen out, and the rasteriser maps the picture without seams on the rest.
Mesh PlaneMesh(bool aOnItsSide) {
    constexpr int CELLS = 8;
    Mesh m;
    for (int row = 0; row <= CELLS; ++row)
        for (int col = 0; col <= CELLS; ++col) {
            const float a = static_cast<float>(col) / CELLS, b = static_cast<float>(row) / CELLS;
            m.vertices.push_back({-5 + 10 * a, 0, 5 - 10 * b});         // from the +Z edge down to -Z
            m.uvs.push_back(aOnItsSide ? Vector2{b, 1 - a} : Vector2{a, b});  // on its side: u along -Z, v along -X
        }
    for (int row = 0; row < CELLS; ++row)
        for (int col = 0; col < CELLS; ++col) {
            const int i = row * (CELLS + 1) + col;
            m.triangles.insert(m.triangles.end(), {i, i + 1, i + CELLS + 2, i, i + CELLS + 2, i + CELLS + 1});
        }
    return m;
}

void DrawPlane(RenderContext& aContext, const PlaneRenderer& aPlane) {
    static const Mesh upright = PlaneMesh(false);
    static const Mesh onItsSide = PlaneMesh(true);
    const Mesh& quad = aPlane.m_PictureOnItsSide ? onItsSide : upright;
    static const std::vector<Color> white(quad.vertices.size(), Color::White());
    const std::shared_ptr<const Texture>& live = aPlane.MainTexture();
    if (live && live->version > 0 && !live->image.Empty())
        aContext.AddMesh(quad, aPlane.GetObject(), white, BlendMode::Alpha, {}, &live->image, live->version);
    else if (!aPlane.m_Picture.empty())
        aContext.AddMesh(quad, aPlane.GetObject(), white, BlendMode::Alpha, aPlane.m_Picture);
}

}  // namespace

Camera* Renderer::SkyCamera() const {
    const std::vector<const Camera*> canvasCameras = mWorld.GetScreenLayer().LayerCameras();
    Camera* best = nullptr;
    bool bestActiveScene = false;
    for (Camera* camera : mWorld.FindObjectsOfType<Camera>(false)) {
        if (!camera->IsEnabled()) continue;
        if (std::find(canvasCameras.begin(), canvasCameras.end(), camera) != canvasCameras.end()) continue;
        const bool inActive = camera->GetObject().GetScene() == mWorld.GetActiveScene();
        if (!best || (inActive && !bestActiveScene) || (inActive == bestActiveScene && camera->m_Depth > best->m_Depth)) {
            best = camera;
            bestActiveScene = inActive;
        }
    }
    return best;
}

DrawList Renderer::BuildFrame(Vector2 aScreen) const {
    DrawList list;
    list.clearColor = EMPTY_SKY;
    list.time = mWorld.GetTime().time;
    const ScreenLayer& layer = mWorld.GetScreenLayer();
    std::vector<Renderable*> skyItems, canvasItems;
    for (Renderable* r : mWorld.FindObjectsOfType<Renderable>(false)) {
        if (!r->IsEnabled()) continue;
        const Camera* unused = nullptr;
        (layer.IsOnLayer(r->GetObject(), unused) ? canvasItems : skyItems).push_back(r);
    }
    if (Camera* sky = SkyCamera()) {
        SortByQueue(skyItems);
        const auto front = std::find_if(skyItems.begin(), skyItems.end(),
                                        [](const Renderable* r) { return r->RenderQueue() >= Renderable::BACKDROP_QUEUE; });
        std::vector<Renderable*> backdrop(skyItems.begin(), front), rest(front, skyItems.end());
        if (!backdrop.empty()) {
            const Vector2 small{std::ceil(aScreen.x / BACKDROP_SCALE), std::ceil(aScreen.y / BACKDROP_SCALE)};
            DrawRenderables(backdrop, CameraView(*sky, small), list, list.time);
            list.backdropCommandCount = list.commands.size();
            list.backdropScale = BACKDROP_SCALE;
        }
        DrawRenderables(rest, CameraView(*sky, aScreen), list, list.time);
        list.edgeDetect = mEdgeDetect && mImageEffects;
    }
    // Picture planes (the device camera's) draw behind the UI, through the camera they hang under, else the
    // camera of the canvas they hang under (a screen's), else the sky's.
    for (PlaneRenderer* plane : mWorld.FindObjectsOfType<PlaneRenderer>(false)) {
        if (!plane->IsEnabled()) continue;
        const Camera* camera = PlaneRenderer::ViewCamera(plane->GetObject());
        if (!camera) camera = SkyCamera();
        if (!camera) continue;
        const CameraView view(*camera, aScreen);
        RenderContext context(view, list, list.time);
        DrawPlane(context, *plane);
    }
    list.skyCommandCount = list.commands.size();
    layer.AddTo(list, aScreen);
    // Effects on canvases (the touch sparkles) draw above the UI, through the canvas's camera.
    if (!canvasItems.empty()) {
        const Camera* camera = nullptr;
        layer.IsOnLayer(canvasItems.front()->GetObject(), camera);
        const CameraView view = camera ? CameraView(*camera, aScreen)
                                       : CameraView(Vector3{}, Quaternion::Identity(), 60, 0.3f, aScreen);
        DrawRenderables(canvasItems, view, list, list.time);
    }
    return list;
}

void Renderer::OnFrame(FramePhase aPhase) {
    if (aPhase != FramePhase::Render || !mTarget) return;
    mTarget->Draw(BuildFrame(mTarget->Size()));
}

}  // namespace eng
