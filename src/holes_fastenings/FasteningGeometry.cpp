#include "holes_fastenings/FasteningGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ObjectKinds.h"
#include "gemkern/SolidMaker.h"
#include "mardune/ShapeBuilders.h"

using namespace fastening_keys;

namespace {

constexpr std::size_t kPartNumbers = 5;
constexpr double kSteelDensity = 7.85;

// A hexagon of across-flats s, 'height' high along the placement's Z.
SPtr<MbSolid> Hexagon(const MbPlacement3D& place, double s, double height) {
  const double r = s / std::sqrt(3.0);  // corner radius
  std::vector<MbCartPoint> corners;
  for (int k = 0; k < 6; ++k) {
    const double angle = k * std::numbers::pi / 3.0;
    corners.emplace_back(r * std::cos(angle), r * std::sin(angle));
  }
  return ExtrudeSolid(place, MbPolygonRegion{corners}, place.GetAxisZ() * height);
}

SPtr<MbSolid> Cut(const SPtr<MbSolid>& solid, const SPtr<MbSolid>& tool) {
  return solid && tool ? BooleanSolid(*solid, *tool, MbeBooleanType::Cut) : SPtr<MbSolid>();
}

SPtr<MbSolid> Ring(const MbPlacement3D& place, double inner, double outer, double height) {
  return Cut(CylinderSolid(place, outer / 2.0, height), CylinderSolid(place, inner / 2.0, height));
}

bool BuildFastening(zkapi::IBuildContext& context) {
  IUserParametersPtr record = context.GetParameters();
  const auto refs = record ? record->GetParam(kHoleGroup) : std::nullopt;
  if (!refs || !std::holds_alternative<std::vector<zkapi::ObjectRef>>(*refs) ||
      std::get<std::vector<zkapi::ObjectRef>>(*refs).empty()) {
    context.SetError(L"The fastening has no hole group.");
    return false;
  }
  IUserParametersPtr group(context.Resolve(std::get<std::vector<zkapi::ObjectRef>>(*refs).front()));
  if (!group) {
    context.SetError(L"The hole group of the fastening is missing.");
    return false;
  }
  std::vector<SPtr<MbSolid>> joint;
  if (auto drilled = group->GetParam(hole_keys::kDrilled); drilled && std::holds_alternative<std::vector<zkapi::ObjectRef>>(*drilled))
    for (const auto& ref : std::get<std::vector<zkapi::ObjectRef>>(*drilled))
      if (IBodyPtr body{context.Resolve(ref)})
        if (auto solid = context.GetBodySolid(body)) joint.push_back(solid);
  const auto packed = record->GetParam(kParts);
  const std::vector<FastenerPart> parts =
      packed && std::holds_alternative<std::vector<double>>(*packed) ? UnpackParts(std::get<std::vector<double>>(*packed))
                                                                     : std::vector<FastenerPart>{};
  const auto direction = record->GetParam(kDirection);
  const bool headAlong = !direction || !std::holds_alternative<bool>(*direction) || std::get<bool>(*direction);
  std::uint32_t number = 0;
  for (const HoleAxis& hole : GroupHoles(group)) {
    const auto span = JointSpan(joint, hole, hole.radius + 0.5);
    if (!span) continue;
    for (const auto& solid : FastenerSolids(parts, hole, span->first, span->second, headAlong))
      if (solid) context.AddResultBody(number++, solid);
  }
  return true;
}

const ShapeBuilders::Registrar kFasteningBuilder(FASTENINGELEMENT_GUID, BuildFastening);

}  // namespace

std::vector<FastenerPart> PartsOf(const std::vector<Fastener>& fasteners) {
  std::vector<FastenerPart> parts;
  for (const Fastener& f : fasteners) {
    switch (f.typ) {
      case bolt:
        parts.push_back({bolt, true, f.boltParam.threadDiameter, f.boltParam.length, f.boltParam.spannerSize,
                         f.boltParam.headLength});
        break;
      case nut: {
        const NUT_PARAM& n = f.nutParam.param;
        parts.push_back({nut, f.nutParam.aboveDetails, n.threadDiameter, n.spannerSize, n.nutLength, 0});
        break;
      }
      case washer: {
        const WASHER_PARAM& w = f.washerParam.param;
        parts.push_back({washer, f.washerParam.aboveDetails, w.innerDiam, w.outDiam, w.height, 0});
        break;
      }
      case splitWasher: {
        const SPLIT_WASHER_PARAM& w = f.splitWasherParam.param;
        parts.push_back({splitWasher, f.splitWasherParam.aboveDetails, w.innerDiam, w.innerDiam + 2 * w.circleWidth,
                         w.height, 0});
        break;
      }
      default: break;
    }
  }
  return parts;
}

