#pragma once
// What the plug-in core calls in the profile-cutting feature (length change,
// cut by planes, joint cut, angle cut): the factories of its commands and the
// property sheets of its objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mardune/BaseLibProperies.h"

class ShapeMng;
class ShapeOperationEditor;

void CreateShapeLength(std::shared_ptr<ShapeMng> mng);
void CreateShapeCut(std::shared_ptr<ShapeMng> mng);
void CreateEditShapeCut(std::shared_ptr<ShapeMng> mng);
void CreateJointCut(std::shared_ptr<ShapeMng> mng);
void CreateShapeAngleCut(std::shared_ptr<ShapeMng> mng);

// The property sheet of an operation: a header row and rows of numbers; a
// value applied is written through the operation's editor and the
// operation is made again (a refusal is shown, the object keeps its last
// good values).
class OperationLibProperties : public BaseLibProperies {
public:
  struct Row {
    int id;
    bool limited;
    double minimum;
    double maximum;
    std::function<double(ShapeOperationEditor&)> get;
    std::function<void(ShapeOperationEditor&, double)> set;
  };
  using EditorMaker = std::function<std::unique_ptr<ShapeOperationEditor>(std::shared_ptr<ShapeMng>)>;

  OperationLibProperties(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document, bool readOnly,
                         int groupNameId, int headerId, std::vector<Row> rows, EditorMaker makeEditor);
  std::wstring GetGroupName() override;
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  int ApplyProperty(IPropertyParamPtr param) override;

private:
  const Row* RowOf(int id) const;
  // An editor over the selected operation (empty without one).
  std::unique_ptr<ShapeOperationEditor> EditSelected();

  int m_groupNameId;
  int m_headerId;
  std::vector<Row> m_rows;
  EditorMaker m_makeEditor;
};

#define FERROLAN_OPERATION_SHEET(Name)                                                            \
  class Name : public OperationLibProperties {                                                    \
  public:                                                                                         \
    Name(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document, bool readOnly); \
  }

FERROLAN_OPERATION_SHEET(ShapeOperationLengthLibProperties);
FERROLAN_OPERATION_SHEET(JointCutLibProperties);
FERROLAN_OPERATION_SHEET(AngleCutLibProperties);
FERROLAN_OPERATION_SHEET(CuttingLibProperties);
