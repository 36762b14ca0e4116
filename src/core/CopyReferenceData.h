#pragma once
// One object as the commands that make objects again name it: its number in
// the document (main id) and its place in the model tree (thread id); -1
// while not known. The copy commands and the standard solutions pair the
// ids of a source object with those of the object made from it.
#include <cstdint>

struct CopyOneReferenceData {
  std::int64_t m_mainID = -1;
  std::int32_t m_threadID = -1;
  bool operator==(const CopyOneReferenceData&) const = default;
};
