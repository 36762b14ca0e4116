// Pictures of documents: drawn off screen from the bodies' triangles into a
// depth buffer, kept as PNG.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "gemkern/MbCube.h"
#include "gemkern/MbStepData.h"
#include "zkapi/file_writing.h"
#include "zkapi/files.h"
#include "zkapi/host.h"

namespace zkhost {
namespace {

// The view: seen from the right, front and above. Screen x runs along
// kRight, screen y along kUp; a point nearer the viewer has a larger depth.
const MbVector3D kToViewer = MbVector3D(1.0, -1.0, 1.0).Normalized();
const MbVector3D kRight = MbVector3D(1.0, 1.0, 0.0).Normalized();
const MbVector3D kUp = MbVector3D(-1.0, 1.0, 2.0).Normalized();
// The light comes from another side than the view, so that the faces seen
// are shaded apart: a box shows three shades.
const MbVector3D kToLight = MbVector3D(0.5, -0.8, 1.0).Normalized();
constexpr double kAmbient = 0.3;
// Empty pixels around the bodies.
constexpr double kMargin = 8.0;
// The triangles are no farther than this share of the bodies' size from
// their surfaces: finer than a pixel of the picture.
constexpr double kSagShare = 1.0 / 400.0;

double Dot(const MbCartPoint3D& p, const MbVector3D& v) { return p.x * v.x + p.y * v.y + p.z * v.z; }

// A point on the screen (pixels, y downwards) with its depth.
struct ScreenPoint {
  double x, y, depth;
};

// Where the view puts the bodies: the scale and shift that fit the screen
// box of every point into the picture, centred.
struct Fit {
  double scale = 1.0, left = 0.0, top = 0.0;
  int height = 0;

  ScreenPoint Project(const MbCartPoint3D& p) const {
    return {(Dot(p, kRight) - left) * scale + kMargin, height - ((Dot(p, kUp) - top) * scale + kMargin),
            Dot(p, kToViewer)};
  }
};

Fit FitInto(const std::vector<PictureItem>& items, int width, int height) {
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  for (const PictureItem& item : items)
    for (const MbCartPoint3D& p : item.mesh.points) {
      minX = std::min(minX, Dot(p, kRight)), maxX = std::max(maxX, Dot(p, kRight));
      minY = std::min(minY, Dot(p, kUp)), maxY = std::max(maxY, Dot(p, kUp));
    }
  const double roomX = std::max(1.0, width - 2 * kMargin), roomY = std::max(1.0, height - 2 * kMargin);
  const double spanX = maxX - minX, spanY = maxY - minY;
  Fit fit;
  fit.height = height;
  fit.scale = std::min(spanX > 0 ? roomX / spanX : 1.0, spanY > 0 ? roomY / spanY : 1.0);
  // The rest of the room is shared on both sides.
  fit.left = minX - (roomX / fit.scale - spanX) / 2;
  fit.top = minY - (roomY / fit.scale - spanY) / 2;
  return fit;
}

std::uint32_t Shade(COLORREF colour, const MbVector3D& normal) {
  const double light = kAmbient + (1.0 - kAmbient) * std::max(0.0, normal * kToLight);
  auto channel = [&](int shift) {
    return static_cast<std::uint32_t>(std::lround(((colour >> shift) & 0xFF) * light));
  };
  return 0xFF000000u | channel(0) << 16 | channel(8) << 8 | channel(16);
}

double Edge(const ScreenPoint& a, const ScreenPoint& b, double x, double y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Fills the pixels whose centres lie in the triangle and nearer than what
// the depth buffer holds.
void FillTriangle(const ScreenPoint (&t)[3], std::uint32_t colour, zkapi::Picture& picture,
                  std::vector<double>& depth) {
  const double area = Edge(t[0], t[1], t[2].x, t[2].y);
  if (!(std::fabs(area) > 1e-12) || !std::isfinite(area)) return;
  // The pixels of the triangle's box that lie in the picture.
  auto pixel = [](double v, int last) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(last))); };
  const int x0 = pixel(std::floor(std::min({t[0].x, t[1].x, t[2].x})), picture.width - 1);
  const int x1 = pixel(std::ceil(std::max({t[0].x, t[1].x, t[2].x})), picture.width - 1);
  const int y0 = pixel(std::floor(std::min({t[0].y, t[1].y, t[2].y})), picture.height - 1);
  const int y1 = pixel(std::ceil(std::max({t[0].y, t[1].y, t[2].y})), picture.height - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      const double w0 = Edge(t[1], t[2], cx, cy) / area, w1 = Edge(t[2], t[0], cx, cy) / area;
      const double w2 = 1.0 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      const double z = w0 * t[0].depth + w1 * t[1].depth + w2 * t[2].depth;
      const std::size_t at = static_cast<std::size_t>(y) * picture.width + x;
      if (z <= depth[at]) continue;
      depth[at] = z;
      picture.pixels[at] = colour;
    }
}

