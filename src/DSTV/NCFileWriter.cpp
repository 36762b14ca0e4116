/*
 * Formats one steel part as the text of an NC file and writes it to disk. FormatFile builds the
 * whole text in memory, from the header through holes, contours, cuts and marking texts to the end
 * line, and Write passes it on in a single call. The block methods append to the same string and
 * write nothing for an empty list. Column widths, blanks and control characters are handled in the
 * small Append helpers, so a change there shifts lines in several blocks.
 */
#include "DSTV/NCFileWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "mardune/Converters.h"
#include "mardune/OutputSheet.h"
#include "zkapi/file_writing.h"

namespace DSTV {

namespace {

// A number right-aligned in its column. A number as wide as its column or
// wider still gets a blank before it, so that it never runs into the letter or
// number ahead of it ("v1000000.00" would read as one word).
void AppendField(std::string& out, std::string_view text, int width) {
  // With a width of 9, "12.50" gets four blanks, while "1000000.00" with its ten characters gets
  // none here and relies on the next line for its single blank.
  if (static_cast<int>(text.size()) < width) out.append(static_cast<std::size_t>(width) - text.size(), ' ');
  if (!out.empty() && out.back() != ' ') out += ' ';
  out += text;
}

void AppendFixed(std::string& out, double value, int width, int precision) {
  AppendField(out, FormatFixed(value, precision), width);
}

void AppendInt(std::string& out, std::int32_t value, int width) {
  // The longest value, -2147483648, takes 11 characters, so the conversion always fits and its
  // error code needs no check.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendField(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), width);
}

// A text in UTF-8. Control characters (line breaks above all) would split the
// line and shift every later field, so each becomes a blank.
void AppendText(std::string& out, const std::wstring& text) {
  out += Converters::ToUtf8(Converters::ControlsAsBlanks(text));
}

// Used for the numbers of holes, contours, cuts and marking angles; the header prints its values
// through AppendFixed without this rounding step.
void AppendRounded(std::string& out, double value, int width) { AppendFixed(out, GetRVal(value), width, 2); }

// "  text\n"
void TextLine(std::string& out, const std::wstring& text) {
  out += "  ";
  AppendText(out, text);
  out += '\n';
}

// "  %9.2f\n" or "  %9.3f\n"
void NumberLine(std::string& out, double value, int precision) {
  // The two blanks come on top of the column: 300 with two decimals becomes "300.00", padded by
  // three blanks to 9, which makes a line of 11 characters.
  out += "  ";
  AppendFixed(out, value, 9, precision);
  out += '\n';
}

// The start of a hole, contour or marking line: plane letter, x, dimension
// reference, y.
void AppendPosition(std::string& out, const std::wstring& plane, double x, const std::wstring& reference, double q,
                    int width) {
  // The reference letter follows x with no blank, and the padding of y separates it from y: plane
  // v, x 100, reference u and y 50 at width 9 give "  v   100.00u    50.00".
  out += "  ";
  AppendText(out, plane);
  AppendRounded(out, x, width);
  AppendText(out, reference);
  AppendRounded(out, q, width);
}

}  // namespace

std::string FormatFixed(double value, int precision) { return output::FormatNumber(value, precision); }

double GetRVal(double value) { return output::RoundToDecimals(value, 2); }

NCWriter::NCWriter(const std::wstring& folder, const std::wstring& fileName) : m_fileName(folder + L"/" + fileName) {}

// The reason is set only on failure and may be null; on success the caller's string is left as it
// was.
bool NCWriter::Write(const DSTV_Data& data, std::string* reason) const {
  const std::string failure = zkapi::WriteFileWhole(Converters::ToUtf8(m_fileName), FormatFile(data));
  if (failure.empty()) return true;
  if (reason) *reason = failure;
  return false;
}

// The second line carries the file's full path, folder included, as the constructor joined it.
std::string NCWriter::Head() const {
  std::string out = "ST\n** ";
  AppendText(out, m_fileName);
  return out + '\n';
}

std::string NCWriter::FormatFile(const DSTV_Data& data) const {
  std::string out = Head();
  WriteHeader(out, data.st);

  // Each plane with holes gets a BO heading of its own, so holes in two planes make two blocks.
  for (const HoleParams* holes : {&data.bo.holeParamsV, &data.bo.holeParamsH, &data.bo.holeParamsU,
                                  &data.bo.holeParamsO}) {
    WriteHoleParam(out, *holes);
  }
  for (const ContourParams* contour : {&data.ak.contourParamsV, &data.ak.contourParamsH, &data.ak.contourParamsU,
                                       &data.ak.contourParamsO}) {
    WriteContourParam(out, *contour, L"AK");
  }
  for (const std::vector<ContourParams>* contours : {&data.ik.contourParamsV, &data.ik.contourParamsH,
                                                     &data.ik.contourParamsU, &data.ik.contourParamsO}) {
    // Each inner contour becomes a separate IK block, since the closing point written at its end
    // belongs to that contour alone.
    for (const ContourParams& contour : *contours) WriteContourParam(out, contour, L"IK");
  }
  WriteCutParam(out, data.sc.cutParams);
  // Marking planes in the order v, u, h, o.
  for (const NumerationParams* texts : {&data.si.numParamsV, &data.si.numParamsU, &data.si.numParamsH,
                                        &data.si.numParamsO}) {
    WriteNumberingParam(out, *texts);
  }
  // Written even for a part with no blocks at all, so the text always ends with this line.
  out += "EN\n";
  return out;
}

// The 24 header lines. Length and saw length share one line: the length
// alone, or "length,saw length" when a saw length is known (above 0); every
// other field has a line of its own.
void NCWriter::WriteHeader(std::string& out, const ST_Data& st) {
  // Header lines carry no labels and are known by their position alone, so an empty text still has
  // to be written as a line of two blanks.
  for (const std::wstring* text : {&st.OrderIdentification, &st.DrawingIdentification, &st.PhaseIdentification,
                                   &st.PieceIdentification, &st.SteelQuality}) {
    TextLine(out, *text);
  }
  out += "  ";
  // Width 0 means no padding, and the blanks just written spare AppendField its extra one, so the
  // number starts in the third column like the texts.
  AppendInt(out, st.QuantityOfPieces, 0);
  out += '\n';
  TextLine(out, st.Profile);
  TextLine(out, st.CodeProfile);

  out += "  ";
  AppendFixed(out, st.Length, 9, 2);
  // A length of 6000 and a saw length of 6010 give "    6000.00,  6010.00"; with a saw length of 0
  // the line ends after the first number.
  if (st.SawLength > 0) {
    out += ',';
    AppendFixed(out, st.SawLength, 9, 2);
  }
  out += '\n';
  for (double value : {st.ProfileHeight, st.FlangeWidth, st.FlangeThickness, st.WebThickness, st.Radius}) {
    NumberLine(out, value, 2);
  }
  // These six values are printed with three decimals, the five before them with two.
  for (double value : {st.WeightByMeter, st.PaintingSurfaceByMeter, st.WebStartCut, st.WebEndCut, st.FlangeStartCut,
                       st.FlangeEndCut}) {
    NumberLine(out, value, 3);
  }
  for (const std::wstring* text : {&st.TextInfoOnPiece_01, &st.TextInfoOnPiece_02, &st.TextInfoOnPiece_03,
                                   &st.TextInfoOnPiece_04}) {
    TextLine(out, *text);
  }
}

void NCWriter::WriteHoleParam(std::string& out, const HoleParams& holes) {
  if (holes.empty()) return;
  out += "BO\n";
  for (const HoleParam& hole : holes) {
    AppendPosition(out, hole.referencePlane, hole.x, hole.dimensionReference, hole.q, 9);
    AppendText(out, hole.completeType);
    // The columns of 6 and 7 are narrower than those of the position: a diameter of 18 and depth 0
    // print as " 18.00   0.00" right after the type letter.
    AppendRounded(out, hole.d, 6);
    AppendRounded(out, hole.t, 7);
    out += '\n';
  }
}

void NCWriter::WriteContourParam(std::string& out, const ContourParams& contour, const std::wstring& blockName) {
  // Besides leaving out the heading, this keeps front() below from being called on an empty list.
  if (contour.empty()) return;
  AppendText(out, blockName);
  out += '\n';
  for (const ContourParam& point : contour) WriteSingleContourParam(out, point, false);
  // The contour is stored without a repeated first point, so it is closed here: four points give
  // five lines.
  WriteSingleContourParam(out, contour.front(), true);
}

void NCWriter::WriteSingleContourParam(std::string& out, const ContourParam& point, bool closingLine) {
  AppendPosition(out, point.referencePlane, point.x, point.dimensionReference, point.q, 9);
  AppendText(out, point.notcheTool);
  AppendRounded(out, point.r, 6);
  // The closing line repeats the position and radius of the first point but not its weld
  // preparation, which already stands on the first line.
  if (!closingLine) {
    // Position tells the two angle pairs apart, so a second angle forces out all four values even
    // when the first is 0: w1 0, y1 0, w2 30, y2 5 end the line with "   0.00   0.00  30.00
    // 5.00". Angles within 1e-4 of zero count as none, and negative ones count by their size.
    if (std::fabs(point.w2) > 1e-4) {
      for (double value : {point.w1, point.y1, point.w2, point.y2}) AppendRounded(out, value, 7);
    } else if (std::fabs(point.w1) > 1e-4) {
      for (double value : {point.w1, point.y1}) AppendRounded(out, value, 7);
    }
  }
  out += '\n';
}

void NCWriter::WriteCutParam(std::string& out, const CutParams& cuts) {
  if (cuts.empty()) return;
  out += "SC\n";
  for (const CutParam& cut : cuts) {
    out += "  ";
    // The point comes first, then the normal. Both get two decimals, so a normal component of
    // 0.7071 is printed as 0.71.
    for (double value : {cut.spfp_x, cut.spfp_y, cut.spfp_z, cut.norm_x, cut.norm_y, cut.norm_z}) {
      AppendRounded(out, value, 10);
    }
    out += '\n';
  }
}

void NCWriter::WriteNumberingParam(std::string& out, const NumerationParams& texts) {
  if (texts.empty()) return;
  out += "SI\n";
  for (const NumerationParam& text : texts) {
    AppendPosition(out, text.referencePlane, text.x, text.dimensionReference, text.q, 7);
    // This blank is added to the column's own padding: an angle of 0 at width 5 stands after two
    // blanks.
    out += ' ';
    AppendRounded(out, text.w, 5);
    out += ' ';
    AppendInt(out, text.h, 3);
    // No blank is put between height, letter and text: height 10, "r" and the text P12 end the
    // line with "10rP12".
    AppendText(out, text.textParam);
    AppendText(out, text.a);
    out += '\n';
  }
}

}  // namespace DSTV
