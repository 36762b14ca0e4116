// The factory of the copy commands, called by the shape manager: makes the
// command of the kind, starts it and lets go; the framework keeps it alive.
#include "copying/vp_CopyStructures.h"
#include "standard_solutions/StandardSolutionEntries.h"

void RunCopyStructures(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind) {
  std::shared_ptr<BaseProcess> process;
  if (kind == ptCopyStructuresByPlace) process = std::make_shared<CopyStructuresByPlace>(mng, kind);
  if (kind == ptCopyStructuresByPoints) process = std::make_shared<CopyStructuresByPoints>(mng, kind);
  if (mng && process) process->RunProcess();
}
