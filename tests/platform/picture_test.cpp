// Pictures of documents: drawn off screen from the bodies' triangles, kept in
// the document's file as PNG and read back for a slide box; a file without a
// picture or with a damaged one gives none and says why.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "gemkern/MbPlacement3D.h"
#include "gemkern/SolidMaker.h"
#include "scratch_folder.h"
#include "zkapi/construction.h"
#include "zkapi/host.h"

using namespace zkhost;

namespace {

// Draws boxes into pictures and checks them pixel by pixel, then takes pictures through PNG bytes
// and through saved documents, whole and damaged. BoxItem supplies the meshes, and the colour
// predicates sort pixels into background, red and blue, so that the tests need not know exact
// shades. The document tests save a part through a host application and read its picture back from
// the file. A COLORREF keeps red in its lowest byte, while the pixels drawn keep it in bits 16 to
// 23, which is why the masks below look reversed against these constants.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000;

// Takes one corner and an edge length and meshes the box with default steps. The check is an
// EXPECT since an ASSERT returns without a value and cannot stand in a function that returns one;
// after a failure the item still comes back.
PictureItem BoxItem(const MbCartPoint3D& corner, double size, COLORREF colour) {
  PictureItem item;
  item.colour = colour;
  const auto solid = BoxSolid(MbPlacement3D(corner), size, size, size);
  EXPECT_TRUE(solid && solid->CalculateMesh(MbStepData(), item.mesh));
  return item;
}

// Works on its own copy, so the caller's bytes stay whole for the next case. XOR with a value
// other than zero makes the byte differ whatever it was; the index must lie below the size.
std::vector<std::uint8_t> Changed(std::vector<std::uint8_t> bytes, std::size_t at) {
  bytes[at] ^= 0x55;
  return bytes;
}

bool IsBackground(std::uint32_t pixel) { return pixel == kPictureBackground; }
// A shaded pixel of a colour: only its own channel is lit.
bool IsRed(std::uint32_t pixel) { return (pixel & 0xFF0000) && !(pixel & 0x00FFFF); }
// A black pixel counts as neither red nor blue, because the own channel has to be lit.
bool IsBlue(std::uint32_t pixel) { return (pixel & 0xFF) && !(pixel & 0xFFFF00); }

TEST(DrawPicture, ShowsTheBodyInTheMiddleShadedFaceByFaceOnTheBackground) {
  const auto picture = DrawPicture({BoxItem(MbCartPoint3D(0, 0, 0), 100, kRed)}, kPictureWidth, kPictureHeight);
  ASSERT_EQ(picture.width, kPictureWidth);
  ASSERT_EQ(picture.height, kPictureHeight);
  ASSERT_EQ(picture.pixels.size(), std::size_t{kPictureWidth} * kPictureHeight);
  EXPECT_TRUE(IsRed(picture.At(kPictureWidth / 2, kPictureHeight / 2)));
  for (const auto& [x, y] : {std::pair{0, 0}, {kPictureWidth - 1, 0}, {0, kPictureHeight - 1},
                             {kPictureWidth - 1, kPictureHeight - 1}})
    EXPECT_TRUE(IsBackground(picture.At(x, y))) << x << "," << y;
  // Three faces are seen, each in a shade of its own; nothing but the box
  // and the background is drawn.
  std::map<std::uint32_t, int> shades;
  // Counting exact pixel values makes each shade one key of the map, so a blended edge pixel or a
  // stray colour would raise the number of keys above the three visible faces.
  for (const std::uint32_t pixel : picture.pixels)
    if (!IsBackground(pixel)) {
      EXPECT_TRUE(IsRed(pixel));
      ++shades[pixel];
    }
  EXPECT_EQ(shades.size(), 3u);
}

TEST(DrawPicture, PutsEachBodyWhereItIsAndHidesWhatLiesBehind) {
  // Along X the view looks from the right: a box farther along X lies right
  // of the other.
  const auto sideBySide = DrawPicture(
      {BoxItem(MbCartPoint3D(0, 0, 0), 100, kRed), BoxItem(MbCartPoint3D(1000, 0, 0), 100, kBlue)}, 256, 192);
  int redLeft = 0, redRight = 0, blueLeft = 0, blueRight = 0;
  for (int y = 0; y < sideBySide.height; ++y)
    for (int x = 0; x < sideBySide.width; ++x) {
      // With a width of 256 the columns 0 to 127 count as left and 128 to 255 as right.
      const bool left = x < sideBySide.width / 2;
      const std::uint32_t pixel = sideBySide.At(x, y);
      if (IsRed(pixel)) ++(left ? redLeft : redRight);
      if (IsBlue(pixel)) ++(left ? blueLeft : blueRight);
    }
  // The bound of 100 pixels out of 49152 asks for a real area rather than a few stray dots,
  // without fixing the scale of the drawing.
  EXPECT_GT(redLeft, 100);
  EXPECT_EQ(redRight, 0);
  EXPECT_GT(blueRight, 100);
  EXPECT_EQ(blueLeft, 0);

  // A box straight in front of another (towards the viewer) hides it
  // whichever is drawn first.
  const PictureItem back = BoxItem(MbCartPoint3D(0, 0, 0), 100, kRed);
  // Equal steps of +X, -Y and +Z move the box along the line of sight towards the viewer, so both
  // boxes of the same size cover the same place in the picture.
  const PictureItem front = BoxItem(MbCartPoint3D(300, -300, 300), 100, kBlue);
  const auto frontLast = DrawPicture({back, front}, 256, 192);
  const auto frontFirst = DrawPicture({front, back}, 256, 192);
  // Equal pixels in both orders show that depth decides what is seen; if the last body drawn won,
  // the second picture would be red.
  EXPECT_EQ(frontLast.pixels, frontFirst.pixels);
  int blue = 0;
  for (const std::uint32_t pixel : frontLast.pixels) {
    EXPECT_FALSE(IsRed(pixel));
    blue += IsBlue(pixel);
  }
  EXPECT_GT(blue, 100);
}

TEST(DrawPicture, WithoutMeshesOrRoomGivesTheBackgroundOrNothing) {
  // With no bodies there is nothing to fit into the view, yet the picture keeps its size: 16 times
  // 8 gives 128 background pixels.
  const auto blank = DrawPicture({}, 16, 8);
  ASSERT_EQ(blank.pixels.size(), 128u);
  for (const std::uint32_t pixel : blank.pixels) EXPECT_TRUE(IsBackground(pixel));
  // A side of zero and a side one above the maximum both give an empty picture instead of one cut
  // to size.
  EXPECT_TRUE(DrawPicture({}, 0, 8).IsEmpty());
  EXPECT_TRUE(DrawPicture({}, kMaxPictureSide + 1, 8).IsEmpty());
}

TEST(PicturePng, ReadsBackWhatWasWrittenAndRefusesWhatIsNoSmallPicture) {
  const auto picture = DrawPicture({BoxItem(MbCartPoint3D(0, 0, 0), 100, kRed)}, 64, 48);
  const std::vector<std::uint8_t> png = EncodePicture(picture);
  zkapi::Picture read;
  std::string why;
  ASSERT_TRUE(DecodePicture(png, read, why)) << why;
  EXPECT_EQ(read.width, 64);
  EXPECT_EQ(read.pixels, picture.pixels);

  zkapi::Picture wide;
  // This picture is filled by hand since DrawPicture gives nothing for such a width; the bytes are
  // a well-formed PNG, so that only the size can be the reason for refusing it.
  wide.width = kMaxPictureSide + 1, wide.height = 1;
  wide.pixels.assign(static_cast<std::size_t>(wide.width), kPictureBackground);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } refused[] = {
      {"no bytes", {}, "no PNG image"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "no PNG image"},
      {"cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
       "cut short"},
      {"a byte changed", Changed(png, png.size() / 2), "checksum"},
      {"too large", EncodePicture(wide), "larger than"},
  };
  for (const auto& each : refused) {
    // The output starts as a good picture, and its pixels must be the same after a refusal: a
    // failed decode may not leave half a picture behind.
    zkapi::Picture kept = picture;
    EXPECT_FALSE(DecodePicture(each.bytes, kept, why)) << each.what;
    EXPECT_NE(why.find(each.reason), std::string::npos) << each.what << ": " << why;
    EXPECT_EQ(kept.pixels, picture.pixels) << each.what;
  }
}

