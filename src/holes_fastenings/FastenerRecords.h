#pragma once
// The records of fastener parts that the fastener reference book fills and a
// fastening element keeps: bolts, nuts, washers, split washers (and screws and
// rivets, which the reference book never fills). Lengths in millimetres.
#include <cstdint>
#include <string>

#include "core/FasteningCfg.h"

// A length in thousandths of a millimetre (value x multiplier), halves rounded
// away from zero. The product is clamped to the range of a 32-bit integer, so
// a huge or non-finite value gives the largest key of its sign, never an
// undefined conversion.
std::int32_t GetRoundedValue(double value, double multiplier);

struct BOLT_PARAM {
  std::wstring location;
  double length = 0;
  double threadDiameter = 0;
  double spannerSize = 0;
  double threadStep = 0;
  std::wstring materialName;
  std::wstring designation;
  double threadChamfer = 0;
  double threadLength = 0;
  double resistance = 0;
  double threadLength1 = 0;
  std::wstring standartName;
  std::wstring materialLocation;
  double mass = 0;
  double headLength = 0;
  double outCircle = 0;
  std::wstring typosize;
  std::wstring OKPcode;
  std::wstring typ;
  std::wstring spcSection;
};

struct NUT_PARAM {
  std::wstring location;
  double yieldStrength = 0;
  double threadDiameter = 0;
  double threadStep = 0;
  double spannerSize = 0;
  std::wstring materialName;
  std::wstring designation;
  double outCircle = 0;
  double nutLength = 0;
  std::wstring standartName;
  std::wstring materialLocation;
  double mass = 0;
  std::wstring typosize;
  std::wstring OKPcode;
  std::wstring typ;
  std::wstring spcSection;
};

struct WASHER_PARAM {
  std::wstring location;
  double fasteningDiam = 0;
  std::wstring designation;
  double outDiam = 0;
  double height = 0;
  double innerDiam = 0;
  std::wstring standartName;
  std::wstring materialLocation;
  double mass = 0;
  std::wstring typosize;
  std::wstring OKPcode;
  std::wstring typ;
  std::wstring spcSection;
};

struct SPLIT_WASHER_PARAM {
  std::wstring location;
  double fasteningDiam = 0;
  std::wstring designation;
  double circleWidth = 0;
  double height = 0;
  double innerDiam = 0;
  std::wstring standartName;
  std::wstring materialLocation;
  double mass = 0;
  std::wstring typosize;
  std::wstring OKPcode;
  std::wstring typ;
  std::wstring spcSection;
};

struct SCREW_PARAM {
  std::wstring location;
  std::wstring typ;
  double headLength = 0;
  double screwDrivesDepth = 0;
  double headDiam = 0;
  double threadDiam = 0;
  double screwLen = 0;
  double threadLen = 0;
  std::wstring OKPcode;
  double mass = 0;
  std::wstring designation;
  std::wstring standartName;
  double headRadius = 0;
  std::wstring spcSection;
  std::wstring typosize;
  double chamfer = 0;
  double threadStep = 0;
  double screwDrivesWidth = 0;
  std::wstring materialLocation;
};

struct RIVET_PARAM {
  std::wstring location;
  double headDiam = 0;
  double headLength = 0;
  double rivetLength = 0;
  double sphereRaduis = 0;
  double rivetDiameter = 0;
  std::wstring rivetType;
  std::wstring typ;
  std::wstring headTyp;
  std::wstring OKPcode;
  double mass = 0;
  std::wstring designation;
  std::wstring standartName;
  std::wstring spcSection;
  std::wstring typosize;
  double width = 0;
  std::wstring materialLocation;
};

// A part placed in a kit, on the bolt-head side (aboveDetails) or the nut side.
struct NUT_PARAMS {
  NUT_PARAM param;
  bool aboveDetails = false;
};
struct WASHER_PARAMS {
  WASHER_PARAM param;
  bool aboveDetails = false;
};
struct SPLIT_WASHER_PARAMS {
  SPLIT_WASHER_PARAM param;
  bool aboveDetails = false;
};

// One part of a fastening: only the member of its kind carries data.
struct Fastener {
  FasteningElementType typ = unknown;
  BOLT_PARAM boltParam;
  NUT_PARAMS nutParam;
  WASHER_PARAMS washerParam;
  SPLIT_WASHER_PARAMS splitWasherParam;
  SCREW_PARAM screwParam;
  RIVET_PARAM rivetParam;
};
