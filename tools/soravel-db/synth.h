#pragma once

#include <string>
#include <vector>

namespace soravel {

// Therapy-layout records of realistic shape for benchmarks: runs of 1 to 40
// entries, some category rows, Chinese texts of the lengths real entries have.
// The same count always gives the same records.
std::vector<std::vector<std::string>> synthesizeRecords(int count);

}  // namespace soravel
