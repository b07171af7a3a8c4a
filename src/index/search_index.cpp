#include "index/search_index.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "index/index_file.h"
#include "store/files.h"
#include "store/sqlite_handle.h"

namespace soravel {

using index_file::BookToIndex;
using index_file::Connection;
using index_file::Job;

namespace {

// --- the worker ---------------------------------------------------------------
//
// One thread runs one job at a time. The GUI thread hands it a job and takes
// the result up when the worker tells it (through `deliver`) or when it waits.

struct Worker {
    std::function<void(std::function<void()>)> deliver;
    std::mutex lock;
    std::condition_variable changed;
    std::shared_ptr<Job> next;     // handed over, not yet taken up
    std::shared_ptr<Job> running;  // taken up, not yet done
    bool stopping = false;
    std::thread thread;
};

Worker* worker = nullptr;  // set while a SearchIndexWorker lives; GUI thread only

// Takes up a job's result on the GUI thread, unless it was taken up already.
void takeUp(const std::shared_ptr<Job>& job);

// The worker's loop: runs each job handed over until it is told to stop. A
// job that throws has failed; nothing leaves the thread.
void work(Worker& w) {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(w.lock);
            w.changed.wait(hold, [&] { return w.stopping || w.next; });
            if (w.stopping) return;
            job = w.running = std::move(w.next);
        }
        try {
            index_file::runJob(*job);
        } catch (...) {
            job->ok = false;
        }
        {
            std::lock_guard<std::mutex> hold(w.lock);
            job->done = true;
            w.running.reset();
        }
        w.changed.notify_all();
        w.deliver([job] { takeUp(job); });
    }
}

// --- the state, on the GUI thread ---------------------------------------------

struct Index {
    std::vector<IndexedBook> books;
    int columns = 2;
    std::string dataDir;
    std::string path;
    std::unique_ptr<Connection> reader;  // open while the index answers
    std::vector<std::string> stamps;     // what the open index holds
    std::vector<bool> changed;           // written since the index last read the book
    std::vector<std::string> failedAt;   // the stamps a build failed on: not tried again for them
    std::shared_ptr<Job> job;            // at most one at a time
    bool askedAgain = false;             // a book changed while the job ran
    std::function<void()> listener;
    int generation = 0;
};

// Never destroyed: a worker that outlives the program's other objects still
// finds it when it stops.
Index& index() {
    static Index& state = *new Index;
    return state;
}

std::vector<std::string> currentStamps(const Index& s) {
    std::vector<std::string> stamps;
    for (const IndexedBook& book : s.books) stamps.push_back(index_file::bookStamp(s.dataDir, book.alias));
    return stamps;
}

// Takes up the result of the job that has ended. The job is gone from the
// state before anyone hears of it, so a listener may start the next one.
void finishJob() {
    Index& s = index();
    const std::shared_ptr<Job> job = std::move(s.job);
    ++s.generation;
    if (job->ok) {
        auto reader = std::make_unique<Connection>();
        if (index_file::open(*reader, job->path, false)) {
            s.reader = std::move(reader);
            s.stamps = job->stamps;
        }
    } else {
        for (const BookToIndex& book : job->books) s.failedAt.push_back(book.stamp);
    }
    if (s.listener) s.listener();
    if (std::exchange(s.askedAgain, false)) searchIndexReady();
}

bool jobDone(const Job& job) {
    if (!worker) return true;
    std::lock_guard<std::mutex> hold(worker->lock);
    return job.done;
}

void startJob(const std::vector<std::string>& stamps) {
    Index& s = index();
    auto job = std::make_shared<Job>();
    job->dataDir = s.dataDir;
    job->path = s.path;
    job->columns = s.columns;
    job->reindex = s.changed;
    for (size_t i = 0; i < s.books.size(); ++i) {
        BookToIndex book{static_cast<int>(i), s.books[i].alias, s.books[i].entryField, stamps[i], std::nullopt};
        if (s.books[i].writtenByUser) {
            book.contents = readDatabaseFile(s.dataDir + "/" + book.alias);
            if (!book.contents) book.contents = DatabaseContents{};  // a book that does not open has no entries
        }
        job->books.push_back(std::move(book));
    }
    s.changed.assign(s.books.size(), false);
    s.failedAt.clear();
    s.reader.reset();  // the job writes the file
    s.job = job;
    // Fails when the cache folder cannot be made: the job then finds no file
    // to write and ends failed.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(s.path).parent_path(), error);
    {
        std::lock_guard<std::mutex> hold(worker->lock);
        worker->next = std::move(job);
    }
    worker->changed.notify_all();
}

// Follows the current directory: another data directory has its own index.
void followDataDirectory() {
    Index& s = index();
    const std::string dir = currentDirectory();
    if (dir == s.dataDir) return;
    waitForSearchIndex();
    s.reader.reset();
    s.dataDir = dir;
    const std::string cache = index_file::cacheFolder();
    s.path = cache.empty() ? "" : cache + "/soravel/search-" + index_file::hexHash(dir) + ".sqlite";
    s.stamps.clear();
    s.failedAt.clear();
    s.changed.assign(s.books.size(), false);
    ++s.generation;
}

