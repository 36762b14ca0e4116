#pragma once
// Pictures of documents, as the host's slide boxes show them: a part document
// saved with its picture keeps a view of its bodies, drawn off screen when it
// is saved (no display is needed), and a slide box reads it back from the
// file. The picture is kept in the file as PNG. Included by host.h.
#include <cstdint>
#include <string>
#include <vector>

#include "gemkern/MbMesh.h"
#include "zkapi/zkapi.h"

namespace zkhost {

class HostDocument3D;

// The size of a document's picture, in pixels.
constexpr int kPictureWidth = 256;
constexpr int kPictureHeight = 192;
// The picture's background (0xAARRGGBB) and the largest side of a picture
// read from a file.
constexpr std::uint32_t kPictureBackground = 0xFFFFFFFF;
constexpr int kMaxPictureSide = 2048;

// A mesh drawn in its body's colour.
struct PictureItem {
  MbMesh mesh;
  COLORREF colour = 0;
};

// Draws the meshes as seen from the right, front and above (an isometric
// view), fitted into the picture with a margin, each triangle shaded by the
// angle its normal makes with the view; nearer triangles hide farther ones.
// The same meshes always give the same pixels. No meshes: the background
// alone.
zkapi::Picture DrawPicture(const std::vector<PictureItem>& items, int width, int height);
// The picture of a document's visible bodies.
zkapi::Picture DocumentPicture(const HostDocument3D& document);

// PNG bytes of a picture; empty when the picture is empty.
std::vector<std::uint8_t> EncodePicture(const zkapi::Picture& picture);
// A picture from PNG bytes that come from outside: false with the reason when
// they are no PNG image, a damaged one, or one larger than kMaxPictureSide.
bool DecodePicture(const std::vector<std::uint8_t>& png, zkapi::Picture& picture, std::string& why);
// Writes a picture as a PNG file, whole or not at all; the reason when it
// cannot.
std::string WritePictureFile(const std::string& path, const zkapi::Picture& picture);

}  // namespace zkhost
