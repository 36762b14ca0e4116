/*
 * Redraws one terminal line from progress reports, and only when its text changes.
 */
#include "progress_line.h"

#include <ostream>

#include "zkapi/host.h"

namespace zkhost {

std::string ProgressLine::Text(const zkapi::ProgressReport& report) {
  std::string text = ToUtf8(report.title) + ": " + std::to_string(report.percent) + "%";
  if (report.steps > 0) text += " (" + std::to_string(report.step) + "/" + std::to_string(report.steps) + ")";
  return text;
}

void ProgressLine::Show(const zkapi::ProgressReport& report) {
  // Handled before the checks below, so that a line drawn before the display was switched off is
  // still erased.
  if (report.finished) {
    if (!m_drawn.empty()) m_err << "\r\x1b[K" << std::flush;
    m_drawn.clear();
    return;
  }
  if (!m_terminal || !m_shown) return;
  const std::string text = Text(report);
  if (text == m_drawn) return;
  // Erasing to the line's end removes the tail of a longer earlier text.
  m_err << "\r" << text << "\x1b[K" << std::flush;
  m_drawn = text;
}

}  // namespace zkhost
