// soravel-driver: runs the program's real windows on the offscreen platform
// and takes commands from standard input, one a line, for scenario tests.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "data/catalogue.h"
#include "data/record_dump.h"
#include "find/find.h"
#include "forms/names.h"
#include "index/search_index.h"
#include "scripted_dialogs.h"
#include "store/clock.h"
#include "store/files.h"
#include "text/quoting.h"
#include "toolkit/chart.h"
#include "toolkit/data_folder_lock.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

using namespace soravel;

namespace {

// Splits a command line into words; quoted words take the usual escapes.
std::optional<std::vector<std::string>> words(const std::string& line) {
    // Only spaces separate words, and runs of them make no empty words; a quoted "" still gives an
    // empty word. An unquoted word ends only at a space, so a quote inside it is kept as is.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word += c;
                    continue;
                }
                // A backslash at the very end of the line makes the whole line malformed.
                if (i >= line.size()) return std::nullopt;
                const char e = line[i++];
                if (e == 'n')
                    word += '\n';
                else if (e == 'r')
                    word += '\r';
                else if (e == 't')
                    word += '\t';
                else if (e == '\\' || e == '"')
                    word += e;
                else
                    return std::nullopt;
            }
            // An unclosed quote, or text right after the closing quote as in "a"b, is malformed;
            // type main box "a b\"c" gives the words type, main, box and a b"c.
            if (!closed || (i < line.size() && line[i] != ' ')) return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ' ') word += line[i++];
        }
        out.push_back(word);
    }
    return out;
}

std::optional<std::string> fileBytes(const std::string& path) {
    // Read in binary so bytes come back unchanged; a file that cannot be opened gives no value,
    // which file, same and changed treat as missing.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int number(const std::string& word, bool& ok) {
    try {
        size_t used = 0;
        // The whole word must be used: 12x sets ok false. A non-number or a value out of int range
        // throws, giving ok false and 0.
        const int value = std::stoi(word, &used);
        ok = used == word.size();
        return value;
    } catch (...) {
        ok = false;
        return 0;
    }
}

// "2026-12-13" and "09:30" (or "09:30:15") as a local time.
std::optional<TimePoint> localTime(const std::string& date, const std::string& time) {
    DateTime t;
    char dash1 = 0, dash2 = 0, colon = 0;
    std::istringstream in(date + " " + time);
    in >> t.year >> dash1 >> t.month >> dash2 >> t.day >> t.hour >> colon >> t.minute;
    // The stream must yield year, dash, month, dash, day, hour, colon and minute in that order, so
    // 09:30 reads hour 9 and minute 30.
    if (!in || dash1 != '-' || dash2 != '-' || colon != ':') return std::nullopt;
    // Anything after the minutes must be a colon then seconds: 09:30:15 reads second 15 and 09:30x
    // fails. With nothing left, reading more fails and the time stands as read.
    if (char more = 0; in >> more && (more != ':' || !(in >> t.second))) return std::nullopt;
    return fromLocalDateTime(t);
}

// Whether this driver holds its folder, as the program started there would.
bool primary = false;

// Files' bytes as "snapshot" took them, for "changed" to compare.
std::map<std::string, std::optional<std::string>> snapshots;

// Action commands are refused with "ended" once the program has ended; queries such as running
// still answer.
bool isAction(const std::string& command) {
    for (const char* action : {"click", "toolbar", "menu", "select", "type", "close", "key", "check", "open", "choose",
                               "resize", "maximize", "wheel"}) {
        if (command == action) return true;
    }
    for (const char* pageAction : {"follow", "pdf"}) {
        if (command == pageAction) return true;
    }
    return false;
}

// The reading page's commands; false for any other command.
//   links WIN PAGE         link INDEX "TEXT" "TARGET" for each link, in page order
//   follow WIN PAGE INDEX  follows a link as a click on it would
//   pdf WIN FILE           导出 PDF…, FILE answering the file dialog
bool runPageCommand(const std::vector<std::string>& w, testing::ScriptedDialogs& dialogs, std::vector<std::string>& out,
                    std::string& error) {
    const std::string& command = w[0];
    const size_t n = w.size();
    bool ok = true;
    // Returns true whenever the command and word count match, even after an error, so run reports
    // that error instead of falling through to "malformed command".
    if (command == "links" && n == 3) {
        std::vector<driver::PageLinkShown> links;
        // On failure `error` is set and nothing is printed.
        if (!driver::pageLinks(w[1], w[2], links, error)) return true;
        for (size_t i = 0; i < links.size(); ++i)
            out.push_back("link " + std::to_string(i) + " " + soravel::quoted(links[i].text) + " " +
                          soravel::quoted(links[i].target));
    } else if (command == "follow" && n == 4) {
        const int link = number(w[3], ok);
        if (!ok) {
            error = "malformed command";
            return true;
        }
        driver::followPageLink(w[1], w[2], link, error);
    } else if (command == "pdf" && n == 3) {
        // The answer is queued before the click, so it is already waiting when the menu item shows
        // its file dialog.
        dialogs.queue.push_back({"file", w[2]});
        driver::clickMenu(w[1], ui::kPrintMenu, ui::kExportPdfItem, error);
    } else {
        return false;
    }
    return true;
}

