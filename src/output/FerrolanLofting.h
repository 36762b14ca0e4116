#pragma once
// The lofting, linkage and allowance editors: the settings and the edit
// command ids the framework's generators take from the plug-in.
#include "mardune/Lofting.h"

class FLLoftingEditor : public LoftingEditor {
public:
  // Takes the two options of the work configuration's lofting record.
  explicit FLLoftingEditor(std::shared_ptr<ShapeMng> mng);
  // The lofting record of the work configuration (null without one).
  LoftingCfg* GetLoftingParam() override;
  // The full name of the configuration's DXF settings file, read anew at
  // every call.
  std::wstring GetXMLSettingDXFFile() override;
  // As the NC export finds it of the part (DSTV::ThroughOutlineFault).
  std::wstring WhyNotCutThrough(const IBodyPtr& body) const override;
};

class FLLinkageEditor : public LinkageEditor {
public:
  using LinkageEditor::LinkageEditor;
  int GetFolderObjectEditCommand() const override { return 970; }
  int GetCompObjectEditCommand() const override { return 969; }
  int GetSingleObjectEditCommand() const override { return 968; }
};

class FLAllowanceEditor : public AllowanceEditor {
public:
  using AllowanceEditor::AllowanceEditor;
  int GetFolderObjectEditCommand() const override { return 973; }
  int GetCompObjectEditCommand() const override { return 972; }
  int GetSingleObjectEditCommand() const override { return 971; }
};
