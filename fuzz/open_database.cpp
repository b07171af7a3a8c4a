// A hostile database pair: the input, split into a record file and its
// long-text file, is opened and browsed as the program does, read whole and
// checked. It starts with the record file's length (4 bytes, little-endian);
// with nothing after the record file there is no long-text file.
#include <algorithm>
#include <cstring>

#include "fuzz_file.h"
#include "store/record_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint32_t edbSize = 0;
    if (size >= sizeof edbSize) {
        std::memcpy(&edbSize, data, sizeof edbSize);
        data += sizeof edbSize;
        size -= sizeof edbSize;
    }
    edbSize = static_cast<std::uint32_t>(std::min<std::size_t>(edbSize, size));
    const std::string name = soravel::fuzz::inScratchFolder("wdsj");
    std::filesystem::remove(name + ".edb-journal");
    std::filesystem::remove(name + ".edt-journal");
    std::filesystem::remove(name + ".edt");
    soravel::fuzz::writeFile(name + ".edb", data, edbSize);
    if (size > edbSize) soravel::fuzz::writeFile(name + ".edt", data + edbSize, size - edbSize);

    if (soravel::openDatabase(name)) {
        soravel::goFirst();
        for (int record = 1; record <= soravel::recordCount(); ++record, soravel::skipRecords()) {
            for (int field = 1; field <= 8; ++field) soravel::readField(field);
        }
    }
    soravel::closeAllDatabases();
    soravel::readDatabaseFile(name);
    soravel::checkDatabaseFiles(name);
    return 0;
}
