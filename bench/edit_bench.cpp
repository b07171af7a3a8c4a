// "前插" before the first of 10,000 personal records, clicked through the save
// handler with the tree rebuild, beside a raw SQLite transaction that rewrites
// all six fields of the same records on the same files. The ratio is what
// shifting the records one by one through the record store costs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "app/program.h"
#include "data/layouts.h"
#include "platform/driver_support.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"
#include "test_directory.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

constexpr int kRecords = 10000;

std::vector<std::string> record(int i) {
    const std::string n = std::to_string(i);
    return {"分类" + std::to_string(i / 50),      "食疗" + n,   "原料：" + std::string(60, 'a') + n,
            "制作：" + std::string(120, 'b') + n, "服法：" + n, "功效：" + std::string(40, 'c') + n};
}

void makePersonalDatabase() {
    createDatabase("wdsj", layoutFields(Layout::Therapy));
    openDatabase("wdsj");
    {
        Transaction transaction;
        for (int i = 0; i < kRecords; ++i) appendRecord(record(i));
        transaction.commit();
    }
    closeDatabase();
    fs::create_directory("pristine");
    for (const char* file : {"wdsj.edb", "wdsj.edt"}) fs::copy_file(file, fs::path("pristine") / file);
}

struct AnswerOk : DialogHook {
    int message(const std::string&, int, const std::optional<std::string>&) override { return kAnswerYes; }
    std::optional<std::string> input(const std::string&, const std::string&) override { return std::nullopt; }
};

void BM_InsertBeforeFirstRecord(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        driver::click("main", "图形按钮1", error);  // closes the personal database
        for (const char* file : {"wdsj.edb", "wdsj.edt"}) {
            fs::copy_file(fs::path("pristine") / file, file, fs::copy_options::overwrite_existing);
        }
        driver::click("main", "图形按钮4", error);
        driver::userSelect("main", "树型框1", 1, error);
        driver::clickToolbar("main", "工具条2", 2, error);
        driver::type("main", "编辑框7", "新名", error);
        driver::settle();
        state.ResumeTiming();
        driver::click("main", "按钮4", error);
        driver::settle();
        state.PauseTiming();
        if (recordCount() != kRecords + 1 || itemCount("main", "树型框1") != kRecords + kRecords / 50 + 1) {
            state.SkipWithError("the insertion did not happen");
        }
        state.ResumeTiming();
    }
}

void BM_RawSqliteRewrite(benchmark::State& state) {
    std::string error;
    driver::click("main", "图形按钮1", error);  // the program lets go of the files
    sqlite3* db = nullptr;
    sqlite3_open("wdsj.edb", &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; ATTACH 'wdsj.edt' AS lt; "
                 "PRAGMA lt.journal_mode = DELETE",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "UPDATE record SET f1 = ?2, f2 = ?3 WHERE id = ?1", -1, &update, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO lt.longtext(rec, field, value) VALUES (?1, ?2, ?3)", -1, &put,
                       nullptr);
    std::vector<std::vector<std::string>> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(record(i));
    int shift = 0;
    for (auto _ : state) {
        ++shift;  // new contents every time, as the insertion writes
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int id = 1; id <= kRecords; ++id) {
            const auto& texts = records[static_cast<size_t>((id + shift) % kRecords)];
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
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
    }
    sqlite3_finalize(update);
    sqlite3_finalize(put);
    sqlite3_close(db);
}

BENCHMARK(BM_InsertBeforeFirstRecord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawSqliteRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the ratio of the two after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace
}  // namespace soravel

int main(int argc, char** argv) {
    using namespace soravel;
    driver::startToolkit(argc, argv);
    benchmark::Initialize(&argc, argv);
    testing::TestDirectory dir;
    makePersonalDatabase();
    AnswerOk answers;
    setDialogHook(&answers);
    startProgram();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double insert = reporter.times["BM_InsertBeforeFirstRecord/real_time"];
    const double raw = reporter.times["BM_RawSqliteRewrite/real_time"];
    if (insert > 0 && raw > 0) std::printf("前插 / raw rewrite: %.2f (target within 3)\n", insert / raw);
    closeAllDatabases();
    return 0;
}
