// Runs every scenario under tests/scenarios through soravel-driver and
// compares each command's output with the lines the scenario expects.
//
// A scenario is a short story: set-up lines first, then commands.
//   # a comment
//   use data.toml swsj.toml      build these fixtures into the data directory
//   ini                          also write slxt.ini
//   file NAME garbage|empty      put a broken file in the data directory (NAME
//                                may lie in a folder, which is made)
//   file NAME bytes N            a file of N bytes ("x")
//                                (the search index's cache folder is "cache")
//   copy FIXTURE NAME            copy fixtures/FIXTURE into the data directory
//   settings garbage|empty|folder|FIXTURE [readonly]
//                                put the reader's settings file in place: broken,
//                                empty, a folder of that name, or a copy of
//                                fixtures/FIXTURE; readonly takes its write permission
//   > command words              a driver command
//   > restart [SETTINGS [readonly]]
//                                ends the driver and starts it again on the same
//                                data and settings; with SETTINGS (as above) the
//                                settings file is put in place first
//   expected line                what it prints, without the final "ok"; {data}
//                                stands for the data directory, {program} for
//                                the driver's own, {config} for the user's
//                                configuration folder (in commands too),
//                                {version} for the program's version
//   error REASON                 or the error it must give
//
// Every scenario has a configuration, cache and data folder of its own
// (XDG_CONFIG_HOME and the others), so none reads another's settings or the
// real home's. Any other set-up line fails the scenario.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_directory.h"
#include "test_names.h"
#include "version.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

struct Step {
    int line;
    std::string command;
    std::vector<std::string> expected;
};

// The reader's settings file a run starts with: "garbage", "empty", "folder"
// or a fixture's name; empty keeps what is there.
struct SettingsFile {
    std::string kind;
    bool readOnly = false;
};

// One start of the driver and the steps it takes.
struct Run {
    SettingsFile settings;
    std::vector<Step> steps;
};

SettingsFile settingsFile(const std::string& words) {
    std::istringstream in(words);
    SettingsFile file;
    std::string readOnly;
    in >> file.kind >> readOnly;
    file.readOnly = readOnly == "readonly";
    return file;
}

struct Scenario {
    std::vector<std::string> fixtures;
    bool ini = false;
    std::vector<std::pair<std::string, std::string>> files;   // name, kind
    std::vector<std::pair<std::string, std::string>> copies;  // fixture, name
    std::vector<Run> runs{1};
    std::string unknownLines;  // set-up lines the runner does not know, "NUMBER: line" each
};

Scenario parse(const fs::path& path) {
    Scenario s;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("> restart", 0) == 0) {
            s.runs.push_back({settingsFile(line.substr(9)), {}});
        } else if (line.rfind("> ", 0) == 0) {
            s.runs.back().steps.push_back({number, line.substr(2), {}});
        } else if (!s.runs.front().steps.empty()) {
            if (!line.empty() && line[0] != '#') s.runs.back().steps.back().expected.push_back(line);
        } else if (line.rfind("settings ", 0) == 0) {
            s.runs.front().settings = settingsFile(line.substr(9));
        } else if (line.rfind("use ", 0) == 0) {
            std::istringstream words(line.substr(4));
            for (std::string w; words >> w;) s.fixtures.push_back(w);
        } else if (line == "ini") {
            s.ini = true;
        } else if (line.rfind("file ", 0) == 0) {
            std::istringstream words(line.substr(5));
            std::string name, kind, count;
            words >> name >> kind >> count;
            s.files.emplace_back(name, kind == "bytes" ? kind + " " + count : kind);
        } else if (line.rfind("copy ", 0) == 0) {
            std::istringstream words(line.substr(5));
            std::string fixture, name;
            words >> fixture >> name;
            s.copies.emplace_back(fixture, name);
        } else if (!line.empty() && line[0] != '#') {
            s.unknownLines += std::to_string(number) + ": " + line + "\n";
        }
    }
    return s;
}

std::vector<fs::path> scenarioFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(SORAVEL_SCENARIO_DIR)) {
        if (entry.path().extension() == ".scn") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Replaces every `from` text of the pairs with its `to`.
std::string replaced(const std::string& line, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
        bool found = false;
        for (const auto& [from, to] : pairs) {
            if (line.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                found = true;
                break;
            }
        }
        if (!found) out += line[i++];
    }
    return out;
}

std::string garbage() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

