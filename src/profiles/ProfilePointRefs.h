#pragma once
// How the commands give a point of a profile (the begin and end points of a
// profile between two points, the start point of a profile along a
// vector): by coordinates, by a point object of the model, or by a specific
// point of another profile's butt. The profile keeps the coordinates (its
// path is built from them), how the point was given, and the object it was
// taken from with, for a specific point, the butt and the point type.
#include <optional>

#include "gemkern/MbCartPoint3D.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ShapeEditor.h"

namespace profile_points {

// A specific point of another profile's butt as an object keeps it: the
// point type and the butt (begin: its beginning) under two keys of its
// record.
void WriteSpecificPoint(const IUserParametersPtr& record, const wchar_t* typeKey, const wchar_t* buttKey,
                        SpecificPointType type, bool begin);
// The type kept under typeKey (sp_Unknown when none), its butt through begin.
SpecificPointType ReadSpecificPoint(const IUserParametersPtr& record, const wchar_t* typeKey, const wchar_t* buttKey,
                                    bool& begin);
void ForgetSpecificPoint(const IUserParametersPtr& record, const wchar_t* typeKey, const wchar_t* buttKey);
// Where that point of the body lies now; none when the body's points do not
// give it.
std::optional<MbCartPoint3D> SpecificPointOf(const ShapeEditor& editor, const IBodyPtr& body, bool begin,
                                             SpecificPointType type);

// The point's coordinates by a click: pb_Coordinates, no reference; defined
// as asked.
bool SetCoordinates(const IMetalStructObject3DParamPtr& params, bool atStart, const MbCartPoint3D& point,
                    bool setDefined);
// A point object of the model: pb_ModelPoint, the object as reference and
// its coordinates; the point is defined when the object gives a point, left
// undefined for none.
void SetModelPoint(const IMetalStructObject3DParamPtr& params, bool atStart, const IModelObjectPtr& object);
// A specific point of another profile's butt (begin: its beginning):
// pb_SpecificPoint, the body as reference, the butt and type, and the
// point's coordinates (defined when the body's points give it).
void SetSpecificPoint(const IMetalStructObject3DParamPtr& params, bool atStart, const ShapeEditor& editor,
                      const IBodyPtr& body, bool begin, SpecificPointType type);
// The specific point stored for the point (sp_Unknown when none), its butt
// through begin.
SpecificPointType GetSpecificPoint(const IMetalStructObject3DParamPtr& params, bool atStart, bool& begin);
// Takes the stored specific point at the other butt of its profile (its
// type, reference and coordinates stay); false when none is stored.
bool TurnSpecificPointButt(const IMetalStructObject3DParamPtr& params, bool atStart);
// The object the point was taken from, found in the document (none when the
// point has no reference or the object is gone).
IModelObjectPtr GetReference(const IMetalStructObject3DParamPtr& params, bool atStart,
                             const IZelkorDocument3DPtr& document);
// Makes the point undefined and drops its reference; how it was given and
// its coordinates stay.
void Clear(const IMetalStructObject3DParamPtr& params, bool atStart);

}  // namespace profile_points
