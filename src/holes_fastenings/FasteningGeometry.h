#pragma once
// The geometry of a fastening element: the parts of its kit set into every
// hole of a hole group, as solids (bolt: hexagon head and shank; nut: hexagon
// with a bore; washer and split washer: rings), stacked from the two faces of
// the joint outwards along the hole axis. Conventions in docs/geometry.md,
// "Fastening elements".
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"
#include "holes_fastenings/FastenerRecords.h"
#include "holes_fastenings/HoleGroupGeometry.h"

namespace fastening_keys {
inline constexpr wchar_t kHoleGroup[] = L"holeGroup";
inline constexpr wchar_t kDirection[] = L"direction";  // the bolt head on the side the hole axis points to
inline constexpr wchar_t kKit[] = L"kit";
inline constexpr wchar_t kOwnKit[] = L"ownKit";  // the kit the parts were chosen from (ReadKit)
inline constexpr wchar_t kParts[] = L"parts";          // five numbers a part: kind and four sizes
inline constexpr wchar_t kDesignations[] = L"designations";
inline constexpr wchar_t kWidth[] = L"width";          // the joint as typed (used while autoWidth is off)
inline constexpr wchar_t kPartsGrip[] = L"partsGrip";  // the joint the parts were chosen for
inline constexpr wchar_t kPartsHole[] = L"partsHole";  // the hole diameter the parts were chosen for
inline constexpr wchar_t kAutoWidth[] = L"autoWidth";  // the joint measured from the model
// Per part, in the order of the parts: the thread step (0 for a washer), and
// as lines of text the part-library id and the material location.
inline constexpr wchar_t kPartSteps[] = L"partSteps";
inline constexpr wchar_t kPartLibIds[] = L"partLibIds";
inline constexpr wchar_t kMaterialLocations[] = L"materialLocations";
}  // namespace fastening_keys

// The parts of a fastening element as its record keeps them, and back: the
// kind and side, the sizes the geometry needs, the thread step, the
// designation, the part-library id and the material location of each. A
// record without a key gives those values empty.
std::vector<Fastener> ReadFasteners(const IUserParametersPtr& record);
void WriteFasteners(const IUserParametersPtr& record, const std::vector<Fastener>& fasteners);

// The kit an element's parts were chosen from, kept with the element so
// that editing it chooses from the same kit, even one composed in the
// command that made it. nullopt for a record without one.
void WriteKit(const IUserParametersPtr& record, const FasteningSet& kit);
std::optional<FasteningSet> ReadKit(const IUserParametersPtr& record);

// Chooses the parts of the kit from the reference book for a bolt of that
// thread diameter through a joint of that width, and keeps them in the
// element's record with the kit, the joint and the hole diameter they were
// chosen for. What does not fit is shown in a warning balloon and the parts
// found are kept; when the book cannot give the kit (its files are at
// fault) the error message says why and the record keeps its parts (false).
bool ChooseFastenerParts(const IUserParametersPtr& record, const FasteningSet& kit, double threadDiam, double width,
                         double holeDiameter);

// What a body of a fastening element is in the reference book: its part's
// part-library id, material location and designation. The builder numbers the bodies
// hole by hole, a number per part, so the part follows from the body's
// result number; nullopt when the record has no such part.
struct FasteningBodyParam {
  std::wstring partLibId;
  std::wstring materialLocation;
  std::wstring designation;  // the product's, with its size
};
std::optional<FasteningBodyParam> FasteningBodyParamOf(const IUserParametersPtr& record, std::uint32_t resultNumber);
// Gives a body of a fastening element its part's part-library id, material
// location and designation; the builder marks every body it makes, so that bodies
// added when the hole group grows carry them as well. Nothing for a body of
// no part.
void MarkFastenerBody(const IBodyPtr& body);

// A part's sizes as the element keeps them: bolt d, length, across flats,
// head height; nut d, across flats, height; washer inner, outer diameter,
// thickness (a split washer's outer diameter is its inner one and two ring
// widths).
struct FastenerPart {
  FasteningElementType kind = unknown;
  bool above = true;
  double a = 0, b = 0, c = 0, d = 0;
};
std::vector<FastenerPart> PartsOf(const std::vector<Fastener>& fasteners);
// Why no part can have these sizes, in the interface language (nullopt when
// one can): a size not above zero or beyond the model extent, a bolt head or
// nut whose across flats is not above its thread diameter, a washer whose
// outer diameter is not above its inner one. The element's builder and the
// reference book hold parts to the same rule.
std::optional<std::wstring> PartSizeFault(const FastenerPart& part);
// Why a washer's bore does not clear its fastener (nullopt when it does): a
// bore no wider than the bolt would stand in the shank's steel. The
// reference book's washers and an element's washers on its bolt alike.
std::optional<std::wstring> BoreFault(double bore, double fastenerDiameter);
// The most parts an element holds: a bolt and the most parts of a kit.
std::size_t MaxFastenerParts();
std::vector<double> PackParts(const std::vector<FastenerPart>& parts);
std::vector<FastenerPart> UnpackParts(const std::vector<double>& packed);

// Where the joint lies along a hole: the nearest and farthest axis
// coordinates of the solids met beside the hole (the hole's wall off the
// axis by 'side'), counting only what lies above 'bottom' where the hole
// ends there (a hole stopped by a limit surface clamps only the plates and
// flanges it passes through); nullopt when the line meets none.
std::optional<std::pair<double, double>> JointSpan(const std::vector<SPtr<MbSolid>>& solids, const HoleAxis& hole,
                                                   double side, std::optional<double> bottom = std::nullopt);
// The joint along every hole of a group: JointSpan of the group's drilled
// solids beside the hole's wall and its countersinks' rims (between the
// faces the washers bear on), ended where the group's limit surface ends the
// hole; one entry per hole of GroupHoles.
std::vector<std::optional<std::pair<double, double>>> GroupJointSpans(const IUserParametersPtr& group,
                                                                      const std::vector<SPtr<MbSolid>>& solids,
                                                                      const std::vector<HoleAxis>& holes);

// The solids of the parts at one hole whose joint runs from 'from' to 'to'
// along the axis (the bolt head beyond 'to'), one entry per part in the
// parts' order; empty entries for parts that cannot be made (and for a
// second bolt).
std::vector<SPtr<MbSolid>> FastenerSolids(const std::vector<FastenerPart>& parts, const HoleAxis& hole, double from,
                                          double to, bool headAlongAxis);

// The density of the fasteners' steel, g/cm3.
double FastenerDensity();
