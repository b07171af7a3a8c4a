// Copies of files as they were, kept in the folder "pristine" of the current
// directory: put back between runs, and compared to tell what a run changed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "test_directory.h"

namespace soravel::testing {

class PristineFiles {
public:
    // Copies the named files of the current directory.
    explicit PristineFiles(std::vector<std::string> names) : names_(std::move(names)) {
        std::filesystem::create_directory(kFolder);
        for (const auto& name : names_) {
            std::filesystem::copy_file(name, std::filesystem::path(kFolder) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // Puts the copies into `folder`, with nothing an earlier run left beside
    // them there: files whose names begin with theirs (journals) go too.
    void restore(const std::filesystem::path& folder = ".") const {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            for (const auto& name : names_) {
                if (entry.is_regular_file() && file.rfind(name, 0) == 0) std::filesystem::remove(entry.path());
            }
        }
        for (const auto& name : names_)
            std::filesystem::copy_file(std::filesystem::path(kFolder) / name, folder / name);
    }

    // Whether the files of the current directory still have their bytes.
    bool unchanged() const {
        for (const auto& name : names_) {
            if (fileBytes(name) != fileBytes(std::filesystem::path(kFolder) / name)) return false;
        }
        return true;
    }

private:
    static constexpr const char* kFolder = "pristine";
    std::vector<std::string> names_;
};

}  // namespace soravel::testing
