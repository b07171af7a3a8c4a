// "前插" at record 1 rewrites every record of the personal database. The
// program running it is killed at random moments; every time, the database
// must open afterwards, pass the thorough check and hold exactly the records
// from before or exactly those from after the insertion.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "data/layouts.h"
#include "platform/record_store.h"
#include "test_directory.h"

extern char** environ;

namespace fs = std::filesystem;

namespace soravel {
namespace {

using Records = std::vector<std::vector<std::string>>;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 2000;
constexpr int kKills = 60;

void makeLargePersonalDatabase() {
    ASSERT_TRUE(createDatabase("wdsj", layoutFields(Layout::Therapy)));
    ASSERT_TRUE(openDatabase("wdsj"));
    {
        Transaction transaction;
        for (int i = 0; i < kRecords; ++i) {
            const std::string n = std::to_string(i);
            ASSERT_TRUE(appendRecord({"分类" + std::to_string(i / 40), "食疗" + n, std::string(120, 'a') + n,
                                      "做法" + n, "服法" + n, "功效" + n}));
        }
        ASSERT_TRUE(transaction.commit());
    }
    closeDatabase();
}

// The real program under the scenario driver, talked to through pipes.
class Program {
public:
    Program() {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        char* argv[] = {const_cast<char*>(SORAVEL_DRIVER), nullptr};
        if (posix_spawn(&pid_, SORAVEL_DRIVER, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        commands_ = in[1];
        answers_ = fdopen(out[0], "r");
    }
    ~Program() {
        kill();
        if (commands_ >= 0) close(commands_);
        if (answers_) fclose(answers_);
    }

    bool started() { return pid_ > 0 && readLine() == "ready"; }

    // Sends a command without waiting for its answer.
    void send(const std::string& command) {
        const std::string line = command + "\n";
        ASSERT_EQ(write(commands_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    // Waits for the command's "ok"; false on an error or an early end.
    bool finished() {
        for (std::string line = readLine(); !line.empty(); line = readLine()) {
            if (line == "ok") return true;
            if (line.rfind("error", 0) == 0) return false;
        }
        return false;
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    std::string readLine() {
        char buffer[4096];
        if (!answers_ || !fgets(buffer, sizeof buffer, answers_)) return {};
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    FILE* answers_ = nullptr;
};

// A fresh copy of the database, with no journal left from before.
void restoreDatabase() {
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.is_regular_file()) fs::remove(entry.path());
    }
    for (const char* name : {"wdsj.edb", "wdsj.edt"}) fs::copy_file(fs::path("pristine") / name, name);
}

// Waits for the program to start and prepares "前插" before the first entry;
// the save is still to be clicked.
void prepareInsertion(Program& program) {
    ASSERT_TRUE(program.started());
    for (const char* command :
         {"click main 图形按钮4", "select main 树型框1 1", "toolbar main 工具条2 2", "type main 编辑框7 新名"}) {
        program.send(command);
        ASSERT_TRUE(program.finished()) << command;
    }
}

bool leftAJournal() {
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename().string().find("-journal") != std::string::npos && entry.file_size() > 0)
            return true;
    }
    return false;
}

Records recordsOnDisk() {
    EXPECT_TRUE(openDatabase("wdsj")) << lastOpenError();  // rolls back what a killed write left
    closeDatabase();
    EXPECT_EQ(checkDatabaseFiles("wdsj"), std::vector<std::string>{});
    const auto contents = readDatabaseFile("wdsj");
    EXPECT_TRUE(contents) << lastOpenError();
    return contents ? contents->records : Records{};
}

TEST(CrashSafety, KilledInsertionLeavesTheRecordsFromBeforeOrAfter) {
    signal(SIGPIPE, SIG_IGN);
    testing::TestDirectory dir;
    // The program reads its settings from this folder, not the real home's.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        setenv(variable, dir.path().c_str(), 1);
    }
    makeLargePersonalDatabase();
    fs::create_directory("pristine");
    for (const char* name : {"wdsj.edb", "wdsj.edt"}) fs::copy_file(name, fs::path("pristine") / name);
    const Records before = recordsOnDisk();
    ASSERT_EQ(before.size(), static_cast<size_t>(kRecords));
    Records after = before;
    after.insert(after.begin(), {before[0][0], "新名", "", "", "", ""});

    // One save uninterrupted, to learn how long it takes.
    Clock::duration saveTime;
    {
        restoreDatabase();
        Program program;
        ASSERT_NO_FATAL_FAILURE(prepareInsertion(program));
        const auto start = Clock::now();
        program.send("click main 按钮4");
        ASSERT_TRUE(program.finished());
        saveTime = Clock::now() - start;
    }
    ASSERT_EQ(recordsOnDisk(), after);

    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() * 5 / 4);
    int interruptedWrites = 0;
    for (int run = 0; run < kKills; ++run) {
        const std::chrono::microseconds delay(moment(random));
        restoreDatabase();
        {
            Program program;
            ASSERT_NO_FATAL_FAILURE(prepareInsertion(program));
            program.send("click main 按钮4");
            std::this_thread::sleep_for(delay);
            program.kill();
        }
        if (leftAJournal()) ++interruptedWrites;
        const Records seen = recordsOnDisk();
        ASSERT_TRUE(seen == before || seen == after)
            << "killed after " << delay.count() << " µs: " << seen.size() << " records";
    }
    // Most kills must land inside the write, or the test shows nothing.
    EXPECT_GT(interruptedWrites, kKills / 4);
}

}  // namespace
}  // namespace soravel
