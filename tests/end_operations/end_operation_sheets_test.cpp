// The property sheets of grooves and chamfers: the rows a groove shows by
// its type, the sizes a chamfer's type leaves read-only, and a value for a
// read-only row changing nothing.
#include <gtest/gtest.h>

#include "core/ObjectKinds.h"
#include "operations/EndOperationLibProperties.h"
#include "plugin_host.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host_model.h"

namespace {

// The sheets' tables, reached by a test.
struct GrooveSheet : GrooveLibsProperties {
  using GrooveLibsProperties::GrooveLibsProperties;
  using GrooveLibsProperties::RowAt;
};
struct ChamferSheet : ChamferLibsProperties {
  using ChamferLibsProperties::Apply;
  using ChamferLibsProperties::ChamferLibsProperties;
  using ChamferLibsProperties::Editable;
};

class EndOperationSheetsTest : public test_support::PluginHostFixture {
protected:
  // The parameters of a new object of a kind (a record of its own).
  static IAPIObjectPtr Params(const wchar_t* kind, int command) {
    return zkhost::MakeParameterObject(IUserParametersPtr(zkapi::MakeObject<zkhost::HostParameterRecord>(kind, command)));
  }
  IZelkorDocument3DPtr Document() const { return IZelkorDocument3DPtr(document); }
};

TEST_F(EndOperationSheetsTest, TheGrooveShowsTheSizeOfItsType) {
  GrooveSheet sheet(L"Ferrolan", GetFerrolanResModule(), Document(), false);
  const IAPIObjectPtr params = Params(GROOVE_GUID, EDIT_CMD_GROOVE);
  const struct {
    GrooveType type;
    int row3;
  } cases[] = {{gt_Simple, -1}, {gt_Radius, ID_PROP_GROOVE_RAD}, {gt_Diameter, ID_PROP_GROOVE_DIAM}, {gt_Unknown, -1}};
  for (const auto& c : cases) {
    IGrooveOperationParamPtr(params)->SetGrooveType(c.type);
    EXPECT_EQ(sheet.RowAt(3, params), c.row3) << c.type;
    EXPECT_EQ(sheet.RowAt(2, params), ID_PROP_GROOVE_LEN2);
    EXPECT_EQ(sheet.RowAt(4, params), ID_PROP_GROOVE_CHANGE_DIR);
    EXPECT_EQ(sheet.RowAt(5, params), 0);
  }
  // Without a selected groove the sheet has no rows.
  EXPECT_EQ(sheet.GetPropertyID(0), 0);
}

TEST_F(EndOperationSheetsTest, AChamferShowsTheSizesItsTypeDoesNotUseReadOnly) {
  ChamferSheet sheet(L"Ferrolan", GetFerrolanResModule(), Document(), false);
  const IAPIObjectPtr params = Params(CHAMFER_GUID, EDIT_CMD_CHAMFER);
  const struct {
    ChamferType type;
    bool length2, angle;
  } cases[] = {{ct_byTwoLengths, true, false}, {ct_byLengthAndAngle, false, true}, {ct_Unknown, false, false}};
  for (const auto& c : cases) {
    IChamferOperationParamPtr(params)->SetChamferType(c.type);
    EXPECT_TRUE(sheet.Editable(ID_PROP_CHAMFER_LEN1, params)) << c.type;
    EXPECT_EQ(sheet.Editable(ID_PROP_CHAMFER_LEN2, params), c.length2) << c.type;
    EXPECT_EQ(sheet.Editable(ID_PROP_CHAMFER_ANGLE, params), c.angle) << c.type;
  }
  // A value for a read-only size is not written.
  IChamferOperationParamPtr(params)->SetChamferType(ct_byTwoLengths);
  EXPECT_FALSE(sheet.Apply(ID_PROP_CHAMFER_ANGLE, 30.0, params));
  EXPECT_EQ(IChamferOperationParamPtr(params)->GetAngle(), 45.0);
  EXPECT_TRUE(sheet.Apply(ID_PROP_CHAMFER_LEN2, 30.0, params));
  EXPECT_EQ(IBaseGrooveOperationParamPtr(params)->GetLength2(), 30.0);
}

}  // namespace
