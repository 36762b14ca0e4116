#pragma once
// One steel part as the blocks of a DSTV NC file: the header (ST), outer
// contours (AK), holes (BO), cuts (SC), inner contours (IK) and marking texts
// (SI). The part reader fills it, the writer prints it.
//
// Lengths are in millimetres in the 2D system of the machine plane an entry
// belongs to; weld-preparation angles are in degrees.
#include <cstdint>
#include <string>
#include <vector>

#include "IFC/ProfileDesc.h"  // STDimensionType, shared with the section descriptors

namespace DSTV {

// Face of the part that a block entry refers to.
enum MachinePlane : std::int32_t {
  ncmp_unknown = -1,
  ncmp_v = 0,  // front
  ncmp_h = 1,  // back
  ncmp_u = 2,  // below
  ncmp_o = 3,  // above
};

// Kind of part, printed as the profile code of the header.
enum ProfileType : std::int32_t {
  ncpt_unknown = 0,
  ncpt_I = 1,   // I sections
  ncpt_L = 2,   // angles
  ncpt_U = 3,   // channels
  ncpt_B = 4,   // plates
  ncpt_RU = 5,  // solid circular bars
  ncpt_RO = 6,  // circular tubes
  ncpt_M = 7,   // rectangular tubes
  ncpt_C = 8,   // C sections
  ncpt_T = 9,   // T sections
  ncpt_SO = 10, // special sections
};

// The header, fields in the order of the file.
struct ST_Data {
  std::wstring OrderIdentification;
  std::wstring DrawingIdentification;
  std::wstring PhaseIdentification;
  std::wstring PieceIdentification;  // part mark
  std::wstring SteelQuality;
  std::int32_t QuantityOfPieces = 0;
  std::wstring Profile;
  std::wstring CodeProfile;  // "I", "L", ...
  double Length = 0;
  double SawLength = 0;
  double ProfileHeight = 0;  // plates: width
  double FlangeWidth = 0;
  double FlangeThickness = 0;
  double WebThickness = 0;  // plates: thickness
  double Radius = 0;
  double WeightByMeter = 0;
  double PaintingSurfaceByMeter = 0;  // square metres per metre
  double WebStartCut = 0;
  double WebEndCut = 0;
  double FlangeStartCut = 0;
  double FlangeEndCut = 0;
  std::wstring TextInfoOnPiece_01;
  std::wstring TextInfoOnPiece_02;
  std::wstring TextInfoOnPiece_03;
  std::wstring TextInfoOnPiece_04;
};

// One point of an outer or inner contour.
struct ContourParam {
  std::wstring referencePlane;      // machine-plane letter
  double x = 0;
  std::wstring dimensionReference;  // letter between x and y
  double q = 0;
  std::wstring notcheTool;          // one-letter field after y
  double r = 0;                     // radius at this point
  double w1 = 0;                    // weld-preparation angle (0: none)
  double y1 = 0;                    // its depth
  double w2 = 0;                    // second weld-preparation angle (0: none)
  double y2 = 0;                    // its depth
};

// One circular hole.
struct HoleParam {
  std::wstring referencePlane;
  double x = 0;
  std::wstring dimensionReference;
  double q = 0;
  std::wstring completeType;  // one-letter field before the diameter
  double d = 0;               // diameter
  double t = 0;               // depth, 0 for a through hole
  std::wstring formType;      // non-circular holes only; not written
  double b = 0;
  double h = 0;
  double w = 0;
};

// One cut plane in the part's coordinate system: a point of the cut face and
// its outward normal.
struct CutParam {
  double spfp_x = 0;
  double spfp_y = 0;
  double spfp_z = 0;
  double norm_x = 0;
  double norm_y = 0;
  double norm_z = 0;
};

// One marking text.
struct NumerationParam {
  std::wstring referencePlane;
  double x = 0;
  std::wstring dimensionReference;
  double q = 0;
  double w = 0;              // text angle
  std::int32_t h = 0;        // letter height
  std::wstring textParam;    // " ", "r" or "z", printed right before the text
  std::wstring a;            // the text
};

// One closed contour in walking order, first point not repeated.
using ContourParams = std::vector<ContourParam>;
using HoleParams = std::vector<HoleParam>;
using CutParams = std::vector<CutParam>;
using NumerationParams = std::vector<NumerationParam>;

// Outer contour of each plane (empty when the plane has none).
struct AK_Data {
  ContourParams contourParamsV;
  ContourParams contourParamsH;
  ContourParams contourParamsU;
  ContourParams contourParamsO;
};

struct BO_Data {
  HoleParams holeParamsV;
  HoleParams holeParamsH;
  HoleParams holeParamsU;
  HoleParams holeParamsO;
};

struct SC_Data {
  CutParams cutParams;
};

// Inner contours of each plane, one entry per contour; never an empty one.
struct IK_Data {
  std::vector<ContourParams> contourParamsV;
  std::vector<ContourParams> contourParamsH;
  std::vector<ContourParams> contourParamsU;
  std::vector<ContourParams> contourParamsO;
};

struct SI_Data {
  NumerationParams numParamsV;
  NumerationParams numParamsH;
  NumerationParams numParamsU;
  NumerationParams numParamsO;
};

struct DSTV_Data {
  ST_Data st;
  AK_Data ak;
  BO_Data bo;
  SC_Data sc;
  IK_Data ik;
  SI_Data si;
};

}  // namespace DSTV
