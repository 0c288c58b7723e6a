#pragma once

#include <string>
#include <string_view>

namespace daxtest {

/// Calls use(text) for rounds copies of sample, each damaged by one to four
/// edits (cut a few bytes, insert one byte of pieces, or truncate) drawn from
/// a fixed seed, so a "must not crash" pass is the same on every run.
template <typename Use>
void ForEachMangledCopy(const std::string& sample, std::string_view pieces, int rounds,
                        unsigned seed, Use use)
{
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < rounds; ++round) {
        std::string text = sample;
        for (int edits = 1 + next() % 4; edits > 0 && !text.empty(); --edits) {
            const size_t at = next() % text.size();
            switch (next() % 3) {
            case 0:
                text.erase(at, 1 + next() % 8);
                break;
            case 1:
                text.insert(at, 1, pieces[next() % pieces.size()]);
                break;
            default:
                text.resize(at);
            }
        }
        use(text);
    }
}

} // namespace daxtest
