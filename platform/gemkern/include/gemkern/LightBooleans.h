#pragma once

// While one lives, the boolean operations of its thread (SolidMaker.h) take
// their results with the light check (turned outward, neither checked fully
// nor mended): for a preview, shown for a moment and made again with the
// full check when it is kept.
class MbLightBooleans {
public:
  MbLightBooleans();
  ~MbLightBooleans();
  MbLightBooleans(const MbLightBooleans&) = delete;
  MbLightBooleans& operator=(const MbLightBooleans&) = delete;
};

// While one lives, the results its thread's booleans, merges and plane cuts
// check fully are kept for the very operation of the very operands at the
// same place as well: a set of objects built for a phantom whose objects,
// when they are kept, are built from the same solids and take the results
// (in place of making them again). Builds while one lives take none so.
class MbResultsForKeeping {
public:
  MbResultsForKeeping();
  ~MbResultsForKeeping();
  MbResultsForKeeping(const MbResultsForKeeping&) = delete;
  MbResultsForKeeping& operator=(const MbResultsForKeeping&) = delete;
};
