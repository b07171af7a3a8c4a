// A personal book whose file is a symbolic link to nothing, as on a drive
// that is not mounted, is named with the file it wants and never replaced by
// a new notebook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "driver_lines.h"
#include "driver_process.h"
#include "fixtures.h"
#include "test_directory.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

TEST(DanglingPersonalBook, IsNamedAndKept) {
    for (const auto& [file, other] : {std::pair{"wdsj.edb", "wdsj.edt"}, std::pair{"wdsj.edt", "wdsj.edb"}}) {
        SCOPED_TRACE(file);
        testing::TestDirectory dir;
        // Settings of its own: the program starts on the general book.
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        ASSERT_TRUE(testing::buildFixtures({"data", "wdsj-entries"}));
        fs::remove_all("wdsj.edb");
        fs::remove_all("wdsj.edt");
        const fs::path target = dir.path() / "unmounted" / file;
        fs::create_symlink(target, file);
        testing::DriverProcess program;
        ASSERT_TRUE(program.started());

        program.run(testing::line::click(ui::kPersonalBookButton));

        EXPECT_EQ(program.run("messages"),
                  std::vector<std::string>{"message 16 \"错误\" \"我的家庭食疗数据库文件 " + std::string(file) +
                                           " 是一个链接，它指向的文件不存在：\\n" + target.string() +
                                           "\\n可能那个磁盘没有连接。文件已保留，请检查数据文件！\" ok"});
        program.run(testing::line::menu(ui::kFileMenu, ui::kExitItem));
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_FALSE(fs::exists(fs::symlink_status(other)));
    }
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace soravel
