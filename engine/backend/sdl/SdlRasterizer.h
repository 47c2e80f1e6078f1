#pragma once
// The one rasteriser of drawing commands over an SDL renderer, shared by the
// window and the off-screen target: meshes through SDL_RenderGeometry,
// sprites with tint, nine-slice and named material effects, text with
// SDL2_ttf (wrapped and aligned, with a cache of drawn labels). Pictures
// live in textures only (their pixels are released from the library once
// copied), within a budget: past it, the pictures drawn least recently are
// dropped and made again when next drawn. On a software renderer a sprite
// whose look (size on screen and tint) has held for a few frames is baked
// into a texture of that look, within a budget of its own, and drawn 1:1
// from it; a look that changes every frame (a fade) is drawn as it comes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;
typedef struct _TTF_Font TTF_Font;

namespace eng {

struct DrawCommand;
struct ChannelShifts;
class SpanCanvas;
struct DrawList;
struct Bitmap;
class PictureLibrary;

class SdlRasterizer {
public:
    // The font file to use: SKYHUNT_FONT when set, else DejaVu Sans where
    // Debian puts it; empty when none is found.
    static std::string FindFontFile();

    // Opens the font; null with the reason (naming the file) in aError.
    static std::unique_ptr<SdlRasterizer> Create(SDL_Renderer* aRenderer, PictureLibrary& aPictures,
                                                 const std::string& aFontFile, std::string& aError);
    ~SdlRasterizer();
    SdlRasterizer(const SdlRasterizer&) = delete;
    SdlRasterizer& operator=(const SdlRasterizer&) = delete;

    // Clears and draws the list; aAfterSky runs between the sky and the UI
    // (a target's post-processing), when given.
    void Draw(const DrawList& aList, const std::function<void()>& aAfterSky = {});
    [[nodiscard]] SDL_Renderer* Renderer() const { return mRenderer; }
    // Forgets every texture (a GPU's device was reset: their pixels are gone);
    // each is made again when next drawn.
    void DropTextures();
    [[nodiscard]] std::size_t CachedTextCount() const { return mTexts.size(); }
    // The bytes of the picture textures held now.
    [[nodiscard]] std::size_t CachedPictureBytes() const { return mPictureBytes; }
    // Sets the picture textures' budget in bytes (pictures drawn in the last
    // few seconds stay even above it).
    void SetPictureBudget(std::size_t aBytes) { mPictureBudget = aBytes; }

    static constexpr std::size_t DEFAULT_PICTURE_BUDGET = std::size_t{24} << 20;
    // The bytes of the baked looks held now.
    [[nodiscard]] std::size_t CachedLookBytes() const { return mLookBytes; }
    // The surface a software renderer made with SDL_CreateSoftwareRenderer draws into: the
    // span code then draws the sky straight into it.
    void SetScreen(SDL_Surface* aScreen) { mScreen = aScreen; }
    // Sets the baked looks' budget in bytes: a look that does not fit is drawn as it comes.
    void SetLookBudget(std::size_t aBytes) { mLookBudget = aBytes; }

    static constexpr std::size_t DEFAULT_LOOK_BUDGET = std::size_t{32} << 20;

private:
    struct PictureTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int border[4] = {};
        bool opaque = false;  // every pixel fully opaque: drawn without blending, hides what is under it
        std::uint64_t lastUsed = 0;  // frame
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    // A picture (or a label) as drawn on screen, its tint baked in.
    struct LookTexture {
        SDL_Texture* texture = nullptr;  // null until the look has held for a few frames
        int width = 0, height = 0;
        int heldFrames = 0;  // consecutive frames it was drawn in
        std::uint64_t lastUsed = 0;  // frame
    };
    SdlRasterizer(SDL_Renderer* aRenderer, PictureLibrary& aPictures) : mRenderer(aRenderer), mPictures(aPictures) {}

