#pragma once
// The framework's builders: one per object kind, registered by the feature
// that owns the kind. See zkapi/builders.h for what a builder gets.
#include <string>

#include "zkapi/builders.h"

namespace ShapeBuilders {

inline void Register(const std::wstring& guid, zkapi::ObjectBuilder builder) {
  zkapi::RegisterObjectBuilder(guid, std::move(builder));
}
inline bool Unregister(const std::wstring& guid) { return zkapi::UnregisterObjectBuilder(guid); }
inline zkapi::ObjectBuilder Find(const std::wstring& guid) { return zkapi::FindObjectBuilder(guid); }

// Registers a builder while the object lives (a feature's static registrar).
struct Registrar {
  Registrar(const std::wstring& guid, zkapi::ObjectBuilder builder) { Register(guid, std::move(builder)); }
};

}  // namespace ShapeBuilders
