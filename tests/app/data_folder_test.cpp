// The folder the program works in: which one is chosen, the reader's own data
// folder made on the first start and given a newer installation's books on a
// later one, all or nothing, and never a change to the reader's own files.
#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "data/catalogue.h"
#include "store/files.h"
#include "test_directory.h"
#include "toolkit/data_folder_lock.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using testing::fileBytes;
using testing::writeBytes;

// Every start finds the folder free.
const FolderLock unlocked = [](const std::string&) { return true; };

// Every file and folder under `root` with its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        files[it->path().string()] = it->is_directory() ? "<folder>" : fileBytes(it->path());
    }
    return files;
}

std::vector<std::string> suppliedFiles() {
    auto files = suppliedDatabaseFiles();
    files.push_back("slxt.ini");
    return files;
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "work");
        fs::create_directories(installed);
        install("first");
    }
    void TearDown() override { setCopyFaultHook(nullptr); }

    // Installs a set of books whose bytes all carry `edition`.
    void install(const std::string& edition) {
        for (const auto& name : suppliedFiles()) writeBytes(installed / name, name + " " + edition);
    }
    DataFolderPlaces places() const {
        return {std::nullopt, (dir.path() / "work").string(), (dir.path() / "home/.local/share").string(),
                installed.string()};
    }
    // Where the reader's data folder is.
    fs::path folder() const { return dir.path() / "home/.local/share/soravel"; }
    void expectInstalledBooksIn(const fs::path& where) const {
        for (const auto& name : suppliedFiles())
            EXPECT_EQ(fileBytes(where / name), fileBytes(installed / name)) << name;
    }
    // Fails every copy onto the data folder's copy of the settings file.
    void failCopies() {
        setCopyFaultHook([](const std::string& target) { return target.find("slxt.ini") != std::string::npos; });
    }

    testing::TestDirectory dir;
    fs::path installed = dir.path() / "usr/share/soravel";
};

TEST_F(DataFolderTest, FirstStartMakesTheFolderWithTheInstalledBooks) {
    const DataFolder chosen = prepareDataFolder(places(), unlocked);

    EXPECT_EQ(chosen.error, "");
    EXPECT_EQ(chosen.path, folder().string());
    expectInstalledBooksIn(folder());
    EXPECT_EQ(tree(folder()).size(), suppliedFiles().size());
}

TEST_F(DataFolderTest, NewerBooksReplaceTheCopiesAndLeaveTheReadersFiles) {
    ASSERT_EQ(prepareDataFolder(places(), unlocked).error, "");
    writeBytes(folder() / "wdsj.edb", "the reader's entries");
    writeBytes(folder() / "wdsj.edt", "the reader's long texts");
    fs::create_directory(folder() / "数据库备份");
    writeBytes(folder() / "数据库备份/wdsj.edb", "a backup");
    writeBytes(folder() / "notes.txt", "anything else");
    auto readers = tree(folder());
    for (const auto& name : suppliedFiles()) readers.erase((folder() / name).string());
    install("second");

    EXPECT_EQ(prepareDataFolder(places(), unlocked).error, "");

    expectInstalledBooksIn(folder());
    auto after = tree(folder());
    for (const auto& name : suppliedFiles()) after.erase((folder() / name).string());
    EXPECT_EQ(after, readers);
}

