/*
 * Turns a byte string into a row of bar and space modules and paints that row on a page. A
 * compile-time table holds the modules of each symbol, so encoding is table lookups and copies.
 * Code128Encode lets EncodeData write the data symbols behind a gap left for START, then fills in
 * START, the check symbol and STOP. DrawCode128 works from the finished buffer alone and draws
 * nothing for the empty one a failed encoding leaves.
 */
#include "printing/Code128.h"

#include "printing/PrintPage.h"

#include <cstring>

namespace {

// The index is the symbol value, so the order must not change. The digits of an entry add up to 11
// modules, those of STOP (the last entry) to 13; the fixed 11-module copies in EncodeData depend
// on this.
constexpr std::string_view kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// The modules of every symbol, expanded once from the widths.
struct SymbolModules {
    // Sized for STOP, the longest symbol; the others fill 11 places and leave the rest 0.
    uint8_t modules[13];
    uint8_t count;
};

constexpr std::array<SymbolModules, 107> ExpandPatterns()
{
    std::array<SymbolModules, 107> table{};
    for (int value = 0; value < 107; ++value) {
        SymbolModules& symbol = table[value];
        // Each symbol starts with a bar, and the colour flips after every width: "212222" becomes
        // 11011001100.
        uint8_t module = 1;
        for (const char width : kPatterns[value]) {
            for (int i = 0; i < width - '0'; ++i)
                symbol.modules[symbol.count++] = module;
            module ^= 1;
        }
    }
    return table;
}

constexpr std::array<SymbolModules, 107> kSymbols = ExpandPatterns();

enum CodeSet { kSetA, kSetB, kSetC };

constexpr int kNoValue = -1;
constexpr int kShift = 98;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100; // in set A; FNC4 in set B
constexpr int kCodeA = 101; // in set B; FNC4 in set A
constexpr int kFnc1 = 102;

// The value of a byte in set A or B, kNoValue when it has none there. Bytes
// 203–206 would put start or stop symbols inside the data: they have none.
constexpr std::array<int, 256> BuildValues(CodeSet set)
{
    // Both sets share 32–95 and the special bytes; they differ in 0–31, which only set A has, and
    // 96–126, which only set B has. Byte 10 is 74 in set A and has no value in set B.
    std::array<int, 256> values{};
    for (int b = 0; b < 256; ++b) {
        int value = kNoValue;
        if (b < 32)
            value = set == kSetA ? b + 64 : kNoValue;
        else if (b < 96)
            value = b - 32;
        else if (b < 127)
            value = set == kSetB ? b - 32 : kNoValue;
        else if (b >= 195 && b <= 202)
            value = b - 100;
        values[b] = value;
    }
    return values;
}

constexpr std::array<int, 256> kSetAValues = BuildValues(kSetA);
constexpr std::array<int, 256> kSetBValues = BuildValues(kSetB);

// START, the data, check and STOP must fit: 11 modules a symbol, STOP 13.
constexpr int kMaxDataSymbols = (kCode128MaxModules - 13 - 2 * 11) / 11;

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Writes the data symbols of the bytes after START B straight into the
// buffer, their values into values. Returns the count, or -1 when the text
// cannot be encoded exactly or would not fit.
int EncodeData(std::string_view bytes, uint8_t* out, int* values)
{
    int count = 0;
    const auto put = [&](int value) {
        // The limit works out at (4096 - 13 - 22) / 11 = 369 symbols. Checking before the write
        // protects both the module buffer and the values array.
        if (count == kMaxDataSymbols)
            return false;
        values[count++] = value;
        // A fixed 11 is enough because data values stop at 102, so STOP with its 13 modules cannot
        // come through here.
        std::memcpy(out, kSymbols[value].modules, 11);
        out += 11;
        return true;
    };
    // Matches the START B that Code128Encode puts in front; the two must change together.
    CodeSet set = kSetB;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (set != kSetC) {
            const int value = (set == kSetA ? kSetAValues : kSetBValues)[byte];
            if (value == kNoValue || !put(value))
                return -1;
            // Values below SHIFT are plain data, FNC3 or FNC2 and leave the set as it is.
            if (value < kShift)
                continue;
            if (value == kShift) {
                // The next byte alone comes from the other set, and must be data.
                if (++i >= n)
                    return -1;
                // The set variable stays unchanged, so the byte after this one is read in the old
                // set again. In set B, bytes 198, 10 give the values 98, 74.
                const int shifted =
                    (set == kSetA ? kSetBValues
                                  : kSetAValues)[static_cast<unsigned char>(bytes[i])];
                // The bound of 95 keeps function and code-change symbols from being shifted.
                if (shifted == kNoValue || shifted > 95 || !put(shifted))
                    return -1;
            } else if (value == kCodeC) {
                set = kSetC;
            } else if (set == kSetA && value == kCodeB) {
                set = kSetB;
            } else if (set == kSetB && value == kCodeA) {
                set = kSetA;
            }
            // FNC1, and FNC4 in either set, match no branch above: their symbol is written and the
            // set stays.
            continue;
        }
        // Set A's table serves here only to recognise the three special bytes; set B's holds the
        // same values for them. Digits have values in it too (16–25), but those match none of the
        // three and go on to the pairing below.
        const int value = kSetAValues[byte];
        if (value == kCodeA || value == kCodeB || value == kFnc1) {
            if (!put(value))
                return -1;
            set = value == kCodeA ? kSetA : value == kCodeB ? kSetB : kSetC;
            continue;
        }
        if (i + 1 >= n || !IsDigit(byte) || !IsDigit(static_cast<unsigned char>(bytes[i + 1])))
            return -1;
        // The digits "42" become the single symbol 42. The extra step of i below skips the second
        // digit.
        if (!put((byte - '0') * 10 + (bytes[i + 1] - '0')))
            return -1;
        ++i;
    }
    return count;
}

} // namespace

