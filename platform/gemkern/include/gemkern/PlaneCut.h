#pragma once
// The cut of a solid by a plane that keeps the larger of the two sides
// (CutSolidByPlane, SolidMaker.h, keeps a side chosen beforehand).

#include <gemkern/SolidMaker.h>

#include <string>

// Of the parts of the solid on the two sides of the XY plane of the placement,
// the part holding more of its volume (the positive side's part when both hold
// the same): what CutSolidByPlane keeps for that side, made by one split of
// the solid by the plane. 'positive' tells the side kept (Z points to it).
SPtr<MbSolid> CutSolidByPlaneLarger(const MbSolid& solid, const MbPlacement3D& plane, bool& positive,
                                    std::string* error = nullptr, MbeSolidCheck check = MbeSolidCheck::Full);
