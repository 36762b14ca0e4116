#pragma once
// The framework's helpers on the objects an editor has made: the properties
// of their bodies, what the mass calculation takes, index names, and values
// in a document's user-data storage.
//
// Body properties and the mass settings are kept in the parameter record of
// the object that made the body (committed, outside any rebuild), so that
// saving and opening the document keeps them:
//   "property|<library>|<id>|<result number>"  the property's value
//   kMassDensityKey, kMassMaterialKey, kTarsaLocationKey
//   "partLibID|<result number>", "tarsaLocation|<result number>"  of one body
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zkapi/zkapi.h"
// after zkapi.h, which includes them once the host API is whole
#include "zkapi/model.h"
#include "zkapi/properties.h"

namespace ZelkorAppl {

inline constexpr const wchar_t* kMassDensityKey = L"massDensity";    // g/cm3
// The densities a material can have, g/cm3: from 0.001 g/cm3 (1 kg/m3,
// less than air; the lightest insulation wool has some 7 kg/m3, so a density
// written in kg/mm3, 7.85e-6, or in g/cm3 where kg/m3 is asked, falls below)
// to 100 g/cm3 (100,000 kg/m3, more than any material; one written in kg/m3
// where g/cm3 is asked lies above). Every density taken in (a document's, an
// import's, a file's, a stored setting's) is held to both.
inline constexpr double kMinMassDensity = 0.001;
inline constexpr double kMaxMassDensity = 100.0;
inline bool IsMassDensity(double gramsPerCm3) {
  return gramsPerCm3 >= kMinMassDensity && gramsPerCm3 <= kMaxMassDensity;
}
inline constexpr const wchar_t* kMassMaterialKey = L"massMaterial";
inline constexpr const wchar_t* kTarsaLocationKey = L"tarsaLocation";

// The host's own property that holds a body's marking (text). A property
// library may list it (the DSTV library does, for the NC marking text): it
// reads the same under any library name.
inline constexpr std::int64_t kMarkingPropertyId = 2;

// A body's property of a property library (empty library: the host's own);
// an empty value when it has none. fromSource, extra and the resource module
// are accepted as the host takes them and change nothing here.
zkapi::PropertyValue GetPropertyValue(const IBodyPtr& body, bool fromSource, std::int64_t id,
                                      const std::wstring& library, void* extra, void* resModule);
// Sets it; an empty value removes it. False without a body or its object.
bool SetPropertyValue(const IBodyPtr& body, const zkapi::PropertyValue& value, bool fromSource, std::int64_t id,
                      const std::wstring& library, void* extra, void* resModule);
// The value as that type; the type's empty value when it holds another.
std::wstring GetSafeStringValueFromPropertyValue(const zkapi::PropertyValue& value);
std::int32_t GetSafeIntValueFromPropertyValue(const zkapi::PropertyValue& value);
bool GetSafeBoolValueFromPropertyValue(const zkapi::PropertyValue& value);
double GetSafeDoubleValueFromPropertyValue(const zkapi::PropertyValue& value);

// A whole number of a kind's records that only takes the values minimum to
// maximum (an enumeration such as a direction): a document opened with
// another value there has it replaced by the fallback, and the warning on
// opening names the object, the key and the value found. Registered once
// by the kind's builder.
void CheckWholeNumberOnOpening(const wchar_t* kind, const wchar_t* key, std::int32_t minimum, std::int32_t maximum,
                               std::int32_t fallback);
// The same for a number (a double, or a whole number read as one) that only
// takes the values minimum to maximum: another value found is replaced by
// used(value), which lies within them, and a value that is no number (a
// text, a list) by used(0).
void CheckNumberOnOpening(const wchar_t* kind, const wchar_t* key, double minimum, double maximum,
                          double (*used)(double found));
// The same for a flag: a value there that is not true or false is replaced
// by the fallback.
void CheckFlagOnOpening(const wchar_t* kind, const wchar_t* key, bool fallback);

// What the mass calculation of an object takes: the density (g/cm3; one no
// material has, IsMassDensity, is not kept) and the material name. The
// flags and the second number are the host's and change nothing here.
void SetMassInertiaParams(const IModelObjectPtr& object, bool recalculate, double density, double unused,
                          const std::wstring& material, bool redraw);
// The place of an object's section in the reference book.
void SetObjectTarsaLocation(const IModelObjectPtr& object, const std::wstring& location, bool redraw);

// A body's part in the part library and the place of its material in the
// reference book (a body of a standard part, such as a bolt); empty texts
// when none was given.
void SetBodyPartLibID(const IBodyPtr& body, const std::wstring& id, bool redraw);
std::wstring GetBodyPartLibID(const IBodyPtr& body);
void SetBodyTarsaLocation(const IBodyPtr& body, const std::wstring& location, bool redraw);
std::wstring GetBodyTarsaLocation(const IBodyPtr& body);

// Whether the body makes an object of the specification (kept per body).
void SetBodyCreateSpcObject(const IBodyPtr& body, bool create);
bool GetBodyCreateSpcObject(const IBodyPtr& body);

// The name with an index: "<name>:<index>"; with 'replace', an index the
// name already ends with (":" and digits) is replaced, else the name is taken
// whole.
std::wstring IndexName(const std::wstring& name, unsigned int index, bool replace);
// The next free index of a name among the part's objects of a type: one more
// than the largest index the objects named "<name>:<index>" carry (1 when
// none does; the name's own index does not count). The names are read once
// per object while the tree only grows: an object renamed since counts under
// its new name when SetIndexedName or GiveIndexedName (ObjectIndexes.h)
// renamed it, or once the tree has lost or reordered objects it had at the
// last call (then all names are read again).
unsigned int NextEntityIndex(const IPartPtr& part, zkObj3dTypeEnum type, const std::wstring& name);
// Names an object IndexName(its name, index) and lets NextEntityIndex know.
void SetIndexedName(const IModelObjectPtr& object, unsigned int index);
// Whether another object of the object's part has its type and its name.
bool NameTakenByAnother(const IModelObjectPtr& object);

// Values of a document's user-data storage.
void WriteObjectToStorage(const zkapi::StorageValue& value, const IZelkorDocument3DPtr& doc,
                          const std::wstring& storage, const std::wstring& key);
std::optional<zkapi::StorageValue> ReadObjectFromStorage(const IZelkorDocument3DPtr& doc, const std::wstring& storage,
                                                         const std::wstring& key);
bool DeleteObjectFromStorage(const IZelkorDocument3DPtr& doc, const std::wstring& storage, const std::wstring& key);
// The bytes of a stored value; empty for none or another type.
std::vector<std::uint8_t> GetSafeBufferValueFromStorageValue(const std::optional<zkapi::StorageValue>& value);

}  // namespace ZelkorAppl
