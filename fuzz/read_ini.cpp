// A hostile settings file, read for every key the information window shows.
#include "fuzz_file.h"
#include "text/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = soravel::fuzz::inScratchFolder("slxt.ini");
    soravel::fuzz::writeFile(file, data, size);
    const char* const keys[][2] = {{"zxbb", "rjbb"}, {"sjkdx", "slsj"}, {"sjkdx", "swsj"}, {"sjkdx", "yssj"},
                                   {"cjsj", "slsj"}, {"cjsj", "swsj"},  {"cjsj", "yssj"},  {"cjsj", "xksj"}};
    for (const auto& [section, key] : keys) soravel::readIniItem(file, section, key);
    return 0;
}
