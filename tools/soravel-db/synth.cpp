/*
 * Generates repeatable fake records for benchmarks from a fixed pool of Chinese characters.
 * characters builds the pool once; chineseWord and chineseText draw from it with the caller's
 * generator. synthesizeRecords drives a single generator from a fixed seed, so every call with the
 * same count makes the same sequence of draws and the same records.
 */
#include "synth.h"

#include <random>

namespace soravel {

namespace {

const std::vector<std::string>& characters() {
    // The pool is built on the first call and reused afterwards.
    static const std::vector<std::string> pool = [] {
        const std::string text =
            "米粥汤茶姜葱枣梨藕豆麦芝麻核桃山药百合莲子银耳冰糖蜂蜜红糖白菜萝卜冬瓜苦瓜南瓜黄瓜芹菜菠菜韭菜"
            "鸡鸭鱼肉蛋猪羊牛虾蟹海带紫菜木耳香菇花生杏仁枸杞菊花薄荷陈皮桂圆当归黄芪党参茯苓薏苡仁芡实扁豆"
            "健脾养胃润肺止咳清热解毒补气养血安神助眠利水消肿温中散寒生津止渴通便消食和胃益肾固精明目";
        std::vector<std::string> chars;
        for (size_t i = 0; i < text.size(); i += 3) chars.push_back(text.substr(i, 3));  // all three-byte UTF-8
        return chars;
    }();
    return pool;
}

// A category or a name: a few characters, no punctuation.
std::string chineseWord(std::mt19937& random, int shortest, int longest) {
    const auto& pool = characters();
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    std::string word;
    // The length is drawn inclusively, so chineseWord(random, 2, 6) gives two to six characters.
    for (int i = std::uniform_int_distribution<int>(shortest, longest)(random); i > 0; --i) word += pool[pick(random)];
    return word;
}

std::string chineseText(std::mt19937& random, int length) {
    const auto& pool = characters();
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    std::string text;
    for (int i = 1; i <= length; ++i) {
        text += pool[pick(random)];
        // A comma follows every 12th character and a full stop with a newline every 36th, but
        // never after the last: length 40 gets commas after 12 and 24, a stop and newline after
        // 36, then a closing stop.
        if (i % 12 == 0 && i < length) text += i % 36 == 0 ? "。\n" : "，";
    }
    return text + "。";
}

}  // namespace

std::vector<std::vector<std::string>> synthesizeRecords(int count) {
    // The fixed seed is what makes each call repeat the same records.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> runLength(1, 40);
    std::uniform_int_distribution<int> percent(1, 100);
    std::vector<std::vector<std::string>> records;
    while (static_cast<int>(records.size()) < count) {
        const std::string category = chineseWord(random, 2, 6);
        const int run = runLength(random);
        // About one run in ten starts with a category row of only the category and five empty
        // fields.
        if (percent(random) <= 10) records.push_back({category, "", "", "", "", ""});  // a category row
        // The count guard cuts the last run short so the loop stops at exactly count records.
        for (int i = 0; i < run && static_cast<int>(records.size()) < count; ++i) {
            records.push_back({category, chineseWord(random, 3, 7), chineseText(random, 40), chineseText(random, 120),
                               chineseText(random, 50), chineseText(random, 80)});
        }
    }
    records.resize(static_cast<size_t>(count));
    return records;
}

}  // namespace soravel
