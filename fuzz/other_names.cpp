// A hostile table of other names, read and checked by its rules.
#include "other_names.h"

#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = soravel::fuzz::inScratchFolder(soravel::kOtherNamesFile);
    soravel::fuzz::writeFile(file, data, size);
    std::string error;
    if (const auto table = soravel::readOtherNames(file, error)) soravel::lintOtherNames(*table, file);
    return 0;
}
