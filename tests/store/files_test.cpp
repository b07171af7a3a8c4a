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

// A kill at any file-system step of a set of copies (stood for by a throw from
// the step, which leaves the files as a kill would) leaves targets that the next
// start settles to all old or all new, never a mix.
TEST_F(Files, CopiesCutAtAnyStepSettleToTheOldFilesOrTheNew) {
    struct Cut {};
    fs::create_directory("new");
    for (const char* name : {"a", "b", "c"}) writeBytes(fs::path("new") / name, std::string("new ") + name);
    const std::vector<FileCopy> copies = {{"new/a", "a"}, {"new/b", "b"}, {"new/c", "c"}};
    const auto targets = [] {
        std::vector<std::string> bytes;
        for (const char* name : {"a", "b", "c"}) bytes.push_back(fs::exists(name) ? fileBytes(name) : "");
        return bytes;
    };
    const std::vector<std::string> before = {"old a", "old b", ""}, after = {"new a", "new b", "new c"};
    bool cut = true;
    for (int cutAt = 0; cut; ++cutAt) {
        SCOPED_TRACE(cutAt);
        for (const auto& entry : fs::directory_iterator(".")) {
            if (entry.is_regular_file()) fs::remove(entry.path());
        }
        writeBytes("a", "old a");
        writeBytes("b", "old b");
        int step = 0;
        setFileStepHook([&](FileStep, const std::string&) -> bool {
            if (step++ == cutAt) throw Cut{};
            return false;
        });
        try {
            copyFilesTogether(copies);
            cut = false;
        } catch (const Cut&) {
        }
        setFileStepHook(nullptr);

        ASSERT_TRUE(settleFileCopies("."));

        EXPECT_TRUE(targets() == before || targets() == after) << targets()[0] << "|" << targets()[2];
        EXPECT_FALSE(fs::exists(".copying"));
    }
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