    void DrawCommands(const DrawList& aList, std::size_t aFrom, std::size_t aTo);
    void DrawBackdrop(const DrawList& aList);
    // Whether the sky's commands (before aSky) are all ones the span code draws.
    bool SpansCanDraw(const DrawList& aList, std::size_t aFirst, std::size_t aSky);
    // The sky (its backdrop the first aBackdrop commands) drawn by the span code into the
    // screen's own pixels, else into a picture of the screen's size copied onto it; false
    // when neither can be done.
    bool DrawSkyInSpans(const DrawList& aList, std::size_t aFirst, std::size_t aSky, std::size_t aBackdrop);
    // An untextured mesh or dots drawn by the span code straight onto the screen's pixels;
    // false when they cannot be had.
    bool DrawOnScreenInSpans(const DrawCommand& aCommand);
    // The software renderer's own pixels (aWidth x aHeight) when they can be drawn in directly, else null.
    SDL_Surface* ScreenSurface(int aWidth, int aHeight);
    // Where the looks' format puts each channel.
    [[nodiscard]] ChannelShifts LookShifts() const;
    // The last command that covers the whole screen with opaque pixels: nothing before it shows.
    std::size_t FirstVisibleCommand(const DrawList& aList);
    void DrawMesh(const DrawCommand& aCommand);
    void DrawDots(const DrawCommand& aCommand);
    SDL_Texture* DotTexture();
    void DrawSprite(const DrawCommand& aCommand, double aTime);
    void DrawText(const DrawCommand& aCommand);
    void DrawGlow(float aX, float aY, float aRadius, std::uint8_t aR, std::uint8_t aG, std::uint8_t aB, std::uint8_t aA);
    const PictureTexture* TextureFor(const std::string& aName);
    // The baked look under aKey (aWidth x aHeight), made by aMake once it has held for a few
    // frames and fits the budget; null while it is to be drawn as it comes.
    const LookTexture* LookFor(const std::string& aKey, int aWidth, int aHeight,
                               const std::function<SDL_Texture*()>& aMake);
    // Draws the look 1:1 at (aX, aY), blended or not.
    void DrawLook(const LookTexture& aLook, float aX, float aY, bool aBlended);
    // A target texture of aWidth x aHeight, cleared clear, with aPaint drawn into it.
    SDL_Texture* PaintedTexture(int aWidth, int aHeight, const std::function<void()>& aPaint);
    // Drops the looks not drawn lately.
    void DropUnusedLooks();
    // Drops the least recently drawn picture textures while over the budget.
    void DropPicturesOverBudget();
    SDL_Texture* TextureForImage(const Bitmap& aImage, std::uint64_t aRevision);
    TTF_Font* FontOfSize(int aPixels);
    // The label in white, wrapped at aWrap pixels and aligned (0 left, 1 centre, 2 right).
    SDL_Surface* RenderText(const std::string& aText, int aPixels, int aWrap, int aAlign);
    // The label tinted over its black shadow (aShadowX, aShadowY pixels down and right, of aShadowAlpha).
    SDL_Texture* LabelTexture(const std::string& aText, int aPixels, int aWrap, int aAlign, SDL_Color aTint, int aShadowX,
                              int aShadowY, std::uint8_t aShadowAlpha);
    const TextTexture* TextFor(const std::string& aText, int aPixels, int aWrap, int aAlign);

    SDL_Renderer* mRenderer;
    PictureLibrary& mPictures;
    std::string mFontFile;
    std::map<int, TTF_Font*> mFonts;
    std::unordered_map<std::string, PictureTexture> mTextures;
    std::size_t mPictureBytes = 0;
    std::size_t mPictureBudget = DEFAULT_PICTURE_BUDGET;
    std::unordered_map<std::string, TextTexture> mTexts;
    std::unordered_map<std::string, LookTexture> mLooks;
    std::size_t mLookBytes = 0;
    std::size_t mLookBudget = DEFAULT_LOOK_BUDGET;
    bool mBakesLooks = false;  // only a software renderer gains by them
    std::uint32_t mLookFormat = 0;  // the screen's own format, for SDL's fast blits
    struct DynamicTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;  // frame
    };
    std::unordered_map<const Bitmap*, DynamicTexture> mDynamic;
    std::uint64_t mFrame = 0;
    SDL_Texture* mDot = nullptr;       // the soft round dot glows are drawn with
    SDL_Texture* mBackdrop = nullptr;  // the backdrop's small picture, remade when the size changes
    int mBackdropWidth = 0, mBackdropHeight = 0;
    // A software renderer's sky is drawn by our own span code (SpanCanvas), onto the screen's
    // pixels or into mSky.
    bool mSpansSky = false;
    SDL_Surface* mScreen = nullptr;      // the software renderer's surface, when handed over
    bool mDrawsOnWindowSurface = false;  // else the window's surface, for a software renderer on a window
    SDL_Texture* mSky = nullptr;
    int mSkyWidth = 0, mSkyHeight = 0;
    std::vector<std::uint32_t> mBackdropPixels;  // the backdrop at its small size
};

}  // namespace eng