class DocumentPictureFile : public test_files::ScratchFolderTest {
protected:
  DocumentPictureFile() : ScratchFolderTest("zk_picture_") {}

  // A saved part document with one box.
  std::string SavedBox(bool withPicture) {
    // Each call builds a new document but writes to the same path, so a second call in one test
    // replaces the file of the first.
    const auto document = app->NewDocument(zkDocumentPart);
    SmartPtr<HostDocument3D> document3D(document);
    const auto part = document3D->GetTopPart();
    part->AddObject(zkapi::CreateBoxObject(*part, MbCartPoint3D(0, 0, 0), MbVector3D(400, 400, 20)));
    const std::string path = (folder / "box.zkd").string();
    EXPECT_TRUE(SaveDocument(*document, path, withPicture).ok);
    return path;
  }

  SmartPtr<HostApplication> app = zkapi::MakeObject<HostApplication>();
};

TEST_F(DocumentPictureFile, KeepsThePictureOfItsBodiesWhenSavedWithOne) {
  zkapi::Picture picture;
  std::string why;
  ASSERT_TRUE(ReadDocumentPicture(SavedBox(true), picture, why)) << why;
  EXPECT_EQ(picture.width, kPictureWidth);
  EXPECT_EQ(picture.height, kPictureHeight);
  EXPECT_FALSE(IsBackground(picture.At(kPictureWidth / 2, kPictureHeight / 2)));
  EXPECT_TRUE(IsBackground(picture.At(0, 0)));

  // The file now has no picture, which is told apart from a damaged one by its own reason.
  EXPECT_FALSE(ReadDocumentPicture(SavedBox(false), picture, why));
  EXPECT_EQ(why, "the document was saved without a picture");
}

