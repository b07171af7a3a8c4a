// Builds the scenario fixtures (tests/scenarios/fixtures/NAME.toml) into
// databases with the content tool, as the scenarios do. For the unit tests,
// which know the tool's and the fixtures' places.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace soravel::testing {

// True when every fixture was built into `folder`, with slxt.ini when `ini` is set.
inline bool buildFixtures(std::initializer_list<const char*> names, const std::string& folder = ".", bool ini = false) {
    std::string command = std::string(SORAVEL_DB_TOOL) + " build --out " + folder + (ini ? " --ini" : "");
    for (const char* name : names)
        command.append(" ").append(SORAVEL_SCENARIO_DIR).append("/fixtures/").append(name).append(".toml");
    return std::system((command + " >/dev/null").c_str()) == 0;
}

}  // namespace soravel::testing
