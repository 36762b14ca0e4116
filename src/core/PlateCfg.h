#pragma once
// Configuration records of plates, stiffening plates and end operations.
#include <cstdint>
#include <string>
#include <vector>

#include "mardune/FrameworkConfigs.h"
#include "mardune/FrameworkEnums.h"
#include "zkapi/zkapi.h"

// Starting values of a flat plate.
class PlateStructParam {
public:
  PlateStructParam();
  PlateStructParam(const PlateStructParam&) = default;
  PlateStructParam& operator=(const PlateStructParam&) = default;
  virtual ~PlateStructParam() = default;

  void Assign(const PlateStructParam& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  std::vector<std::uint8_t> m_tarsaParam;
  std::vector<std::uint8_t> m_quorrelParam;
  AssortmentType m_AssortmentType = at_Unknown;
  bool m_sourceColor = true;
  std::uint32_t m_color = 0;
  double m_thick = 5.0;
  double m_length = 300.0;
  double m_width = 200.0;
  double m_angle = 0.0;
  SpecificPointType m_positioningPoint = sp_Fifth;
  bool m_isWeightCentre = false;
  PlateThickDirection m_thickDir = spbd_direct;
  Axis3d m_defaultAxis = a_AxisZ;
  bool m_useMaterial = true;
  std::wstring m_displayName;
};

// Starting values of a stiffening plate: the framework's enforcing-plate
// record with the multi-angle form and the plug-in's default name.
class StiffeningPlateCfg : public BaseEnforcePlateCfg {
public:
  StiffeningPlateCfg();
  StiffeningPlateCfg(const StiffeningPlateCfg&) = default;
  StiffeningPlateCfg& operator=(const StiffeningPlateCfg&) = default;
  ~StiffeningPlateCfg() override = default;

  // Hands everything to the framework record, also without a storage.
  void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) override;
};

// Starting values of a groove at a profile or plate end.
class GrooveParam {
public:
  GrooveParam() = default;
  GrooveParam(const GrooveParam&) = default;
  GrooveParam& operator=(const GrooveParam&) = default;
  virtual ~GrooveParam() = default;

  void Assign(const GrooveParam& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  GrooveType m_grooveType = gt_Simple;
  double m_length1 = 10.0;
  double m_length2 = 10.0;
  double m_radius = 3.0;
  double m_diameter = 5.0;
  bool m_direction = false;
};

// Starting values of a chamfer.
class ChamferParam {
public:
  ChamferParam() = default;
  ChamferParam(const ChamferParam&) = default;
  ChamferParam& operator=(const ChamferParam&) = default;
  virtual ~ChamferParam() = default;

  void Assign(const ChamferParam& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  ChamferType m_chamferType = ct_byLengthAndAngle;
  double m_length1 = 10.0;
  double m_length2 = 10.0;
  double m_angle = 45.0;  // degrees
  bool m_direction = false;
};

// Starting radius of a rounding.
class RoundingParam {
public:
  RoundingParam() = default;
  RoundingParam(const RoundingParam&) = default;
  RoundingParam& operator=(const RoundingParam&) = default;
  virtual ~RoundingParam() = default;

  void Assign(const RoundingParam& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  double m_radius = 10.0;
};
