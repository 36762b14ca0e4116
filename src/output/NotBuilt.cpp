// The production-output entries while the feature is not built.
#include "output/OutputEntries.h"

#include "core/NotBuilt.h"

// Signatures match OutputEntries.h, so callers link unchanged; linking this source with the real
// definitions would define the functions twice.
void FLCreateAllowance(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"FLCreateAllowance", ptCreateAllowance); }
void FLCreateLinkage(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"FLCreateLinkage", ptCreateLinkage); }
void FLCreateLofting(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"FLCreateLofting", ptDXFConvert); }
void RunFerrolanSpcWizzard(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"RunFerrolanSpcWizzard"); }

void RunDocumentationCommand(IZelkorDocument3DPtr, bool templateEnabled, const std::wstring& templateFilePath) {
  // The path is appended even when templates are off: "a.xml" then ends the note as "template 0
  // a.xml".
  NoteNotBuilt(L"RunDocumentationCommand template " + std::to_wstring(templateEnabled ? 1 : 0) + L" " +
               templateFilePath);
}
