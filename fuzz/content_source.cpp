// A hostile content source, read and checked by the content rules. What reads
// as a source must also come back unchanged through writeContentSource.
#include <cstdlib>

#include "content_lint.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = soravel::fuzz::inScratchFolder("source.toml");
    soravel::fuzz::writeFile(file, data, size);
    std::string error;
    const auto source = soravel::readContentSource(file, error);
    if (!source) return 0;
    soravel::lintContentSource(*source);
    const std::string copy = soravel::fuzz::inScratchFolder("copy.toml");
    const std::string text =
        soravel::writeContentSource(source->alias, source->updated, source->layout, source->records);
    soravel::fuzz::writeFile(copy, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const auto back = soravel::readContentSource(copy, error);
    if (!back || back->records != source->records || back->updated != source->updated) std::abort();
    return 0;
}