// A damaged picture costs the picture, never the document.
TEST_F(DocumentPictureFile, ADamagedPictureIsRefusedWithTheReasonAndTheDocumentStillOpens) {
  const std::string path = SavedBox(true);
  const std::string text = test_files::FileBytes(path);
  const auto at = text.find("\"picture\": \"");
  ASSERT_NE(at, std::string::npos);
  // The searched text is 12 characters long, so the search for the closing quote starts at the
  // first character of the value. Hex digits hold no quote, so the first one found ends the value,
  // and adding 1 puts the end just past it.
  const auto end = text.find('"', at + 12) + 1;
  const struct {
    const char* what;
    std::string picture;
    const char* reason;
  } damaged[] = {
      {"no hex", "\"picture\": \"zz\"", "non-hex digit"},
      {"no text", "\"picture\": 12", "expected a text"},
      {"no image", "\"picture\": \"00ff00ff\"", "no PNG image"},
  };
  for (const auto& each : damaged) {
    // Every round splices its damage into the untouched text, so faults do not add up. The stream
    // is a temporary that closes at the end of the statement, which puts the bytes in the file
    // before it is read.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, at) << each.picture
                                                            << text.substr(end);
    zkapi::Picture picture;
    std::string why;
    EXPECT_FALSE(ReadDocumentPicture(path, picture, why)) << each.what;
    EXPECT_NE(why.find("the document's picture is damaged"), std::string::npos) << each.what << ": " << why;
    EXPECT_NE(why.find(each.reason), std::string::npos) << each.what << ": " << why;
    EXPECT_TRUE(picture.IsEmpty());
    SmartPtr<HostDocument> opened;
    EXPECT_TRUE(LoadDocument(path, opened).ok) << each.what;
  }
}

}  // namespace
