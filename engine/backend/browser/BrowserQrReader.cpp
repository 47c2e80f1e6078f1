// The page's build of the engine's QR reader. The page reads codes itself
// (BrowserBackend::ConfigureQrReader hands the decoder's pictures to it), so
// the decoder never starts its worker thread here and the program carries no
// reader of its own: a direct call finds nothing.
#include "engine/media/QrReader.h"

namespace eng {

std::vector<QrFound> ReadQrCodes(const Bitmap&, const QrReadOptions&) { return {}; }

}  // namespace eng
