// What tests of the whole program start from: the scenario fixtures built into
// a folder, and a QApplication for tests that use widgets themselves.
#pragma once

#include <QApplication>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace soravel::testing {

// Builds fixtures/NAME.toml of the scenarios into `folder`, with slxt.ini when
// `ini` is set; false when the content tool fails.
inline bool buildFixtures(const std::string& folder, std::initializer_list<const char*> names, bool ini = false) {
    std::string command = std::string(SORAVEL_DB_TOOL) + " build --out " + folder + (ini ? " --ini" : "");
    for (const char* name : names) {
        command.append(" ").append(SORAVEL_SCENARIO_DIR).append("/fixtures/").append(name).append(".toml");
    }
    return std::system((command + " >/dev/null").c_str()) == 0;
}

// A QApplication on the offscreen platform unless another is chosen.
class TestApplication {
private:
    static int& offscreen(int& argc) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    int argc_ = 1;
    char name_[8] = "soravel";
    char* argv_[2] = {name_, nullptr};
    QApplication application_{offscreen(argc_), argv_};
};

}  // namespace soravel::testing
