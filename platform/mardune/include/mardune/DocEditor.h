#pragma once
// The framework's drawing generator. For the parts the user chooses it asks
// a documentation editor (an application library's BaseShapeDocEditor)
// which bodies it may draw, where each body stands, whether it needs a
// projection view and what share of the sheet its main view takes; then it
// makes one sheet per part: the hidden-line main view (and the projection
// view) of the part's solid at a standard scale with the part's dimensions
// (DrawingDimensions.h), the frame and the title block with the part's name
// and specification data, written as SVG, PDF and DXF into the chosen
// folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gemkern/MbPlacement3D.h"
#include "mardune/MetalStructParam.h"
#include "mardune/OutputProcess.h"
#include "mardune/OutputSheet.h"

class BaseShapeDocEditor {
public:
  explicit BaseShapeDocEditor(IZelkorDocument3DPtr doc);
  virtual ~BaseShapeDocEditor();

  virtual bool IsGoodAssociationObject(IBodyPtr body) = 0;
  virtual std::uint32_t GetHelpId() = 0;
  // The share of its area a view may fill (the rest is left for
  // dimensions and notes).
  virtual double GetViewScaleK() = 0;
  virtual bool UseAxialLine() { return false; }
  // The name the title block shows for a body (the object's name by default).
  virtual void ChangeBodyName(IBodyPtr body, std::wstring& name) { (void)body, (void)name; }
  virtual ISpcSynchronizeParamPtr GetSPCParam(IAPIObjectPtr object) = 0;
  // The body's own placement: the main view looks down its Z axis with its X
  // axis to the right. False: the model's placement is taken.
  virtual bool CalcViewPort(IBodyPtr body, MbPlacement3D& place) = 0;
  // Whether a second view, looking along the body's X axis, is drawn.
  virtual bool NeedProjView(IBodyPtr body) = 0;
  // The share of the sheet's drawing area (its height) the main view takes;
  // the projection view takes the rest.
  virtual double GetMainViewQuota(IBodyPtr body) = 0;

  IZelkorDocument3DPtr GetDocument() const { return m_doc; }

private:
  IZelkorDocument3DPtr m_doc;
};

namespace drawing {

// The sheet format of a drawing template file (data.md, "Drawing
// templates"); A3 landscape without a template.
struct SheetFormat {
  double width = 420.0;
  double height = 297.0;
  std::wstring organisation;  // shown in the title block when given
};
// Reads a template file; false and a reason when it cannot be read or is
// not a template.
bool ReadTemplate(const std::wstring& path, SheetFormat& format, std::string& error);

// The standard scale (as the factor model -> sheet) at which a picture of
// the size given fits the space given: the largest of 10:1 ... 1:1000 that
// fits; 0 when none does.
double StandardScale(double pictureWidth, double pictureHeight, double width, double height);
// The text of a scale factor: "1:20", "2:1".
std::wstring ScaleText(double scale);

// The sheet of one body; false when its solid cannot be drawn.
bool MakeSheet(BaseShapeDocEditor& editor, const IBodyPtr& body, const SheetFormat& format, output::Sheet& sheet,
               std::string& error);

}  // namespace drawing

// The drawing command: chosen parts, the output folder; Enter writes the
// sheets of every part (NAME.svg, NAME.pdf, NAME.dxf after the part's name,
// its blanks as "_": output::OutputFileStems; parts whose names give one file
// name, cut to its longest or not, numbered NAME_1, NAME_2) and ends.
class CreateDocProcess : public OutputPartsProcess {
public:
  CreateDocProcess(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc,
                   std::shared_ptr<BaseShapeDocEditor> editor, bool templateEnabled, std::wstring templateFilePath);

  // Checks the template first: a template that cannot be read is reported
  // and the command does not start.
  bool RunProcess();
  std::wstring GetProcessName() override;

protected:
  bool AcceptsBody(const IBodyPtr& body) const override;
  void Produce() override;
  std::wstring GetPrompt() const override;

private:
  std::shared_ptr<BaseShapeDocEditor> m_editor;
  bool m_templateEnabled;
  std::wstring m_templateFilePath;
  drawing::SheetFormat m_format;
};
