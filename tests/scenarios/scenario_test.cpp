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
//   > command words              a driver command
//   expected line                what it prints, without the final "ok"; {data}
//                                stands for the data directory, {program} for
//                                the driver's own
//   error REASON                 or the error it must give
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_directory.h"
#include "test_names.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

struct Step {
    int line;
    std::string command;
    std::vector<std::string> expected;
};

struct Scenario {
    std::vector<std::string> fixtures;
    bool ini = false;
    std::vector<std::pair<std::string, std::string>> files;   // name, kind
    std::vector<std::pair<std::string, std::string>> copies;  // fixture, name
    std::vector<Step> steps;
};

Scenario parse(const fs::path& path) {
    Scenario s;
    std::ifstream in(path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("> ", 0) == 0) {
            s.steps.push_back({number, line.substr(2), {}});
        } else if (!s.steps.empty()) {
            if (!line.empty() && line[0] != '#') s.steps.back().expected.push_back(line);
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

std::string withPlaceholders(const std::string& line,
                             const std::vector<std::pair<std::string, std::string>>& placeholders) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
        bool replaced = false;
        for (const auto& [path, placeholder] : placeholders) {
            if (line.compare(i, path.size(), path) == 0) {
                out += placeholder;
                i += path.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += line[i++];
    }
    return out;
}

class ScenarioTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScenarioTest, RunsAsWritten) {
    const Scenario scenario = parse(GetParam());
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
            for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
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
    {
        std::ofstream commands("commands.txt");
        for (const auto& step : scenario.steps) commands << step.command << "\n";
    }
    // The search index goes into the test's own cache folder, never the user's.
    const std::string run = "XDG_CACHE_HOME=" + (dir.path() / "cache").string() + " timeout 120 " + SORAVEL_DRIVER +
                            " < commands.txt > output.txt 2> stderr.txt";
    const int status = std::system(run.c_str());
    const std::vector<std::pair<std::string, std::string>> placeholders = {
        {fs::canonical(dir.path()).string(), "{data}"},
        {fs::canonical(SORAVEL_DRIVER).parent_path().string(), "{program}"}};
    std::ifstream output("output.txt");
    std::string line;
    ASSERT_TRUE(std::getline(output, line) && line == "ready") << "the driver did not start; status " << status << "\n"
                                                               << testing::fileBytes("stderr.txt");
    for (const auto& step : scenario.steps) {
        std::vector<std::string> got;
        bool finished = false;
        while (std::getline(output, line)) {
            if (line == "ok") {
                finished = true;
                break;
            }
            got.push_back(withPlaceholders(line, placeholders));
            if (line.rfind("error ", 0) == 0) {
                finished = true;
                break;
            }
        }
        ASSERT_TRUE(finished) << GetParam().filename().string() << ":" << step.line << ": no answer to \""
                              << step.command << "\"\n"
                              << testing::fileBytes("stderr.txt");
        std::string expected, actual;
        for (const auto& e : step.expected) expected += e + "\n";
        for (const auto& g : got) actual += g + "\n";
        EXPECT_EQ(actual, expected) << GetParam().filename().string() << ":" << step.line << ": > " << step.command;
    }
    // A sanitizer report at the end, a leak say, shows only in the status.
    EXPECT_EQ(status, 0) << testing::fileBytes("stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, ::testing::ValuesIn(scenarioFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             return testing::testName(info.param.parent_path().filename().string() + "_" +
                                                      info.param.stem().string());
                         });

}  // namespace
}  // namespace soravel
