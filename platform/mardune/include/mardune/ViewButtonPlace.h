#pragma once
// Where the host shows the in-view buttons of a process.
#include <optional>

#include "gemkern/MbCartPoint3D.h"
#include "zkapi/zkapi.h"

namespace ZelkorAppl {

// Places the process's in-view button id at an anchor point, at its place
// (from 0) in the row of buttons standing there; none: the host puts it by
// the command.
void SetViewButtonPlace(const IProcess3DPtr& process, int id, const std::optional<MbCartPoint3D>& anchor, int row);

}  // namespace ZelkorAppl