std::string_view Code128Pattern(int value)
{
    return value >= 0 && value < 107 ? kPatterns[value] : std::string_view();
}

bool Code128AppendSymbol(Code128Modules& buffer, int value)
{
    if (value < 0 || value > 106)
        return false;
    const SymbolModules& symbol = kSymbols[value];
    // The bound uses the symbol's own length, since STOP needs two modules more than the others.
    if (buffer.count + symbol.count > kCode128MaxModules)
        return false;
    std::memcpy(buffer.modules.data() + buffer.count, symbol.modules, symbol.count);
    buffer.count += symbol.count;
    return true;
}

bool Code128Encode(std::string_view bytes, Code128Modules& buffer, std::vector<int>* symbols)
{
    buffer.count = 0;
    int values[kMaxDataSymbols];
    // The data goes in first, 11 modules from the start, to leave room for START. The count stays
    // 0 until the data is accepted, so a failure half-way leaves the buffer empty whatever was
    // written to it.
    const int count = EncodeData(bytes, buffer.modules.data() + 11, values);
    if (count < 0)
        return false;
    // At most 369 symbols of value 106 or less: the sum fits easily.
    int check = kCode128StartB;
    // START counts once and each data symbol is weighted by its position from 1. For "A" (value
    // 33) the sum is 104 + 33 = 137, and 137 % 103 gives check symbol 34.
    for (int i = 0; i < count; ++i)
        check += values[i] * (i + 1);
    check %= 103;
    Code128AppendSymbol(buffer, kCode128StartB);
    // Steps over the data already in place, so that the check symbol lands right behind it. "A"
    // ends up with 11 + 11 + 11 + 13 = 46 modules.
    buffer.count += 11 * count;
    Code128AppendSymbol(buffer, check);
    Code128AppendSymbol(buffer, kCode128Stop);
    // Reached only on success; a failed encoding leaves the caller's vector untouched.
    if (symbols != nullptr) {
        symbols->assign({kCode128StartB});
        symbols->insert(symbols->end(), values, values + count);
        symbols->push_back(check);
        symbols->push_back(kCode128Stop);
    }
    return true;
}

void DrawCode128(CPrintPage& page, const Code128Modules& buffer, int x, int y, int bottom,
                 int moduleWidth)
{
    if (buffer.count == 0 || moduleWidth < 1 || bottom <= y)
        return;
    page.FillRect({x, y, x + buffer.count * moduleWidth, bottom}, false);
    int i = 0;
    while (i < buffer.count) {
        if (buffer.modules[i] == 0) {
            ++i;
            continue;
        }
        // Neighbouring bar modules join into one rectangle. START B (211214) at x 10 with
        // moduleWidth 2 gives bars from 10 to 14, 16 to 18 and 22 to 24.
        const int start = i;
        while (i < buffer.count && buffer.modules[i] == 1)
            ++i;
        page.FillRect({x + start * moduleWidth, y, x + i * moduleWidth, bottom}, true);
    }
}