// Runs one command; its result lines go into `out`. Returns the error, if any.
std::string run(const std::vector<std::string>& w, testing::ScriptedDialogs& dialogs,
                std::vector<std::string>& launched, std::vector<std::string>& out) {
    const std::string& command = w[0];
    const size_t n = w.size();
    std::string error;
    bool ok = true;
    // Checked before any dispatch, so page actions are refused too once the program has ended.
    if (isAction(command) && programEnded()) return "ended";
    if (runPageCommand(w, dialogs, out, error)) {
        // Page commands settle like every other command before their error is returned.
        driver::settle();
        return error;
    }
    if (command == "click" && n == 3) {
        driver::click(w[1], w[2], error);
    } else if (command == "toolbar" && n == 4) {
        const int button = number(w[3], ok);
        if (!ok) return "malformed command";
        driver::clickToolbar(w[1], w[2], button, error);
    } else if (command == "menu" && n == 3) {
        driver::clickMenu(ui::kMainWindow, w[1], w[2], error);
    } else if (command == "select" && n == 4) {
        const int item = number(w[3], ok);
        if (!ok) return "malformed command";
        driver::userSelect(w[1], w[2], item, error);
    } else if (command == "type" && n == 4) {
        driver::type(w[1], w[2], w[3], error);
    } else if (command == "close" && n == 2) {
        driver::pressCloseBox(w[1], error);
    } else if (command == "key" && n == 3) {
        driver::pressKeys(w[1], w[2], error);
    } else if (command == "check" && n == 4 && (w[3] == "0" || w[3] == "1")) {
        const BookInfo* book = findBook(w[2]);
        // Book aliases are resolved here; the book's enum value then picks its checkbox in the
        // find window.
        if (!book) return "unknown book " + w[2];
        driver::check(w[1], ui::kFindBookBoxes[static_cast<size_t>(book->book)], w[3] == "1", error);
    } else if (command == "results" && n == 2 && w[1] == ui::kFindWindow) {
        if (!isWindowOpen(w[1])) return "unknown window " + w[1];
        // The index's build ends first, and the list is made again from it.
        waitForSearchIndex();
        driver::settle();
        const auto& results = findResults();
        for (size_t i = 0; i < results.size(); ++i) {
            const FindResult& r = results[i];
            out.push_back("result " + std::to_string(i) + " " + bookInfo(r.book).alias + " " +
                          std::to_string(r.record) + " " + quoted(r.category) + " " + quoted(r.name) + " " +
                          quoted(fieldLabel(r.book, r.field)) + " " + quoted(r.snippet));
        }
        out.push_back("count " + std::to_string(results.size()));
    } else if (command == "open" && n == 3 && (w[1] == ui::kFindWindow || w[1] == ui::kRankingWindow)) {
        const int row = number(w[2], ok);
        if (!ok) return "malformed command";
        // The row is activated in whichever list the named window uses.
        driver::activateRow(w[1], w[1] == ui::kFindWindow ? ui::kFindResultList : ui::kRankingTable, row, error);
    } else if (command == "marks" && n == 3) {
        if (!driver::checkControl(w[1], w[2], error)) return error;
        for (const auto& marked : highlightedTexts(w[1], w[2])) out.push_back("mark " + quoted(marked));
    } else if (command == "completions" && n == 3) {
        if (!driver::checkControl(w[1], w[2], error)) return error;
        for (const auto& offered : completions(w[1], w[2])) out.push_back("completion " + quoted(offered));
    } else if (command == "choose" && n == 4) {
        const int index = number(w[3], ok);
        if (!ok) return "malformed command";
        // An edit box's offered completion, or a list's row.
        if (driver::isEditBox(w[1], w[2])) {
            driver::chooseCompletion(w[1], w[2], index, error);
        } else {
            driver::userSelect(w[1], w[2], index, error);
        }
    } else if (command == "focus" && n == 3) {
        driver::giveFocus(w[1], w[2], error);
    } else if (command == "focus" && n == 2) {
        std::string name;
        if (!driver::focusedControl(w[1], name, error)) return error;
        out.push_back("focus " + soravel::quoted(name));
    } else if (command == "resize" && n == 4) {
        const int width = number(w[2], ok);
        // If the width fails to parse, the height is not read and ok stays false.
        const int height = ok ? number(w[3], ok) : 0;
        if (!ok) return "malformed command";
        driver::resizeWindow(w[1], width, height, error);
    } else if (command == "maximize" && n == 2) {
        driver::maximizeWindow(w[1], error);
    } else if (command == "wheel" && n == 5) {
        const int steps = number(w[3], ok);
        if (!ok) return "malformed command";
        driver::turnWheel(w[1], w[2], steps, w[4], error);
    } else if (command == "zoom" && n == 2) {
        if (!driver::checkControl(w[1], "", error)) return error;
        out.push_back("zoom " + std::to_string(zoom()));
    } else if (command == "readonly" && n == 3) {
        if (!driver::checkControl(w[1], w[2], error)) return error;
        out.push_back(std::string("readonly ") + (isReadOnly(w[1], w[2]) ? "1" : "0"));
    } else if (command == "accessible" && n == 3) {
        std::string name;
        if (!driver::accessibleName(w[1], w[2], name, error)) return error;
        out.push_back("accessible " + soravel::quoted(name));
    } else if (command == "table" && n == 3) {
        std::vector<driver::ListRowShown> rows;
        int chosen = -1;
        if (!driver::listRows(w[1], w[2], rows, chosen, error)) return error;
        for (const auto& row : rows) {
            std::string line = "row";
            for (const auto& cell : row.texts) line.append(" ").append(soravel::quoted(cell));
            out.push_back(line);
        }
    } else if (command == "chart" && n == 3) {
        if (!driver::checkControl(w[1], w[2], error)) return error;
        for (const ChartBar& bar : chartBars(w[1], w[2])) {
            out.push_back("bar " + soravel::quoted(bar.label) + " " + chartAmountText(bar.amount) + " " +
                          soravel::quoted(bar.unit) + " " +
                          (bar.percent ? std::to_string(std::lround(*bar.percent)) : std::string("-")));
        }
    } else if (command == "list" && n == 3) {
        std::vector<driver::ListRowShown> rows;
        int chosen = -1;
        if (!driver::listRows(w[1], w[2], rows, chosen, error)) return error;
        for (size_t i = 0; i < rows.size(); ++i) {
            std::string line = "row " + std::to_string(i) + (rows[i].greyed ? " grey" : "");
            for (const auto& cell : rows[i].texts) line.append(" ").append(soravel::quoted(cell));
            out.push_back(line);
        }
        out.push_back("chosen " + std::to_string(chosen));
    } else if (command == "answer" && n >= 2) {
        const std::string& kind = w[1];
        if ((kind == "input" || kind == "file") && n == 3) {
            dialogs.queue.push_back({kind, w[2]});
        } else if (kind == "choose" && n == 3) {
            // The index only has to parse; it is queued as the original text.
            number(w[2], ok);
            if (!ok) return "malformed command";
            dialogs.queue.push_back({kind, w[2]});
        } else if ((kind == "yes" || kind == "no" || kind == "ok" || kind == "cancel") && n == 2) {
            // Yes, no, ok and cancel answers carry no text.
            dialogs.queue.push_back({kind, ""});
        } else {
            return "malformed command";
        }
    } else if ((command == "text" && (n == 2 || n == 3)) ||
               ((command == "visible" || command == "enabled") && n == 3)) {
        // Without a control name an empty string is passed, so the check and the query apply to
        // the window itself.
        const std::string control = n == 3 ? w[2] : "";
        if (!driver::checkControl(w[1], control, error)) return error;
        if (command == "text") out.push_back("text " + quoted(text(w[1], control)));
        if (command == "visible") out.push_back(std::string("visible ") + (isVisible(w[1], control) ? "1" : "0"));
        if (command == "enabled")
            out.push_back(std::string("enabled ") + (driver::isEnabled(w[1], control) ? "1" : "0"));
    } else if (command == "button" && n == 4) {
        int count = 0;
        const int button = number(w[3], ok);
        if (!ok) return "malformed command";
        if (!driver::toolButtonCount(w[1], w[2], count, error)) return error;
        // The index is checked against the toolbar's real button count before any state is read.
        if (button < 0 || button >= count) return "index out of range";
        // Enabled is reported as the inverse of the disabled state.
        out.push_back("button " + std::to_string(button) + " enabled " +
                      (buttonHasState(w[1], w[2], button, kButtonDisabled) ? "0" : "1") + " pressed " +
                      (buttonHasState(w[1], w[2], button, kButtonPressed) ? "1" : "0"));
    } else if (command == "geometry" && (n == 2 || n == 3)) {
        const std::string control = n == 3 ? w[2] : "";
        if (!driver::checkControl(w[1], control, error)) return error;
        const auto g = driver::geometry(w[1], control);
        out.push_back("geometry " + std::to_string(g.left) + " " + std::to_string(g.top) + " " +
                      std::to_string(g.width) + " " + std::to_string(g.height));
    } else if (command == "tree" && n == 3) {
        if (!driver::checkControl(w[1], w[2], error)) return error;
        if (!driver::isTree(w[1], w[2])) return w[2] + " is not a tree";
        for (int i = 0; i < itemCount(w[1], w[2]); ++i) {
            out.push_back("item " + std::to_string(i) + " " + std::to_string(parentItem(w[1], w[2], i)) + " " +
                          std::to_string(itemData(w[1], w[2], i)) + " " + (isItemExpanded(w[1], w[2], i) ? "1" : "0") +
                          " " + quoted(itemText(w[1], w[2], i)));
        }
        out.push_back("selected " + std::to_string(selectedItem(w[1], w[2])));
    } else if (command == "status" && n == 4) {
        const int part = number(w[3], ok);
        if (!ok) return "malformed command";
        std::string partText;
        if (!driver::statusPart(w[1], w[2], part, partText, error)) return error;
        out.push_back("status " + soravel::quoted(partText));
    } else if (command == "messages" && n == 1) {
        // The message lines replace the output rather than adding to it.
        out = dialogs.takeLines();
    } else if (command == "windows" && n == 1) {
        for (const auto& id : driver::openWindows()) out.push_back("window " + id);
    } else if (command == "active" && n == 1) {
        out.push_back("active " + driver::activeWindow());
    } else if (command == "instance" && n == 1) {
        out.push_back(std::string("instance ") + (primary ? "primary" : "secondary"));
    } else if (command == "running" && n == 1) {
        out.push_back(std::string("running ") + (programEnded() ? "0" : "1"));
    } else if (command == "launched" && n == 1) {
        out = std::move(launched);
        // A moved-from vector is valid but has unspecified contents, so it is cleared before it
        // collects the next launches.
        launched.clear();
    } else if (command == "records" && n == 2) {
        out = dumpRecords(w[1], error);
        if (!error.empty()) return error;
    } else if (command == "file" && (n == 2 || n == 3)) {
        // The file's bytes, or only its first N; binary files such as a PDF are
        // recognised by their first bytes.
        size_t limit = std::string::npos;
        if (n == 3) {
            const int count = number(w[2], ok);
            if (!ok || count < 0) return "malformed command";
            limit = static_cast<size_t>(count);
        }
        const auto bytes = fileBytes(w[1]);
        // With no limit substr takes the whole file; a limit of 0 prints an empty quoted string.
        out.push_back("file " + (bytes ? quoted(bytes->substr(0, limit)) : "missing"));
    } else if (command == "snapshot" && n == 2) {
        // A snapshot of a missing file stores no value, so changed reports 1 once the file appears
        // and 0 while it stays missing.
        snapshots[w[1]] = fileBytes(w[1]);
    } else if (command == "changed" && n == 2) {
        auto it = snapshots.find(w[1]);
        if (it == snapshots.end()) return "no snapshot of " + w[1];
        out.push_back(std::string("changed ") + (fileBytes(w[1]) == it->second ? "0" : "1"));
    } else if (command == "files" && n == 2) {
        std::error_code fault;
        std::vector<std::string> entries;
        // The error-code form throws nothing; on failure the loop sees no entries and `fault` is
        // set.
        for (const auto& entry : std::filesystem::directory_iterator(w[1], fault)) {
            entries.push_back((entry.is_directory() ? "folder " : "file ") +
                              soravel::quoted(entry.path().filename().string()));
        }
        if (fault) return "cannot list " + w[1];
        // Sorting makes the listing independent of directory order; every file line comes before
        // every folder line because "fil" sorts before "fol".
        std::sort(entries.begin(), entries.end());
        out = std::move(entries);
    } else if (command == "same" && n == 3) {
        // Reports 1 only when the first file exists, so two missing files give 0.
        out.push_back(std::string("same ") + (fileBytes(w[1]) && fileBytes(w[1]) == fileBytes(w[2]) ? "1" : "0"));
    } else if (command == "remove" && n == 2) {
        std::error_code fault;
        // remove returns false when there was nothing to remove, so a missing file is an error as
        // well.
        if (!std::filesystem::remove(w[1], fault)) return "cannot remove " + w[1];
    } else if (command == "menuitem" && n == 3) {
        std::string caption;
        bool enabled = false;
        if (!driver::menuItemState(ui::kMainWindow, w[1], w[2], caption, enabled, error)) return error;
        out.push_back("menuitem " + soravel::quoted(caption) + " enabled " + (enabled ? "1" : "0"));
    } else if (command == "clock" && n == 3) {
        // The program's clock stands at the local time given until set again.
        const auto time = localTime(w[1], w[2]);
        if (!time) return "malformed command";
        // The time is captured by value, so the hook keeps answering it until another clock
        // command replaces it.
        setClockHook([t = *time] { return t; });
    } else if (command == "touch" && n == 4) {
        const auto time = localTime(w[2], w[3]);
        if (!time) return "malformed command";
        std::error_code fault;
        // The parsed time is moved onto the file clock, then cast to the duration the filesystem's
        // time type uses.
        const auto fileTime = std::chrono::file_clock::from_sys(*time);
        std::filesystem::last_write_time(
            w[1], std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(fileTime), fault);
        if (fault) return "cannot touch " + w[1];
    } else if (command == "killat" && n == 2) {
        // The program dies as a kill would take it just before the Nth sync,
        // rename or removal of a file from now on.
        const int step = number(w[1], ok);
        if (!ok || step < 1) return "malformed command";
        // The counter is the hook's own copy: with killat 3 the first two steps pass and the third
        // kills the process before it happens.
        setFileStepHook([left = step](FileStep, const std::string&) mutable {
            // SIGKILL cannot be caught, so no handler or destructor runs and files stay as an
            // abrupt kill leaves them.
            if (--left == 0) ::kill(::getpid(), SIGKILL);
            return false;
        });
    } else if (command == "font" && n == 3) {
        // font WIN CONTROL|menu: the letters' size in pixels, zoom included.
        int pixels = 0;
        if (!driver::fontPixels(w[1], w[2], pixels, error)) return error;
        out.push_back("font " + std::to_string(pixels));
    } else if (command == "clipped" && n == 2) {
        // clipped WIN: "clipped NAME" for each visible text that does not fit
        // (see driver::clippedTexts for what counts and how parts are named).
        std::vector<std::string> names;
        if (!driver::clippedTexts(w[1], names, error)) return error;
        for (const auto& name : names) out.push_back("clipped " + name);
    } else if (command == "shot" && n == 3) {
        driver::screenshot(w[1], w[2], error);
    } else {
        return "malformed command";
    }
    // Every command that reaches here settles, including failed ones, before its error or results
    // are reported.
    driver::settle();
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    // The toolkit starts before the hooks are set and the program runs.
    driver::startToolkit(argc, argv);
    testing::ScriptedDialogs dialogs;
    std::vector<std::string> launched;
    // The hook points at this ScriptedDialogs, which lives until main returns.
    setDialogHook(&dialogs);
    // Each launch the program asks for is recorded as its kind followed by the quoted target, for
    // the launched command to report.
    setLaunchHook(
        [&](const std::string& kind, const std::string& target) { launched.push_back(kind + " " + quoted(target)); });
    // Started where another program works, the driver hands its request on
    // and opens no book, as the program would; it still answers "instance".
    const std::string folder = std::filesystem::current_path().string();
    // Only the instance that takes the folder lock runs the program; the result also answers the
    // instance command.
    primary = lockDataFolder(folder);
    if (primary)
        startProgram();
    else
        passRequestToFolderOwner(folder);
    driver::settle();
    // "ready" tells the reader that commands may now be sent; endl flushes it at once.
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        // A trailing carriage return is dropped so that CRLF input parses like LF input.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto w = words(line);
        // A blank line, or one of only spaces, is skipped with no reply at all.
        if (w && w->empty()) continue;
        std::vector<std::string> out;
        const std::string error = w ? run(*w, dialogs, launched, out) : "malformed command";
        // An error replies with a single error line, and any results already gathered are dropped.
        if (!error.empty()) {
            std::cout << "error " << error << std::endl;
            continue;
        }
        for (const auto& result : out) std::cout << result << "\n";
        // "ok" ends each successful reply; endl flushes so a reader waiting for it sees the whole
        // reply.
        std::cout << "ok" << std::endl;
    }
    return 0;
}
