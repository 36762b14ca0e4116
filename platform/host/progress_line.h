#pragma once
// The host program's display of the progress bar: one line on standard
// error, drawn over itself as the work goes on and cleared when it ends.
// Drawn only on a terminal (a log or a pipe gets no carriage returns), and
// only while shown (the session line "progress on|off").
#include <iosfwd>
#include <string>

#include "zkapi/progress.h"

namespace zkhost {

class ProgressLine : public zkapi::IProgressDisplay {
public:
  explicit ProgressLine(std::ostream& err) : m_err(err) {}

  void SetTerminal(bool terminal) { m_terminal = terminal; }
  void SetShown(bool shown) { m_shown = shown; }
  bool IsShown() const { return m_shown; }

  void Show(const zkapi::ProgressReport& report) override;

  // The text of the line: "TITLE: 40% (2/5)", without the step counts while
  // no section runs.
  static std::string Text(const zkapi::ProgressReport& report);

private:
  std::ostream& m_err;
  bool m_terminal = false;
  bool m_shown = true;
  std::string m_drawn;  // the line on the terminal now; empty: none
};

}  // namespace zkhost
