#pragma once
// The surface plate command (host command 38; edit command 980 re-opens a
// plate): picked faces and surfaces join the plate's base faces or leave
// them; the panel holds the section preview, the thickness with its
// direction, the symmetric switch and the base-face list, and the
// properties tab.
#include <cstdint>
#include <memory>

#include "plates/SheetProcess.h"

class SurfacePlateEditor;

enum SurfacePlateState : int { spls_undef = 0, spls_faces = 1 };

namespace surface_ids {
inline constexpr int kCommand = 38;
inline constexpr int kThickness = 30576;
inline constexpr int kDirectionButton = 30596;
inline constexpr int kSymmetric = 30579;
inline constexpr int kBaseFaces = 30599;
inline constexpr int kFirstTab = 30317;
}  // namespace surface_ids

class SurfacePlateProcess : public SheetProcess {
public:
  SurfacePlateProcess(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType, IModelObjectPtr object);

  void UpdateHighLighting() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr) override { return false; }
  bool MouseDown(IAPIObjectPtr object) override;
  std::wstring GetProcessName() override;
  int GetFirstTabID() override { return surface_ids::kFirstTab; }
  int GetFirstTabBmpImage() override { return 13721; }
  std::vector<int> GetSpecToolBarButtons() override { return {pbEnter, pbEsc, pbCopyProps, pbHelp}; }
  void ShowControls() override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  void GetBrushObjectGUIDs(std::set<std::wstring>& guids) override;
  int GetBrushObjType() override { return o3d_UserObjectOperation; }

  SurfacePlateEditor* GetSurfacePlateEditor() const;
  SurfacePlateState GetProcessState() const { return m_processState; }
  std::uint32_t GetCurrentFace() const { return m_currentFace; }

protected:
  std::size_t BaseFacesCount() override;
  void ForgetPlace() override;
  bool ChangeOwnControl(const IPropertyControlPtr& control) override;
  void TakeSheetSection(double thick, const std::wstring& material) override;
  IShapeTarsaParamPtr SectionTarsa() override;
  AssortmentType SectionSource() override;
  std::uint32_t SpcSection() override;
  void SetSpcSection(std::uint32_t section) override;

private:
  std::uint32_t m_currentFace = 0xFFFFFFFFu;
  SurfacePlateState m_processState = spls_faces;
};

void CreateSurfacePlate(std::shared_ptr<ShapeMng> mng);
