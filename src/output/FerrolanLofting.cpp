/*
 * Connects the framework's lofting, linkage and allowance processes to the shape manager and its
 * work configuration. Each FLCreate function builds an editor on the manager, passes it to a
 * process and runs that process, or does nothing without a manager. The lofting editor copies two
 * options when it is built, but looks up the configuration again on each later call for the record
 * or the DXF settings file.
 */
#include "output/FerrolanLofting.h"

#include "DSTV/ed_NCConverter.h"
#include "core/Configuration.h"
#include "core/Ferrolan.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "output/OutputEntries.h"

namespace {

// Null both without a manager and when its configuration is not a FerrolanConfig, so callers need
// a single test.
std::shared_ptr<FerrolanConfig> WorkConfig(const std::shared_ptr<ShapeMng>& mng) {
  return mng ? std::dynamic_pointer_cast<FerrolanConfig>(mng->GetWorkConfig()) : nullptr;
}

}  // namespace

FLLoftingEditor::FLLoftingEditor(std::shared_ptr<ShapeMng> mng) : LoftingEditor(std::move(mng)) {
  if (const LoftingCfg* cfg = GetLoftingParam()) {
    m_oneFilePerPart = cfg->m_oneFilePerPart;
    m_writeMarking = cfg->m_writeMarking;
  }
}

LoftingCfg* FLLoftingEditor::GetLoftingParam() {
  const auto config = WorkConfig(GetShapeMng());
  // Points into the configuration without owning it: the caller must not keep it longer than the
  // configuration lives.
  return config ? &config->GetLoftingParam() : nullptr;
}

std::wstring FLLoftingEditor::GetXMLSettingDXFFile() {
  const auto config = WorkConfig(GetShapeMng());
  return config ? config->GetXMLSettingDXFFile() : std::wstring();
}

std::wstring FLLoftingEditor::WhyNotCutThrough(const IBodyPtr& body) const { return DSTV::ThroughOutlineFault(body); }

void FLCreateAllowance(std::shared_ptr<ShapeMng> mng) {
  if (!mng) return;
  const IZelkorDocument3DPtr doc = mng->GetDocument();
  const IZelkorAPIObjectPtr macro = ZelkorAppl::GetEditMacroObject(doc);
  auto editor = std::make_shared<FLAllowanceEditor>(mng, static_cast<bool>(macro));
  auto process = std::make_shared<AllowanceProcess>(doc, editor, macro, 49);
  process->RunProcess();
}

void FLCreateLinkage(std::shared_ptr<ShapeMng> mng) {
  if (!mng) return;
  const IZelkorDocument3DPtr doc = mng->GetDocument();
  const IZelkorAPIObjectPtr macro = ZelkorAppl::GetEditMacroObject(doc);
  auto editor = std::make_shared<FLLinkageEditor>(mng, static_cast<bool>(macro));
  auto process = std::make_shared<LinkageProcess>(mng->GetLibName(), mng->GetResModule(), doc, editor, macro, 50);
  process->RunProcess();
}

void FLCreateLofting(std::shared_ptr<ShapeMng> mng) {
  if (!mng) return;
  auto editor = std::make_shared<FLLoftingEditor>(mng);
  auto process =
      std::make_shared<LoftingProcess>(mng->GetLibName(), mng->GetResModule(), mng->GetDocument(), editor, 48);
  process->RunProcess();
}
