// One program per data folder: a later start on the same folder brings the
// first program's main window to the front and ends without opening a book;
// programs on different folders run side by side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "driver_lines.h"
#include "driver_process.h"
#include "fixtures.h"
#include "test_directory.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using testing::DriverProcess;
using Lines = std::vector<std::string>;

// Every file under `root` with its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        files[entry.path().string()] = testing::fileBytes(entry.path());
    }
    return files;
}

class OneProgramPerFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing::buildFixtures({"data", "wdsj-entries"})); }
    testing::TestDirectory dir;
};

TEST_F(OneProgramPerFolder, ALaterStartRaisesTheFirstAndEndsWithoutOpeningABook) {
    DriverProcess first;
    ASSERT_TRUE(first.started());
    EXPECT_EQ(first.run("instance"), Lines{"instance primary"});
    first.run(testing::line::menu(ui::kFavouritesMenu, ui::kMyFavouritesItem));
    ASSERT_EQ(first.run("active"), Lines{std::string("active ") + ui::kFavouritesWindow});
    const auto before = tree(dir.path());

    const std::string start = "QT_QPA_PLATFORM=offscreen timeout 60 " + std::string(SORAVEL_PROGRAM) + " --data-dir " +
                              dir.path().string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(start.c_str()), 0);
    DriverProcess second;
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.run("instance"), Lines{"instance secondary"});
    EXPECT_EQ(second.run("windows"), Lines{});

    EXPECT_EQ(tree(dir.path()), before);
    // The request is taken as the first program's events run.
    Lines active;
    for (int i = 0; i < 50 && active != Lines{"active main"}; ++i) active = first.run("active");
    EXPECT_EQ(active, Lines{"active main"});
}

TEST_F(OneProgramPerFolder, ProgramsOnTwoFoldersRunSideBySide) {
    DriverProcess first;
    ASSERT_TRUE(first.started());
    testing::TestDirectory other;
    ASSERT_TRUE(testing::buildFixtures({"data", "wdsj-entries"}));
    DriverProcess second;
    ASSERT_TRUE(second.started());

    EXPECT_EQ(first.run("instance"), Lines{"instance primary"});
    EXPECT_EQ(second.run("instance"), Lines{"instance primary"});
}

TEST_F(OneProgramPerFolder, TheLockOfAProgramThatDiedIsTakenOver) {
    {
        DriverProcess killed;
        ASSERT_TRUE(killed.started());
        killed.kill();
    }
    ASSERT_TRUE(fs::exists("soravel.lock"));
    DriverProcess next;
    ASSERT_TRUE(next.started());

    EXPECT_EQ(next.run("instance"), Lines{"instance primary"});
}

}  // namespace
}  // namespace soravel
