// Saving and opening host documents (JSON).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "zkapi/host.h"

namespace zkhost {
namespace {

using nlohmann::json;
constexpr const char* kFormat = "zelkor-document";

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (auto b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::vector<std::uint8_t> FromHex(const std::string& text) {
  if (text.size() % 2) throw std::runtime_error("byte value has an odd number of hex digits");
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error("byte value has a non-hex digit");
  };
  std::vector<std::uint8_t> out(text.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint8_t>(nibble(text[2 * i]) << 4 | nibble(text[2 * i + 1]));
  return out;
}

json DoubleToJson(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

double DoubleFromJson(const json& j) {
  if (j.is_number()) return j.get<double>();
  const auto s = j.get<std::string>();
  if (s == "nan") return std::nan("");
  if (s == "inf") return INFINITY;
  if (s == "-inf") return -INFINITY;
  throw std::runtime_error("bad double value '" + s + "'");
}

json ValueToJson(const zkapi::StorageValue& value) {
  struct Visitor {
    json operator()(std::int32_t v) const { return {{"type", "int"}, {"value", v}}; }
    json operator()(std::uint32_t v) const { return {{"type", "uint"}, {"value", v}}; }
    json operator()(double v) const { return {{"type", "double"}, {"value", DoubleToJson(v)}}; }
    json operator()(bool v) const { return {{"type", "bool"}, {"value", v}}; }
    json operator()(const std::wstring& v) const { return {{"type", "string"}, {"value", ToUtf8(v)}}; }
    json operator()(const std::vector<std::uint8_t>& v) const { return {{"type", "bytes"}, {"value", ToHex(v)}}; }
  };
  return std::visit(Visitor{}, value);
}

template <class T>
T CheckedInteger(const json& v) {
  if (!v.is_number_integer()) throw std::runtime_error("expected a whole number");
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw std::runtime_error("number out of range");
    return static_cast<T>(u);
  }
  const auto i = v.get<std::int64_t>();
  if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
      i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
    throw std::runtime_error("number out of range");
  return static_cast<T>(i);
}

zkapi::StorageValue ValueFromJson(const json& j) {
  const auto type = j.at("type").get<std::string>();
  const json& v = j.at("value");
  if (type == "int") return CheckedInteger<std::int32_t>(v);
  if (type == "uint") return CheckedInteger<std::uint32_t>(v);
  if (type == "double") return DoubleFromJson(v);
  if (type == "bool") return v.get<bool>();
  if (type == "string") return FromUtf8(v.get<std::string>());
  if (type == "bytes") return FromHex(v.get<std::string>());
  throw std::runtime_error("unknown value type '" + type + "'");
}

json DocumentToJson(HostDocument& document) {
  json storages = json::array();
  for (const auto& storage : document.Storages()) {
    json values = json::array();
    for (const auto& key : storage->GetKeys()) {
      json entry = ValueToJson(*storage->GetValue(key));
      entry["key"] = ToUtf8(key);
      values.push_back(std::move(entry));
    }
    storages.push_back({{"name", ToUtf8(storage->GetName())}, {"values", std::move(values)}});
  }
  return {{"format", kFormat},
          {"fileVersion", kCurrentFileVersion},
          {"type", static_cast<int>(document.GetDocumentType())},
          {"storages", std::move(storages)}};
}

SmartPtr<HostDocument> DocumentFromJson(const json& j) {
  if (!j.is_object() || j.value("format", "") != kFormat) throw std::runtime_error("not a Zelkor document");
  const int type = j.at("type").get<int>();
  SmartPtr<HostDocument> doc;
  if (type == zkDocumentPart || type == zkDocumentAssembly)
    doc = zkapi::MakeObject<HostDocument3D>(static_cast<DocumentTypeEnum>(type));
  else if (type == zkDocumentDrawing || type == zkDocumentFragment)
    doc = zkapi::MakeObject<HostDocument>(static_cast<DocumentTypeEnum>(type));
  else
    throw std::runtime_error("unknown document type " + std::to_string(type));
  const int version = j.at("fileVersion").get<int>();
  if (version < 0 || version > kCurrentFileVersion)
    throw std::runtime_error("file version " + std::to_string(version) + " is newer than this host");
  doc->SetFileVersion(version);
  for (const auto& s : j.at("storages")) {
    auto storage = doc->GetUserDataStorage(FromUtf8(s.at("name").get<std::string>()), true);
    for (const auto& v : s.at("values")) storage->SetValue(FromUtf8(v.at("key").get<std::string>()), ValueFromJson(v));
  }
  return doc;
}

}  // namespace

DocumentIOResult SaveDocument(HostDocument& document, const std::string& path) {
  std::string text;
  try {
    text = DocumentToJson(document).dump(1);
  } catch (const std::exception& e) {
    return {false, std::string("cannot encode the document: ") + e.what()};
  }
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return {false, "cannot write " + path};
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(temp.c_str());
    return {false, "cannot write " + path + ": " + why};
  }
  document.SetPathName(FromUtf8(path));
  document.SetFileVersion(kCurrentFileVersion);
  return {true, {}};
}

DocumentIOResult LoadDocument(const std::string& path, SmartPtr<HostDocument>& loaded) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, "cannot open " + path};
  try {
    json j = json::parse(in);
    auto doc = DocumentFromJson(j);
    doc->SetPathName(FromUtf8(path));
    loaded = doc;
    return {true, {}};
  } catch (const std::exception& e) {
    return {false, path + ": " + e.what()};
  }
}

}  // namespace zkhost
