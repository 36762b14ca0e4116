#include "IFC/IfcLengthUnit.h"

#include <cmath>

#include <ifcpp/IFC4/include/IfcCShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcCartesianPoint.h>
#include <ifcpp/IFC4/include/IfcCartesianPointList2D.h>
#include <ifcpp/IFC4/include/IfcCircle.h>
#include <ifcpp/IFC4/include/IfcCircleHollowProfileDef.h>
#include <ifcpp/IFC4/include/IfcConversionBasedUnit.h>
#include <ifcpp/IFC4/include/IfcEllipseProfileDef.h>
#include <ifcpp/IFC4/include/IfcExtrudedAreaSolid.h>
#include <ifcpp/IFC4/include/IfcIShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcLShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcMeasureWithUnit.h>
#include <ifcpp/IFC4/include/IfcNonNegativeLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcPositiveLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcProject.h>
#include <ifcpp/IFC4/include/IfcRatioMeasure.h>
#include <ifcpp/IFC4/include/IfcReal.h>
#include <ifcpp/IFC4/include/IfcRectangleHollowProfileDef.h>
#include <ifcpp/IFC4/include/IfcSIPrefix.h>
#include <ifcpp/IFC4/include/IfcSIUnit.h>
#include <ifcpp/IFC4/include/IfcSIUnitName.h>
#include <ifcpp/IFC4/include/IfcTShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcUShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcUnitAssignment.h>
#include <ifcpp/IFC4/include/IfcUnitEnum.h>
#include <ifcpp/model/BuildingModel.h>

