// Records as text lines: the form the content tool prints and the scenario
// driver compares.
#pragma once

#include <string>
#include <vector>

namespace soravel {

// One line per record of database NAME read from disk: the record number,
// then every field quoted, separated by single spaces. Empty with `error` set
// when the database cannot be read.
std::vector<std::string> dumpRecords(const std::string& name, std::string& error);

}  // namespace soravel