// Drops an index that failed a read: it is built again.
void dropReader() {
    Index& s = index();
    s.reader.reset();
    s.stamps.clear();
    ++s.generation;
    removeFile(s.path);
}

void takeUp(const std::shared_ptr<Job>& job) {
    if (index().job == job && jobDone(*job)) finishJob();
}

}  // namespace

SearchIndexWorker::SearchIndexWorker(std::function<void(std::function<void()>)> deliver) {
    auto* w = new Worker;
    w->deliver = std::move(deliver);
    w->thread = std::thread([w] { work(*w); });
    worker = w;
}

SearchIndexWorker::~SearchIndexWorker() {
    Worker* w = std::exchange(worker, nullptr);
    {
        std::lock_guard<std::mutex> hold(w->lock);
        w->stopping = true;
        if (w->running) w->running->cancelled = true;
    }
    w->changed.notify_all();
    w->thread.join();
    // A job never taken up, or cut short, leaves the index as it was.
    if (Index& s = index(); s.job) {
        s.job.reset();
        ++s.generation;
    }
    delete w;
}

void setIndexedBooks(std::vector<IndexedBook> books) {
    waitForSearchIndex();
    Index& s = index();
    s.books = std::move(books);
    s.columns = 2;
    for (const IndexedBook& book : s.books) s.columns = std::max(s.columns, book.fieldCount);
    s.dataDir.clear();
    s.reader.reset();
}

bool searchIndexReady() {
    followDataDirectory();
    Index& s = index();
    if (s.job) {
        if (!jobDone(*s.job)) return false;
        finishJob();
        if (s.job) return false;  // a listener asked again
    }
    if (s.path.empty() || !worker) return false;
    const std::vector<std::string> stamps = currentStamps(s);
    const bool changed = std::find(s.changed.begin(), s.changed.end(), true) != s.changed.end();
    if (s.reader && stamps == s.stamps && !changed) return true;
    if (stamps == s.failedAt && !changed) return false;
    startJob(stamps);
    return false;
}

bool searchIndexBuilding() {
    return index().job != nullptr;
}

void indexedBookChanged(const std::string& alias) {
    Index& s = index();
    for (size_t i = 0; i < s.books.size() && i < s.changed.size(); ++i) {
        if (s.books[i].alias == alias) s.changed[i] = true;
    }
    if (s.job) s.askedAgain = true;
    // Once the action that wrote has ended, the index takes the book up.
    if (!s.dataDir.empty() && worker) worker->deliver([] { searchIndexReady(); });
}

void setSearchIndexListener(std::function<void()> listener) {
    index().listener = std::move(listener);
}

void waitForSearchIndex() {
    Index& s = index();
    if (!s.job) return;
    if (worker) {
        std::unique_lock<std::mutex> hold(worker->lock);
        worker->changed.wait(hold, [&] { return s.job->done; });
    }
    finishJob();
}

std::string searchIndexPath() {
    followDataDirectory();
    return index().path;
}

int searchIndexGeneration() {
    return index().generation;
}

std::optional<std::vector<EntryKey>> indexCandidates(const std::vector<std::string>& foldedTexts) {
    Index& s = index();
    if (!s.reader) return std::nullopt;
    std::string expression;
    bool everything = foldedTexts.empty();
    for (const std::string& text : foldedTexts) {
        const std::string one = index_file::matchExpression(text);
        if (one.empty()) everything = true;
        expression += (expression.empty() ? "(" : " OR (") + one + ")";
    }
    sql::Statement st(s.reader->db, everything ? "SELECT id FROM entry ORDER BY id"
                                               : "SELECT rowid FROM words WHERE words MATCH ? ORDER BY rowid");
    if (!everything) st.bind(1, expression);
    std::vector<EntryKey> keys;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) keys.push_back(st.integer(0));
    if (rc != SQLITE_DONE) {
        dropReader();
        return std::nullopt;
    }
    return keys;
}

bool readIndexedNames(const std::function<void(EntryKey, const std::string&, const std::string&)>& take) {
    Index& s = index();
    if (!s.reader) return false;
    sql::Statement st(s.reader->db, "SELECT id, f1, f2 FROM entry ORDER BY id");
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) take(st.integer(0), st.text(1), st.text(2));
    if (rc == SQLITE_DONE) return true;
    dropReader();
    return false;
}

bool readIndexedEntries(const std::vector<EntryKey>& keys,
                        const std::function<void(EntryKey, const std::vector<std::string>&)>& take) {
    Index& s = index();
    if (!s.reader) return false;
    const int columns = s.columns;
    std::string body;
    for (int f = 3; f <= columns; ++f) body += ", b.f" + std::to_string(f);
    sql::Statement st(s.reader->db,
                      "SELECT e.f1, e.f2" + body + " FROM entry e JOIN body b ON b.id = e.id WHERE e.id = ?");
    std::vector<std::string> fields(static_cast<size_t>(columns));
    for (EntryKey key : keys) {
        st.bind(1, key);
        const int rc = st.step();
        if (rc != SQLITE_ROW) {
            dropReader();
            return false;
        }
        for (int f = 0; f < columns; ++f) fields[static_cast<size_t>(f)] = st.text(f);
        st.reset();
        take(key, fields);
    }
    return true;
}

}  // namespace soravel
