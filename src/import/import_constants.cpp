#include "import/import_constants.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <gemkern/CurveStream.h>
#include <gemkern/Stream.h>
#include <pugixml.hpp>

#include "IFC/XmlText.h"
#include "mardune/Converters.h"

namespace import_xml {

const std::map<std::wstring, MaterialSideEnum> materialSideData = {
    {L"Aft", MaterialSideEnum::Aft},       {L"Forward", MaterialSideEnum::Forward},
    {L"Portside", MaterialSideEnum::Portside}, {L"Starboard", MaterialSideEnum::Starboard},
    {L"Top", MaterialSideEnum::Top},       {L"Bottom", MaterialSideEnum::Bottom},
    {L"In", MaterialSideEnum::In},         {L"Out", MaterialSideEnum::Out},
};

namespace {

// The ship's direction a material side names (X forward, Y to port, Z up);
// none for In and Out, which name sides of the panel itself.
std::optional<MbVector3D> ShipDirection(MaterialSideEnum side) {
  switch (side) {
    case MaterialSideEnum::Forward: return MbVector3D(1, 0, 0);
    case MaterialSideEnum::Aft: return MbVector3D(-1, 0, 0);
    case MaterialSideEnum::Portside: return MbVector3D(0, 1, 0);
    case MaterialSideEnum::Starboard: return MbVector3D(0, -1, 0);
    case MaterialSideEnum::Top: return MbVector3D(0, 0, 1);
    case MaterialSideEnum::Bottom: return MbVector3D(0, 0, -1);
    default: return std::nullopt;
  }
}

}  // namespace

bool MaterialAlongNormal(MaterialSideEnum side, const MbVector3D& normal) {
  constexpr double kSquare = 1e-6;
  if (const std::optional<MbVector3D> toward = ShipDirection(side)) {
    const double along = *toward * normal;
    if (along > kSquare) return true;
    if (along < -kSquare) return false;
  }
  switch (side) {
    case MaterialSideEnum::Aft:
    case MaterialSideEnum::Portside:
    case MaterialSideEnum::Bottom:
    case MaterialSideEnum::Out:
      return false;
    default:
      return true;
  }
}

const std::wstring shipNodeName = L"Ship";
const std::wstring blockNodeName = L"Block";
const std::wstring panelNodeName = L"PlanePanel";
const std::wstring curvedPanelNodeName = L"CurvedPanel";
const std::wstring objIdAttrName = L"ObjId";
const std::wstring compIdAttrName = L"CompId";
const std::wstring nameAttrName = L"Name";
const std::wstring csNodeName = L"CoordSys";
const std::wstring plateGroupNodeName = L"PlateGroup";
const std::wstring plateNodeName = L"Plate";
const std::wstring materialNodeName = L"Material";
const std::wstring thicknessNodeName = L"Thickness";
const std::wstring materialSideNodeName = L"MaterialSide";
const std::wstring simpleContourNodeName = L"SimpleContour";
const std::wstring facetSurfaceNodeName = L"FacetSurface";
const std::wstring cutoutRefNodeName = L"CutoutRef";
const std::wstring holeRefNodeName = L"HoleRef";
const std::wstring stiffenerGroupNodeName = L"StiffenerGroup";
const std::wstring stiffenerNodeName = L"Stiffener";
const std::wstring barShapeNodeName = L"BarShape";
const std::wstring barSectionIdAttrName = L"BarSectionId";
const std::wstring crossectionNodeName = L"Crossection";
const std::wstring traceNodeName = L"Trace";
const std::wstring inclinationNodeName = L"Inclination";
const std::wstring vector3dNodeName = L"Vector3d";
const std::wstring uAttrName = L"U";
const std::wstring vAttrName = L"V";
const std::wstring wAttrName = L"W";
const std::wstring offsetNodeName = L"Offset";
const std::wstring webNodeName = L"Web";
const std::wstring materialDirectionAttrName = L"MaterialDirection";
const std::wstring positiveAttrValueName = L"Positive";
const std::wstring negativeAttrValueName = L"Negative";
const std::wstring cutoutGroupNodeName = L"CutoutGroup";
const std::wstring holeGroupNodeName = L"HoleGroup";
const std::wstring cutoutNodeName = L"Cutout";
const std::wstring holeNodeName = L"Hole";
const std::wstring holeShapeNodeName = L"HoleShape";
const std::wstring holeDefIdAttrName = L"HoleDefId";
const std::wstring contourNodeName = L"Contour";
const std::wstring modelRefNodeName = L"ModelRef";
const std::wstring faceplateGroupNodeName = L"FaceplateGroup";
const std::wstring faceplateNodeName = L"Faceplate";
const std::wstring parametersNodeName = L"Parameters";
const std::wstring flatBarName = L"FlatBar";
const std::wstring originNodeName = L"Origin";
const std::wstring uaxisNodeName = L"Uaxis";
const std::wstring waxisNodeName = L"Waxis";
const std::wstring startPoint2dNodeName = L"StartPoint2d";
const std::wstring segment2dNodeName = L"Segment2d";
const std::wstring amplitude2dNodeName = L"Amplitude2d";
const std::wstring node2dNodeName = L"Node2d";
const std::wstring startPoint3dNodeName = L"StartPoint3d";
const std::wstring segment3dNodeName = L"Segment3d";
const std::wstring node3dNodeName = L"Node3d";
const std::wstring stripRowNodeName = L"StripRow";
const std::wstring pointNodeName = L"Point";
const std::wstring detailedContourNodeName = L"DetailedContour";

const std::wstring metalStructXMLDataName = L"ImportMetalStructData";
const std::wstring operationXMLDataName = L"ImportOperationData";
const std::wstring objIdXMLName = L"obj_id";
const std::wstring compTypeXMLName = L"comp_type";
const std::wstring compIdXMLName = L"comp_id";
const std::wstring fileNameXMLName = L"file_name";
const std::wstring nameXMLName = L"name";
const std::wstring profileMarkXMLName = L"profileMark";
const std::wstring profileTypeXMLName = L"profileType";
const std::wstring lengthXMLName = L"length";
const std::wstring sizesXMLName = L"sizes";
const std::wstring materialParamsXMLName = L"materialParams";
const std::wstring densityXMLName = L"density";
const std::wstring colorXMLName = L"color";
const std::wstring surfacePlateXMLName = L"surfacePlate";
const std::wstring facetSurfaceXMLName = L"facetSurface";
const std::wstring curvedMetalStructXMLName = L"curvedMetalStruct";
const std::wstring traceCurveXMLName = L"traceCurve";
const std::wstring inverseTraceCurveXMLName = L"inverseTraceCurve";
const std::wstring faceplateXMLName = L"faceplate";
const std::wstring coordSysXMLName = L"coordSys";
const std::wstring pluginTypeXMLName = L"pluginType";
const std::wstring shipSingleEntityXMLName = L"shipSingleEntity";

const std::wstring metalStructIFCDataName = L"MetalStructIFCData";
const std::wstring idIFCName = L"ifc_id";
const std::wstring guidIFCName = L"ifc_guid";
const std::wstring fileNameIFCName = L"ifc_file_name";
const std::wstring beamTypeName = L"IfcBeam";
const std::wstring columnTypeName = L"IfcColumn";
const std::wstring plateTypeName = L"IfcPlate";
const std::wstring densityIFCName = L"MassDensity";

}  // namespace import_xml