// Puts the reader's settings file in place as the run asks.
void placeSettings(const SettingsFile& settings, const fs::path& config) {
    if (settings.kind.empty()) return;
    const fs::path file = config / "soravel" / "soravel.ini";
    fs::create_directories(file.parent_path());
    std::error_code ignored;
    fs::remove_all(file, ignored);
    if (settings.kind == "folder") {
        fs::create_directories(file);
    } else if (settings.kind == "garbage" || settings.kind == "empty") {
        testing::writeBytes(file, settings.kind == "garbage" ? garbage() : "");
    } else {
        fs::copy_file(fs::path(SORAVEL_SCENARIO_DIR) / "fixtures" / settings.kind, file);
    }
    if (settings.readOnly) {
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
}

class ScenarioTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScenarioTest, RunsAsWritten) {
    const Scenario scenario = parse(GetParam());
    ASSERT_TRUE(scenario.unknownLines.empty()) << GetParam().filename().string() << ": not set-up lines:\n"
                                               << scenario.unknownLines;
    testing::TestDirectory home;
    const fs::path config = fs::canonical(home.path()) / "config";
    for (const char* folder : {"config", "cache", "data"}) fs::create_directories(home.path() / folder);
    testing::TestDirectory dir;
    std::string build = std::string(SORAVEL_DB_TOOL) + " build --out ." + (scenario.ini ? " --ini" : "");
    for (const auto& fixture : scenario.fixtures) {
        build.append(" ").append((fs::path(SORAVEL_SCENARIO_DIR) / "fixtures" / fixture).string());
    }
    if (!scenario.fixtures.empty()) {
        ASSERT_EQ(std::system((build + " >/dev/null").c_str()), 0) << build;
    }
    for (const auto& [name, kind] : scenario.files) {
        std::string bytes;
        if (kind == "garbage") {
            bytes = garbage();
        } else if (kind.rfind("bytes ", 0) == 0) {
            bytes.assign(std::stoul(kind.substr(6)), 'x');
        }
        if (fs::path(name).has_parent_path()) fs::create_directories(fs::path(name).parent_path());
        testing::writeBytes(name, bytes);
    }
    for (const auto& [fixture, name] : scenario.copies) {
        fs::copy_file(fs::path(SORAVEL_SCENARIO_DIR) / "fixtures" / fixture, name,
                      fs::copy_options::overwrite_existing);
    }
    const std::string environment = "XDG_CONFIG_HOME=" + config.string() +
                                    " XDG_CACHE_HOME=" + (home.path() / "cache").string() +
                                    " XDG_DATA_HOME=" + (home.path() / "data").string();
    const std::vector<std::pair<std::string, std::string>> toPaths = {{"{config}", config.string()}};
    const std::vector<std::pair<std::string, std::string>> placeholders = {
        {fs::canonical(dir.path()).string(), "{data}"},
        {fs::canonical(SORAVEL_DRIVER).parent_path().string(), "{program}"},
        {config.string(), "{config}"}};
    const std::vector<std::pair<std::string, std::string>> toVersion = {{"{version}", kProgramVersion}};
    for (const auto& [settings, steps] : scenario.runs) {
        placeSettings(settings, config);
        {
            std::ofstream commands("commands.txt");
            for (const auto& step : steps) commands << replaced(step.command, toPaths) << "\n";
        }
        const std::string run =
            environment + " timeout 120 " + SORAVEL_DRIVER + " < commands.txt > output.txt 2> stderr.txt";
        const int status = std::system(run.c_str());
        std::ifstream output("output.txt");
        std::string line;
        ASSERT_TRUE(std::getline(output, line) && line == "ready")
            << "the driver did not start; status " << status << "\n"
            << testing::fileBytes("stderr.txt");
        for (const auto& step : steps) {
            std::vector<std::string> got;
            bool finished = false;
            while (std::getline(output, line)) {
                if (line == "ok") {
                    finished = true;
                    break;
                }
                got.push_back(replaced(line, placeholders));
                if (line.rfind("error ", 0) == 0) {
                    finished = true;
                    break;
                }
            }
            ASSERT_TRUE(finished) << GetParam().filename().string() << ":" << step.line << ": no answer to \""
                                  << step.command << "\"\n"
                                  << testing::fileBytes("stderr.txt");
            std::string expected, actual;
            for (const auto& e : step.expected) expected += replaced(e, toVersion) + "\n";
            for (const auto& g : got) actual += g + "\n";
            EXPECT_EQ(actual, expected) << GetParam().filename().string() << ":" << step.line << ": > " << step.command;
        }
        // A sanitizer report at the end, a leak say, shows only in the status.
        EXPECT_EQ(status, 0) << testing::fileBytes("stderr.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             return testing::testName(info.param.parent_path().filename().string() + "_" +
                                                      info.param.stem().string());
                         });

}  // namespace
}  // namespace soravel
