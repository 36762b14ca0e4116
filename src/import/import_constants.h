#pragma once
// The vocabulary the structure imports share: the kinds of imported objects,
// the material sides of hull plates, the records of one imported object and
// of one imported cut-out or hole, and the names of the hull XML export's
// elements and attributes, of the stored records' keys and of the IFC
// entities the IFC import takes.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gemkern/MbContour.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbVector3D.h>
#include <gemkern/SPtr.h>

#include "zkapi/SmartPtr.h"

namespace zkapi {
class IBody;
}

namespace import_xml {

// Kind of an imported object: what its record becomes.
enum class ImportPluginType : std::int32_t {
  unknown = 0,
  metalStruct = 1,        // a straight profile (stiffener)
  plate = 2,              // a flat plate
  cutout = 3,             // a cut-out (puncture) in a plate
  surfacePlate = 4,       // a surface plate
  curvedMetalStruct = 5,  // a profile along a curve (curved stiffener)
  hole = 6,               // a hole group in a plate
  faceplate = 7,          // a belt (faceplate)
};

// Side of a hull plate on which its material lies.
enum class MaterialSideEnum : std::int32_t {
  Aft = 0,
  Forward = 1,
  Portside = 2,
  Starboard = 3,
  Top = 4,
  Bottom = 5,
  In = 6,
  Out = 7,
};

// The export's texts of the material sides; matched exactly, case included.
extern const std::map<std::wstring, MaterialSideEnum> materialSideData;

// Whether the material of a plate whose panel has the given normal lies
// along the normal (else against it): the ship's side the material side
// names, seen from the panel; In, Out and a named side square to the panel
// by the panel's own sides.
bool MaterialAlongNormal(MaterialSideEnum side, const MbVector3D& normal);

// Cut-outs and holes a plate refers to: the ObjId of the panel holding each
// one, with its kind (cutout or hole) and its CompId in that panel. Equal
// keys keep the order they were inserted in.
using ImportOperationsType = std::multimap<std::wstring, std::pair<ImportPluginType, std::uint32_t>>;

// Record of one imported object (plate, stiffener, faceplate, ...).
struct ImportMetalStructData {
  std::int32_t m_comp_id = 0;      // CompId inside its panel
  std::wstring m_comp_type;        // element name: Plate, Stiffener or Faceplate
  std::wstring m_file_name;        // path of the imported file
  std::wstring m_obj_id;           // ObjId of the panel holding it
  std::wstring m_sizes;            // section name (BarSectionId)
  std::wstring m_name;             // its Name
  std::wstring m_profileMark;      // section mark
  MbPlacement3D m_place;           // placement of the object
  double m_length = 0.0;           // length of a straight profile; thickness of a plate
  MbVector3D m_extrudedDir;        // unit direction of a straight profile; the web's direction of a
                                   // curved one (zero: the file gives none)
  std::vector<SPtr<MbContour>> m_sectionContours;  // section of a profile, outline of a plate
  ImportPluginType m_pluginType = ImportPluginType::unknown;
  MaterialSideEnum m_materialSide = MaterialSideEnum::Aft;
  std::wstring m_facetSurface;     // XML text of a curved plate's FacetSurface
  std::wstring m_traceCurve;       // XML text of the Trace of a curved stiffener or faceplate
  bool m_inverse = false;          // a profile runs against its trace
  std::wstring m_coordSys;         // text of the panel's coordinate system (faceplates)
  double m_offset = 0.0;           // offset of a profile or faceplate
  double m_thick = 0.0;            // thickness of a faceplate
  bool m_thickDir = false;         // thickness direction of a faceplate
  double m_width = 0.0;            // width of a faceplate
  std::wstring m_web;              // XML text of a faceplate's Web
  ImportOperationsType m_operations;  // cut-outs and holes the plate refers to

  // Replaces the text with the whole record as XML text.
  void save(std::wstring& text) const;
  // Fills every field from such a text; false, and the record unchanged, when
  // the text is not such a record or a value in it is damaged.
  bool load(const std::wstring& text);
};

// Record of one imported cut-out or hole.
struct ImportOperationData {
  std::int32_t m_comp_id = 0;      // CompId of the cut-out or hole
  std::wstring m_comp_type;        // element name: Cutout or Hole
  std::wstring m_file_name;        // path of the imported file
  std::wstring m_obj_id;           // ObjId of the panel holding it
  std::wstring m_sizes;            // hole definition name (HoleDefId)
  std::vector<SPtr<MbContour>> m_sectionContours;  // its outline
  ImportPluginType m_pluginType = ImportPluginType::unknown;
  std::pair<std::wstring, std::int32_t> m_ref{L"", 0};  // (ObjId, CompId) of its owner

  void save(std::wstring& text) const;
  bool load(const std::wstring& text);
};

}  // namespace import_xml