namespace {

using namespace import_xml;
using Converters::ToUtf8;

// Keys of the record text that the shared vocabulary does not name: the
// geometry (placement, direction and contours as the hex image of a kernel
// stream), the plate's material side, the faceplate's values, the web text,
// the plate's references and the owner of a cut-out or hole.
constexpr const char* geometryKey = "geometry";
constexpr const char* materialSideKey = "materialSide";
constexpr const char* offsetKey = "offset";
constexpr const char* thickKey = "thick";
constexpr const char* thickDirKey = "thickDir";
constexpr const char* widthKey = "width";
constexpr const char* webKey = "web";
constexpr const char* operationKey = "operation";
constexpr const char* refObjIdKey = "ref_obj_id";
constexpr const char* refCompIdKey = "ref_comp_id";

void SetText(pugi::xml_node& node, const std::wstring& name, const std::wstring& value) {
  node.append_attribute(ToUtf8(name).c_str()).set_value(ToUtf8(value).c_str());
}

template <class Value>
void SetValue(pugi::xml_node& node, const char* name, Value value) {
  node.append_attribute(name).set_value(value);
}

template <class Value>
void SetValue(pugi::xml_node& node, const std::wstring& name, Value value) {
  SetValue(node, ToUtf8(name).c_str(), value);
}

std::wstring Text(const pugi::xml_node& node, const std::wstring& name) {
  return xmltext::ReadText(node, ToUtf8(name).c_str());
}

// Reads of the numbers: a present value that is not a number of the kind
// asked for damages the record. An absent one gives the default.
class Values {
public:
  explicit Values(const pugi::xml_node& node) : m_node(node) {}
  bool good() const { return m_good; }

