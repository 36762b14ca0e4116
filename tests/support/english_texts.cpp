// Every test program reads its texts in English, whatever the locale of the
// shell that runs it: a test of another language sets that language on its
// host application.
#include <cstdlib>

namespace {

const bool kEnglish = ::setenv("LC_ALL", "C.UTF-8", 1) == 0;

}  // namespace
