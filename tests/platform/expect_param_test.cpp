// A record's values as a script reads them: a list of numbers compares item
// by item to the decimals each wanted number is written with.
#include <gtest/gtest.h>

#include <string>

#include "scratch_folder.h"
#include "zelkor_session.h"

namespace {

class ExpectParam : public test_files::ScratchFolderTest {
protected:
  ExpectParam() : ScratchFolderTest("zk_expectparam_") {}

  // The exit status of a profile from (1.0769, 2.5, 0), turned 12.3456°,
  // and the line given.
  int Check(const std::string& line) {
    return test_files::RunZelkor(folder,
                                 "new part\nadd point 1.0769 2.5 0 as P\ncommand METALL_BY_TWO_POINTS_COMMAND\n"
                                 "set 30421 12.3456\npick object P\npick point 1000 0 0\nenter\nesc\n" +
                                     line + "\n",
                                 output);
  }

  std::string output;
};

TEST_F(ExpectParam, NumbersAndListsCompareToTheDecimalsWritten) {
  const struct {
    const char* line;
    int status;
  } cases[] = {
      {"expect object 2 param rotateAngle 12.35", 0},
      {"expect object 2 param rotateAngle 12.3", 0},
      {"expect object 2 param rotateAngle 12.4", 1},
      {"expect object 2 param beginPoint 1.0769,2.5,0", 0},
      {"expect object 2 param beginPoint 1.08,2.5,0", 0},
      {"expect object 2 param beginPoint 1.1,2.5,0", 0},
      {"expect object 2 param beginPoint 1.2,2.5,0", 1},
      {"expect object 2 param beginPoint 1.08,2.5", 1},
      {"expect object 2 param beginPoint 1.08,2.5,0,0", 1},
      {"expect object 2 param beginPoint 1.08,x,0", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.line), c.status) << c.line << "\n" << output;
}

}  // namespace
