#include "data/layouts.h"

#include <algorithm>

namespace soravel {

const std::vector<DatabaseKind>& databaseKinds() {
    static const std::vector<DatabaseKind> kinds = {
        {"data", "家庭食疗数据库", Layout::Therapy},
        {"swsj", "家庭食疗食物", Layout::Food},
        {"slys", "家庭食疗药膳", Layout::Therapy},
        {"wdsj", "我的家庭食疗", Layout::Therapy},
        {"xksj", "", Layout::Incompatibility},
    };
    return kinds;
}

const DatabaseKind* findDatabaseKind(const std::string& alias) {
    const auto& kinds = databaseKinds();
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const DatabaseKind& k) { return k.alias == alias; });
    return it == kinds.end() ? nullptr : &*it;
}

std::vector<std::string> suppliedDatabaseFiles() {
    std::vector<std::string> files;
    for (const DatabaseKind& kind : databaseKinds()) {
        if (kind.alias == "wdsj") continue;
        files.push_back(kind.alias + ".edb");
        const auto fields = layoutFields(kind.layout);
        if (std::any_of(fields.begin(), fields.end(),
                        [](const FieldDescription& f) { return f.type == FieldType::LongText; })) {
            files.push_back(kind.alias + ".edt");
        }
    }
    return files;
}

std::vector<FieldDescription> layoutFields(Layout layout) {
    using enum FieldType;
    switch (layout) {
    case Layout::Therapy:
        return {{"分类", Text, 50}, {"名称", Text, 20}, {"原料", LongText, 0},
                {"制作", LongText, 0}, {"服法", LongText, 0}, {"功效", LongText, 0}};
    case Layout::Food:
        return {{"食品分类", Text, 50}, {"食品名称", Text, 20}, {"营养成分", LongText, 0},
                {"营养分析", LongText, 0}, {"食疗须知", LongText, 0}, {"食疗小方", LongText, 0}};
    case Layout::Incompatibility:
        return {{"食物一", Text, 20}, {"食物二", Text, 20}, {"相克内容", Text, 1000}};
    }
    return {};
}

std::vector<std::string> layoutKeys(Layout layout) {
    switch (layout) {
    case Layout::Therapy:
        return {"category", "name", "ingredients", "preparation", "usage", "efficacy"};
    case Layout::Food:
        return {"category", "name", "nutrients", "analysis", "notes", "recipes"};
    case Layout::Incompatibility:
        return {"first", "second", "about"};
    }
    return {};
}

}  // namespace soravel