namespace ifc::import4 {

namespace {

double prefixPower(const std::shared_ptr<IfcSIPrefix>& prefix) {
  if (!prefix)
    return 0;
  switch (prefix->m_enum) {
    case IfcSIPrefix::ENUM_EXA: return 18;
    case IfcSIPrefix::ENUM_PETA: return 15;
    case IfcSIPrefix::ENUM_TERA: return 12;
    case IfcSIPrefix::ENUM_GIGA: return 9;
    case IfcSIPrefix::ENUM_MEGA: return 6;
    case IfcSIPrefix::ENUM_KILO: return 3;
    case IfcSIPrefix::ENUM_HECTO: return 2;
    case IfcSIPrefix::ENUM_DECA: return 1;
    case IfcSIPrefix::ENUM_DECI: return -1;
    case IfcSIPrefix::ENUM_CENTI: return -2;
    case IfcSIPrefix::ENUM_MILLI: return -3;
    case IfcSIPrefix::ENUM_MICRO: return -6;
    case IfcSIPrefix::ENUM_NANO: return -9;
    case IfcSIPrefix::ENUM_PICO: return -12;
    case IfcSIPrefix::ENUM_FEMTO: return -15;
    case IfcSIPrefix::ENUM_ATTO: return -18;
  }
  return 0;
}

bool isLengthUnit(const IfcNamedUnit& unit) {
  return unit.m_UnitType && unit.m_UnitType->m_enum == IfcUnitEnum::ENUM_LENGTHUNIT;
}

// Metres per unit; 0 when it cannot be worked out. depth guards a chain of
// converted units.
double metresPerUnit(const std::shared_ptr<IfcUnit>& unit, int depth) {
  if (depth > 8)
    return 0;
  if (const auto si = std::dynamic_pointer_cast<IfcSIUnit>(unit)) {
    if (!si->m_Name || si->m_Name->m_enum != IfcSIUnitName::ENUM_METRE)
      return 0;
    return std::pow(10.0, prefixPower(si->m_Prefix));
  }
  if (const auto converted = std::dynamic_pointer_cast<IfcConversionBasedUnit>(unit)) {
    const auto& factor = converted->m_ConversionFactor;
    if (!factor)
      return 0;
    double value = 0;
    if (const auto length = std::dynamic_pointer_cast<IfcLengthMeasure>(factor->m_ValueComponent))
      value = length->m_value;
    else if (const auto ratio = std::dynamic_pointer_cast<IfcRatioMeasure>(factor->m_ValueComponent))
      value = ratio->m_value;
    else if (const auto real = std::dynamic_pointer_cast<IfcReal>(factor->m_ValueComponent))
      value = real->m_value;
    return value * metresPerUnit(factor->m_UnitComponent, depth + 1);
  }
  return 0;
}

template <class Measure>
void scale(const std::shared_ptr<Measure>& measure, double factor) {
  if (measure)
    measure->m_value *= factor;
}

template <class... Measures>
void scaleAll(double factor, const Measures&... measures) {
  (scale(measures, factor), ...);
}

void scaleEntity(BuildingEntity& entity, double f) {
  if (auto* p = dynamic_cast<IfcCartesianPoint*>(&entity)) {
    for (const auto& c : p->m_Coordinates)
      scale(c, f);
  } else if (auto* list = dynamic_cast<IfcCartesianPointList2D*>(&entity)) {
    for (const auto& entry : list->m_CoordList)
      for (const auto& c : entry)
        scale(c, f);
  } else if (auto* solid = dynamic_cast<IfcExtrudedAreaSolid*>(&entity)) {
    scale(solid->m_Depth, f);
  } else if (auto* circle = dynamic_cast<IfcCircle*>(&entity)) {
    scale(circle->m_Radius, f);
  } else if (auto* p = dynamic_cast<IfcRectangleHollowProfileDef*>(&entity)) {
    scaleAll(f, p->m_XDim, p->m_YDim, p->m_WallThickness, p->m_InnerFilletRadius, p->m_OuterFilletRadius);
  } else if (auto* p = dynamic_cast<IfcRectangleProfileDef*>(&entity)) {
    scaleAll(f, p->m_XDim, p->m_YDim);
  } else if (auto* p = dynamic_cast<IfcCircleHollowProfileDef*>(&entity)) {
    scaleAll(f, p->m_Radius, p->m_WallThickness);
  } else if (auto* p = dynamic_cast<IfcCircleProfileDef*>(&entity)) {
    scale(p->m_Radius, f);
  } else if (auto* p = dynamic_cast<IfcEllipseProfileDef*>(&entity)) {
    scaleAll(f, p->m_SemiAxis1, p->m_SemiAxis2);
  } else if (auto* p = dynamic_cast<IfcIShapeProfileDef*>(&entity)) {
    scaleAll(f, p->m_OverallWidth, p->m_OverallDepth, p->m_WebThickness, p->m_FlangeThickness, p->m_FilletRadius,
             p->m_FlangeEdgeRadius);
  } else if (auto* p = dynamic_cast<IfcTShapeProfileDef*>(&entity)) {
    scaleAll(f, p->m_Depth, p->m_FlangeWidth, p->m_WebThickness, p->m_FlangeThickness, p->m_FilletRadius,
             p->m_FlangeEdgeRadius, p->m_WebEdgeRadius);
  } else if (auto* p = dynamic_cast<IfcUShapeProfileDef*>(&entity)) {
    scaleAll(f, p->m_Depth, p->m_FlangeWidth, p->m_WebThickness, p->m_FlangeThickness, p->m_FilletRadius,
             p->m_EdgeRadius);
  } else if (auto* p = dynamic_cast<IfcLShapeProfileDef*>(&entity)) {
    scaleAll(f, p->m_Depth, p->m_Width, p->m_Thickness, p->m_FilletRadius, p->m_EdgeRadius);
  } else if (auto* p = dynamic_cast<IfcCShapeProfileDef*>(&entity)) {
    scaleAll(f, p->m_Depth, p->m_Width, p->m_WallThickness, p->m_Girth, p->m_InternalFilletRadius);
  }
}

}  // namespace

double millimetresPerUnit(const BuildingModel& model) {
  for (const auto& [id, entity] : model.getMapIfcEntities()) {
    const auto project = std::dynamic_pointer_cast<IfcProject>(entity);
    if (!project || !project->m_UnitsInContext)
      continue;
    for (const auto& unit : project->m_UnitsInContext->m_Units) {
      const auto named = std::dynamic_pointer_cast<IfcNamedUnit>(unit);
      if (!named || !isLengthUnit(*named))
        continue;
      const double metres = metresPerUnit(unit, 0);
      return metres > 0 && std::isfinite(metres) ? metres * 1000.0 : 1.0;
    }
  }
  return 1.0;
}

void scaleLengths(BuildingModel& model, double factor) {
  if (factor == 1.0)
    return;
  for (const auto& [id, entity] : model.getMapIfcEntities())
    if (entity)
      scaleEntity(*entity, factor);
}

}  // namespace ifc::import4
