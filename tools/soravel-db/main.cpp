// soravel-db: builds the supplied databases and the facts book from their
// TOML sources, prints and exports databases, makes benchmark data, checks
// files, and estimates recipes from the facts book.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

#include "across_books.h"
#include "content_lint.h"
#include "data/catalogue.h"
#include "data/facts.h"
#include "data/layouts.h"
#include "data/record_dump.h"
#include "facts_lint.h"
#include "other_names.h"
#include "recipe_figures.h"
#include "store/files.h"
#include "store/record_store.h"
#include "synth.h"
#include "version.h"

namespace fs = std::filesystem;
using namespace soravel;

namespace {

// Printed on bad arguments. The 2 it returns becomes the exit status, apart from 1 for failures or
// found problems and 0 for success.
int usage() {
    std::cerr << "usage:\n"
                 "  soravel-db build --out DIR [--ini] FILE.toml... [FACTS_DIR other_names.toml]\n"
                 "  soravel-db dump DIR/ALIAS\n"
                 "  soravel-db export DIR/ALIAS\n"
                 "  soravel-db synth --records N --out DIR/ALIAS\n"
                 "  soravel-db check DIR/ALIAS\n"
                 "  soravel-db lint FILE.toml... [other_names.toml] [FACTS_DIR]\n"
                 "  soravel-db estimate DIR/FACTS \"RECIPE\"\n"
                 "  soravel-db nutrients DIR/FACTS\n"
                 "  soravel-db recipes DIR/FACTS FILE.toml...\n";
    return 2;
}

// One random_device draw in decimal, used to name the temporary build-N files.
std::string randomSuffix() {
    std::random_device random;
    return std::to_string(random());
}

// Errors go into error and are ignored, so absent files are no failure.
void removeDatabaseFiles(const std::string& name) {
    std::error_code error;
    fs::remove(name + ".edb", error);
    fs::remove(name + ".edt", error);
}

// Writes the records into a database under a temporary name inside `dir`;
// returns the temporary name, or empty on failure with nothing left behind.
std::string buildDatabase(const fs::path& dir, Layout layout, const std::vector<std::vector<std::string>>& records) {
    // The name is the path without extension; .edb and .edt are added to it.
    const std::string name = (dir / ("build-" + randomSuffix())).string();
    if (!createDatabase(name, layoutFields(layout))) return {};
    bool ok = openDatabase(name);
    if (ok) {
        {
            Transaction transaction;
            for (const auto& record : records) {
                if (!appendRecord(record)) break;
            }
            ok = transaction.commit();
        }
        closeDatabase();
    }
    if (ok) return name;
    removeDatabaseFiles(name);
    return {};
}

// Moves a built database over DIR/ALIAS; a stale .edt of the old one goes, and
// so do the old files' journals, which would otherwise be played into the new.
bool installDatabase(const std::string& built, const fs::path& dir, const std::string& alias) {
    std::error_code error;
    const fs::path target = dir / alias;
    // Stale journals go first, before any new file is moved in.
    fs::remove(target.string() + ".edb-journal", error);
    fs::remove(target.string() + ".edt-journal", error);
    if (fs::exists(built + ".edt")) {
        fs::rename(built + ".edt", target.string() + ".edt", error);
    } else {
        fs::remove(target.string() + ".edt", error);
    }
    // The .edb moves only if the .edt step raised no error.
    if (!error) fs::rename(built + ".edb", target.string() + ".edb", error);
    return !error;
}

int entryCount(const std::vector<std::vector<std::string>>& records) {
    int count = 0;
    // Category rows (those with an empty field 1) and records of one field are not counted; each
    // bool adds 0 or 1.
    for (const auto& record : records) count += record.size() > 1 && !record[1].empty();
    return count;
}

// slxt.ini beside the databases: the version, then each supplied book's
// entry count and date under its key. A book left out of this build keeps the
// count of the database already in `dir`.
bool writeSettings(const fs::path& dir, const std::vector<ContentSource>& sources) {
    std::string counts = "\n[sjkdx]\n", dates = "\n[cjsj]\n";
    // Only read-only books are listed. Incompatibility books get a date line but no count line. A
    // book with neither a source nor a readable database writes an empty count, and a book not in
    // this build writes an empty date.
    for (const BookInfo& book : books()) {
        if (!book.readOnly) continue;
        auto source =
            std::find_if(sources.begin(), sources.end(), [&](const ContentSource& s) { return s.alias == book.alias; });
        if (book.layout != Layout::Incompatibility) {
            std::string count;
            if (source != sources.end()) {
                count = std::to_string(entryCount(source->records));
            } else if (auto contents = readDatabaseFile((dir / book.alias).string())) {
                count = std::to_string(entryCount(contents->records));
            }
            counts += std::string(book.settingsKey) + "=" + count + "\n";
        }
        dates += std::string(book.settingsKey) + "=" + (source != sources.end() ? source->updated : "") + "\n";
    }
    return writeFile((dir / "slxt.ini").string(),
                     "[zxbb]\nrjbb=" + std::string(kProgramVersion) + "\n" + counts + dates);
}

// The facts from their folder, each food joined to its other names.
std::optional<FactsBook> readFacts(const std::string& folder, const std::string& otherNamesFile, std::string& error) {
    auto facts = readFactsSources(folder, error);
    if (!facts) return std::nullopt;
    std::vector<std::vector<std::string>> groups, distinct;
    // Without a table, addOtherNames still runs, with empty lists.
    if (!otherNamesFile.empty()) {
        const auto table = readOtherNames(otherNamesFile, error);
        if (!table) return std::nullopt;
        for (const auto& group : table->groups) groups.push_back(group.names);
        for (const auto& pair : table->distinct) distinct.push_back(pair.names);
    }
    addOtherNames(*facts, groups, distinct);
    return facts;
}

int build(const std::vector<std::string>& args) {
    fs::path out;
    bool ini = false;
    std::vector<std::string> files;
    std::string factsFolder, otherNamesFile;
    // Arguments may come in any order. An existing directory is the facts folder, with the last
    // one winning; a file named kOtherNamesFile is the table; everything else is a source.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (args[i] == "--ini") {
            ini = true;
        } else if (fs::is_directory(args[i])) {
            factsFolder = args[i];
        } else if (fs::path(args[i]).filename() == kOtherNamesFile) {
            otherNamesFile = args[i];
        } else {
            files.push_back(args[i]);
        }
    }
    // Something must be built: at least one source or a facts folder.
    if (out.empty() || (files.empty() && factsFolder.empty())) return usage();
    std::vector<ContentSource> sources;
    // records[i] and books[i] describe the same database; the facts book, if any, comes last.
    std::vector<std::vector<std::vector<std::string>>> records;
    std::vector<std::pair<std::string, Layout>> books;
    for (const auto& file : files) {
        std::string error;
        auto source = readContentSource(file, error);
        if (!source) {
            std::cerr << error << "\n";
            return 1;
        }
        // The personal database belongs to its user: a build never replaces it.
        const BookInfo* book = findBook(source->alias);
        // This is checked before anything is written, so a refused build leaves out untouched.
        if (book && !book->readOnly && fs::exists(out / book->recordFile())) {
            std::cerr << file << ":1: " << (out / book->recordFile()).string()
                      << " exists; the personal database is never replaced\n";
            return 1;
        }
        records.push_back(source->records);
        books.emplace_back(source->alias, source->layout);
        sources.push_back(std::move(*source));
    }
    if (!factsFolder.empty()) {
        std::string error;
        auto facts = readFacts(factsFolder, otherNamesFile, error);
        if (!facts) {
            std::cerr << error << "\n";
            return 1;
        }
        for (const auto& source : sources) {
            // The Foods source's categories are added to the facts before factsRecords is called.
            if (source.alias == bookInfo(Book::Foods).alias) addCategories(*facts, source.records);
        }
        records.push_back(factsRecords(*facts));
        books.emplace_back(factsBook().alias, factsBook().layout);
    }
    std::error_code error;
    // A failure here is not checked; it shows when buildDatabase cannot create its files.
    fs::create_directories(out, error);
    std::vector<std::string> built;
    // All books are built under temporary names before any is installed, so a failed build leaves
    // the databases already in out as they were.
    for (size_t i = 0; i < books.size(); ++i) {
        const std::string name = buildDatabase(out, books[i].second, records[i]);
        if (name.empty()) {
            std::cerr << "cannot write a database into " << out.string() << "\n";
            for (const auto& done : built) removeDatabaseFiles(done);
            return 1;
        }
        built.push_back(name);
    }
    for (size_t i = 0; i < books.size(); ++i) {
        if (!installDatabase(built[i], out, books[i].first)) {
            std::cerr << "cannot move " << books[i].first << " into " << out.string() << "\n";
            // Books installed before i stay in place; the failed build and those after it are
            // removed.
            for (size_t j = i; j < built.size(); ++j) removeDatabaseFiles(built[j]);
            return 1;
        }
        // This count includes category rows, unlike entryCount.
        std::cout << (out / books[i].first).string() << ": " << records[i].size() << " records\n";
    }
    // Written after installing, so a book absent from sources takes its count from the database
    // now in out.
    if (ini) {
        if (!writeSettings(out, sources)) {
            std::cerr << "cannot write " << (out / "slxt.ini").string() << "\n";
            return 1;
        }
        std::cout << (out / "slxt.ini").string() << "\n";
    }
    return 0;
}