// Records by panel ObjId, then by (component type, CompId).
using ObjsData =
    std::map<std::wstring, std::map<std::pair<std::wstring, std::uint32_t>, import_xml::ImportMetalStructData>>;
// Cut-out and hole records of one panel by CompId, and those of every panel.
using OperationData = std::map<std::uint32_t, import_xml::ImportOperationData>;
using OperationsData = std::map<std::wstring, OperationData>;
// Bodies of the profiles made, by panel ObjId and CompId.
using MetalStructsBodies = std::map<std::wstring, std::map<std::uint32_t, zkapi::SmartPtr<zkapi::IBody>>>;

namespace import_xml {

// Hull XML export: elements and attributes.
extern const std::wstring shipNodeName;
extern const std::wstring blockNodeName;
extern const std::wstring panelNodeName;
extern const std::wstring curvedPanelNodeName;
extern const std::wstring objIdAttrName;
extern const std::wstring compIdAttrName;
extern const std::wstring nameAttrName;
extern const std::wstring csNodeName;
extern const std::wstring plateGroupNodeName;
extern const std::wstring plateNodeName;
extern const std::wstring materialNodeName;
extern const std::wstring thicknessNodeName;
extern const std::wstring materialSideNodeName;
extern const std::wstring simpleContourNodeName;
extern const std::wstring facetSurfaceNodeName;
extern const std::wstring cutoutRefNodeName;
extern const std::wstring holeRefNodeName;
extern const std::wstring stiffenerGroupNodeName;
extern const std::wstring stiffenerNodeName;
extern const std::wstring barShapeNodeName;
extern const std::wstring barSectionIdAttrName;
extern const std::wstring crossectionNodeName;
extern const std::wstring traceNodeName;
extern const std::wstring inclinationNodeName;
extern const std::wstring vector3dNodeName;
extern const std::wstring uAttrName;
extern const std::wstring vAttrName;
extern const std::wstring wAttrName;
extern const std::wstring offsetNodeName;
extern const std::wstring webNodeName;
extern const std::wstring materialDirectionAttrName;
extern const std::wstring positiveAttrValueName;
extern const std::wstring negativeAttrValueName;
extern const std::wstring cutoutGroupNodeName;
extern const std::wstring holeGroupNodeName;
extern const std::wstring cutoutNodeName;
extern const std::wstring holeNodeName;
extern const std::wstring holeShapeNodeName;
extern const std::wstring holeDefIdAttrName;
extern const std::wstring contourNodeName;
extern const std::wstring modelRefNodeName;
extern const std::wstring faceplateGroupNodeName;
extern const std::wstring faceplateNodeName;
extern const std::wstring parametersNodeName;
extern const std::wstring flatBarName;
extern const std::wstring originNodeName;
extern const std::wstring uaxisNodeName;
extern const std::wstring waxisNodeName;
extern const std::wstring startPoint2dNodeName;
extern const std::wstring segment2dNodeName;
extern const std::wstring amplitude2dNodeName;
extern const std::wstring node2dNodeName;
extern const std::wstring startPoint3dNodeName;
extern const std::wstring segment3dNodeName;
extern const std::wstring node3dNodeName;
extern const std::wstring stripRowNodeName;
extern const std::wstring pointNodeName;
extern const std::wstring detailedContourNodeName;

// Keys of the stored records' text.
extern const std::wstring metalStructXMLDataName;
extern const std::wstring operationXMLDataName;
extern const std::wstring objIdXMLName;
extern const std::wstring compTypeXMLName;
extern const std::wstring compIdXMLName;
extern const std::wstring fileNameXMLName;
extern const std::wstring nameXMLName;
extern const std::wstring profileMarkXMLName;
extern const std::wstring profileTypeXMLName;
extern const std::wstring lengthXMLName;
extern const std::wstring sizesXMLName;
extern const std::wstring materialParamsXMLName;
extern const std::wstring densityXMLName;
extern const std::wstring colorXMLName;
extern const std::wstring surfacePlateXMLName;
extern const std::wstring facetSurfaceXMLName;
extern const std::wstring curvedMetalStructXMLName;
extern const std::wstring traceCurveXMLName;
extern const std::wstring inverseTraceCurveXMLName;
extern const std::wstring faceplateXMLName;
extern const std::wstring coordSysXMLName;
extern const std::wstring pluginTypeXMLName;
extern const std::wstring shipSingleEntityXMLName;

// The IFC import: its record's keys, the entity types it takes and the
// material property of the density.
extern const std::wstring metalStructIFCDataName;
extern const std::wstring idIFCName;
extern const std::wstring guidIFCName;
extern const std::wstring fileNameIFCName;
extern const std::wstring beamTypeName;
extern const std::wstring columnTypeName;
extern const std::wstring plateTypeName;
extern const std::wstring densityIFCName;

}  // namespace import_xml
