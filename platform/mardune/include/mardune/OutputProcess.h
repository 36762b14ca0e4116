#pragma once
// The framework's base of the production-output commands (drawings, lofting,
// linkages, allowances): the user picks the parts in the model (a pick takes
// a part into the list or, picked again, out of it; what was selected before
// the command is taken at its start), chooses the output folder where the
// command writes files, and confirms; the command does its work and ends.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mardune/BaseProcess.h"
#include "mardune/ProcessHelpers.h"

class OutputPartsProcess : public PropertyManagerObject, public BaseDocumentFrameEventObject {
public:
  // Panel controls (framework texts).
  static constexpr int kPartsList = 31700;
  static constexpr int kFolderField = 31701;
  static constexpr int kNoFolderText = 30229;
  // The prompt while parts are listed and there is no folder to write to.
  static constexpr int kNoFolderPromptText = 31756;
  static constexpr int kDeleteButton = zkListItemDelete;

  OutputPartsProcess(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc, int commandId);
  ~OutputPartsProcess() override;

  // Starts the host process with the panel; false without a document or a
  // host process.
  bool RunProcess();

  const std::vector<IBodyPtr>& GetParts() const { return m_parts; }
  const std::wstring& GetFolder() const { return m_folder; }
  void SetFolder(const std::wstring& folder) { m_folder = folder; }
  IZelkorDocument3DPtr GetDocument() const { return m_doc; }
  int GetCommandId() const { return m_commandId; }

  bool Run() override;
  bool FilterObject(IAPIObjectPtr object) override;
  bool PlacementChange(const MbPlacement3D& placement) override;
  bool MouseDown(int keys, long x, long y) override;
  bool EndProcess() override;
  bool OnButtonClick(int buttonId) override;
  bool OnButtonUpdate(int buttonId, bool& enable, bool& checked) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool InitProcessParam() override;
  void ShowControls() override;

protected:
  // Whether a body may be taken as a part.
  virtual bool AcceptsBody(const IBodyPtr& body) const = 0;
  // The work on Enter.
  virtual void Produce() = 0;
  // Whether the command writes files (then a folder is asked for).
  virtual bool WritesFiles() const { return true; }
  // The command's own controls below the parts and their changes.
  virtual void ShowOwnControls() {}
  virtual bool ChangeOwnControl(const IPropertyControlPtr& control) { return (void)control, false; }
  virtual bool CanProduce() const { return !m_parts.empty() && (!WritesFiles() || !m_folder.empty()); }
  virtual std::wstring GetPrompt() const = 0;
  // The parts the command starts with (the selection's by default).
  virtual std::vector<IBodyPtr> InitialParts() const;

  void SetParts(std::vector<IBodyPtr> parts) { m_parts = std::move(parts); }
  // The body an object stands for when it may be taken; empty otherwise.
  // The parts a pick stands for that the command takes.
  std::vector<IBodyPtr> PartsOf(const IAPIObjectPtr& object) const;
  void UpdateControls();
  // The prompt names what Enter still waits for: the command's own while no
  // part is listed, the folder once parts are listed and there is none (a
  // part never saved gives the command no folder).
  std::wstring WaitingPrompt() const;
  static std::wstring PartName(const IBodyPtr& body);
  // The file name of each part of GetParts() (without folder and extension),
  // none shared: parts of one name are numbered (output::OutputFileStems).
  std::vector<std::wstring> PartFileStems() const;
  // "; replaced: A.dxf, B.dxf" naming the files of the paths (by their
  // names), for the balloon of the files written; empty for none.
  static std::wstring ReplacedText(const std::vector<std::filesystem::path>& replaced);

private:
  // Takes the parts off the list when all are on it, else adds those not on it.
  void ToggleParts(const std::vector<IBodyPtr>& bodies);
  void UpdateHighlighting();

  IZelkorDocument3DPtr m_doc;
  int m_commandId;
  Highlighter m_highlighter;
  std::vector<IBodyPtr> m_parts;
  std::wstring m_folder;
  std::vector<IBodyPtr> m_hovered;
  bool m_confirmed = false;
};
