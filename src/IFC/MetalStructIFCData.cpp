/*
 * Converts the descriptive part of an import record to XML text and back. save puts the record's
 * values on one element as attributes and the material's on a child element; load finds the same
 * values again through the same name constants. Names and strings are wide in memory and pass
 * through ToUtf8 on their way into pugixml. A newly stored member therefore needs a line in both
 * save and load.
 */
#include "IFC/MetalStructIFCData.h"

#include <gemkern/MbContour.h>
#include <pugixml.hpp>

#include "IFC/XmlText.h"
#include "mardune/Converters.h"

namespace {

using namespace import_xml;
using Converters::ToUtf8;

// The ToUtf8 temporary lives until the call ends, which is long enough because pugixml copies the
// name.
pugi::xml_attribute AddAttribute(pugi::xml_node& node, const std::wstring& name) {
  return node.append_attribute(ToUtf8(name).c_str());
}

void AddText(pugi::xml_node& node, const std::wstring& name, const std::wstring& value) {
  AddAttribute(node, name).set_value(ToUtf8(value).c_str());
}

pugi::xml_attribute Attribute(const pugi::xml_node& node, const std::wstring& name) {
  return node.attribute(ToUtf8(name).c_str());
}

std::wstring ReadText(const pugi::xml_node& node, const std::wstring& name) {
  return xmltext::ReadText(node, ToUtf8(name).c_str());
}

double ReadDouble(const pugi::xml_node& node, const std::wstring& name) {
  return xmltext::ReadDouble(node, ToUtf8(name).c_str());
}

// A null node is acceptable to pugixml's attribute lookup, so a record without a material child
// gets colour 0.
MaterialIFCData ReadMaterial(const pugi::xml_node& node) {
  MaterialIFCData material;
  material.m_name = ReadText(node, nameXMLName);
  material.m_density = ReadDouble(node, densityXMLName);
  material.m_color = Attribute(node, colorXMLName).as_uint(0);
  return material;
}

}  // namespace

// The special members are defined where MbContour is complete; the header has a forward
// declaration alone, while m_sectionContours holds SPtr<MbContour>.
MetalStructIFCData::MetalStructIFCData() = default;
MetalStructIFCData::MetalStructIFCData(const MetalStructIFCData& other) = default;
MetalStructIFCData& MetalStructIFCData::operator=(const MetalStructIFCData& other) = default;
MetalStructIFCData::MetalStructIFCData(MetalStructIFCData&& other) noexcept = default;
MetalStructIFCData& MetalStructIFCData::operator=(MetalStructIFCData&& other) noexcept = default;
MetalStructIFCData::~MetalStructIFCData() = default;

void MetalStructIFCData::save(std::wstring& text) const {
  pugi::xml_document doc;
  pugi::xml_node record = doc.append_child(ToUtf8(metalStructIFCDataName).c_str());
  AddAttribute(record, idIFCName).set_value(m_ifc_id);
  AddText(record, nameXMLName, m_name);
  AddText(record, guidIFCName, m_ifc_guid);
  AddText(record, fileNameIFCName, m_ifc_file_name);
  AddText(record, profileMarkXMLName, m_profileMark);
  // Stored as a number, so renumbering ImportProfileType changes the meaning of texts already
  // saved.
  AddAttribute(record, profileTypeXMLName).set_value(static_cast<int>(m_profileType));
  AddAttribute(record, lengthXMLName).set_value(m_length);

  pugi::xml_node material = record.append_child(ToUtf8(materialParamsXMLName).c_str());
  AddText(material, nameXMLName, m_materialData.m_name);
  AddAttribute(material, densityXMLName).set_value(m_materialData.m_density);
  AddAttribute(material, colorXMLName).set_value(static_cast<unsigned int>(m_materialData.m_color));
  text = xmltext::PrintDocument(doc);
}

bool MetalStructIFCData::load(const std::wstring& text) {
  pugi::xml_document doc;
  // The record is a handle into doc, so doc must outlive each read below.
  const pugi::xml_node record = xmltext::ParseFirstElement(text, doc);
  if (!record)
    return false;
  // The element's name is not checked; every value is read by its own name.
  m_ifc_id = Attribute(record, idIFCName).as_int(0);
  m_name = ReadText(record, nameXMLName);
  m_ifc_guid = ReadText(record, guidIFCName);
  m_ifc_file_name = ReadText(record, fileNameIFCName);
  m_profileMark = ReadText(record, profileMarkXMLName);
  m_profileType = static_cast<ImportProfileType>(Attribute(record, profileTypeXMLName).as_int(0));
  m_length = ReadDouble(record, lengthXMLName);
  m_materialData = ReadMaterial(record.child(ToUtf8(materialParamsXMLName).c_str()));
  return true;
}
