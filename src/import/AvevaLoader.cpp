// The object editor of the hull XML import.
#include "import/AvevaLoader.h"

#include "import/HullXmlReader.h"
#include <pugixml.hpp>

#include "mardune/Converters.h"
#include "mardune/ImportXml.h"
#include "mardune/PlateParam.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/ZelkorAppl.h"
#include "plates/PlateStructEditor.h"
#include "profiles/MetalStructEditor.h"
#include "res/Ferrolan_res.h"

using namespace import_xml;

namespace {

// Imported profiles are shown in blue.
constexpr COLORREF kProfileColour = 0xFF3232;

// The work object just made by an editor: its model object and parameters.
struct NewObject {
  IModelObjectPtr object;
  IAPIObjectPtr params;
};

NewObject MakeNew(ShapeEditor& editor) {
  if (!editor.CreateNewObjectByConfig() || editor.GetObjectsCount() == 0) return {};
  const std::uint64_t last = editor.GetObjectsCount() - 1;
  return {editor.GetObjectByIndex(last), editor.GetObjectParam(last)};
}

// Name, record text and contours of an imported object.
void SetImportParam(const IImportAssortmentParamPtr& import, const ImportMetalStructData& record) {
  if (!import) return;
  std::wstring text;
  record.save(text);
  import->SetImportRecord(text);
  if (!record.m_sectionContours.empty() || !record.m_sizes.empty())
    import->SetImportSection(record.m_sectionContours, record.m_sizes);
}

void Name(const NewObject& made, const ImportMetalStructData& record) {
  if (made.object) made.object->SetName(record.m_name);
  if (const IShapeObjectParamPtr shape{made.params}) shape->SetDisplayName(record.m_name);
}

// The side the plate's thickness goes to: the material side's.
PlateThickDirection ThickDirection(MaterialSideEnum side) {
  switch (side) {
    case MaterialSideEnum::Aft:
    case MaterialSideEnum::Portside:
    case MaterialSideEnum::Bottom:
    case MaterialSideEnum::Out:
      return spbd_back;
    default:
      return spbd_direct;
  }
}

}  // namespace

AvevaLoader::AvevaLoader(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(owner, editProc),
      m_metalCreater(std::make_shared<MetalStructEditor>(owner, true)),
      m_plateCreater(std::make_shared<PlateStructEditor>(owner, true)) {}

AvevaLoader::~AvevaLoader() = default;

bool AvevaLoader::ShowPhantom() {
  const bool profiles = m_metalCreater->ShowPhantom();
  const bool plates = m_plateCreater->FerrolanShapeEditor::ShowPhantom();
  return profiles || plates;
}

void AvevaLoader::ClearPhantom() {
  m_metalCreater->ClearPhantom();
  m_plateCreater->ClearPhantom();
}

void AvevaLoader::reset() {
  m_metalCreater->StopEditing();
  m_plateCreater->StopEditing();
  m_objsData.clear();
  m_cutsData.clear();
  m_skipped = 0;
}

bool AvevaLoader::isEmpty() const {
  return m_metalCreater->GetObjectsCount() == 0 && m_plateCreater->GetObjectsCount() == 0;
}

bool AvevaLoader::load(const std::wstring& path) {
  reset();
  std::wstring error;
  if (!hullxml::ReadHullXmlFile(path, m_objsData, m_cutsData, error)) {
    ZelkorAppl::Error(ZelkorAppl::FormatText(LoadStr(IDS_LOAD_BY_AVEVA_BAD_FILE), {path, error}));
    return false;
  }
  for (auto& [panel, records] : m_objsData)
    for (auto& [key, record] : records) {
      switch (record.m_pluginType) {
        case ImportPluginType::metalStruct:
          prepareProfile(record);
          break;
        case ImportPluginType::curvedMetalStruct:
          prepareCurvedProfile(record);
          break;
        case ImportPluginType::plate:
          preparePlate(record);
          break;
        case ImportPluginType::unknown:
          break;
        default:
          ++m_skipped;
          break;
      }
    }
  m_metalCreater->SetColor(kProfileColour);
  m_metalCreater->SetUseColorType(UserObjectParam::useOwnColor);
  ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(LoadStr(IDS_LOAD_BY_AVEVA_PREPARED),
                                                 {static_cast<long long>(m_plateCreater->GetObjectsCount()),
                                                  static_cast<long long>(m_metalCreater->GetObjectsCount())}),
                          zkMessageInformation);
  if (m_skipped > 0)
    ZelkorAppl::ShowBalloon(
        ZelkorAppl::FormatText(LoadStr(IDS_LOAD_BY_AVEVA_SKIPPED), {static_cast<long long>(m_skipped)}),
        zkMessageWarning);
  return true;
}

