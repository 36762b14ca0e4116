#pragma once
// Configuration records of profiles, cuts and 2D sections.
#include <cstdint>
#include <string>
#include <vector>

#include "mardune/FrameworkEnums.h"
#include "zkapi/zkapi.h"

// The values of MetalStructParam; the record adds its copy rule.
struct MetalStructValues {
  SpecificPointType m_positioningPoint = sp_Fifth;
  double m_rotateAngle = 0.0;
  double m_offsetX = 0.0;
  double m_offsetY = 0.0;
  Axis3d m_CurrentAxisType = a_AxisZ;
  double m_vectorLength = 200.0;
  bool m_linkAll = true;
  bool m_createSPCObject = true;  // every editor starts from this switch
  bool m_autoCreate = false;
  AssortmentType m_assortType = at_Unknown;
  std::vector<std::uint8_t> m_packedTarsaParams;
  std::vector<std::uint8_t> m_packedQuorrelParams;
  std::vector<std::uint8_t> m_packedUserParams;
  bool m_isWeightCentre = false;
  bool m_mirrorProfile = false;
  bool m_lenDir = false;
  bool m_sourceColor = true;
  std::uint32_t m_color = 0;
  bool m_useMaterial = true;
  std::wstring m_displayName;
};

// How a new metal profile is placed and dressed. The mirror flag does not
// travel with copies: a copy starts unmirrored, an assignment keeps the
// target's flag.
class MetalStructParam : public MetalStructValues {
public:
  MetalStructParam();
  MetalStructParam(const MetalStructParam& other);
  const MetalStructParam& operator=(const MetalStructParam& other);
  virtual ~MetalStructParam() = default;

  void Assign(const MetalStructParam& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);
};

// Weld gap of a joint cut and whether the cut keeps the greater part.
class JointCutParam {
public:
  JointCutParam() = default;
  JointCutParam(const JointCutParam&) = default;
  JointCutParam& operator=(const JointCutParam&) = default;
  virtual ~JointCutParam() = default;

  void Assign(const JointCutParam& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  double m_weldGap = 0.0;
  bool m_keepGreatPart = true;
};

// Offset of a cut by planes (stored as "cuttingOffset").
class CuttingCfg {
public:
  CuttingCfg() = default;
  CuttingCfg(const CuttingCfg&) = default;
  CuttingCfg& operator=(const CuttingCfg&) = default;
  virtual ~CuttingCfg() = default;

  void Assign(const CuttingCfg& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  double m_offset = 0.0;
};

// A section reference: section packet and standard size.
class Config2D {
public:
  Config2D();
  Config2D(const Config2D&) = default;
  Config2D& operator=(const Config2D&) = default;
  virtual ~Config2D() = default;

  void Assign(const Config2D& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  std::wstring packetName;
  std::wstring stdSizeID;
};