// The copies are compared byte for byte with the installed files: any
// difference brings every book in again, and none leaves the folder unwritten.
TEST_F(DataFolderTest, CopiesAreReplacedExactlyWhenAnyDiffers) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& copies)> change;
        bool copied;
    };
    const std::string last = suppliedFiles().back();
    const std::vector<Case> cases = {
        {"nothing", [](const fs::path&) {}, false},
        {"one byte, same length", [&](const fs::path& copies) { writeBytes(copies / last, last + " firsT"); }, true},
        {"a longer file", [&](const fs::path& copies) { writeBytes(copies / last, last + " first!"); }, true},
        {"a copy missing", [&](const fs::path& copies) { fs::remove(copies / last); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(prepareDataFolder(places(), unlocked).error, "");
        c.change(folder());
        int copies = 0;
        setCopyFaultHook([&](const std::string&) {
            ++copies;
            return false;
        });

        EXPECT_EQ(prepareDataFolder(places(), unlocked).error, "");

        EXPECT_EQ(copies > 0, c.copied);
        expectInstalledBooksIn(folder());
        setCopyFaultHook(nullptr);
    }
}

TEST_F(DataFolderTest, AFailedCopyLeavesEveryBookAsItWas) {
    ASSERT_EQ(prepareDataFolder(places(), unlocked).error, "");
    writeBytes(folder() / "wdsj.edb", "the reader's entries");
    const auto before = tree(dir.path() / "home");
    install("second");
    failCopies();

    const DataFolder chosen = prepareDataFolder(places(), unlocked);

    EXPECT_EQ(chosen.path, "");
    EXPECT_NE(chosen.error.find("无法把书库复制到数据文件夹：\n" + folder().string()), std::string::npos)
        << chosen.error;
    EXPECT_EQ(tree(dir.path() / "home"), before);
}

// A start killed while it puts newer books in place leaves the folder to the
// next start, which undoes the cut copy before it copies them again.
TEST_F(DataFolderTest, AnUpdateCutOffIsUndoneByTheNextStart) {
    struct Cut {};
    ASSERT_EQ(prepareDataFolder(places(), unlocked).error, "");
    install("second");
    int renames = 0;
    setFileStepHook([&](FileStep step, const std::string&) -> bool {
        if (step == FileStep::Rename && ++renames == 3) throw Cut{};
        return false;
    });
    EXPECT_THROW(prepareDataFolder(places(), unlocked), Cut);
    setFileStepHook(nullptr);
    ASSERT_TRUE(fs::exists(folder() / ".copying"));

    EXPECT_EQ(prepareDataFolder(places(), unlocked).error, "");

    expectInstalledBooksIn(folder());
    EXPECT_FALSE(fs::exists(folder() / ".copying"));
}

TEST_F(DataFolderTest, AFailedFirstStartLeavesNoFolders) {
    failCopies();

    const DataFolder chosen = prepareDataFolder(places(), unlocked);

    EXPECT_EQ(chosen.path, "");
    EXPECT_NE(chosen.error.find(folder().string()), std::string::npos) << chosen.error;
    EXPECT_FALSE(fs::exists(dir.path() / "home"));
}

// A folder another program holds is left to it: that program brings in the
// books.
TEST_F(DataFolderTest, AFolderHeldElsewhereIsLeftAsItIs) {
    ASSERT_EQ(prepareDataFolder(places(), unlocked).error, "");
    const auto before = tree(folder());
    install("second");

    const DataFolder chosen = prepareDataFolder(places(), [](const std::string&) { return false; });

    EXPECT_EQ(chosen.error, "");
    EXPECT_EQ(chosen.path, folder().string());
    EXPECT_TRUE(chosen.heldElsewhere);
    EXPECT_EQ(tree(folder()), before);
}

// Two starts at the same moment on a first run: one makes the folder and
// brings in the books, the other shares it; neither fails or removes it.
TEST_F(DataFolderTest, TwoFirstStartsTogetherShareTheNewFolder) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<pid_t> starts;
        for (int i = 0; i < 2; ++i) {
            const pid_t pid = fork();
            if (pid == 0) _exit(prepareDataFolder(places(), lockDataFolder).error.empty() ? 0 : 1);
            starts.push_back(pid);
        }
        for (pid_t pid : starts) {
            int status = -1;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        expectInstalledBooksIn(folder());
        fs::remove_all(dir.path() / "home");
    }
}

TEST_F(DataFolderTest, AFileInPlaceOfTheFolderIsLeftAndNamed) {
    fs::create_directories(folder().parent_path());
    writeBytes(folder(), "a file of that name");
    const auto before = tree(dir.path());

    const DataFolder chosen = prepareDataFolder(places(), unlocked);

    EXPECT_EQ(chosen.path, "");
    EXPECT_NE(chosen.error.find("无法建立数据文件夹：\n" + folder().string()), std::string::npos) << chosen.error;
    EXPECT_EQ(tree(dir.path()), before);
}

// The named folder and a current directory holding the books are taken as
// they are; without either, and without installed books, nothing is made.
TEST_F(DataFolderTest, ChoosesTheFolder) {
    struct Case {
        const char* name;
        std::function<void(DataFolderPlaces&)> arrange;
        std::string path;   // relative to the test's folder; empty for none
        std::string error;  // a part of the message
    };
    const std::vector<Case> cases = {
        {"the named folder", [&](DataFolderPlaces& p) { p.requested = (dir.path() / "work").string(); }, "work", ""},
        {"a named folder that is missing",
         [&](DataFolderPlaces& p) { p.requested = (dir.path() / "elsewhere").string(); }, "",
         "找不到数据文件夹：\n" + (dir.path() / "elsewhere").string()},
        {"the current directory with the books",
         [&](DataFolderPlaces& p) { writeBytes(fs::path(p.currentDirectory) / "data.edb", "books"); }, "work", ""},
        {"no installed books", [&](DataFolderPlaces&) { fs::remove(installed / suppliedFiles().front()); }, "",
         (dir.path() / "work").string() + "（当前文件夹，其中没有 data.edb）\n" + installed.string()},
        {"no home", [](DataFolderPlaces& p) { p.dataHome.clear(); }, "", "HOME 和 XDG_DATA_HOME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderPlaces p = places();
        c.arrange(p);

        const DataFolder chosen = prepareDataFolder(p, unlocked);

        EXPECT_EQ(chosen.path, c.path.empty() ? "" : (dir.path() / c.path).string());
        if (c.error.empty()) {
            EXPECT_EQ(chosen.error, "");
        } else {
            EXPECT_NE(chosen.error.find(c.error), std::string::npos) << chosen.error;
        }
        EXPECT_FALSE(fs::exists(dir.path() / "home"));
        fs::remove(dir.path() / "work/data.edb");
        install("first");
    }
}

TEST(DataHome, FollowsTheXdgRules) {
    EXPECT_EQ(dataHome("/data", "/home/reader"), "/data");
    EXPECT_EQ(dataHome("", "/home/reader"), "/home/reader/.local/share");
    EXPECT_EQ(dataHome("relative/data", "/home/reader"), "/home/reader/.local/share");
    EXPECT_EQ(dataHome(nullptr, "/home/reader"), "/home/reader/.local/share");
    EXPECT_EQ(dataHome(nullptr, nullptr), "");
}

}  // namespace
}  // namespace soravel