  double Double(const char* name) {
    const pugi::xml_attribute attr = m_node.attribute(name);
    if (!attr)
      return 0.0;
    const std::string text = attr.as_string();
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
      m_good = false;
      return 0.0;
    }
    return value;
  }
  double Double(const std::wstring& name) { return Double(ToUtf8(name).c_str()); }

  std::int64_t Integer(const char* name, std::int64_t lo, std::int64_t hi) {
    const pugi::xml_attribute attr = m_node.attribute(name);
    if (!attr)
      return 0;
    const std::string text = attr.as_string();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
      m_good = false;
      return 0;
    }
    return value;
  }
  std::int64_t Integer(const std::wstring& name, std::int64_t lo, std::int64_t hi) {
    return Integer(ToUtf8(name).c_str(), lo, hi);
  }
  std::int32_t Int32(const std::wstring& name) {
    return static_cast<std::int32_t>(Integer(name, INT32_MIN, INT32_MAX));
  }
  bool Bool(const char* name) { return Integer(name, 0, 1) != 0; }
  ImportPluginType PluginType() {
    return static_cast<ImportPluginType>(Integer(pluginTypeXMLName, 0, static_cast<int>(ImportPluginType::faceplate)));
  }

  void Fail() { m_good = false; }

private:
  const pugi::xml_node& m_node;
  bool m_good = true;
};

constexpr char hexDigits[] = "0123456789abcdef";

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text.push_back(hexDigits[byte >> 4]);
    text.push_back(hexDigits[byte & 0xF]);
  }
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

bool FromHex(const std::string& text, std::vector<std::uint8_t>& bytes) {
  if (text.size() % 2 != 0)
    return false;
  bytes.resize(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0)
      return false;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

// The record's geometry as a kernel stream: placement, direction, then the
// counted contours, each behind a flag telling whether it is there.
struct Geometry {
  MbPlacement3D place;
  MbVector3D direction;
  std::vector<SPtr<MbContour>> contours;
};

std::string WriteGeometry(const Geometry& geometry) {
  membuf buffer;
  const std::unique_ptr<writer> out = writer::CreateMemWriter(buffer, io::out);
  *out << geometry.place << geometry.direction;
  out->WriteCOUNT(geometry.contours.size());
  for (const SPtr<MbContour>& contour : geometry.contours) {
    *out << bool(contour);
    if (contour)
      *out << static_cast<const MbCurve&>(*contour);
  }
  return ToHex(buffer.toMemory());
}

bool ReadGeometry(const std::string& text, Geometry& geometry) {
  std::vector<std::uint8_t> image;
  membuf buffer;
  if (!FromHex(text, image) || !buffer.fromMemory(image))
    return false;
  const std::unique_ptr<reader> in = reader::CreateMemReader(buffer, io::in);
  *in >> geometry.place >> geometry.direction;
  const std::size_t count = in->ReadCOUNT();
  for (std::size_t i = 0; i < count && in->good(); ++i) {
    bool present = false;
    SPtr<MbContour> contour;
    *in >> present;
    if (present)
      *in >> contour;
    geometry.contours.push_back(contour);
  }
  return in->good() && in->BytesLeft() == 0;
}

// The root element of a record text of the given name, or an empty node.
pugi::xml_node RecordElement(const std::wstring& text, const std::wstring& name, pugi::xml_document& doc) {
  const pugi::xml_node root = xmltext::ParseFirstElement(text, doc);
  return root && ToUtf8(name) == root.name() ? root : pugi::xml_node();
}

// The fields both records have: which component of which panel of which
// file, its sizes and its kind.
template <class Record>
void SaveComponent(pugi::xml_node& node, const Record& record) {
  SetText(node, objIdXMLName, record.m_obj_id);
  SetText(node, compTypeXMLName, record.m_comp_type);
  SetValue(node, compIdXMLName, record.m_comp_id);
  SetText(node, fileNameXMLName, record.m_file_name);
  SetText(node, sizesXMLName, record.m_sizes);
  SetValue(node, pluginTypeXMLName, static_cast<int>(record.m_pluginType));
}

template <class Record>
void LoadComponent(const pugi::xml_node& node, Values& values, Record& record) {
  record.m_obj_id = Text(node, objIdXMLName);
  record.m_comp_type = Text(node, compTypeXMLName);
  record.m_comp_id = values.Int32(compIdXMLName);
  record.m_file_name = Text(node, fileNameXMLName);
  record.m_sizes = Text(node, sizesXMLName);
  record.m_pluginType = values.PluginType();
}

}  // namespace

