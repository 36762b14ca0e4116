/*
 * Turns weighted sections and the steps inside them into one overall percentage for a replaceable
 * display. Weights are declared first and Begin resets the counters; RunSection then books the
 * previous section as done and opens the next, and Add moves within it. Stop sends the last report
 * and forgets the weights.
 */
#include "zkapi/progress.h"

#include <algorithm>
#include <numeric>
#include <utility>

zkProgressBar& zkProgressBar::Instance() {
  static zkProgressBar bar;
  return bar;
}

void zkProgressBar::AddSection(int kind, int weight) {
  if (weight > 0) m_weights[kind] += weight;
}

void zkProgressBar::Begin(const std::wstring& title) {
  m_running = true;
  m_done = 0;
  m_runningWeight = 0;
  m_runningKind = -1;
  m_report = {title, 0, 0, 0, false};
  Report();
}

void zkProgressBar::RunSection(int kind, int steps) {
  if (!m_running) return;
  m_done += m_runningWeight;
  const auto declared = m_weights.find(kind);
  if (declared != m_weights.end()) {
    m_runningWeight = declared->second;
  } else {
    // An undeclared kind takes the weight that is left: with 30 and 70 declared and 30 done, it
    // gets 70. With nothing declared it gets 1, so its steps still move the percentage.
    const int total = std::accumulate(m_weights.begin(), m_weights.end(), 0,
                                      [](int sum, const auto& section) { return sum + section.second; });
    m_runningWeight = std::max(total - m_done, total == 0 ? 1 : 0);
  }
  m_runningKind = kind;
  m_report.step = 0;
  m_report.steps = std::max(steps, 0);
  Report();
}

void zkProgressBar::Add(int step) {
  if (!m_running || m_runningKind < 0) return;
  m_report.step = std::clamp(step, 0, m_report.steps);
  Report();
}

void zkProgressBar::Stop(bool) {
  if (!m_running) return;
  m_running = false;
  m_report.finished = true;
  Report();
  // Cleared only after the last report, whose percentage is still worked out from these weights.
  m_weights.clear();
  m_userStop = false;
}

zkapi::IProgressDisplay* zkProgressBar::SetDisplay(zkapi::IProgressDisplay* display) {
  return std::exchange(m_display, display);
}

void zkProgressBar::Report() {
  int total = 0;
  for (const auto& section : m_weights) total += section.second;
  total = std::max(total, m_done + m_runningWeight);
  double done = m_done;
  if (m_report.steps > 0) done += static_cast<double>(m_runningWeight) * m_report.step / m_report.steps;
  m_report.percent = total > 0 ? std::clamp(static_cast<int>(100.0 * done / total), 0, 100) : 0;
  if (m_display) m_display->Show(m_report);
}