int dump(const std::string& name) {
    std::string error;
    const auto lines = dumpRecords(name, error);
    // dumpRecords signals failure only through a non-empty error.
    if (!error.empty()) {
        std::cerr << error << "\n";
        return 1;
    }
    for (const auto& line : lines) std::cout << line << "\n";
    return 0;
}

int exportSource(const std::string& name) {
    const auto contents = readDatabaseFile(name);
    if (!contents) {
        std::cerr << lastOpenError() << "\n";
        return 1;
    }
    // The alias is the file name of the given path.
    const std::string alias = fs::path(name).filename().string();
    const BookInfo* book = findBook(alias);
    // A known alias takes the catalogue's layout. Otherwise three fields are read as a pair table,
    // and anything else as a therapy book.
    const Layout layout = book                           ? book->layout
                          : contents->fields.size() == 3 ? Layout::Incompatibility
                                                         : Layout::Therapy;
    std::cout << writeContentSource(alias, "", layout, contents->records);
    return 0;
}

int synth(const std::vector<std::string>& args) {
    int count = -1;
    std::string out;
    // Arguments are read in pairs, and a last unpaired argument is ignored. A non-numeric count
    // reads as 0, which builds an empty database; a missing or negative count gives usage.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--records") count = std::atoi(args[i + 1].c_str());
        if (args[i] == "--out") out = args[i + 1];
    }
    if (count < 0 || out.empty()) return usage();
    const fs::path target(out);
    std::error_code error;
    const BookInfo* book = findBook(target.filename().string());
    // Only a personal book's existing database is protected; a read-only target is replaced.
    if (fs::exists(target.string() + ".edb") && book && !book->readOnly) {
        std::cerr << target.string() << ".edb exists; the personal database is never replaced\n";
        return 1;
    }
    // A bare file name builds in the current directory.
    fs::create_directories(target.parent_path().empty() ? "." : target.parent_path(), error);
    const std::string built = buildDatabase(target.parent_path().empty() ? "." : target.parent_path(), Layout::Therapy,
                                            synthesizeRecords(count));
    if (built.empty() || !installDatabase(built, target.parent_path().empty() ? "." : target.parent_path(),
                                          target.filename().string())) {
        std::cerr << "cannot write " << out << "\n";
        return 1;
    }
    std::cout << out << ": " << count << " records\n";
    return 0;
}

