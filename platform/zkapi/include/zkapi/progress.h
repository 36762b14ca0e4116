#pragma once
// The host's progress bar: one for the whole program (a singleton), for work
// that takes long enough for a person to wait on it (many objects made, many
// files written, a large document opened).
//
// Work declares its sections with their shares of the bar (AddSection),
// begins the bar with a title (Begin), and runs the sections one after the
// other, each with its number of steps (RunSection), reporting the steps done
// (Add). Stop ends the bar. How the host shows the bar is the host's matter:
// the host program draws one line on standard error (docs/session-script.md).
#include <map>
#include <string>

namespace zkapi {

// What the bar shows at a moment.
struct ProgressReport {
  std::wstring title;
  int percent = 0;     // of the whole bar, 0 to 100
  int step = 0;        // steps done in the running section
  int steps = 0;       // steps of the running section
  bool finished = false;  // Stop was called: the bar is gone
};

// Where the host shows the bar; every change of the bar is handed over.
class IProgressDisplay {
public:
  virtual ~IProgressDisplay() = default;
  virtual void Show(const ProgressReport& report) = 0;
};

}  // namespace zkapi

class zkProgressBar {
public:
  static zkProgressBar& Instance();

  // A section of the work of this kind, taking weight parts of the bar
  // (declaring a kind again adds to its weight). Sections are declared
  // before they run.
  void AddSection(int kind, int weight);
  // Shows the bar at 0 % with the title.
  void Begin(const std::wstring& title);
  // The section that ran before counts as done; the bar now runs this
  // kind's section with that many steps. A kind never declared takes what
  // is left of the bar.
  void RunSection(int kind, int steps);
  // Whether the user may stop the work from the bar.
  void SetUserStop(bool allowed) { m_userStop = allowed; }
  bool GetUserStop() const { return m_userStop; }
  // step steps of the running section are done (0 to its steps).
  void Add(int step);
  // Ends the bar; byUser when the user stopped the work.
  void Stop(bool byUser);

  bool IsRunning() const { return m_running; }
  const zkapi::ProgressReport& LastReport() const { return m_report; }

  // The host's display of the bar (none: the bar is kept but not shown).
  // Returns the display it replaces.
  zkapi::IProgressDisplay* SetDisplay(zkapi::IProgressDisplay* display);

private:
  zkProgressBar() = default;
  void Report();

  zkapi::IProgressDisplay* m_display = nullptr;
  std::map<int, int> m_weights;  // by kind
  int m_done = 0;                // weight of the sections that ran before the running one
  int m_runningWeight = 0;
  int m_runningKind = -1;
  bool m_running = false;
  bool m_userStop = false;
  zkapi::ProgressReport m_report;
};
