#include "IFC/XmlText.h"

#include <cmath>
#include <sstream>

#include "mardune/Converters.h"

namespace xmltext {

std::wstring PrintDocument(const pugi::xml_document& doc) {
  std::ostringstream stream;
  doc.print(stream, "\t", pugi::format_indent);
  return Converters::FromUtf8(stream.str());
}

pugi::xml_node ParseFirstElement(const std::wstring& text, pugi::xml_document& doc) {
  const std::string utf8 = Converters::ToUtf8(text);
  if (!doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8))
    return {};
  const pugi::xml_node first = doc.first_child();
  return first.type() == pugi::node_element ? first : pugi::xml_node();
}

double ReadDouble(const pugi::xml_node& node, const char* name, double def) {
  const double value = node.attribute(name).as_double(def);
  return std::isfinite(value) ? value : def;
}

std::wstring ReadText(const pugi::xml_node& node, const char* name) {
  return Converters::FromUtf8(node.attribute(name).as_string());
}

}  // namespace xmltext
