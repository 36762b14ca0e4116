#pragma once
// Specific points as references (copying of structures) and as values of the
// panel's base-point control.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mardune/FrameworkEnums.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/ShapeReferences.h"
#include "zkapi/properties.h"
#include "zkapi/zkapi.h"

// A plain reference to an object.
ShapeBaseReferencePtr CreateShapeBaseReference(IAPIObjectPtr refObj);
// A reference to a specific point of an object; buttType: at its beginning end.
ShapeBaseReferencePtr CreateShapeSpecificPointReference(IAPIObjectPtr refObj, SpecificPointType pointType,
                                                        bool buttType);

// Both conversions are total: what has no counterpart becomes sp_Unknown or
// zkTPUndefined. The weight centre shows as the centre of the table.
SpecificPointType ConvertBasePointControlValueToSpecificPoint(zkTablePointEnum value);
zkTablePointEnum ConvertSpecificPointToBasePointControlValue(SpecificPointType point);

// A specific point of a profile or plate as a field that takes such a point
// names it: the object's name (ZelkorAppl::GetObjectName with withOwner)
// followed by the point's number (IDS_OTHER_METAL_POINT_INDEX, " (point 9)").
// Returns the name lookup's answer: true when the object is missing.
bool SpecificPointName(const IAPIObjectPtr& object, bool withOwner, SpecificPointType point, std::wstring& text);

// A row of a list of picked objects (faces, bodies) names the object, a face
// with its owner's name; an object gone from the model by what is left of its
// name, else as the framework words a missing object. True when the object is
// gone: the row is marked missing (IPropertyList::SetItemMissing).
bool ListedObjectName(const IModelObjectPtr& object, std::wstring& name);

// The position point as the property list shows it: the resource id
// IDS_POSITION_POINT_1 (13019) + type - 1 for the point types 1 to 9; 0 for
// the weight centre or without points (sp_Unknown also raises the framework
// assertion). And back: 13019..13027 give the types 1 to 9, any other id
// sp_Unknown.
int PositionPointResID(const ISpecificPoints3DParamPtr& points);
SpecificPointType PositionPointOfResID(int id);

// The rows of pictures several property sheets show, each taking its own
// pictures only: the position point (13019 to 13027) and a direction
// (kDirectionAlongText, the next id against).
inline constexpr int kDirectionAlongText = 30464;
void DescribePositionPointRow(const IPropertyParamPtr& row);
void DescribeDirectionRow(const IPropertyParamPtr& row);

// The specification sections of the document's work part: name and number.
std::vector<std::pair<std::wstring, std::uint32_t>> SpecificationSections(const IZelkorDocument3DPtr& doc);
