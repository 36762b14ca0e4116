// Plane curves and regions written to and read from kernel streams.

#include <gemkern/CurveStream.h>
#include <gemkern/MbArc.h>
#include <gemkern/MbLineSegment.h>
#include <gemkern/MbPolyline.h>

#include <gtest/gtest.h>

namespace {

// The segments meet end to end and mix the kinds to be stored: lines, a clockwise circular arc,
// half an ellipse with axes 5 and 2, and an inner contour that holds a polyline. A new curve kind
// belongs here too, as the round trip and the truncation test both use this contour.
SPtr<MbContour> SampleContour() {
  SPtr<MbContour> inner(new MbContour());
  inner->AddSegment(SPtr<MbCurve>(new MbPolyline({{0, 10}, {-5, 12}, {-10, 10}}, false)));
  SPtr<MbContour> c(new MbContour());
  c->AddSegment(SPtr<MbCurve>(new MbLineSegment({-10, 0}, {10, 0})));
  c->AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(10, 5), 5, MbCartPoint(10, 0), MbCartPoint(10, 10), -1)));
  c->AddSegment(SPtr<MbCurve>(new MbArc(MbPlacement(MbCartPoint(5, 10), 0.0), 5, 2, 0, Math::PI)));
  c->AddSegment(inner);
  c->AddSegment(SPtr<MbCurve>(new MbLineSegment({-10, 10}, {-10, 0})));
  c->SetClosed(true);
  return c;
}

std::vector<std::uint8_t> Written(const MbCurve& curve) {
  membuf buf;
  auto out = writer::CreateMemWriter(buf, io::out);
  *out << curve;
  EXPECT_TRUE(out->good());
  return buf.GetData();
}

// The reader is local, so its state goes out through good. A caller can then check both signs of a
// failed read: a bad stream and an empty pointer.
SPtr<MbCurve> ReadBack(const std::vector<std::uint8_t>& data, bool& good) {
  membuf buf;
  buf.Data() = data;
  auto in = reader::CreateMemReader(buf, io::in);
  SPtr<MbCurve> curve;
  *in >> curve;
  good = in->good();
  return curve;
}

TEST(CurveStream, ContourRoundTripKeepsEveryPoint) {
  const SPtr<MbContour> written = SampleContour();
  bool good = false;
  const SPtr<MbCurve> read = ReadBack(Written(*written), good);
  ASSERT_TRUE(good);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->IsA(), MbePlaneType::Contour);
  EXPECT_TRUE(read->IsClosed());
  EXPECT_EQ(static_cast<const MbContour&>(*read).GetSegmentsCount(), written->GetSegmentsCount());
  EXPECT_DOUBLE_EQ(read->GetTMax(), written->GetTMax());
  // The step 0.125 is exact in binary, so t reaches whole-number parameters without drift and the
  // junctions between segments are compared too.
  for (double t = 0; t <= written->GetTMax(); t += 0.125)
    EXPECT_TRUE(read->PointOn(t).IsSame(written->PointOn(t), 1e-12)) << t;
  EXPECT_NEAR(static_cast<const MbContour&>(*read).GetArea(), written->GetArea(), 1e-12);
}

TEST(CurveStream, RegionRoundTrip) {
  SPtr<MbContour> outer(new MbContour(MbArc(MbCartPoint(0, 0), 10), true));
  SPtr<MbContour> hole(new MbContour(MbArc(MbCartPoint(0, 0), 4), true));
  // The hole must run against the outer contour: its signed area becomes -16 pi beside 100 pi.
  hole->Inverse();
  const MbRegion region({outer, hole}, true);
  membuf buf;
  auto out = writer::CreateMemWriter(buf, io::out);
  *out << region;
  auto in = reader::CreateMemReader(buf, io::in);
  SPtr<MbRegion> read;
  *in >> read;
  ASSERT_TRUE(in->good());
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->IsCorrect());
  EXPECT_NEAR(read->GetArea(), region.GetArea(), 1e-12);
}

TEST(CurveStream, EveryTruncationFails) {
  const std::vector<std::uint8_t> data = Written(*SampleContour());
  // The cuts run from no data at all to one byte short of the whole. Each must fail the stream and
  // return no curve, so a contour read in part is never handed out.
  for (std::size_t cut = 0; cut < data.size(); ++cut) {
    bool good = true;
    const SPtr<MbCurve> read = ReadBack(std::vector<std::uint8_t>(data.begin(), data.begin() + cut), good);
    EXPECT_FALSE(good) << cut;
    EXPECT_FALSE(read) << cut;
  }
}

TEST(CurveStream, HostileDataIsRefused) {
  std::vector<std::uint8_t> tooDeep;
  // The loop runs MaxCurveNesting + 1 times, one level deeper than the limit.
  for (int i = 0; i <= MaxCurveNesting; ++i)
    tooDeep.insert(tooDeep.end(), {4, 0, 1, 0, 0, 0});  // a contour holding one curve ...
  tooDeep.insert(tooDeep.end(), {1});                      // ... down to a line segment
  // The zeros give the innermost curve something to read, so the case tests the depth and not a
  // missing end.
  tooDeep.resize(tooDeep.size() + 32, 0);

  membuf arcBuf;
  {
    auto out = writer::CreateMemWriter(arcBuf, io::out);
    *out << std::uint8_t(2) << MbPlacement() << -1.0 << 1.0 << 0.0 << 1.0;  // negative half axis
  }
  membuf rangeBuf;
  {
    // The half axes are valid here, which leaves the range from 2 down to 1 as the reason for the
    // refusal.
    auto out = writer::CreateMemWriter(rangeBuf, io::out);
    *out << std::uint8_t(2) << MbPlacement() << 1.0 << 1.0 << 2.0 << 1.0;  // reversed range
  }
  struct Case { const char* what; std::vector<std::uint8_t> data; };
  const Case cases[] = {
      {"unknown kind", {9, 0, 0, 0}},
      {"nesting too deep", tooDeep},
      {"negative half axis", arcBuf.GetData()},
      {"reversed parameter range", rangeBuf.GetData()},
      {"polyline count beyond the data", {3, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}},
  };
  for (const Case& c : cases) {
    bool good = true;
    EXPECT_FALSE(ReadBack(c.data, good)) << c.what;
    EXPECT_FALSE(good) << c.what;
  }

  // A line segment where a contour is expected.
  membuf buf;
  // The data is a well-formed curve, so the failure comes from its kind alone; the stream must
  // turn bad as well, not just leave the pointer empty.
  buf.Data() = Written(MbLineSegment({0, 0}, {1, 1}));
  auto in = reader::CreateMemReader(buf, io::in);
  SPtr<MbContour> contour;
  *in >> contour;
  EXPECT_FALSE(contour);
  EXPECT_FALSE(in->good());
}

} // namespace
