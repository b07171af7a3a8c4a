// Files written safely: a set of copies replaces every target or none, and a
// written file reaches the disk before it takes the old one's place.
#include "store/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "test_directory.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using testing::fileBytes;
using testing::writeBytes;

// Every file in the current directory with its bytes.
std::map<std::string, std::string> files() {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.is_regular_file()) out[entry.path().filename().string()] = fileBytes(entry.path());
    }
    return out;
}

class Files : public ::testing::Test {
protected:
    void TearDown() override { setFileStepHook(nullptr); }
    testing::TestDirectory dir;
};

// Whichever rename fails, the targets renamed before it are put back, one that
// did not exist is gone again, and nothing of the attempt is left.
TEST_F(Files, CopiesTogetherPutEveryTargetBackWhenAnyRenameFails) {
    fs::create_directory("new");
    for (const char* name : {"a", "b", "c"}) writeBytes(fs::path("new") / name, std::string("new ") + name);
    writeBytes("a", "old a");
    writeBytes("b", "old b");
    const std::vector<FileCopy> copies = {{"new/a", "a"}, {"new/b", "b"}, {"new/c", "c"}};
    for (const char* failing : {"a.part", "b.part", "c.part"}) {
        SCOPED_TRACE(failing);
        const auto before = files();
        setFileStepHook(
            [&](FileStep step, const std::string& path) { return step == FileStep::Rename && path == failing; });

        EXPECT_EQ(copyFilesTogether(copies), std::vector<std::string>{"new/" + std::string(1, failing[0])});

        EXPECT_EQ(files(), before);
    }
    setFileStepHook(nullptr);
    EXPECT_TRUE(copyFilesTogether(copies).empty());
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"a", "new a"}, {"b", "new b"}, {"c", "new c"}}));
}

TEST_F(Files, WriteFileSyncsTheFileBeforeItsRenameAndTheFolderAfter) {
    fs::create_directory("folder");
    std::vector<std::string> steps;
    setFileStepHook([&](FileStep step, const std::string& path) {
        const std::string shown = fs::path(path).filename().string();
        steps.push_back((step == FileStep::Sync ? "sync " : "rename ") +
                        (shown.rfind("notes.txt.new-", 0) == 0 ? std::string("notes.txt.new") : shown));
        return false;
    });

    ASSERT_TRUE(writeFile("folder/notes.txt", "bytes"));

    EXPECT_EQ(steps, (std::vector<std::string>{"sync notes.txt.new", "rename notes.txt.new", "sync folder"}));
    EXPECT_EQ(fileBytes("folder/notes.txt"), "bytes");
}

TEST_F(Files, AWriteWhoseSyncFailsLeavesTheFileAsItWas) {
    writeBytes("notes.txt", "old");
    setFileStepHook([](FileStep step, const std::string&) { return step == FileStep::Sync; });

    EXPECT_FALSE(writeFile("notes.txt", "new"));

    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"notes.txt", "old"}}));
}

}  // namespace
}  // namespace soravel