void DrawMesh(const PictureItem& item, const Fit& fit, zkapi::Picture& picture, std::vector<double>& depth) {
  const MbMesh& mesh = item.mesh;
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const std::uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a >= mesh.points.size() || b >= mesh.points.size() || c >= mesh.points.size()) continue;
    MbVector3D normal = (mesh.points[b] - mesh.points[a]) | (mesh.points[c] - mesh.points[a]);
    if (!(normal.Length() > 0)) continue;
    normal.Normalize();
    const ScreenPoint corners[3] = {fit.Project(mesh.points[a]), fit.Project(mesh.points[b]),
                                    fit.Project(mesh.points[c])};
    FillTriangle(corners, Shade(item.colour, normal), picture, depth);
  }
}

std::uint32_t ReadBigEndian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// What is wrong with the frame of PNG bytes: the signature, then whole chunks
// with their checksums up to the end chunk. Empty when nothing is: the image
// reader then meets no cut or altered bytes (it would report them on the
// standard error).
std::string PngFault(const std::vector<std::uint8_t>& png) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, png.begin()))
    return "it is no PNG image";
  for (std::size_t at = sizeof kSignature;;) {
    if (png.size() - at < 12) return "the image is cut short";
    const std::uint32_t length = ReadBigEndian(&png[at]);
    if (length > png.size() - at - 12) return "the image is cut short";
    if (zkapi::Crc32(&png[at + 4], length + 4) != ReadBigEndian(&png[at + 8 + length]))
      return "the image is damaged (a checksum does not match)";
    if (std::equal(&png[at + 4], &png[at + 8], "IEND")) return {};
    at += 12 + length;
  }
}

QImage ImageOf(const zkapi::Picture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width, picture.width,
                reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  return image;
}

}  // namespace

zkapi::Picture DrawPicture(const std::vector<PictureItem>& items, int width, int height) {
  zkapi::Picture picture;
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width) * height, kPictureBackground);
  std::vector<double> depth(picture.pixels.size(), std::numeric_limits<double>::lowest());
  const Fit fit = FitInto(items, width, height);
  for (const PictureItem& item : items) DrawMesh(item, fit, picture, depth);
  return picture;
}

zkapi::Picture DocumentPicture(const HostDocument3D& document) {
  std::vector<std::pair<SPtr<MbSolid>, COLORREF>> solids;
  for (const auto& body : document.VisibleBodies()) solids.emplace_back(document.PlacedSolid(*body), body->GetShownColor());
  MbCube box;
  for (const auto& [solid, colour] : solids) box.Include(solid->GetBoundingBox());
  const MbStepData step(ist_SpaceStep, box.GetDiagonal() * kSagShare);
  std::vector<PictureItem> items;
  for (const auto& [solid, colour] : solids) {
    PictureItem item;
    item.colour = colour;
    if (solid->CalculateMesh(step, item.mesh)) items.push_back(std::move(item));
  }
  return DrawPicture(items, kPictureWidth, kPictureHeight);
}

std::vector<std::uint8_t> EncodePicture(const zkapi::Picture& picture) {
  if (picture.IsEmpty()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!ImageOf(picture).save(&buffer, "PNG")) return {};
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool DecodePicture(const std::vector<std::uint8_t>& png, zkapi::Picture& picture, std::string& why) {
  if (why = PngFault(png); !why.empty()) return false;
  QByteArray bytes(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "PNG");
  const QSize size = reader.size();
  if (!reader.canRead() || !size.isValid()) {
    why = "it is no PNG image";
    return false;
  }
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
    why = "it is larger than " + std::to_string(kMaxPictureSide) + " pixels on a side";
    return false;
  }
  QImage image;
  if (!reader.read(&image) || image.size() != size) {
    why = "the image is damaged";
    return false;
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  zkapi::Picture read;
  read.width = image.width();
  read.height = image.height();
  read.pixels.resize(static_cast<std::size_t>(read.width) * read.height);
  for (int y = 0; y < read.height; ++y)
    std::copy_n(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), read.width,
                read.pixels.data() + static_cast<std::size_t>(y) * read.width);
  picture = std::move(read);
  return true;
}

std::string WritePictureFile(const std::string& path, const zkapi::Picture& picture) {
  const std::vector<std::uint8_t> png = EncodePicture(picture);
  if (png.empty()) return "there is no picture to write";
  const std::string why = zkapi::WriteFileWhole(path, std::string(png.begin(), png.end()));
  return why.empty() ? why : zkapi::CannotWrite(path, why);
}

}  // namespace zkhost
