#pragma once
// Shows a text as a QR code: the encoder makes the code's texture, and this
// puts it on the code image (centred, at the texture's size), shows the image
// and announces OnQRCodeGenerated.
#include <memory>
#include <string>

#include "engine/media/QrEncoder.h"
#include "engine/media/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"

namespace game {

class QREncodeTest : public eng::Component {
public:
    eng::Ref<eng::QrEncoder> encoder;  // none: the one on this object
    eng::Ref<eng::Image> image;

    static void Describe(eng::Fields<QREncodeTest>& f) {
        f.Field("encoder", &QREncodeTest::encoder);
        f.Field("image", &QREncodeTest::image);
    }

    // Makes and shows the code of aText; false (nothing shown) when no code holds it.
    bool Encode(const std::string& aText);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnEncoded(const std::shared_ptr<const eng::Texture>& aTexture);

    bool mListening = false;
};

}  // namespace game