// A new imported profile of the building type with the record's name,
// positioned by its specific point 3; empty when none could be made.
IMetalStructObject3DParamPtr AvevaLoader::newProfile(const ImportMetalStructData& record,
                                                     MetalStructBuildingType type) {
  const NewObject made = MakeNew(*m_metalCreater);
  const IMetalStructObject3DParamPtr profile{made.params};
  if (!made.object || !profile) return nullptr;
  Name(made, record);
  profile->SetBuildingType(type);
  profile->SetAssortmentType(at_Import);
  if (const ISpecificPoints3DParamPtr points = profile->GetSpecificPointsParam())
    points->SetPositioningPoint(sp_Third);
  return profile;
}

// A straight stiffener: a profile between two points along the trace, its
// section the group's cross-section. An inverse one runs from the trace's end
// to its start, offset the other way and turned half round.
void AvevaLoader::prepareProfile(ImportMetalStructData& record) {
  const IMetalStructObject3DParamPtr profile = newProfile(record, msb_Points);
  if (!profile) return;
  profile->SetLength(record.m_length);
  const MbCartPoint3D start = record.m_place.GetOrigin();
  const MbCartPoint3D end = start + record.m_extrudedDir * record.m_length;
  profile->SetPoint(!record.m_inverse, start);
  profile->SetPoint(record.m_inverse, end);
  MbVector3D across = record.m_place.GetAxisY();
  across.Normalize();
  record.m_place.Move(across * (record.m_inverse ? -record.m_offset : record.m_offset));
  profile->SetPlacement(record.m_place);
  if (record.m_inverse) profile->SetRotateAngle(profile->GetRotateAngle() + 180.0);
  SetImportParam(profile->GetImportParam(), record);
}

// A curved stiffener: a profile along the straight pieces of its trace, its
// section turned a quarter round.
void AvevaLoader::prepareCurvedProfile(const ImportMetalStructData& record) {
  std::vector<MbCartPoint3D> points;
  pugi::xml_document doc;
  const std::string text = Converters::ToUtf8(record.m_traceCurve);
  if (!doc.load_buffer(text.data(), text.size()) || !getTracePoints(doc.first_child(), points) ||
      points.size() < 2) {
    ++m_skipped;
    return;
  }
  std::vector<MetalStructPathPiece> pieces;
  for (std::size_t i = 1; i < points.size(); ++i) {
    MetalStructPathPiece piece;
    piece.p1 = points[i - 1];
    piece.p2 = points[i];
    pieces.push_back(piece);
  }
  const IMetalStructObject3DParamPtr profile = newProfile(record, msb_Curve);
  if (!profile) return;
  profile->SetPathPieces(pieces);
  profile->SetRotateAngle(90.0);
  SetImportParam(profile->GetImportParam(), record);
}

// A flat plate: the outline on the panel's plane, the thickness to the
// material side.
void AvevaLoader::preparePlate(const ImportMetalStructData& record) {
  const NewObject made = MakeNew(*m_plateCreater);
  const IPlateObject3DParamPtr plate{made.params};
  if (!made.object || !plate) return;
  Name(made, record);
  plate->SetAssortmentType(at_Import);
  plate->SetThickness(record.m_length);
  if (const IPointOnSurfaceParamPtr place = plate->GetPointOnSurfaceParam()) {
    place->SetPlane(zkapi::ObjectRef(), record.m_place);
    place->SetPoint(record.m_place.GetOrigin());
    place->SetPointIsSet(true);
  }
  plate->SetDirections(record.m_place.GetAxisZ(), record.m_place.GetAxisX());
  SetImportParam(plate->GetImportParam(), record);
  plate->SetThickDir(ThickDirection(record.m_materialSide));
}

bool AvevaLoader::createObjs() {
  bool built = true;
  if (m_plateCreater->GetObjectsCount() > 0 && !m_plateCreater->CreateObject()) {
    m_plateCreater->ReportBuildErrors();
    built = false;
  }
  if (m_metalCreater->GetObjectsCount() > 0 && !m_metalCreater->CreateObject()) {
    m_metalCreater->ReportBuildErrors();
    built = false;
  }
  return built;
}
