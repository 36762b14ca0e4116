#pragma once
// What the plug-in core calls in the production-output feature: allowances,
// linkages and lofting (command kinds), the specification wizard and the
// drawing command. The NC export command is in DSTV/vp_NCConverter.h.
#include <memory>
#include <string>

#include "core/Ferrolan.h"
#include "res/Ferrolan_res.h"
#include "zkapi/zkapi.h"

class ShapeMng;

void FLCreateAllowance(std::shared_ptr<ShapeMng> mng);
void FLCreateLinkage(std::shared_ptr<ShapeMng> mng);
void FLCreateLofting(std::shared_ptr<ShapeMng> mng);
// The specification wizard (command 23); lives for the call only.
void RunFerrolanSpcWizzard(std::shared_ptr<ShapeMng> mng);
// The drawing command (command 26): the documentation editor and the
// framework's drawing process for the document, with the drawing template
// when templateEnabled.
void RunDocumentationCommand(IZelkorDocument3DPtr doc, bool templateEnabled, const std::wstring& templateFilePath);
