// Writes the other names of foods from content/search/other_names.toml as a
// C++ source: each [[group]]'s names, the groups ended by a null pointer.
// The [[distinct]] pairs are never joined, so they need no table.
// Usage: other_names_table other_names.toml OUTPUT.cpp
#include <toml++/toml.h>

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: other_names_table other_names.toml OUTPUT.cpp\n";
        return 2;
    }
    toml::table source;
    try {
        source = toml::parse_file(argv[1]);
    } catch (const toml::parse_error& error) {
        std::cerr << argv[1] << ": " << error.description() << "\n";
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Generated from other_names.toml by tools/generate/other_names_table.cpp.\n"
           "#include \"find/other_names.h\"\n\nnamespace soravel {\n\nnamespace {\n\nconst char* const kNames[] = {\n";
    const toml::array* groups = source["group"].as_array();
    for (size_t g = 0; groups && g < groups->size(); ++g) {
        const toml::array* names = (*groups)[g].as_table() ? (*(*groups)[g].as_table())["names"].as_array() : nullptr;
        if (!names) {
            std::cerr << argv[1] << ": group " << g + 1 << " has no names\n";
            return 1;
        }
        out << "   ";
        for (const auto& name : *names) {
            const auto text = name.value<std::string>();
            if (!text || text->find_first_of("\"\\\n") != std::string::npos) {
                std::cerr << argv[1] << ": group " << g + 1 << " has a name that is no plain text\n";
                return 1;
            }
            out << " \"" << *text << "\",";
        }
        out << " nullptr,\n";
    }
    out << "};\n\n}  // namespace\n\nstd::span<const char* const> otherNameGroups() { return kNames; }\n\n}  // "
           "namespace soravel\n";
    return out ? 0 : 1;
}
