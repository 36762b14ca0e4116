#pragma once
// The small XML texts that imported objects carry (import record, section
// descriptors). The texts travel as wide strings; inside they are parsed and
// printed with pugixml in UTF-8.
#include <string>

#include <pugixml.hpp>

namespace xmltext {

// Prints the document with a tab indent, one node per line, no declaration.
std::wstring PrintDocument(const pugi::xml_document& doc);

// Parses a wide text into the document. The answer is the first element of
// the document, or an empty node when the text is not well-formed XML or
// holds no element.
pugi::xml_node ParseFirstElement(const std::wstring& text, pugi::xml_document& doc);

// Attribute readers: a missing or unreadable value gives the default.
double ReadDouble(const pugi::xml_node& node, const char* name, double def = 0.0);
std::wstring ReadText(const pugi::xml_node& node, const char* name);

}  // namespace xmltext