// Prints ok only when checkDatabaseFiles finds nothing; any problem makes the exit status 1.
int check(const std::string& name) {
    const auto problems = checkDatabaseFiles(name);
    for (const auto& problem : problems) std::cout << problem << "\n";
    if (problems.empty()) std::cout << name << ": ok\n";
    return problems.empty() ? 0 : 1;
}

// The facts against the food book among the sources.
template <class Report>
void lintFactsFolder(const std::string& folder, const std::vector<ContentSource>& sources, Report report) {
    // Report is taken by value. lint's lambda captures its counter by reference, so the copy still
    // counts into the same found. The facts are read from their folder without other names.
    std::string error;
    const auto facts = readFactsSources(folder, error);
    if (!facts) {
        report(error);
        return;
    }
    auto foodBook = std::find_if(sources.begin(), sources.end(),
                                 [](const ContentSource& s) { return s.alias == bookInfo(Book::Foods).alias; });
    if (foodBook == sources.end()) {
        report(folder + ": the facts are checked against the food book; give its source too");
        return;
    }
    for (const auto& problem : lintFacts(*facts, *foodBook, folder)) report(problem);
}

// Each book and the table of other names by their own rules, then the rules
// across books on all of them together.
int lint(const std::vector<std::string>& files) {
    // Problems and read errors alike go to stdout through report and make the exit status 1. A
    // file that cannot be read is skipped, and the rest still run.
    if (files.empty()) return usage();
    int found = 0;
    const auto report = [&](const std::string& problem) {
        std::cout << problem << "\n";
        ++found;
    };
    std::vector<ContentSource> sources;
    std::optional<OtherNames> otherNames;
    std::string factsFolder;
    for (const auto& file : files) {
        std::string error;
        // A directory is the facts folder, with the last one winning; it is checked after all
        // sources are read.
        if (fs::is_directory(file)) {
            factsFolder = file;
            continue;
        }
        if (fs::path(file).filename() == kOtherNamesFile) {
            otherNames = readOtherNames(file, error);
            if (!otherNames) {
                report(error);
                continue;
            }
            for (const auto& problem : lintOtherNames(*otherNames, file)) report(problem);
            continue;
        }
        auto source = readContentSource(file, error);
        if (!source) {
            report(error);
            continue;
        }
        for (const auto& problem : lintContentSource(*source)) report(problem);
        sources.push_back(std::move(*source));
    }
    // The rules across books see only the sources that were read.
    for (const auto& problem : lintAcrossBooks(sources, otherNames ? &*otherNames : nullptr)) report(problem);
    if (!factsFolder.empty()) lintFactsFolder(factsFolder, sources, report);
    return found ? 1 : 0;
}

