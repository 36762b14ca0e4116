/*
 * Drives one special blading from its defaults to the built piece: which body and point carry it,
 * how far along the body it sits, and which section and size it has. Sections and sizes come from
 * the shared table loader, and both the configuration and a picked profile pass through the same
 * lookup, so typesize, table and dimensions change together. The chosen point decides from which
 * end the straight run is measured, which in turn bounds the indent, so a point has to be stored
 * before its room is asked for. Methods fetch the parameters of the first object afresh instead of
 * keeping them.
 */
#include "plates/SpecBladingEditor.h"

#include <cmath>
#include <optional>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "gemkern/MbCurve3D.h"
#include "mardune/EndOperations.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"
#include "mardune/debug.h"
#include "operations/OperationFaces.h"
#include "mardune/ZelkorApplGeometry.h"
#include "plates/SpecBladingDataLoader.h"
#include "res/Ferrolan_res.h"

namespace {

// Lets an indent that rounding has pushed just under zero still count as zero in SetIndent.
constexpr double kIndentTolerance = 1e-10;
constexpr int kSizeNotInTableText = 19182;  // the setting's key, its value, the default used
constexpr wchar_t kTyposizeSetting[] = L"specBladingParamtyposizeNum";
// Two straight pieces of a path run in line when the cosine of the angle
// between them is this near 1.
constexpr double kInLine = 1e-9;

// A null body gives an empty record, so the kind checks below can be asked about no body at all
// and answer false.
IUserParametersPtr OwnerRecord(const IBodyPtr& body) {
  return body ? IUserParametersPtr(ZelkorAppl::GetObjByBody(body)) : IUserParametersPtr();
}

bool OwnerIsKind(const IBodyPtr& body, const wchar_t* guid) {
  const IUserParametersPtr record = OwnerRecord(body);
  return record && ZelkorAppl::CompareNoCase(record->GetGUID(), guid) == 0;
}

// The end segment of a path: its first (begin) or last piece; the path
// itself when it is one piece.
const MbCurve3D* EndSegment(const MbCurve3D& path, bool begin) {
  // The result is a plain pointer into the path, so the caller must hold the path for as long as
  // it uses the segment. An empty contour returns null before count - 1 could wrap round.
  if (path.IsA() != MbeSpaceType::Contour3D)
    return &path;
  const auto& contour = static_cast<const MbContour3D&>(path);
  const std::size_t count = contour.GetSegmentsCount();
  if (count == 0)
    return nullptr;
  return contour.GetSegment(begin ? 0 : count - 1).get();
}

// The way a straight piece runs, from its start to its end.
MbVector3D RunOf(const MbCurve3D& segment) {
  // Unit length makes the product of two runs the cosine of their angle, which
  // StraightLengthFromEnd compares with 1.
  return (segment.GetLimitPoint(2) - segment.GetLimitPoint(1)).Normalized();
}

// The length of the straight pieces of a path that follow one another in
// line from one end, up to the first piece that is not straight or turns
// off at a corner (past it the piece would leave the body).
double StraightLengthFromEnd(const MbCurve3D& path, bool begin) {
  if (path.IsA() != MbeSpaceType::Contour3D)
    return path.IsStraight() ? path.GetLength() : 0.0;
  const auto& contour = static_cast<const MbContour3D&>(path);
  const std::size_t count = contour.GetSegmentsCount();
  // Pieces of 300 and 200 in line, then one at a right angle, give 500: the second piece has
  // cosine 1 and is added, the third has cosine 0 and ends the walk. When the first piece is
  // curved the sum stays 0.
  double sum = 0.0;
  std::optional<MbVector3D> run;
  for (std::size_t k = 0; k < count; ++k) {
    // Walking from the far end reverses the order of the pieces but not their own directions, so
    // neighbours in line still give a cosine of 1.
    const SPtr<MbCurve3D>& segment = contour.GetSegment(begin ? k : count - 1 - k);
    if (!segment)
      continue;
    if (!segment->IsStraight())
      break;
    const MbVector3D along = RunOf(*segment);
    if (run && (along * *run) < 1.0 - kInLine)
      break;
    // Each piece is compared with the one before it, not with the first.
    run = along;
    sum += segment->GetLength();
  }
  return sum;
}

// Empty when the parameters are not those of a profile; GetMaxIndentLen then reports no room.
SPtr<MbCurve3D> PathOf(const IShapeBodyParamPtr& body) {
  const IMetalStructObject3DParamPtr profile(body);
  return profile ? profile->GetPathCurve() : nullptr;
}

// "50" with 0 decimals, "6.5" with 1: the framework's number text, trimmed.
std::wstring SizeText(double value, int digits) {
  std::wstring text = ZelkorAppl::FormatValue(value, digits);
  ZelkorAppl::TrimDouble(text);
  return text;
}

// "20.5" passes, while a size with a letter after the number does not.
bool OnlyDigitsAndPoints(const std::wstring& text) {
  return text.find_first_not_of(L"1234567890.") == std::wstring::npos;
}

// A table and the text of a row name in it, ready for SetBladingSketchParam, which decides whether
// such a row exists.
struct BrushChoice {
  SpcBladingProfile table = bp_unknown;
  std::wstring typosize;
};

// Recognises the section by the exact text of its standard name and turns its size into the row
// name of the matching table. A standard not listed here gives no choice, and the brush then
// changes nothing.
std::optional<BrushChoice> ChoiceOfQuorrel(const IShapeQuorrelParam& quorrel) {
  const std::wstring name = quorrel.GetStandardName();
  const std::wstring size = quorrel.GetTyposize();
  if (name == L"Швеллер по ГОСТ 8240-97 (Спец)" || name == L"Швеллер с параллельными гранями полок по ГОСТ 8240-97" ||
      name == L"Швеллер с уклоном полок по ГОСТ 8240-97") {
    if (OnlyDigitsAndPoints(size))
      return BrushChoice{bp_ch8240, size};
  } else if (name == L"Уголок равнополочный по ГОСТ 8509-93 (Спец)") {
    // The equal angle's size states its leg once while the row name has it twice: "50x5" becomes
    // "50x" followed by "50x5", that is "50x50x5". A size without an x is refused.
    if (const std::size_t x = size.find(L'x'); x != std::wstring::npos)
      return BrushChoice{bp_an8509, size.substr(0, x + 1) + size};
  } else if (name == L"Уголок неравнополочный по ГОСТ 8510-86 (Спец)" ||
             name == L"Двутавр с уклоном полок по ГОСТ 8239-89") {
    // The two standards share this branch and are told apart by the first letter of the name;
    // their size text is used unchanged.
    if (!size.empty())
      return BrushChoice{name[0] == L'Д' ? bp_dt8239 : bp_an8510, size};
  }
  return std::nullopt;
}

// Recognises the section by its sortament key or its standard name, then composes the row name
// from the numeric sizes, since this kind of profile is read by named dimensions and not by a
// ready size text.
std::optional<BrushChoice> ChoiceOfTarsa(const IShapeTarsaParam& tarsa) {
  const std::wstring key = tarsa.GetSortament();
  const std::wstring name = tarsa.GetStandardName();
  const MapSizes sizes = tarsa.GetSizes();
  // The sizes named, or nullopt when one is missing.
  const auto size = [&](const wchar_t* size) -> std::optional<double> {
    // A missing size must stay distinct from zero, or a row name would be composed from a
    // dimension the profile does not have.
    const auto it = sizes.find(size);
    return it == sizes.end() ? std::nullopt : std::optional<double>(it->second);
  };
  const auto choice = [](SpcBladingProfile table, std::wstring text) -> std::optional<BrushChoice> {
    // An empty name must not get through: the table lookup takes it as a request for the first
    // row.
    if (text.empty())
      return std::nullopt;
    return BrushChoice{table, std::move(text)};
  };
  if (key == L"Sortament:2ff8cbaa-e43c-435d-b518-faccf7c8d07d" ||
      key == L"Sortament:df6402a7-4bec-4f49-a068-437c2c31ccb2" ||
      name == L"Швеллер с параллельными гранями полок по ГОСТ 8240-97" ||
      name == L"Швеллер с уклоном полок по ГОСТ 8240-97") {
    // The row name is a tenth of the height, with one decimal for the half sizes: 65 gives "6.5".
    const auto h = size(L"Высота");
    return h ? choice(bp_ch8240, SizeText(*h * 0.1, 1)) : std::nullopt;
  }
  if (key == L"Sortament:6edc1ffa-c619-46df-975a-9d32c576c39b" || name == L"Уголок равнополочный по ГОСТ 8509-93") {
    const auto b = size(L"Ширина полки"), t = size(L"Толщина полки");
    if (!b || !t)
      return std::nullopt;
    // The leg is written twice: a width of 50 and a thickness of 5.5 give "50x50x5.5".
    const std::wstring leg = SizeText(*b, 0);
    return choice(bp_an8509, leg + L"x" + leg + L"x" + SizeText(*t, 1));
  }
  if (key == L"Sortament:bdb22cfd-2757-4cc7-abb8-07c6820a901a" || name == L"Уголок неравнополочный по ГОСТ 8510-86") {
    const auto big = size(L"Ширина большей полки"), small = size(L"Ширина меньшей полки"), t = size(L"Толщина полки");
    if (!big || !small || !t)
      return std::nullopt;
    // The larger leg comes first: 100, 63 and 6.5 give "100x63x6.5".
    return choice(bp_an8510, SizeText(*big, 0) + L"x" + SizeText(*small, 0) + L"x" + SizeText(*t, 1));
  }
  // The I-beam by the rule of its sister cases: its key or its name.
  if (key == L"Sortament:ce75dc50-22c3-40ac-a7e9-71a92dd72d9f" || name == L"Двутавр с уклоном полок по ГОСТ 8239-89") {
    // Again a tenth of the height, but rounded to a whole number: 200 gives "20".
    const auto h = size(L"Высота двутавра");
    return h ? choice(bp_dt8239, SizeText(*h * 0.1, 0)) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

SpecBladingEditor::SpecBladingEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {}

std::wstring SpecBladingEditor::GetWorkObjectGuid() const { return SPECBLADING_GUID; }

int SpecBladingEditor::GetEditCommand() const { return EDIT_CMD_SPEC_BLADING; }

void SpecBladingEditor::UpdateOperationFacesHighlighting() {
  OperationFaces::UpdateOperationFacesHighlighting(*this, true);
}

ISpecBladingOperationParamPtr SpecBladingEditor::GetBladingParam() {
  return ISpecBladingOperationParamPtr(GetObjectParam(std::uint64_t(0)));
}

// Only the first operated object counts. Empty parameters, an empty body list and a detached
// blading all give an empty body.
IBodyPtr SpecBladingEditor::GetAssociatedBody() {
  const ISpecBladingOperationParamPtr params = GetBladingParam();
  const IMultiThreadOperationParamPtr bodies = params ? params->GetMultiThreadParam() : nullptr;
  if (!bodies)
    return {};
  const std::vector<IAPIObjectPtr> list = bodies->GetOperatedObjects();
  return list.empty() ? IBodyPtr() : IBodyPtr(list.front());
}

std::wstring SpecBladingEditor::SteelOfAssociatedMember() {
  const IModelObjectPtr member = ZelkorAppl::GetObjByBody(GetAssociatedBody());
  const IUserParametersPtr record(member);
  const auto material = record ? record->GetParam(ZelkorAppl::kMassMaterialKey) : std::nullopt;
  // The parameter can hold values of several types; one that is not text reads as no steel.
  const std::wstring* name = material ? std::get_if<std::wstring>(&*material) : nullptr;
  return name ? *name : std::wstring();
}

bool SpecBladingEditor::CreateNewObjectByConfig() {
  if (!CreateNewObject())
    return false;
  const IModelObjectPtr object = GetObjectByIndex(GetObjectsCount() - 1);
  if (object)
    object->SetName(LoadStr(IDS_SPEC_BLADING_OP_PREFIX));
  const FerrolanConfigPtr config = GetWorkConfig();
  const ISpecBladingOperationParamPtr params = GetBladingParam();
  // The new object still stands when there is no configuration or no parameters to fill; it just
  // keeps the values it was created with.
  if (!config || !params)
    return true;
  // A reference into the configuration, so the fallback below changes the stored settings too, and
  // the next new blading starts from the defaults.
  SpecialBladingCfg& last = config->m_specBladingParam;
  params->SetBladingType(last.m_bladingType);
  params->SetAngle2Pos(last.m_angle2Pos);
  if (!SetBladingSketchParam(last.m_profileType, last.m_typosizeNum)) {
    // A size the document's settings keep that its table does not hold:
    // told once, and the settings take the default table and size.
    const SpecialBladingCfg defaults;
    // The message has to be composed before the settings are overwritten, because it quotes the
    // rejected size.
    ZelkorAppl::Error(ZelkorAppl::FormatText(LoadStr(kSizeNotInTableText),
                                             {std::wstring(kTyposizeSetting), last.m_typosizeNum, defaults.m_typosizeNum}));
    last.m_profileType = defaults.m_profileType;
    last.m_typosizeNum = defaults.m_typosizeNum;
    SetBladingSketchParam(last.m_profileType, last.m_typosizeNum);
  }
  return true;
}

bool SpecBladingEditor::CreateObject() {
  const ISpecBladingOperationParamPtr params = GetBladingParam();
  const FerrolanConfigPtr config = GetWorkConfig();
  // Editing an existing blading leaves the remembered settings alone; only a new one becomes the
  // pattern for the next.
  if (!IsEditProcess() && params && config) {
    SpecialBladingCfg& last = config->m_specBladingParam;
    last.m_bladingType = params->GetBladingType();
    last.m_indent = params->GetIndent();
    last.m_angle2Pos = params->GetAngle2Pos();
    last.m_profileType = params->GetProfileType();
    last.m_typosizeNum = params->GetTyposize();
  }
  // The piece is cut from rolled steel of the member it stands on: it is
  // listed with that member's steel.
  const std::wstring steel = SteelOfAssociatedMember();
  // Held until the method returns, so the build and the mass settings both fall within its
  // lifetime.
  const Undo3DHelper step = UndoStep();
  const bool built = FerrolanShapeEditor::CreateObject();
  // Entries that did not reach the model are passed over. The steel found for the first object's
  // body is given to each of the others.
  for (UserObjectParam& entry : GetWorkObjects())
    if (const IUserObject3DPtr user{entry.m_object}; user && user->IsInModel())
      ZelkorAppl::SetMassInertiaParams(entry.m_object, false, mardune::kSpecBladingDensity, 0.0, steel, true);
  return built;
}

void SpecBladingEditor::ReportBuildErrors() const {
  for (const std::wstring& reason : GetBuildErrors())
    ZelkorAppl::Error(LoadStr(IDS_SPECIAL_BLADE_CAPTION) + L": " + reason);
}

bool SpecBladingEditor::SetBladingSketchParam(SpcBladingProfile table, const std::wstring& typosize) {
  const ISpecBladingOperationParamPtr params = GetBladingParam();
  if (!params)
    return false;
  // A copy, because the lookup writes the first row's name into it when it comes in empty. The
  // parameters are written only after the row is found, so a failed lookup leaves the old section
  // whole.
  std::wstring name = typosize;
  VariableMap dimensions;
  if (!SpecBladingDataLoader::Instance().GetVariables(table, name, dimensions))
    return false;
  params->SetTyposize(name);
  params->SetProfileType(table);
  params->SetVariables(dimensions);
  return true;
}

bool SpecBladingEditor::IsPlate(const IBodyPtr& body) { return OwnerIsKind(body, PLATESTRUCT_GUID); }

bool SpecBladingEditor::IsCanDoBladingOnTheButt(const IBodyPtr& body, bool begin) {
  if (!OwnerIsKind(body, METALSTRUCT_GUID))
    return false;
  const SPtr<MbCurve3D> path = PathOf(GetShapeBodyParam(body));
  // The local path pointer keeps the curve alive while its end segment is examined.
  const MbCurve3D* segment = path ? EndSegment(*path, begin) : nullptr;
  return segment && segment->IsStraight();
}

bool SpecBladingEditor::IsStiffeningPlate(const IBodyPtr& body) { return OwnerIsKind(body, STIFFENINGPLATE_GUID); }

ISpecificPoints3DParamPtr SpecBladingEditor::GetBladingPoints(const IBodyPtr& body) {
  if (!OwnerIsKind(body, METALSTRUCT_GUID))
    return mardune::SpecificPointsOfBody(body);
  const IShapeBodyParamPtr shape = GetShapeBodyParam(body);
  const ISpecificPoints3DParamPtr sections = shape ? shape->GetSpecificPoints(false) : nullptr;
  // Each end is judged separately: a profile that starts straight and finishes in an arc offers
  // points at its start only.
  return mardune::WithLengthChanges(
      body, mardune::AtEnds(sections, IsCanDoBladingOnTheButt(body, true), IsCanDoBladingOnTheButt(body, false)));
}

bool SpecBladingEditor::IsGoodAssociationObject(const IBodyPtr& body) {
  return IsCanDoBladingOnTheButt(body, true) || IsCanDoBladingOnTheButt(body, false) || IsPlate(body) ||
         IsStiffeningPlate(body);
}

void SpecBladingEditor::AcceptNewAssociationObject(const IBodyPtr& body, bool begin, SpecificPointType pointType) {
  if (!IsGoodAssociationObject(body) || (OwnerIsKind(body, METALSTRUCT_GUID) && !IsCanDoBladingOnTheButt(body, begin)))
    return;
  const ISpecBladingOperationParamPtr params = GetBladingParam();
  const IMultiThreadOperationParamPtr bodies = params ? params->GetMultiThreadParam() : nullptr;
  if (!bodies)
    return;
  const std::vector<IAPIObjectPtr> list = bodies->GetOperatedObjects();
  // The point type is paired with the end it belongs to, true meaning the beginning;
  // GetMaxIndentLen reads this flag back.
  const GroovePoints chosen{{pointType, begin}};
  if (list.size() == 1 && zkapi::SameObject(list.front(), body)) {
    const GroovePoints points = params->GetPoints();
    // An attached body goes with exactly one point, as both are set and cleared together here. Any
    // other count is reported and left untouched.
    if (points.size() != 1) {
      MARDUNE_ASSERT_FALSE();
      return;
    }
    const auto& [point, atBegin] = *points.begin();
    // On a plate the end flag is ignored, so picking the same point type detaches the blading
    // whichever end was named.
    if (point == pointType && (atBegin == begin || IsPlate(body))) {
      params->SetPoints({});
      bodies->SetOperatedObjects({});
    } else {
      // The new point must be stored first, because the room is measured from the end it names.
      // With 3000 of straight run at one end, 200 at the other and a thickness of 5, an indent of
      // 500 does not survive the move to the short end, where at most about 195 fits.
      params->SetPoints(chosen);
      // The indent stays where the new point has room for it (the other end
      // of a bent profile may have less); else it starts again from 0.
      const std::optional<double> largest = GetLargestIndentTaken();
      if (!largest || params->GetIndent() > *largest)
        params->SetIndent(0.0);
    }
    return;
  }
  // Another body: the indent of the old one means nothing on it.
  bodies->SetOperatedObjects({IAPIObjectPtr(body)});
  params->SetIndent(0.0);
  params->SetPoints(chosen);
}

double SpecBladingEditor::GetMaxIndentLen() {
  const ISpecBladingOperationParamPtr params = GetBladingParam();
  const IBodyPtr body = GetAssociatedBody();
  const IShapeBodyParamPtr shape = body ? GetShapeBodyParam(body) : nullptr;
  if (!params || !shape)
    return 0.0;
  // The piece takes up its own thickness along the body, so that much is taken off the run: 100
  // less 5 leaves 95. The result is negative when the body is shorter than the piece is thick.
  const double thickness = mardune::SpecBladingThickness(params->GetVariables());
  if (IsPlate(body)) {
    const IPlateObject3DParamPtr plate(shape);
    if (!plate)
      return 0.0;
    const double room = plate->GetLength() - thickness;
    return std::fabs(room) <= 1e-16 ? 0.0 : room;
  }
  const SPtr<MbCurve3D> path = PathOf(shape);
  if (!path)
    return 0.0;
  const GroovePoints points = params->GetPoints();
  // The straight runs at the two ends of a contour can differ, so without exactly one point there
  // is no answer. A one-piece path measures the same from both ends and needs no point.
  if (path->IsA() == MbeSpaceType::Contour3D && points.size() != 1)
    return 0.0;
  const bool begin = points.empty() || points.begin()->second;
  const double room = StraightLengthFromEnd(*path, begin) - thickness;
  if (path->IsA() == MbeSpaceType::Contour3D && std::fabs(room) <= 1e-16)
    return 0.0;
  return room;
}

std::optional<double> SpecBladingEditor::GetLargestIndentTaken() {
  // Room of 95 gives 94.999999. No room gives a value below zero and so nullopt, not an indent of
  // 0.
  const double largest = GetMaxIndentLen() - kIndentStep;
  return largest >= 0.0 ? std::optional<double>(largest) : std::nullopt;
}

bool SpecBladingEditor::SetIndent(double value) {
  const ISpecBladingOperationParamPtr params = GetBladingParam();
  // The comparisons are written negated so that a value that is not a number is refused as well.
  // The upper bound itself is excluded: with room of 95, 95 is refused, and with no room so is 0.
  if (!params || !(value > -kIndentTolerance) || !(value < GetMaxIndentLen() - 1e-30))
    return false;
  params->SetIndent(value);
  return true;
}

bool SpecBladingEditor::TryBrushProfileParam(const IModelObjectPtr& profile) {
  const IUserObject3DPtr user = GetUserObjCheckGUID(METALSTRUCT_GUID, profile);
  const IMetalStructObject3DParamPtr params = user ? IMetalStructObject3DParamPtr(user->GetParameterObject()) : nullptr;
  if (!params)
    return false;
  // Nothing is written until the final call, so a profile of another kind, an unknown standard or
  // a size absent from the table leaves the blading's section as it was.
  std::optional<BrushChoice> choice;
  if (params->GetAssortmentType() == at_Quorrel) {
    if (const IShapeQuorrelParamPtr quorrel = params->GetQuorrelParam())
      choice = ChoiceOfQuorrel(*quorrel);
  } else if (params->GetAssortmentType() == at_Tarsa) {
    if (const IShapeTarsaParamPtr tarsa = params->GetTarsaParam())
      choice = ChoiceOfTarsa(*tarsa);
  }
  const ISpecBladingOperationParamPtr blading = GetBladingParam();
  if (!choice || !blading)
    return false;
  return SetBladingSketchParam(choice->table, choice->typosize);
}