namespace import_xml {

void ImportMetalStructData::save(std::wstring& text) const {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child(ToUtf8(metalStructXMLDataName).c_str());
  SaveComponent(node, *this);
  SetText(node, nameXMLName, m_name);
  SetText(node, profileMarkXMLName, m_profileMark);
  SetValue(node, lengthXMLName, m_length);
  SetValue(node, materialSideKey, static_cast<int>(m_materialSide));
  SetText(node, facetSurfaceXMLName, m_facetSurface);
  SetText(node, traceCurveXMLName, m_traceCurve);
  SetValue(node, inverseTraceCurveXMLName, m_inverse ? 1 : 0);
  SetText(node, coordSysXMLName, m_coordSys);
  SetValue(node, offsetKey, m_offset);
  SetValue(node, thickKey, m_thick);
  SetValue(node, thickDirKey, m_thickDir ? 1 : 0);
  SetValue(node, widthKey, m_width);
  SetText(node, Converters::FromUtf8(webKey), m_web);
  SetValue(node, geometryKey, WriteGeometry({m_place, m_extrudedDir, m_sectionContours}).c_str());
  for (const auto& [objId, operation] : m_operations) {
    pugi::xml_node child = node.append_child(operationKey);
    SetText(child, objIdXMLName, objId);
    SetValue(child, pluginTypeXMLName, static_cast<int>(operation.first));
    SetValue(child, compIdXMLName, operation.second);
  }
  text = xmltext::PrintDocument(doc);
}

bool ImportMetalStructData::load(const std::wstring& text) {
  pugi::xml_document doc;
  const pugi::xml_node node = RecordElement(text, metalStructXMLDataName, doc);
  if (!node)
    return false;
  Values values(node);
  ImportMetalStructData record;
  LoadComponent(node, values, record);
  record.m_name = Text(node, nameXMLName);
  record.m_profileMark = Text(node, profileMarkXMLName);
  record.m_length = values.Double(lengthXMLName);
  record.m_materialSide =
      static_cast<MaterialSideEnum>(values.Integer(materialSideKey, 0, static_cast<int>(MaterialSideEnum::Out)));
  record.m_facetSurface = Text(node, facetSurfaceXMLName);
  record.m_traceCurve = Text(node, traceCurveXMLName);
  record.m_inverse = values.Bool(ToUtf8(inverseTraceCurveXMLName).c_str());
  record.m_coordSys = Text(node, coordSysXMLName);
  record.m_offset = values.Double(offsetKey);
  record.m_thick = values.Double(thickKey);
  record.m_thickDir = values.Bool(thickDirKey);
  record.m_width = values.Double(widthKey);
  record.m_web = xmltext::ReadText(node, webKey);
  Geometry geometry;
  if (!ReadGeometry(node.attribute(geometryKey).as_string(), geometry))
    values.Fail();
  record.m_place = geometry.place;
  record.m_extrudedDir = geometry.direction;
  record.m_sectionContours = std::move(geometry.contours);
  for (const pugi::xml_node child : node.children(operationKey)) {
    Values operation(child);
    const ImportPluginType kind = operation.PluginType();
    const auto compId = static_cast<std::uint32_t>(operation.Integer(compIdXMLName, 0, UINT32_MAX));
    if (!operation.good())
      values.Fail();
    record.m_operations.emplace(Text(child, objIdXMLName), std::make_pair(kind, compId));
  }
  if (!values.good())
    return false;
  *this = std::move(record);
  return true;
}

void ImportOperationData::save(std::wstring& text) const {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child(ToUtf8(operationXMLDataName).c_str());
  SaveComponent(node, *this);
  SetText(node, Converters::FromUtf8(refObjIdKey), m_ref.first);
  SetValue(node, refCompIdKey, m_ref.second);
  SetValue(node, geometryKey, WriteGeometry({MbPlacement3D(), MbVector3D(), m_sectionContours}).c_str());
  text = xmltext::PrintDocument(doc);
}

bool ImportOperationData::load(const std::wstring& text) {
  pugi::xml_document doc;
  const pugi::xml_node node = RecordElement(text, operationXMLDataName, doc);
  if (!node)
    return false;
  Values values(node);
  ImportOperationData record;
  LoadComponent(node, values, record);
  record.m_ref.first = xmltext::ReadText(node, refObjIdKey);
  record.m_ref.second = static_cast<std::int32_t>(values.Integer(refCompIdKey, INT32_MIN, INT32_MAX));
  Geometry geometry;
  if (!ReadGeometry(node.attribute(geometryKey).as_string(), geometry))
    values.Fail();
  record.m_sectionContours = std::move(geometry.contours);
  if (!values.good())
    return false;
  *this = std::move(record);
  return true;
}

}  // namespace import_xml
