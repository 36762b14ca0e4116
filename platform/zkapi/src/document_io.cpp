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

// ---- the model of a 3D document

json ParamToJson(const zkapi::ParamValue& value) {
  struct Visitor {
    json operator()(std::int32_t v) const { return {{"type", "int"}, {"value", v}}; }
    json operator()(double v) const { return {{"type", "double"}, {"value", DoubleToJson(v)}}; }
    json operator()(bool v) const { return {{"type", "bool"}, {"value", v}}; }
    json operator()(const std::wstring& v) const { return {{"type", "string"}, {"value", ToUtf8(v)}}; }
    json operator()(const std::vector<std::uint8_t>& v) const { return {{"type", "bytes"}, {"value", ToHex(v)}}; }
    json operator()(const std::vector<double>& v) const {
      json values = json::array();
      for (double d : v) values.push_back(DoubleToJson(d));
      return {{"type", "doubles"}, {"value", std::move(values)}};
    }
    json operator()(const std::vector<zkapi::ObjectRef>& v) const {
      json refs = json::array();
      for (const auto& r : v) refs.push_back({r.object, r.body, r.face, r.edge});
      return {{"type", "refs"}, {"value", std::move(refs)}};
    }
  };
  return std::visit(Visitor{}, value);
}

zkapi::ParamValue ParamFromJson(const json& j) {
  const auto type = j.at("type").get<std::string>();
  const json& v = j.at("value");
  if (type == "int") return CheckedInteger<std::int32_t>(v);
  if (type == "double") return DoubleFromJson(v);
  if (type == "bool") return v.get<bool>();
  if (type == "string") return FromUtf8(v.get<std::string>());
  if (type == "bytes") return FromHex(v.get<std::string>());
  if (type == "doubles") {
    std::vector<double> out;
    for (const auto& d : v) out.push_back(DoubleFromJson(d));
    return out;
  }
  if (type == "refs") {
    std::vector<zkapi::ObjectRef> out;
    for (const auto& r : v) {
      if (!r.is_array() || r.size() != 4) throw std::runtime_error("an object reference has four numbers");
      out.push_back({CheckedInteger<std::uint32_t>(r[0]), CheckedInteger<std::int32_t>(r[1]),
                     CheckedInteger<std::int32_t>(r[2]), CheckedInteger<std::int32_t>(r[3])});
    }
    return out;
  }
  throw std::runtime_error("unknown parameter type '" + type + "'");
}

json ObjectToJson(const HostUserObject& object) {
  json params = json::array();
  for (const auto& [key, value] : object.Record()->Values()) {
    json entry = ParamToJson(value);
    entry["key"] = ToUtf8(key);
    params.push_back(std::move(entry));
  }
  json looks = json::array();
  for (const auto& [number, look] : object.Looks())
    looks.push_back({{"number", number},
                     {"useColor", static_cast<int>(look.useColor)},
                     {"color", look.color},
                     {"layer", look.layerId},
                     {"visible", look.visible}});
  return {{"id", object.GetId()},
          {"guid", ToUtf8(object.GetGUID())},
          {"type", object.GetTypeNumber()},
          {"name", ToUtf8(object.GetName())},
          {"params", std::move(params)},
          {"looks", std::move(looks)}};
}

json ModelToJson(HostDocument3D& document) {
  json layers = json::array();
  for (const auto& layer : document.Manager()->Layers()->All())
    layers.push_back({{"id", layer->GetLayerId()}, {"name", ToUtf8(layer->GetName())}, {"color", layer->GetColor()}});
  json objects = json::array();
  for (const auto& object : document.TopPart()->Objects()) objects.push_back(ObjectToJson(*object));
  return {{"nextObjectId", document.NextObjectId()}, {"layers", std::move(layers)}, {"objects", std::move(objects)}};
}

SmartPtr<HostUserObject> ObjectFromJson(const json& j, HostDocument3D& document) {
  const auto id = CheckedInteger<std::uint32_t>(j.at("id"));
  if (id == 0) throw std::runtime_error("object number 0");
  const auto guid = FromUtf8(j.at("guid").get<std::string>());
  if (guid.empty()) throw std::runtime_error("object " + std::to_string(id) + " has no kind");
  auto record = zkapi::MakeObject<HostParameterRecord>(guid, CheckedInteger<std::int32_t>(j.at("type")));
  for (const auto& p : j.at("params")) record->SetParam(FromUtf8(p.at("key").get<std::string>()), ParamFromJson(p));
  auto object = zkapi::MakeObject<HostUserObject>(document.TopPart().get(), id, record);
  object->SetName(FromUtf8(j.at("name").get<std::string>()));
  for (const auto& l : j.at("looks")) {
    const int use = CheckedInteger<std::int32_t>(l.at("useColor"));
    if (use < useColorOur || use > useColorLayer) throw std::runtime_error("unknown colour use " + std::to_string(use));
    const int layer = CheckedInteger<std::int32_t>(l.at("layer"));
    if (!document.Manager()->Layers()->FindById(layer))
      throw std::runtime_error("object " + std::to_string(id) + " refers to the missing layer " + std::to_string(layer));
    BodyLook& look = object->LookOf(CheckedInteger<std::uint32_t>(l.at("number")));
    look.useColor = static_cast<zkUseColorEnum>(use);
    look.color = CheckedInteger<std::uint32_t>(l.at("color"));
    look.layerId = layer;
    look.visible = l.at("visible").get<bool>();
  }
  return object;
}

void ModelFromJson(const json& j, HostDocument3D& document) {
  for (const auto& l : j.at("layers")) {
    const int id = CheckedInteger<std::int32_t>(l.at("id"));
    if (id < 0 || !document.Manager()->Layers()->Restore(id, FromUtf8(l.at("name").get<std::string>()),
                                                         CheckedInteger<std::uint32_t>(l.at("color"))))
      throw std::runtime_error("layer number " + std::to_string(id) + " is taken or negative");
  }
  std::uint32_t next = CheckedInteger<std::uint32_t>(j.at("nextObjectId"));
  for (const auto& o : j.at("objects")) {
    auto object = ObjectFromJson(o, document);
    if (document.TopPart()->FindObject(object->GetId()))
      throw std::runtime_error("object number " + std::to_string(object->GetId()) + " is used twice");
    next = std::max(next, object->GetId() + 1);
    document.TopPart()->RestoreObject(object);
  }
  document.SetNextObjectId(std::max<std::uint32_t>(next, 1));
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
  json out = {{"format", kFormat},
              {"fileVersion", kCurrentFileVersion},
              {"type", static_cast<int>(document.GetDocumentType())},
              {"storages", std::move(storages)}};
  if (auto* document3D = dynamic_cast<HostDocument3D*>(&document)) out["model"] = ModelToJson(*document3D);
  return out;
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
  if (auto* document3D = dynamic_cast<HostDocument3D*>(doc.get()); document3D && j.contains("model")) {
    ModelFromJson(j.at("model"), *document3D);
    document3D->TopPart()->Rebuild();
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
