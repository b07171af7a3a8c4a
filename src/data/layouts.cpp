/*
 * Gives each of the four layouts the fields its database is created with and the keys of its
 * content sources. Both functions switch over the same enum, so a new layout needs a case in each.
 */
#include "data/layouts.h"

namespace soravel {

std::vector<FieldDescription> layoutFields(Layout layout) {
    using enum FieldType;
    switch (layout) {
        case Layout::Therapy:
            return {{"分类", Text, 50},    {"名称", Text, 20},    {"原料", LongText, 0},
                    {"制作", LongText, 0}, {"服法", LongText, 0}, {"功效", LongText, 0}};
        case Layout::Food:
            return {{"食品分类", Text, 50},    {"食品名称", Text, 20},    {"营养成分", LongText, 0},
                    {"营养分析", LongText, 0}, {"食疗须知", LongText, 0}, {"食疗小方", LongText, 0}};
        case Layout::Incompatibility:
            return {{"食物一", Text, 20}, {"食物二", Text, 20}, {"相克内容", Text, 1000}};
        case Layout::Facts:
            return {{"食物", Text, 20},   {"类别", Text, 10}, {"项目", Text, 20}, {"数值", Text, 20},
                    {"数值二", Text, 20}, {"依据", Text, 10}, {"说明", Text, 200}};
    }
    // Reached only when `layout` holds a value outside the four enumerators; the result is then an
    // empty list.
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
        case Layout::Facts:
            // Facts has seven fields but no keys.
            return {};
    }
    return {};
}

}  // namespace soravel
