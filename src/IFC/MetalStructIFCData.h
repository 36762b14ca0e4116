#pragma once
// The import record of an object made by a structure import: where it came
// from, how it was named and marked, its section kind and length, and its
// material. Only that descriptive part is stored on the object, as the XML
// text of save; the geometry the import worked out travels with the record
// while the import runs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbVector3D.h>
#include <gemkern/SPtr.h>

#include "IFC/ProfileDesc.h"
#include "import/import_constants.h"
#include "zkapi/zkapi.h"

class MbContour;
using MbPlacement3DPtr = std::shared_ptr<MbPlacement3D>;


struct MaterialIFCData {
  std::wstring m_name;
  double m_density = 0.0;  // kilograms per cubic metre
  COLORREF m_color = 0;
};

class MetalStructIFCData {
public:
  MetalStructIFCData();
  // Copies share the section placement, the descriptor and the contours.
  MetalStructIFCData(const MetalStructIFCData& other);
  MetalStructIFCData& operator=(const MetalStructIFCData& other);
  MetalStructIFCData(MetalStructIFCData&& other) noexcept;
  MetalStructIFCData& operator=(MetalStructIFCData&& other) noexcept;
  ~MetalStructIFCData();

  // Replaces the text with the record's XML text.
  void save(std::wstring& text) const;
  // Fills the stored members from an XML text; false, and the record left as
  // it was, when the text is not well-formed or holds no element.
  bool load(const std::wstring& text);
  // The plane the section contours lie in: the section placement (the
  // profile's own position) when there is one, else the combined placement.
  const MbPlacement3D& sectionPlane() const { return m_sectionPlace ? *m_sectionPlace : m_place; }

  bool needInverseBeamDir = false;
  int m_ifc_id = 0;
  std::wstring m_ifc_file_name;
  std::wstring m_ifc_guid;
  std::wstring m_name;
  std::wstring m_profileMark;
  ImportProfileType m_profileType = ImportProfileType::unknown;
  MbPlacement3D m_place;
  double m_length = 0.0;
  MbVector3D m_extrudedDir;
  MaterialIFCData m_materialData;
  // While the import runs: the colour the file styles the member's solid
  // with, which its material's colour gives way to.
  std::optional<COLORREF> m_shapeColour;
  MbPlacement3DPtr m_sectionPlace;
  std::vector<SPtr<MbContour>> m_sectionContours;
  IProfileDescPtr m_desc;
  import_xml::ImportPluginType m_pluginType = import_xml::ImportPluginType::unknown;
};
