/*
 * Converts placements and matrices between the kernel's value types and OpenCASCADE's, and
 * silences the library's default messenger. Both matrix conversions use the same transposed linear
 * part and translation row; ToTrsf takes only similarities, while ToGTrsf passes uneven scale and
 * shear through.
 */
#include "Occt.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <gp_Mat.hxx>
#include <gp_XYZ.hxx>

#include <cmath>
#include <mutex>

namespace gemkern::occt {

void Prepare() {
  static std::once_flag once;
  std::call_once(once, [] {
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    // Each pass removes the first printer, so the list shrinks until it is empty.
    while (!messenger->Printers().IsEmpty())
      messenger->RemovePrinter(messenger->Printers().First());
  });
}

gp_Ax3 ToGp(const MbPlacement3D& place) {
  gp_Ax3 ax(ToGp(place.GetOrigin()), gp_Dir(ToGp(place.GetAxisZ())), gp_Dir(ToGp(place.GetAxisX())));
  // The constructor gives a right-handed system; reversing Y makes it left-handed and leaves X and
  // Z alone.
  if (!place.IsRight())
    ax.YReverse();
  return ax;
}

MbPlacement3D FromGp(const gp_Ax3& ax) {
  MbPlacement3D place;
  place.Init(FromGp(ax.Location()), FromGp(ax.Direction()), FromGp(ax.XDirection()), !ax.Direct());
  return place;
}

namespace {

// Row-vector matrix (p' = p * M) to the column form OpenCASCADE uses.
gp_Mat LinearPart(const MbMatrix3D& m) {
  // The arguments fill the matrix row by row, so El(1, 0) lands in row 1, column 2.
  return gp_Mat(m.El(0, 0), m.El(1, 0), m.El(2, 0),
                m.El(0, 1), m.El(1, 1), m.El(2, 1),
                m.El(0, 2), m.El(1, 2), m.El(2, 2));
}

gp_XYZ Translation(const MbMatrix3D& m) { return {m.El(3, 0), m.El(3, 1), m.El(3, 2)}; }

} // namespace

bool ToTrsf(const MbMatrix3D& matrix, gp_Trsf& trsf) {
  // Rows of equal length, mutually perpendicular: a rotation or mirror
  // times a uniform scale.
  const double scale = matrix.GetRow(0).Length();
  if (scale < Math::accuracy)
    return false;
  // Rows of lengths 2, 2 and 3 fail at i = 2, where 3 / 2 is 0.5 away from 1; trsf is then left
  // untouched.
  for (int i = 0; i < 3; ++i) {
    const MbVector3D row = matrix.GetRow(i) / scale;
    const MbVector3D next = matrix.GetRow((i + 1) % 3) / scale;
    if (std::fabs(row.Length() - 1.0) > Math::accuracy || std::fabs(row * next) > Math::accuracy)
      return false;
  }
  const gp_Mat l = LinearPart(matrix);
  const gp_XYZ t = Translation(matrix);
  trsf.SetValues(l(1, 1), l(1, 2), l(1, 3), t.X(),
                 l(2, 1), l(2, 2), l(2, 3), t.Y(),
                 l(3, 1), l(3, 2), l(3, 3), t.Z());
  return true;
}

gp_GTrsf ToGTrsf(const MbMatrix3D& matrix) {
  gp_GTrsf g;
  g.SetVectorialPart(LinearPart(matrix));
  g.SetTranslationPart(Translation(matrix));
  return g;
}

} // namespace gemkern::occt