std::vector<double> PackParts(const std::vector<FastenerPart>& parts) {
  std::vector<double> packed;
  for (const FastenerPart& p : parts) {
    // The side rides in the sign of the kind: negative on the nut side.
    const double kind = static_cast<double>(p.kind) * (p.above ? 1.0 : -1.0);
    packed.insert(packed.end(), {kind, p.a, p.b, p.c, p.d});
  }
  return packed;
}

std::vector<FastenerPart> UnpackParts(const std::vector<double>& packed) {
  std::vector<FastenerPart> parts;
  for (std::size_t i = 0; i + kPartNumbers <= packed.size(); i += kPartNumbers) {
    const double kind = packed[i];
    const double magnitude = std::fabs(kind);
    if (!(magnitude >= 1.0 && magnitude <= 4.0)) continue;  // bolt to split washer
    FastenerPart p;
    p.kind = static_cast<FasteningElementType>(static_cast<int>(magnitude));
    p.above = kind > 0;
    p.a = packed[i + 1];
    p.b = packed[i + 2];
    p.c = packed[i + 3];
    p.d = packed[i + 4];
    parts.push_back(p);
  }
  return parts;
}

std::optional<std::pair<double, double>> JointSpan(const std::vector<SPtr<MbSolid>>& solids, const HoleAxis& hole,
                                                   double side) {
  MbPlacement3D frame;
  frame.Init(hole.centre, hole.axis);
  const MbCartPoint3D beside = hole.centre + frame.GetAxisX() * side;
  std::optional<std::pair<double, double>> span;
  for (const auto& solid : solids) {
    const double reach = solid->GetBoundingBox().GetDiagonal() + std::fabs((beside - solid->GetBoundingBox().GetCentre()) * hole.axis) + 1.0;
    MbSolidHit down, up;
    if (!solid->Pick(MbAxis3D(beside + hole.axis * reach, -hole.axis), down)) continue;
    if (!solid->Pick(MbAxis3D(beside - hole.axis * reach, hole.axis), up)) continue;
    const double far = reach - down.distance;
    const double near = up.distance - reach;
    if (!span)
      span = std::make_pair(near, far);
    else
      span = std::make_pair(std::min(span->first, near), std::max(span->second, far));
  }
  return span;
}

std::vector<SPtr<MbSolid>> FastenerSolids(const std::vector<FastenerPart>& parts, const HoleAxis& hole, double from,
                                          double to, bool headAlongAxis) {
  // Coordinates along 'up', the side of the bolt head.
  const MbVector3D up = headAlongAxis ? hole.axis : -hole.axis;
  const double top = headAlongAxis ? to : -from;
  const double bottom = headAlongAxis ? from : -to;
  auto placeAt = [&](double t) {
    MbPlacement3D place;
    place.Init(hole.centre + up * t, up);
    return place;
  };
  std::vector<SPtr<MbSolid>> solids;
  double above = top;
  double under = bottom;
  auto stack = [&](const FastenerPart& p, double height) {
    // A part on the head side rises from 'above'; one on the nut side hangs from 'under'.
    const double base = p.above ? above : under - height;
    if (p.above)
      above += height;
    else
      under -= height;
    return placeAt(base);
  };
  for (const FastenerPart& p : parts) {
    if (p.kind == washer || p.kind == splitWasher) solids.push_back(Ring(stack(p, p.c), p.a, p.b, p.c));
    if (p.kind == nut) {
      const MbPlacement3D place = stack(p, p.c);
      solids.push_back(Cut(Hexagon(place, p.b, p.c), CylinderSolid(place, p.a / 2.0, p.c)));
    }
  }
  for (const FastenerPart& p : parts) {
    if (p.kind != bolt || !(p.b > 0) || !(p.a > 0)) continue;
    SPtr<MbSolid> head = Hexagon(placeAt(above), p.c, p.d);
    SPtr<MbSolid> shank = CylinderSolid(placeAt(above - p.b), p.a / 2.0, p.b);
    solids.insert(solids.begin(), head && shank ? BooleanSolid(*head, *shank, MbeBooleanType::Union) : SPtr<MbSolid>());
    break;
  }
  return solids;
}

double FastenerDensity() { return kSteelDensity; }
