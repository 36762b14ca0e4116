#pragma once
// The framework's lofting, linkage and allowance generators.
//
// Lofting writes the flat contours of sheet parts (plates and surface
// plates) as DXF: the outer contour, the holes (circles) and cut-outs, and
// the part's marking, on the layers the DXF settings file names (data.md,
// "DXF settings"). Linkages and allowances are objects of the model that
// hold chosen parts: a linkage groups them under a name, an allowance gives
// them an allowance in millimetres; both are re-opened by the edit command
// their editor names for a component object.
#include <memory>
#include <string>
#include <vector>

#include "gemkern/MbSolid.h"
#include "gemkern/SolidProjection.h"
#include "mardune/FrameworkConfigs.h"
#include "mardune/OutputProcess.h"
#include "mardune/OutputSheet.h"

class ShapeMng;

// ---- lofting

namespace lofting {

// What the settings file gives: the layers of the outer contours, of the
// holes and cut-outs and of the marking, and the marking's text height.
struct DxfSettings {
  output::DxfLayer outer{"CONTOUR", 7, false};
  output::DxfLayer inner{"HOLES", 1, false};
  output::DxfLayer marking{"MARKING", 3, false};
  double textHeight = 10.0;
};
// Reads a settings file; false and a reason when it cannot be read or is no
// settings file (a missing layer keeps its default).
bool ReadSettings(const std::wstring& path, DxfSettings& settings, std::string& error);

// The part laid flat, as its lofting and its bill of materials take it
// (FlatContourOfSolid): an imported shell plate is developed on the surface
// it was modelled on (its facets, the moulded surface). False and the
// reason when it has no solid or cannot be laid flat.
bool FlatContourOfBody(const IBodyPtr& body, MbFlatContour& contour, std::string& error);
// The size of the part laid flat: the sides of its outline's box, the longer
// one as its length, and the plane faces laid flat (more than one: a part
// bent along folds, whose size is its developed one).
struct FlatSize {
  double length = 0.0;
  double width = 0.0;
  std::size_t facets = 0;
};
bool FlatSizeOfBody(const IBodyPtr& body, FlatSize& size, std::string& error);

// Adds a flat contour to the drawing, its box's lower left corner at
// ('offset', 0); the marking text (when not empty) at (5, 5) from there.
// The width of the contour comes back in 'width'.
void AddPart(const MbFlatContour& contour, const std::wstring& marking, const DxfSettings& settings, double offset,
             output::DxfDrawing& dxf, double& width);

}  // namespace lofting

class LoftingEditor {
public:
  explicit LoftingEditor(std::shared_ptr<ShapeMng> mng);
  virtual ~LoftingEditor();

  virtual LoftingCfg* GetLoftingParam() = 0;
  virtual std::wstring GetXMLSettingDXFFile() = 0;
  // Why the part's flat outline, cut through its whole thickness, would not
  // be the part (a hole not square to its face, a pocket's floor); empty
  // when it would. Such a part is not lofted.
  virtual std::wstring WhyNotCutThrough(const IBodyPtr& /*body*/) const { return std::wstring(); }

  std::shared_ptr<ShapeMng> GetShapeMng() const { return m_mng; }
  // The editor's two options (one file per part, the marking written).
  bool m_oneFilePerPart = true;
  bool m_writeMarking = true;

private:
  std::shared_ptr<ShapeMng> m_mng;
};

// The lofting command: sheet parts and the folder; Enter writes
// NAME_lofting.dxf per part (parts of one name numbered, NAME_1_lofting.dxf;
// never the drawing's NAME.dxf), or lofting.dxf with every part side by
// side, and ends.
class LoftingProcess : public OutputPartsProcess {
public:
  LoftingProcess(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc,
                 std::shared_ptr<LoftingEditor> editor, int commandId);
  // Reads the settings file first: one that cannot be read is reported and
  // the command does not start.
  bool RunProcess();
  std::wstring GetProcessName() override;

protected:
  bool AcceptsBody(const IBodyPtr& body) const override;
  void Produce() override;
  std::wstring GetPrompt() const override;

private:
  std::shared_ptr<LoftingEditor> m_editor;
  lofting::DxfSettings m_settings;
};

// ---- linkages and allowances

// Kinds of the objects the two generators make.
inline constexpr const wchar_t LINKAGE_GUID[] = L"{6B1F0C3E-52A7-4D8B-A6E2-0F9C3D71B845}";
inline constexpr const wchar_t ALLOWANCE_GUID[] = L"{D2874A19-3E6C-4F05-8B7A-5C1E9F20A6D7}";

