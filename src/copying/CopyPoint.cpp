/*
 * Keeps a picked point as an object plus, for a specific point, its type and profile end, and
 * works out coordinates, name and reference on request. The build type, derived from the point
 * type at construction, decides which path each method takes. No coordinates are stored, so
 * GetPoint asks the model again at each call.
 */
#include "copying/CopyPoint.h"

#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "mardune/EndOperations.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"

CopyPoint::CopyPoint(IAPIObjectPtr pointObj, SpecificPointType pointType, bool buttType)
    : m_pointObj(std::move(pointObj)), m_pointType(pointType), m_buttType(buttType) {
  SetBuildType();
}

CopyPoint::CopyPoint(const ShapeBaseReferencePtr& reference) {
  // Init must run first, because the build type is derived from the point type it reads. An empty
  // reference ends as a model point without an object, for which GetPoint returns false.
  Init(reference);
  SetBuildType();
}

void CopyPoint::SetBuildType() { m_pointBuildType = m_pointType != sp_Unknown ? pb_SpecificPoint : pb_ModelPoint; }

void CopyPoint::Init(const ShapeBaseReferencePtr& reference) {
  if (!reference) return;
  if (reference->m_refType == rt_specificPoint) {
    m_pointObj = reference->m_refObj;
    if (const auto* specific = dynamic_cast<const ShapeSpecificPointReference*>(reference.get())) {
      m_pointType = specific->m_pointType;
      m_buttType = specific->m_buttType;
    }
  } else if (reference->m_refType == rt_base) {
    // A base reference supplies only the object; the point type and the end keep their values.
    m_pointObj = reference->m_refObj;
  }
}

bool CopyPoint::operator==(const CopyPoint& other) const {
  const bool sameObject = m_pointObj && other.m_pointObj && zkapi::SameObject(m_pointObj, other.m_pointObj);
  if (m_pointBuildType == pb_SpecificPoint)
    return sameObject && m_pointType == other.m_pointType && m_buttType == other.m_buttType;
  return m_pointBuildType == pb_ModelPoint && sameObject;
}

bool CopyPoint::GetPoint(MbCartPoint3D& point, const IZelkorDocument3DPtr& document) const {
  // Reset first, so the early failures below leave the origin and not the caller's old value.
  point = MbCartPoint3D();
  const IModelObjectPtr object(m_pointObj);
  if (!object) return false;
  if (m_pointBuildType == pb_ModelPoint) {
    const auto found = ZelkorAppl::GetPointOfObj(object);
    if (!found) return false;
    point = *found;
  } else if (m_pointBuildType == pb_SpecificPoint) {
    // The stored object is the body, while the specific points come from the parameters of the
    // user object owning it. If the owner or its parameters are absent, points stays null and the
    // call returns false.
    const IUserObject3DPtr owner(ZelkorAppl::GetObjByBody(IBodyPtr(object)));
    const IShapeBodyParamPtr body(owner ? owner->GetParameterObject() : IAPIObjectPtr());
    // Where the point is shown: at the end as its length changes and cuts leave it.
    const ISpecificPoints3DParamPtr points =
        body ? mardune::WithLengthChanges(IBodyPtr(object), body->GetSpecificPoints(false)) : ISpecificPoints3DParamPtr();
    if (!points || !points->GetSpecificPoint(m_buttType ? crp_buttBegin : crp_buttEnd, m_pointType, point))
      return false;
  } else {
    return false;
  }
  // Shared last step of both paths: the point is converted from the object's part to the
  // document's work part.
  ZelkorAppl::TransformToWorkPart(document, object->GetPart(), point);
  return true;
}

std::wstring CopyPoint::GetName() const {
  std::wstring name;
  if (m_pointBuildType != pb_ModelPoint && m_pointBuildType != pb_SpecificPoint) return name;
  if (!m_pointObj) return {};
  // The point's number is part of the name only; nothing is shown to the user.
  const bool missing = m_pointBuildType == pb_SpecificPoint ? SpecificPointName(m_pointObj, false, m_pointType, name)
                                                            : ZelkorAppl::GetObjectName(m_pointObj, false, name);
  // A true result from either naming helper means no name was found, so whatever it left in name
  // is dropped.
  return missing ? std::wstring() : name;
}

ShapeBaseReferencePtr CopyPoint::GetPointReference() const {
  if (m_pointBuildType == pb_SpecificPoint) return CreateShapeSpecificPointReference(m_pointObj, m_pointType, m_buttType);
  if (m_pointBuildType == pb_ModelPoint) return CreateShapeBaseReference(m_pointObj);
  return {};
}

IModelObjectPtr CopyPoint::GetHighlightObj() const {
  return m_pointBuildType == pb_ModelPoint ? IModelObjectPtr(m_pointObj) : IModelObjectPtr();
}
