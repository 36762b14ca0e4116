#include "standard_solutions/StandartSolutionRecords.h"

#include "mardune/ZelkorAppl.h"

int StandartSolutionTypeNameId(StandartSolutionType type) {
  switch (type) {
    case sst_pillar_base: return 13552;
    case sst_pillar_beam_join: return 13553;
    case sst_pillar_beam_supp: return 13554;
    case sst_main_beam_join: return 13555;
    case sst_beam_beam_join: return 13556;
    case sst_links: return 13558;
    default: return 0;
  }
}

bool StandartSolutionBaseObject::operator==(const StandartSolutionBaseObject& other) const {
  return zkapi::SameObject(body, other.body) && objTyp == other.objTyp && sameIndex == other.sameIndex &&
         userHint == other.userHint;
}

bool StandartSolParam::operator==(const StandartSolParam& other) const {
  return m_SolutionLibName.GetFileName() == other.m_SolutionLibName.GetFileName() &&
         m_SolutionLibName.GetFullFileName() == other.m_SolutionLibName.GetFullFileName() &&
         m_FragmentName == other.m_FragmentName && m_rotationState == other.m_rotationState &&
         m_sectionSpcNum == other.m_sectionSpcNum && m_sectionSpcName == other.m_sectionSpcName &&
         m_createSpcObj == other.m_createSpcObj && m_rowName == other.m_rowName;
}

namespace {

// A 32-bit field of the block: a 16-bit stream does not carry it and is
// marked as having left it out.
void WriteWide(writer& out, std::uint32_t value) {
  if (out.IsVersion16bit())
    out.setState(io::outOfVersion);
  else
    out << value;
}

void ReadWide(reader& in, std::uint32_t& value) {
  if (in.IsVersion16bit())
    in.setState(io::outOfVersion);
  else
    in >> value;
}

}  // namespace

writer& operator<<(writer& out, const StandartSolParam& param) {
  out.WriteTCHAR(param.m_SolutionLibName.GetFileName(), false);
  out.WriteTCHAR(param.m_SolutionLibName.GetFullFileName(), false);
  out.WriteTCHAR(param.m_FragmentName, false);
  const VERSION version = out.AppVersion();
  if (version >= kStdParamRotationVersion)
    WriteWide(out, param.m_rotationState);
  if (version >= kStdParamSectionVersion) {
    WriteWide(out, param.m_sectionSpcNum);
    out << param.m_createSpcObj;
    out.WriteTCHAR(param.m_sectionSpcName, false);
  }
  if (version >= kStdParamRowNameVersion)
    out.WriteTCHAR(param.m_rowName, false);
  return out;
}

reader& operator>>(reader& in, StandartSolParam& param) {
  StandartSolParam read = param;
  std::wstring fileName, fullFileName;
  in.ReadTCHAR(fileName);
  in.ReadTCHAR(fullFileName);
  read.m_SolutionLibName.SetFileName(fileName);
  read.m_SolutionLibName.SetFullFileName(fullFileName);
  in.ReadTCHAR(read.m_FragmentName);
  const VERSION version = in.AppVersion();
  if (version >= kStdParamRotationVersion)
    ReadWide(in, read.m_rotationState);
  if (version >= kStdParamSectionVersion) {
    ReadWide(in, read.m_sectionSpcNum);
    in >> read.m_createSpcObj;
    in.ReadTCHAR(read.m_sectionSpcName);
  }
  if (version >= kStdParamRowNameVersion)
    in.ReadTCHAR(read.m_rowName);
  if (in.good()) param = std::move(read);
  return in;
}