// Record keys: the parts (references to their objects), a linkage's name, an
// allowance's value in millimetres.
namespace production {
inline constexpr const wchar_t* kParts = L"parts";
inline constexpr const wchar_t* kName = L"name";
inline constexpr const wchar_t* kAllowance = L"allowance";
}  // namespace production

class ProductionObjectEditor {
public:
  ProductionObjectEditor(std::shared_ptr<ShapeMng> mng, bool edit);
  virtual ~ProductionObjectEditor();

  virtual int GetFolderObjectEditCommand() const = 0;
  virtual int GetCompObjectEditCommand() const = 0;
  virtual int GetSingleObjectEditCommand() const = 0;

  bool IsEdit() const { return m_edit; }
  std::shared_ptr<ShapeMng> GetShapeMng() const { return m_mng; }

private:
  std::shared_ptr<ShapeMng> m_mng;
  bool m_edit;
};

class LinkageEditor : public ProductionObjectEditor {
public:
  using ProductionObjectEditor::ProductionObjectEditor;
};

class AllowanceEditor : public ProductionObjectEditor {
public:
  using ProductionObjectEditor::ProductionObjectEditor;
};

// The command of both: parts taken from the model (or, re-opened, from the
// object), the object's own value; Enter makes the object of the kind
// (type number: the editor's component edit command) or rewrites the
// re-opened one, and ends.
class ProductionObjectProcess : public OutputPartsProcess {
public:
  static constexpr int kValueField = 31702;

  ProductionObjectProcess(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc,
                          std::shared_ptr<ProductionObjectEditor> editor, IZelkorAPIObjectPtr macro,
                          int commandId, const wchar_t* kind);
  IZelkorAPIObjectPtr GetEditedObject() const { return m_macro; }

protected:
  bool AcceptsBody(const IBodyPtr& body) const override;
  void Produce() override;
  bool WritesFiles() const override { return false; }
  std::vector<IBodyPtr> InitialParts() const override;
  void ShowOwnControls() override;
  bool ChangeOwnControl(const IPropertyControlPtr& control) override;
  // The object's value: its control, in its record and in the panel.
  virtual IPropertyEditPtr MakeValueControl() = 0;
  virtual void WriteValue(const IUserParametersPtr& record) const = 0;
  virtual void ReadValue(const IUserParametersPtr& record) = 0;
  virtual void ShowValue(const IPropertyEditPtr& edit) const = 0;
  virtual bool TakeValue(const IPropertyEditPtr& edit) = 0;
  // The text reporting the object saved ("%i": the number of parts).
  virtual int GetSavedText() const = 0;

  std::shared_ptr<ProductionObjectEditor> m_editor;
  IZelkorAPIObjectPtr m_macro;
  const wchar_t* m_kind;

private:
  // The record of the re-opened object; empty for a new one.
  IUserParametersPtr EditedRecord() const;
};

class LinkageProcess : public ProductionObjectProcess {
public:
  LinkageProcess(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc,
                 std::shared_ptr<LinkageEditor> editor, IZelkorAPIObjectPtr macro, int commandId);
  std::wstring GetProcessName() override;

protected:
  std::wstring GetPrompt() const override;
  IPropertyEditPtr MakeValueControl() override;
  void WriteValue(const IUserParametersPtr& record) const override;
  void ReadValue(const IUserParametersPtr& record) override;
  void ShowValue(const IPropertyEditPtr& edit) const override;
  bool TakeValue(const IPropertyEditPtr& edit) override;
  int GetSavedText() const override;

private:
  std::wstring m_name;
};

class AllowanceProcess : public ProductionObjectProcess {
public:
  AllowanceProcess(IZelkorDocument3DPtr doc, std::shared_ptr<AllowanceEditor> editor, IZelkorAPIObjectPtr macro,
                   int commandId);
  std::wstring GetProcessName() override;

protected:
  std::wstring GetPrompt() const override;
  // A number from 0 to 100 mm.
  IPropertyEditPtr MakeValueControl() override;
  void WriteValue(const IUserParametersPtr& record) const override;
  void ReadValue(const IUserParametersPtr& record) override;
  void ShowValue(const IPropertyEditPtr& edit) const override;
  bool TakeValue(const IPropertyEditPtr& edit) override;
  int GetSavedText() const override;

private:
  double m_allowance = 5.0;
};
