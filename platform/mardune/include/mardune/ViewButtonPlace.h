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

// An in-view button of a row: its id and its two pictures (the one shown
// while it is checked second).
struct ViewButtonPictures {
  int id;
  const wchar_t* picture;
  const wchar_t* checkedPicture;
};

// Shows the button at its place in the row standing at the anchor (lit: the
// cursor rests on it), or hides it without an anchor.
void ShowViewButtonInRow(const IProcess3DPtr& process, const ViewButtonPictures& button, bool checked, bool lit,
                         const std::optional<MbCartPoint3D>& anchor, int row);

}  // namespace ZelkorAppl
