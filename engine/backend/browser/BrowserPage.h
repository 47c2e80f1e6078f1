#pragma once
// The page's side of the browser backend (web/skyhunt-page.js): what C++ asks
// of it. Only this folder's .cpp files define these; every call returns at
// once, and answers that take time come back through the exported skyhunt_*
// functions.
#include <cstdint>

namespace eng::page {

// Copies the data folder's files to IndexedDB (coalesced while one copy runs).
void SyncStorage();
// The newest device orientation and the screen's orientation angle, in degrees; false while none has arrived.
bool Orientation(double& aAlpha, double& aBeta, double& aGamma, double& aScreenAngle);
// Starts the camera stream (asked for at the start tap); false when the page has no camera at all.
bool CameraOpen();
// The camera's current picture size when a newer picture than the last copied is there, else false.
bool CameraNewPicture(int& aWidth, int& aHeight);
// Copies the current picture, RGBA, scaled to aWidth x aHeight.
void CameraCopy(std::uint8_t* aPixels, int aWidth, int aHeight);
// Whether the camera stream ended or was refused.
bool CameraLost();
void CameraClose();
// Hands a picture to the page's QR reader; the codes come back through skyhunt_qr_found / skyhunt_qr_done.
void ReadQr(const std::uint8_t* aPixels, int aWidth, int aHeight);
// Opens the address in a new tab; false when the browser blocked it.
bool OpenTab(const char* aUrl);
// How many times the player came back to the game's tab after leaving it.
int ReturnsToPage();
// Keeps the screen from sleeping (a wake lock, while the page is in view) or lets it sleep again.
void KeepScreenOn(bool aOn);
// A short buzz, where the phone can and the visitor has not turned it off.
void Vibrate(int aMilliseconds);
// A message over the game for a few seconds.
void ShowMessage(const char* aText);

}  // namespace eng::page
