// The texts a drawing's SVG shows, for tests that read drawings back.
#pragma once

#include <regex>
#include <string>
#include <vector>

// The texts of an SVG's text elements, in order.
inline std::vector<std::string> SvgTexts(const std::string& svg) {
  std::vector<std::string> texts;
  const std::regex text("<text[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1].str());
  return texts;
}
