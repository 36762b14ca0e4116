#include "core/FerrolanGlobalFunc.h"

#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "res/Ferrolan_res.h"

#include <algorithm>
#include <iterator>

namespace {

// The nine points of the section grid and their places in the table.
struct GridPoint {
  SpecificPointType point;
  zkTablePointEnum table;
};
constexpr GridPoint kGrid[] = {
    {sp_Fisrt, zkTPRightBottom}, {sp_Second, zkTPBottomCenter}, {sp_Third, zkTPLeftBottom},
    {sp_Fourth, zkTPRightCenter}, {sp_Fifth, zkTPCenter},       {sp_Sixth, zkTPLeftCenter},
    {sp_Seventh, zkTPRightUp},    {sp_Eighth, zkTPUpCenter},    {sp_Ninth, zkTPLeftUp},
};

}  // namespace

ShapeBaseReferencePtr CreateShapeBaseReference(IAPIObjectPtr refObj) {
  auto reference = std::make_shared<ShapeBaseReference>();
  reference->m_refType = rt_base;
  reference->m_refObj = std::move(refObj);
  return reference;
}

ShapeBaseReferencePtr CreateShapeSpecificPointReference(IAPIObjectPtr refObj, SpecificPointType pointType,
                                                        bool buttType) {
  auto reference = std::make_shared<ShapeSpecificPointReference>();
  reference->m_refObj = std::move(refObj);
  reference->m_pointType = pointType;
  reference->m_buttType = buttType;
  reference->m_refType = rt_specificPoint;
  return reference;
}

SpecificPointType ConvertBasePointControlValueToSpecificPoint(zkTablePointEnum value) {
  auto it = std::find_if(std::begin(kGrid), std::end(kGrid), [value](const GridPoint& g) { return g.table == value; });
  return it == std::end(kGrid) ? sp_Unknown : it->point;
}

zkTablePointEnum ConvertSpecificPointToBasePointControlValue(SpecificPointType point) {
  if (point == sp_WeightCentre) return zkTPCenter;
  auto it = std::find_if(std::begin(kGrid), std::end(kGrid), [point](const GridPoint& g) { return g.point == point; });
  return it == std::end(kGrid) ? zkTPUndefined : it->table;
}

bool SpecificPointName(const IAPIObjectPtr& object, bool withOwner, SpecificPointType point, std::wstring& text) {
  const bool missing = ZelkorAppl::GetObjectName(object, withOwner, text);
  text += ZelkorAppl::FormatText(LoadStr(IDS_OTHER_METAL_POINT_INDEX), {static_cast<long long>(point)});
  return missing;
}

bool ListedObjectName(const IModelObjectPtr& object, std::wstring& name) {
  constexpr int kMissingObjectText = 30318;  // framework: "(missing object)"
  name.clear();
  const bool missing = ZelkorAppl::GetObjectName(IAPIObjectPtr(object), true, name);
  if (name.empty()) name = ZelkorAppl::LoadMarduneStr(kMissingObjectText);
  return missing;
}

int PositionPointResID(const ISpecificPoints3DParamPtr& points) {
  constexpr int kFirstPointText = 13019;  // IDS_POSITION_POINT_1
  if (!points)
    return 0;
  const SpecificPointType point = points->GetPositioningPoint();
  if (point >= sp_Fisrt && point <= sp_Ninth)
    return kFirstPointText + (point - sp_Fisrt);
  if (point != sp_WeightCentre)
    MARDUNE_ASSERT_FALSE();
  return 0;
}

void DescribePositionPointRow(const IPropertyParamPtr& row) {
  constexpr std::int32_t kFirstPointText = 13019;  // IDS_POSITION_POINT_1
  std::vector<std::int32_t> pictures;
  for (std::int32_t point = 0; point < 9; ++point) pictures.push_back(kFirstPointText + point);
  row->SetImageList(L"Ferrolan_POSITION_POINT", pictures);
}

void DescribeDirectionRow(const IPropertyParamPtr& row) {
  row->SetImageList(L"Ferrolan_VECTOR_DIRECTION", {kDirectionAlongText, kDirectionAlongText + 1});
}

SpecificPointType PositionPointOfResID(int id) {
  constexpr int kFirstPointText = 13019, kLastPointText = 13027;
  if (id < kFirstPointText || id > kLastPointText)
    return sp_Unknown;
  return static_cast<SpecificPointType>(sp_Fisrt + (id - kFirstPointText));
}

std::vector<std::pair<std::wstring, std::uint32_t>> SpecificationSections(const IZelkorDocument3DPtr& doc) {
  return SPCParam::LtFillSectionsSPS(IAPIObjectPtr(ZelkorAppl::GetWorkPart(doc)));
}
