/*
 * Turns a recipe's Estimate into the list its page shows. For each of six nutrients it gives a
 * rounded total, naming any foods that lack data, or only the lacking foods when there is no
 * total. Then it lists each uncounted ingredient except water, with its reason, and adds a closing
 * caveat when any total was shown.
 */
#include "browse/recipe_estimate.h"

#include <cmath>
#include <string>

namespace soravel {

namespace {

constexpr Nutrient kShown[] = {Nutrient::Energy,       Nutrient::Protein, Nutrient::Fat,
                               Nutrient::Carbohydrate, Nutrient::Fibre,   Nutrient::Sodium};

// An estimate claims no more than whole kilocalories and milligrams, or a
// tenth of a gram.
std::string roundedText(double value, const NutrientInfo& info) {
    // A unit of 克 keeps one decimal: 12.34 × 10 is 123.4, rounded to 123 and divided back to 12.3.
    // Any other unit rounds to a whole number, so 86.6 becomes 87.
    const double step = std::string_view(info.unit) == "克" ? 10 : 1;
    return figureText(std::round(value * step) / step);
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // 、 goes only between names, never before the first; an empty list gives an empty string.
    for (const std::string& name : names) out += (out.empty() ? "" : "、") + name;
    return out;
}

}  // namespace

PageList estimateList(const Estimate& estimate) {
    PageList list{"营养估算（全方合计）", {}};
    bool anyFigure = false;
    for (Nutrient nutrient : kShown) {
        const NutrientInfo& info = nutrientInfo(nutrient);
        const auto n = static_cast<size_t>(nutrient);
        const std::string name = std::string(info.name) + "：";
        const std::vector<std::string>& lacking = estimate.lacking[n];
        if (const auto& total = estimate.total[n]) {
            anyFigure = true;
            std::string line = name + "约 " + roundedText(*total, info) + " " + info.unit;
            if (!lacking.empty()) line += "（部分食物缺少数据：" + joined(lacking) + "）";
            list.lines.push_back({line, {}});
        } else if (!lacking.empty()) {
            list.lines.push_back({name + "缺少数据（" + joined(lacking) + "）", {}});
        }
    }
    // This line appears only when no nutrient had a total and some ingredient was left out. A
    // recipe with no ingredients gets no lines at all.
    if (!anyFigure && !estimate.uncounted.empty()) list.lines.push_back({"没有能计算的原料。", {}});
    for (const Ingredient& ingredient : estimate.uncounted) {
        // Water adds nothing, whatever its amount.
        if (ingredient.food == kWater) continue;
        // An ingredient with no stated reason was left out because it has no amount.
        const std::string why = ingredient.uncounted.empty() ? "没有写用量" : ingredient.uncounted;
        list.lines.push_back({"未计入：" + ingredient.text + "（" + why + "）", {}});
    }
    if (anyFigure) list.lines.push_back({"按原料用量和每100克的含量估算，仅供参考。", {}});
    return list;
}

}  // namespace soravel
