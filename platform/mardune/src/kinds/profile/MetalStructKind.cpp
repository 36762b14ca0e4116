// The profile kind in the host: its parameter view and its builder are
// registered when the framework is loaded; its mass properties come from
// its bodies.
#include "MetalStructRecord.h"

#include <cmath>

#include "mardune/ProfileBuilder.h"
#include "mardune/ShapeBuilders.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"

namespace mardune {

namespace {

// The combined mass properties of two parts (inertia moved to the new
// centre by the parallel-axis rule).
MbMassProperties Combine(const MbMassProperties& a, const MbMassProperties& b) {
  if (a.mass <= 0.0)
    return b;
  if (b.mass <= 0.0)
    return a;
  MbMassProperties sum;
  sum.volume = a.volume + b.volume;
  sum.mass = a.mass + b.mass;
  sum.centre = MbCartPoint3D((a.centre.AsVector() * a.mass + b.centre.AsVector() * b.mass) * (1.0 / sum.mass));
  for (const MbMassProperties* part : {&a, &b}) {
    const MbVector3D d = part->centre - sum.centre;
    const double dv[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        sum.inertia[i][j] += part->inertia[i][j] + part->mass * ((i == j ? d * d : 0.0) - dv[i] * dv[j]);
  }
  return sum;
}

MbCartPoint3D Carried(MbCartPoint3D point, const MbMatrix3D& matrix) {
  point.Transform(matrix);
  return point;
}

// A profile moved in space: its end points, direction and path pieces are
// carried, and its section keeps its turn about the path (the frame the path
// gives after the move is turned onto the old frame carried by the matrix).
void TransformMetalStruct(IUserParameters& record, const MbMatrix3D& matrix) {
  using namespace msrecord;
  const std::optional<ProfilePath> before = PathOfRecord(record);
  for (bool atStart : {true, false})
    if (const auto point = GetPoint(record, PointKey(atStart)))
      SetPoint(record, PointKey(atStart), Carried(*point, matrix));
  if (const auto direction = GetPoint(record, kDirection)) {
    MbVector3D v = direction->AsVector();
    v.Transform(matrix);
    SetPoint(record, kDirection, MbCartPoint3D(v.x, v.y, v.z));
  }
  if (auto pieces = GetPieces(record)) {
    for (auto& piece : *pieces)
      for (MbCartPoint3D* p : {&piece.p1, &piece.p2, &piece.p3})
        *p = Carried(*p, matrix);
    SetPieces(record, *pieces);
  }
  const std::optional<ProfilePath> after = PathOfRecord(record);
  if (!before || !after)
    return;
  MbVector3D wanted = before->StartFrame().GetAxisX();
  wanted.Transform(matrix);
  const MbPlacement3D& frame = after->StartFrame();
  const double turn = std::atan2((frame.GetAxisX() | wanted) * frame.GetAxisZ(), frame.GetAxisX() * wanted);
  SetFinite(record, kRotateAngle, TurnWithinRow(GetDouble(record, kRotateAngle, 0.0) + turn * 180.0 / Math::PI));
}

const bool kRegistered = [] {
  zkhost::RegisterParameterView(kMetalStructKind, MakeMetalStructParamView);
  ShapeBuilders::Register(kMetalStructKind, BuildMetalStruct);
  zkapi::RegisterRecordTransformer(kMetalStructKind, TransformMetalStruct);
  // The values the property rows take (a document holding another was
  // damaged by hand): the turn, the positioning point of the section's
  // table (the weight centre last) and the mirror flag.
  ZelkorAppl::CheckNumberOnOpening(kMetalStructKind, msrecord::kRotateAngle, -msrecord::kMaxTurn, msrecord::kMaxTurn,
                                   msrecord::TurnWithinRow);
  ZelkorAppl::CheckWholeNumberOnOpening(kMetalStructKind, msrecord::kPositioningPoint, sp_Fisrt, sp_WeightCentre, sp_Fifth);
  ZelkorAppl::CheckFlagOnOpening(kMetalStructKind, msrecord::kMirror, false);
  return true;
}();

}  // namespace

MbMassProperties MetalStructMassProperties(const IUserObject3DPtr& object) {
  const zkapi::SmartPtr<zkapi::IFeature> feature(object);
  const IUserParametersPtr record(object);
  MbMassProperties total;
  if (!feature || !record)
    return total;
  const double density = DensityOfRecord(*record) * 1e-6;  // kg/mm3
  for (const IBodyPtr& body : feature->GetResultBodies())
    if (const SPtr<MbSolid> solid = body ? zkapi::GetBodySolid(body) : nullptr)
      total = Combine(total, solid->CalculateMassProperties(density));
  return total;
}

namespace {
const ShapeBuilders::Registrar kMetalStructBuilder(kMetalStructKind, BuildMetalStruct);
}  // namespace

}  // namespace mardune
