#pragma once
// The command kinds: every process of the plug-in runs as one of them, and the
// shape manager starts a kind's process through the feature's factory.
// The underlying type is fixed so that a number from outside the table (a
// stored or passed kind) is a value the range check can refuse.

enum FerrolanProcessType : int {
  ptCreateShapeLength = 0,
  ptMetalStructByCurve = 1,
  ptMetalStructByPointAndVector = 2,
  ptMetalStructByTwoPoints = 3,
  ptMetalStructByGnx = 4,
  ptCreatePlate = 5,
  ptCreateShapeCut = 6,
  ptEditShapeCut = 7,
  ptCreateJointCut = 8,
  ptCreateShapeAngleCut = 9,
  ptCreateGroove = 10,
  ptCreateChamfer = 11,
  ptCreateStiffeningPlate = 12,
  ptCopyStructuresByPoints = 13,
  ptCopyStructuresByPlace = 14,
  ptCreateHole = 15,
  ptCreateSpecBlading = 16,
  ptCreateRounding = 17,
  ptSaveStandartSolution = 18,
  ptCreateStandartSolution = 19,
  ptCreateFasteningElement = 20,
  ptCreatePuncture = 21,
  ptCreateUnstitch = 22,
  ptCreateBelt = 23,
  ptCreateSurfacePlate = 24,
  ptCreatePatch = 25,
  ptLoadMetalStructByIFC = 26,
  ptCreateSurfaceInsulation = 27,
  ptCreateBodyInsulation = 28,
  ptCreateProfileInsulation = 29,
  ptCreateKneePlate = 30,
  ptCreateButtKneePlate = 31,
  ptLoadMetalStructByAveva = 32,
  ptCreateAllowance = 33,
  ptCreateLinkage = 34,
  ptLayersConfiguration = 35,
  ptDXFConvert = 36,
};

// The last kind; every kind lies in 0 .. ptLastProcessType.
inline constexpr int ptLastProcessType = ptDXFConvert;
