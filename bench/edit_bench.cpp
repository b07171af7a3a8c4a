// "前插" before the first of 10,000 personal records, clicked through the save
// handler with the tree rebuild, beside a raw SQLite transaction that rewrites
// all six fields of the same records. Target: within 3x. The same for "撤销"
// of that insertion, which writes the records back and rebuilds the tree.
#include <sqlite3.h>

#include <filesystem>
#include <optional>

#include "bench_data.h"
#include "data/layouts.h"
#include "forms/names.h"
#include "pristine_files.h"
#include "store/record_store.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

constexpr int kRecords = 10000;

std::vector<std::string> record(int i) {
    const std::string n = std::to_string(i);
    return {"分类" + std::to_string(i / 50),      "食疗" + n,   "原料：" + std::string(60, 'a') + n,
            "制作：" + std::string(120, 'b') + n, "服法：" + n, "功效：" + std::string(40, 'c') + n};
}

// The personal database as made, put back before every measured action.
std::optional<testing::PristineFiles> pristine;

// A personal database of kRecords records in `dir`, which becomes the current
// directory, kept as a pristine copy too.
void makePersonalDatabase(const std::string& dir) {
    // The program an earlier benchmark started may hold another wdsj open.
    closeAllDatabases();
    fs::current_path(dir);
    createDatabase("wdsj", layoutFields(Layout::Therapy));
    openDatabase("wdsj");
    {
        Transaction transaction;
        for (int i = 0; i < kRecords; ++i) appendRecord(record(i));
        transaction.commit();
    }
    closeDatabase();
    pristine.emplace(std::vector<std::string>{"wdsj.edb", "wdsj.edt"});
}

// The floor: one transaction rewriting every field of every record.
void rawRewrite(const std::string& edb, const std::string& edt, int shift) {
    sqlite3* db = nullptr;
    sqlite3_open(edb.c_str(), &db);
    sqlite3_stmt* attach = nullptr;
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS lt", -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, edt.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "UPDATE record SET f1 = ?2, f2 = ?3 WHERE id = ?1", -1, &update, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO lt.longtext(rec, field, value) VALUES (?1, ?2, ?3)", -1, &put,
                       nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int id = 1; id <= kRecords; ++id) {
        const auto texts = record((id + shift) % kRecords);
        sqlite3_bind_int(update, 1, id);
        sqlite3_bind_text(update, 2, texts[0].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(update, 3, texts[1].c_str(), -1, SQLITE_STATIC);
        sqlite3_step(update);
        sqlite3_reset(update);
        for (int field = 3; field <= 6; ++field) {
            sqlite3_bind_int(put, 1, id);
            sqlite3_bind_int(put, 2, field);
            sqlite3_bind_text(put, 3, texts[static_cast<size_t>(field - 1)].c_str(), -1, SQLITE_STATIC);
            sqlite3_step(put);
            sqlite3_reset(put);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(update);
    sqlite3_finalize(put);
    sqlite3_close(db);
}

// Makes the personal database in the benchmark's own directory and times the
// raw rewrite of a copy of it: the floor.
double rewriteFloor(const std::string& key) {
    makePersonalDatabase(bench::scratchDirectory(key));
    fs::create_directory("raw");
    pristine->restore("raw");
    int shift = 0;
    return bench::bestMilliseconds(3, [&] { rawRewrite("raw/wdsj.edb", "raw/wdsj.edt", ++shift); });
}

// Lets go of the personal database, puts the pristine one back and prepares
// "前插" before its first record; the save is still to be clicked.
void prepareInsertion() {
    std::string error;
    driver::click(ui::kMainWindow, ui::kGeneralBookButton, error);
    pristine->restore();
    driver::click(ui::kMainWindow, ui::kPersonalBookButton, error);
    driver::userSelect(ui::kMainWindow, ui::kCategoryTree, 1, error);
    driver::clickToolbar(ui::kMainWindow, ui::kEditToolbar, static_cast<int>(ui::EditAction::InsertBefore), error);
    driver::type(ui::kMainWindow, ui::kTherapyName, "新名", error);
    driver::settle();
}

void BM_InsertBeforeFirstRecord(benchmark::State& state) {
    const double floor = rewriteFloor("edit");
    bench::useProgramIn(bench::scratchDirectory("edit"));
    std::string error;
    bench::measureAgainstFloor(
        state, floor, [&] { driver::click(ui::kMainWindow, ui::kTherapySaveButton, error); }, prepareInsertion);
    if (recordCount() != kRecords + 1) state.SkipWithError("the insertion did not happen");
}
BENCHMARK(BM_InsertBeforeFirstRecord)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_UndoInsertBeforeFirstRecord(benchmark::State& state) {
    const double floor = rewriteFloor("undo");
    bench::useProgramIn(bench::scratchDirectory("undo"));
    std::string error;
    bench::measureAgainstFloor(
        state, floor, [&] { driver::clickMenu(ui::kMainWindow, ui::kEditMenu, ui::kUndoItem, error); },
        [&] {
            prepareInsertion();
            driver::click(ui::kMainWindow, ui::kTherapySaveButton, error);
            driver::settle();
        });
    if (recordCount() != kRecords) state.SkipWithError("the undo did not happen");
}
BENCHMARK(BM_UndoInsertBeforeFirstRecord)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace soravel
