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
