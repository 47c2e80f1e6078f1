/*
 * Bridges C++ and the page's JavaScript: each EM_JS body is script built into the program, and the
 * eng::page functions wrap these in C++ types. Plain numbers cross as they are; structured
 * results, pictures and text go through the program's memory, where a C++ pointer is a byte
 * address into the heap views. A camera picture takes two steps, asking for its size and then
 * copying it into a buffer the caller owns.
 */
#include "engine/backend/browser/BrowserPage.h"

#include <emscripten.h>

// Each call goes to the page's Module.skyhunt object (web/skyhunt-page.js).
EM_JS(void, skyhunt_js_sync_storage, (), { Module.skyhunt.syncStorage(); });
// A byte address becomes an index when divided by the element size, 8 for a double: aOut at 4096
// is HEAPF64[512]. aOut needs room for four doubles, and is left alone when 0 is returned.
EM_JS(int, skyhunt_js_orientation, (double* aOut), {
    const o = Module.skyhunt.orientation;
    if (!o) return 0;
    HEAPF64[aOut >> 3] = o.alpha;
    HEAPF64[(aOut >> 3) + 1] = o.beta;
    HEAPF64[(aOut >> 3) + 2] = o.gamma;
    HEAPF64[(aOut >> 3) + 3] = Module.skyhunt.screenAngle;
    return 1;
});
EM_JS(int, skyhunt_js_camera_open, (), { return Module.skyhunt.cameraOpen() ? 1 : 0; });
EM_JS(int, skyhunt_js_camera_new_picture, (int* aSize), {
    const size = Module.skyhunt.cameraNewPicture();
    if (!size) return 0;
    HEAP32[aSize >> 2] = size[0];
    HEAP32[(aSize >> 2) + 1] = size[1];
    return 1;
});
// subarray is a view, so what the page writes lands straight in aPixels, which must hold four
// bytes a pixel: 1228800 for 640x480.
EM_JS(void, skyhunt_js_camera_copy, (unsigned char* aPixels, int aWidth, int aHeight), {
    Module.skyhunt.cameraCopy(HEAPU8.subarray(aPixels, aPixels + aWidth * aHeight * 4), aWidth, aHeight);
});
EM_JS(int, skyhunt_js_camera_lost, (), { return Module.skyhunt.cameraLost() ? 1 : 0; });
EM_JS(void, skyhunt_js_camera_close, (), { Module.skyhunt.cameraClose(); });
// slice makes a copy, because the codes are reported later, when the caller may have reused its
// buffer.
EM_JS(void, skyhunt_js_read_qr, (const unsigned char* aPixels, int aWidth, int aHeight), {
    Module.skyhunt.readQr(HEAPU8.slice(aPixels, aPixels + aWidth * aHeight * 4), aWidth, aHeight);
});
EM_JS(int, skyhunt_js_open_tab, (const char* aUrl), { return Module.skyhunt.openTab(UTF8ToString(aUrl)) ? 1 : 0; });
EM_JS(int, skyhunt_js_returns_to_page, (), { return Module.skyhunt.returnsToPage; });
EM_JS(void, skyhunt_js_keep_screen_on, (int aOn), { Module.skyhunt.keepScreenOn(aOn !== 0); });
EM_JS(void, skyhunt_js_vibrate, (int aMilliseconds), { Module.skyhunt.vibrate(aMilliseconds); });
EM_JS(void, skyhunt_js_show_message, (const char* aText), { Module.skyhunt.showMessage(UTF8ToString(aText)); });

namespace eng::page {

void SyncStorage() { skyhunt_js_sync_storage(); }

bool Orientation(double& aAlpha, double& aBeta, double& aGamma, double& aScreenAngle) {
    double angles[4] = {0, 0, 0, 0};
    if (!skyhunt_js_orientation(angles)) return false;
    aAlpha = angles[0];
    aBeta = angles[1];
    aGamma = angles[2];
    aScreenAngle = angles[3];
    return true;
}

bool CameraOpen() { return skyhunt_js_camera_open() != 0; }

// The outputs are already overwritten when an empty size gives false, so they count only on true.
bool CameraNewPicture(int& aWidth, int& aHeight) {
    int size[2] = {0, 0};
    if (!skyhunt_js_camera_new_picture(size)) return false;
    aWidth = size[0];
    aHeight = size[1];
    return aWidth > 0 && aHeight > 0;
}

void CameraCopy(std::uint8_t* aPixels, int aWidth, int aHeight) { skyhunt_js_camera_copy(aPixels, aWidth, aHeight); }
bool CameraLost() { return skyhunt_js_camera_lost() != 0; }
void CameraClose() { skyhunt_js_camera_close(); }
void ReadQr(const std::uint8_t* aPixels, int aWidth, int aHeight) { skyhunt_js_read_qr(aPixels, aWidth, aHeight); }
bool OpenTab(const char* aUrl) { return skyhunt_js_open_tab(aUrl) != 0; }
int ReturnsToPage() { return skyhunt_js_returns_to_page(); }
void KeepScreenOn(bool aOn) { skyhunt_js_keep_screen_on(aOn ? 1 : 0); }
void Vibrate(int aMilliseconds) { skyhunt_js_vibrate(aMilliseconds); }
void ShowMessage(const char* aText) { skyhunt_js_show_message(aText); }

}  // namespace eng::page
