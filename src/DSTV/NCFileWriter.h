#pragma once
// Prints one part as a DSTV NC file.
#include <string>

#include "DSTV/NCData.h"

namespace DSTV {

// Rounds to hundredths as every output rounds (output::RoundToDecimals).
double GetRVal(double value);

// The number with the given count of decimals, a point as decimal separator
// whatever the process locale, rounded as every output rounds.
std::string FormatFixed(double value, int precision);

class NCWriter {
public:
  // The file is folder + "/" + fileName, nothing normalised.
  NCWriter(const std::wstring& folder, const std::wstring& fileName);

  // Writes the whole file by the rule of every file the program writes
  // (zkapi/file_writing.h): a failed write leaves no partial or truncated
  // file. Returns false when the file could not be written, with the reason
  // in reason ("cannot make a temporary file: No space left on device").
  bool Write(const DSTV_Data& data, std::string* reason = nullptr) const;

  const std::wstring& GetFileName() const { return m_fileName; }
  // The first lines of the file: "ST" and the comment naming the file's
  // path as it is written (a control character of the path as a blank). A
  // file at the path that starts so is one this export wrote there.
  std::string Head() const;

private:
  std::string FormatFile(const DSTV_Data& data) const;
  static void WriteHeader(std::string& out, const ST_Data& st);
  static void WriteHoleParam(std::string& out, const HoleParams& holes);
  static void WriteContourParam(std::string& out, const ContourParams& contour, const std::wstring& blockName);
  static void WriteSingleContourParam(std::string& out, const ContourParam& point, bool closingLine);
  static void WriteCutParam(std::string& out, const CutParams& cuts);
  static void WriteNumberingParam(std::string& out, const NumerationParams& texts);

  std::wstring m_fileName;
};

}  // namespace DSTV
