// The host's progress bar: how far it is through sections of given weights,
// and the host program's line on the error stream (drawn over itself on a
// terminal, cleared at the end, switched by "progress on|off").
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "session.h"
#include "zkapi/progress.h"

namespace {

// Keeps what the bar showed, in order.
class Recorder : public zkapi::IProgressDisplay {
public:
  void Show(const zkapi::ProgressReport& report) override { reports.push_back(report); }
  std::vector<zkapi::ProgressReport> reports;
};

class ProgressBar : public ::testing::Test {
protected:
  ProgressBar() : previous(bar.SetDisplay(&recorder)) {}
  ~ProgressBar() override {
    // The bar is one shared instance, so a test that ends early must not leave it running for the
    // next one. The recorder is still in place while it stops and is taken out before it is
    // destroyed.
    bar.Stop(false);
    bar.SetDisplay(previous);
  }
  // Members are initialised in this order: the constructor needs the bar bound and the recorder
  // built before it fills `previous` from SetDisplay.
  zkProgressBar& bar = zkProgressBar::Instance();
  Recorder recorder;
  zkapi::IProgressDisplay* previous;
};

}  // namespace

TEST_F(ProgressBar, PercentFollowsTheStepsOfWeightedSections) {
  struct Case {
    const char* what;
    std::function<void(zkProgressBar&)> work;
    // The step and the step count belong to the section now running; only the percentage spans the
    // whole bar.
    int percent, step, steps;
  };
  const Case cases[] = {
      {"one section, a quarter of its steps",
       [](zkProgressBar& b) { b.AddSection(3, 100), b.Begin(L"T"), b.RunSection(3, 4), b.Add(1); }, 25, 1, 4},
      {"the first of two sections done",
       [](zkProgressBar& b) {
         b.AddSection(1, 30), b.AddSection(2, 70), b.Begin(L"T"), b.RunSection(1, 3), b.Add(3), b.RunSection(2, 7);
       },
       30, 0, 7},
      {"the second of two sections half done",
       [](zkProgressBar& b) {
         // Section 1 gets no step at all, yet starting section 2 counts its full 30: 30 + 70 *
         // 5/10 = 65.
         b.AddSection(1, 30), b.AddSection(2, 70), b.Begin(L"T"), b.RunSection(1, 3), b.RunSection(2, 10), b.Add(5);
       },
       65, 5, 10},
      {"a section never declared takes the whole bar",
       [](zkProgressBar& b) { b.Begin(L"T"), b.RunSection(9, 2), b.Add(1); }, 50, 1, 2},
      {"steps past the end count as the end",
       [](zkProgressBar& b) { b.AddSection(3, 100), b.Begin(L"T"), b.RunSection(3, 4), b.Add(9); }, 100, 4, 4},
      {"a section of no steps", [](zkProgressBar& b) { b.AddSection(3, 100), b.Begin(L"T"), b.RunSection(3, 0); }, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.work(bar);
    EXPECT_TRUE(bar.IsRunning());
    EXPECT_EQ(bar.LastReport().percent, c.percent);
    EXPECT_EQ(bar.LastReport().step, c.step);
    EXPECT_EQ(bar.LastReport().steps, c.steps);
    // Stopping also drops the declared sections, so the next case starts from an empty bar. The
    // last report stays readable afterwards.
    bar.Stop(false);
    EXPECT_TRUE(bar.LastReport().finished);
  }
}

TEST_F(ProgressBar, StepsOutsideARunningBarChangeNothing) {
  bar.Add(3);
  bar.RunSection(3, 5);
  bar.Stop(false);
  EXPECT_TRUE(recorder.reports.empty());
  EXPECT_FALSE(bar.IsRunning());
  // Sections declared for a bar that has ended are gone with it.
  bar.AddSection(1, 90);
  bar.Begin(L"T");
  bar.Stop(false);
  bar.AddSection(2, 10);
  bar.Begin(L"T");
  bar.RunSection(2, 2);
  bar.Add(1);
  // Section 2 alone makes up the bar, so step 1 of 2 is 50. Had section 1 kept its 90, the result
  // would be 95.
  EXPECT_EQ(bar.LastReport().percent, 50);
}

// Uses no fixture, as a recorder set as the display would take the reports the session has to
// draw.
TEST(ProgressLine, DrawnOverItselfOnATerminalAndClearedAtTheEnd) {
  std::ostringstream out, err;
  zkhost::Session session(out, err);
  zkProgressBar& bar = zkProgressBar::Instance();
  auto work = [&] {
    err.str("");
    bar.AddSection(3, 100);
    bar.Begin(L"Export");
    bar.RunSection(3, 2);
    // Add takes the position reached in the section, not an increment: 1, 1 again, then 2 of 2.
    bar.Add(1);
    bar.Add(1);  // nothing new to draw
    bar.Add(2);
    bar.Stop(false);
    return err.str();
  };
  EXPECT_EQ(work(), "") << "not a terminal";

  session.Progress().SetTerminal(true);
  // Begin draws the line without a count, since no section runs yet; RunSection adds "(0/2)". The
  // closing return and erase come from Stop.
  EXPECT_EQ(work(),
            "\rExport: 0%\x1b[K\rExport: 0% (0/2)\x1b[K\rExport: 50% (1/2)\x1b[K\rExport: 100% (2/2)\x1b[K\r\x1b[K");

  std::istringstream off("progress off\n");
  ASSERT_TRUE(session.RunScript(off, "test"));
  EXPECT_EQ(work(), "");
  EXPECT_EQ(bar.LastReport().step, 2);  // the bar went on unseen
  std::istringstream on("progress on\nexpect progress 2/2\n");
  ASSERT_TRUE(session.RunScript(on, "test")) << err.str();
  // The first 14 characters are exactly the line drawn by Begin, escape sequence included.
  EXPECT_EQ(work().substr(0, 14), "\rExport: 0%\x1b[K");

  std::istringstream wrong("expect progress 1/2\n");
  EXPECT_FALSE(session.RunScript(wrong, "test"));
  EXPECT_NE(err.str().find("the bar showed 2/2"), std::string::npos) << err.str();
}