// Opens a built facts database; on failure the store's last error goes to stderr.
std::optional<FactsBook> openFacts(const std::string& name) {
    auto facts = readFactsBook(name);
    if (!facts) std::cerr << lastOpenError() << "\n";
    return facts;
}

int estimate(const std::string& name, const std::string& recipe) {
    const auto facts = openFacts(name);
    if (!facts) return 1;
    std::cout << estimateText(readIngredients(recipe, *facts), *facts);
    return 0;
}

// Every food's figures per 100 g as CSV, with a byte-order mark so that
// spreadsheets read it as UTF-8.
int exportNutrients(const std::string& name) {
    const auto facts = openFacts(name);
    if (!facts) return 1;
    std::cout << nutrientsCsv(*facts);
    return 0;
}

int recipes(const std::vector<std::string>& args) {
    // The first argument is the facts database and each one after it a source. The first
    // unreadable source stops the run before any output.
    if (args.size() < 2) return usage();
    const auto facts = openFacts(args[0]);
    if (!facts) return 1;
    std::vector<ContentSource> sources;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string error;
        auto source = readContentSource(args[i], error);
        if (!source) {
            std::cerr << error << "\n";
            return 1;
        }
        sources.push_back(std::move(*source));
    }
    std::cout << recipeFigures(sources, *facts);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Commands that parse their own arguments are tried first. estimate needs exactly two, and any
    // other count ends in usage.
    if (command == "build") return build(args);
    if (command == "synth") return synth(args);
    if (command == "lint") return lint(args);
    if (command == "recipes") return recipes(args);
    if (command == "estimate" && args.size() == 2) return estimate(args[0], args[1]);
    // The remaining commands take one path each.
    if (args.size() != 1) return usage();
    if (command == "dump") return dump(args[0]);
    if (command == "export") return exportSource(args[0]);
    if (command == "check") return check(args[0]);
    if (command == "nutrients") return exportNutrients(args[0]);
    return usage();
}
