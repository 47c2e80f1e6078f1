#pragma once
// An edge-detection image effect: the Sobel gradient of the picture's
// brightness, drawn as bright edges over a darkened copy.
namespace eng {

struct Bitmap;

// Replaces aImage's pixels inside [0, aHeight) rows with the filtered picture;
// aStrength scales the edges (1: a full step of brightness reads white).
void ApplyEdgeFilter(Bitmap& aImage, int aHeight, float aStrength = 1);

}  // namespace eng
