// Importing files into the notebook and exporting it: what each kind of file
// does, and that a refused or failed import leaves the files byte-identical.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "data/layouts.h"
#include "fixtures.h"
#include "forms/names.h"
#include "maintenance/maintenance.h"
#include "pristine_files.h"
#include "scripted_dialogs.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

using testing::fileBytes;
using Records = std::vector<std::vector<std::string>>;

struct ImportCase {
    const char* name;
    std::string file;
    std::string told;  // the message's text
    Records after;     // the notebook's records after the import; empty: as they were
};

const std::string kHeader = "[database]\nalias = \"wdsj\"\nupdated = \"\"\n";

std::string entry(const std::string& category, const std::string& name) {
    return "\n[[record]]\ncategory = \"" + category + "\"\nname = \"" + name +
           "\"\ningredients = \"\"\npreparation = \"\"\nusage = \"\"\nefficacy = \"\"\n";
}

std::vector<std::string> row(const std::string& category, const std::string& name, const std::string& text = "") {
    return {category, name, text, "", "", ""};
}

// wdsj-entries: K a, b, g, h; g without entries; L e. An entry of K goes
// into its group, after h; a new category at the end.
const ImportCase kCases[] = {
    {"Good",
     kHeader + entry("K", "新") + entry("Z", "z"),
     "已导入 2 条，跳过 0 条重复。",
     {row("K", "a", "a1"),
      {"K", "b", "b1", "", "", "b4"},
      row("K", "g", "g1"),
      row("K", "h"),
      row("K", "新"),
      row("g", ""),
      row("L", "e", "e1"),
      row("Z", "z")}},
    {"Duplicates",
     kHeader + entry("K", "a") + entry("L", "新") + entry("L", "新"),
     "已导入 1 条，跳过 2 条重复。",
     {row("K", "a", "a1"),
      {"K", "b", "b1", "", "", "b4"},
      row("K", "g", "g1"),
      row("K", "h"),
      row("g", ""),
      row("L", "e", "e1"),
      row("L", "新")}},
    // Where and what, in the reader's language, never the parser's English.
    {"Malformed",
     kHeader + "\n[[record]]\ncategory = \"K\nname = \"x\"\n",
     "文件第 6 行第 14 列有误（不是有效的 TOML 写法），未导入任何条目。",
     {}},
    {"UnknownKey",
     kHeader + "\n[[record]]\ncolour = \"红\"\n",
     "文件第 6 行第 10 列有误（未知的键“colour”），未导入任何条目。",
     {}},
    {"WrongAlias",
     "[database]\nalias = \"data\"\n" + entry("K", "新"),
     "这不是我的家庭食疗导出的文件，未导入任何条目。",
     {}},
    {"EmptyFile", "", "文件第 1 行第 1 列有误（缺少 [database] 表），未导入任何条目。", {}},
    {"NoEntries", kHeader, "已导入 0 条，跳过 0 条重复。", {}},
};

class NotebookExchange : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::buildFixtures({"wdsj-entries"}));
        setDialogHook(&dialogs);
    }
    void TearDown() override {
        setDialogHook(nullptr);
        closeAllDatabases();
        useStoreContext(ui::kMainWindow);
    }
    std::string personalFiles() { return fileBytes("wdsj.edb") + fileBytes("wdsj.edt"); }
    Records records() { return readDatabaseFile("wdsj")->records; }
    // Runs "导入到我的家庭食疗…" on a file of these bytes; gives the message shown.
    std::string import(const std::string& bytes) {
        testing::writeBytes("in.toml", bytes);
        dialogs.queue.push_back({"file", "in.toml"});
        importNotebook();
        return dialogs.shown.empty() ? "" : dialogs.shown.back().text;
    }

    testing::TestDirectory dir;
    testing::ScriptedDialogs dialogs{Answer::Yes};
};

TEST_F(NotebookExchange, EachKindOfFileIsImportedOrRefusedWhole) {
    const std::string pristine = personalFiles();
    const testing::PristineFiles copies({"wdsj.edb", "wdsj.edt"});
    const Records before = records();
    for (const ImportCase& file : kCases) {
        SCOPED_TRACE(file.name);
        copies.restore();
        const std::string told = import(file.file);
        EXPECT_EQ(told, file.told);
        if (file.after.empty()) {
            EXPECT_EQ(personalFiles(), pristine);
            continue;
        }
        EXPECT_EQ(records(), file.after);
        EXPECT_EQ(checkDatabaseFiles("wdsj"), std::vector<std::string>{});
    }
}

TEST_F(NotebookExchange, AFailedWriteLeavesTheFilesByteIdentical) {
    // The main window holds the notebook read-only: the import's writes fail.
    ASSERT_TRUE(openDatabase("wdsj", Access::ReadOnly));
    const std::string pristine = personalFiles();
    EXPECT_EQ(import(kHeader + entry("K", "新")), "写入失败，未导入任何条目。");
    EXPECT_EQ(personalFiles(), pristine);
}

TEST_F(NotebookExchange, ExportWritesWhatTheContentToolExports) {
    dialogs.queue.push_back({"file", "out.toml"});
    exportNotebook();
    EXPECT_EQ(dialogs.shown.back().text, "已导出 5 条。");
    std::string tool;
    FILE* pipe = popen((std::string(SORAVEL_DB_TOOL) + " export wdsj").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) tool.append(buffer, got);
    pclose(pipe);
    EXPECT_EQ(fileBytes("out.toml"), tool);

    // Read back into an empty notebook, it gives the same records.
    const Records before = records();
    ASSERT_TRUE(openDatabase("wdsj"));
    {
        Transaction transaction;
        emptyDatabase();
        ASSERT_TRUE(transaction.commit());
    }
    closeAllDatabases();
    dialogs.queue.push_back({"file", "out.toml"});
    importNotebook();
    EXPECT_EQ(records(), before);
}

TEST_F(NotebookExchange, CancelledDialogsDoNothing) {
    const std::string pristine = personalFiles();
    importNotebook();
    exportNotebook();
    EXPECT_EQ(personalFiles(), pristine);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].line, "open \"导入到我的家庭食疗\" cancel");
    EXPECT_EQ(dialogs.shown[1].line, "save \"导出我的家庭食疗\" \"我的家庭食疗.toml\" cancel");
}

}  // namespace
}  // namespace soravel
