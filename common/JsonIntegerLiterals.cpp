#include "common/JsonIntegerLiterals.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kAlwaysExactDigits = 15;
constexpr size_t kLongRun = kAlwaysExactDigits + 1;
constexpr size_t kFewIds = 16;

// The strings and numbers of a text are told apart 64 bytes at a time, one
// bit per byte, without a branch per string: answers hold hundreds of short
// strings, and a byte loop stopping at each would cost a third of cJSON's
// own parse.
constexpr size_t kBlock = 64;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The bytes cJSON takes into a number literal.
bool IsNumberByte(char c)
{
    return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Bytes cJSON lets stand right before a number: white space (any byte up to
// 0x20) and the separators.
bool MayPrecedeNumber(unsigned char c)
{
    return c <= 0x20 || c == ':' || c == ',' || c == '[';
}

// Bytes that may follow a number inside an array or object.
bool MayFollowNumber(unsigned char c)
{
    return c <= 0x20 || c == ',' || c == ']' || c == '}';
}

// A long run of digits standing where an integer literal can.
struct Candidate {
    size_t start = 0; // of the literal, its minus included
    bool negative = false;
    std::string_view digits; // significant
};

// The literal starting at start when it is a long integer.
bool ReadLongInteger(std::string_view text, size_t start, Candidate& candidate)
{
    candidate.start = start;
    candidate.negative = text[start] == '-';
    size_t first = start + (candidate.negative ? 1 : 0);
    size_t end = first;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    if (end < text.size() && IsNumberByte(text[end]))
        return false;
    while (first + 1 < end && text[first] == '0')
        ++first;
    candidate.digits = text.substr(first, end - first);
    return end - first > kAlwaysExactDigits;
}

// The runs of more than kAlwaysExactDigits digits that stand as a literal
// inside an array or object can (possibly within a string), in text order.
// Each such run covers an index one short of a multiple of kLongRun, so only
// those bytes are read until a digit turns up.
std::vector<Candidate> FindCandidates(std::string_view text)
{
    std::vector<Candidate> found;
    for (size_t sample = kLongRun - 1; sample < text.size(); sample += kLongRun) {
        if (!IsDigit(text[sample]))
            continue;
        size_t start = sample;
        while (start > 0 && IsDigit(text[start - 1]))
            --start;
        size_t end = sample + 1;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        while (sample + kLongRun < end)
            sample += kLongRun;
        const size_t literal = start > 0 && text[start - 1] == '-' ? start - 1 : start;
        if (end - start < kLongRun || literal == 0 || !MayPrecedeNumber(text[literal - 1]) ||
            (end < text.size() && !MayFollowNumber(text[end])))
            continue;
        Candidate candidate;
        if (!ReadLongInteger(text, literal, candidate))
            continue;
        if (found.empty())
            found.reserve(kFewIds); // a trade's ids without regrowing
        found.push_back(candidate);
    }
    return found;
}

// One bit per byte of a block.
struct BlockMasks {
    uint64_t quote = 0;
    uint64_t backslash = 0;
    uint64_t numberStart = 0; // digits and minus
    uint64_t numberByte = 0;
};

BlockMasks MasksOf(const char* block)
{
    BlockMasks masks;
#if defined(__SSE2__)
    const auto bits = [](__m128i bytes) {
        return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(bytes)));
    };
    const auto same = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
    for (size_t offset = 0; offset < kBlock; offset += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + offset));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
        const __m128i start = _mm_or_si128(digit, same(bytes, '-'));
        // Setting bit 5 folds 'E' onto 'e' and nothing else onto it.
        const __m128i other = _mm_or_si128(_mm_or_si128(same(bytes, '+'), same(bytes, '.')),
                                           same(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'e'));
        masks.quote |= bits(same(bytes, '"')) << offset;
        masks.backslash |= bits(same(bytes, '\\')) << offset;
        masks.numberStart |= bits(start) << offset;
        masks.numberByte |= bits(_mm_or_si128(start, other)) << offset;
    }
#else
    for (size_t i = 0; i < kBlock; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        const char c = block[i];
        masks.quote |= c == '"' ? bit : 0;
        masks.backslash |= c == '\\' ? bit : 0;
        masks.numberStart |= IsDigit(c) || c == '-' ? bit : 0;
        masks.numberByte |= IsNumberByte(c) ? bit : 0;
    }
#endif
    return masks;
}

// The bytes that a backslash escapes. carry says the block's first byte is
// escaped and is left saying whether the block's last byte escapes the next
// block's first.
uint64_t EscapedBytes(uint64_t backslash, bool& carry)
{
    uint64_t escaped = 0;
    if (carry) {
        escaped = 1;
        backslash &= ~uint64_t{1};
    }
    carry = false;
    while (backslash != 0) {
        const int bit = std::countr_zero(backslash);
        if (static_cast<size_t>(bit) == kBlock - 1) {
            carry = true;
            break;
        }
        // The escaped byte, a backslash or not, escapes nothing itself.
        escaped |= uint64_t{1} << (bit + 1);
        backslash &= ~(uint64_t{3} << bit);
    }
    return escaped;
}

// Bit i is the parity of bits 0..i.
uint64_t PrefixXor(uint64_t bits)
{
    for (int shift = 1; shift < 64; shift *= 2)
        bits ^= bits << shift;
    return bits;
}

// Numbers each candidate that starts a number literal outside strings by
// the literals before it.
std::vector<LongIntegerLiteral> NumberCandidates(std::string_view text,
                                                 const std::vector<Candidate>& candidates)
{
    std::vector<LongIntegerLiteral> found;
    found.reserve(candidates.size());
    size_t ordinal = 0;
    bool escapeCarry = false;
    uint64_t inStringCarry = 0; // all ones while a string runs on
    uint64_t numberCarry = 0;
    size_t next = 0;
    for (size_t blockStart = 0; next < candidates.size(); blockStart += kBlock) {
        BlockMasks masks;
        if (blockStart + kBlock <= text.size()) {
            masks = MasksOf(text.data() + blockStart);
        } else {
            char padded[kBlock] = {};
            std::memcpy(padded, text.data() + blockStart, text.size() - blockStart);
            masks = MasksOf(padded);
        }
        // Set from an opening quote up to its closing one, which is clear.
        const uint64_t quotes = masks.quote & ~EscapedBytes(masks.backslash, escapeCarry);
        const uint64_t inString = PrefixXor(quotes) ^ inStringCarry;
        inStringCarry = uint64_t{0} - (inString >> 63);
        const uint64_t numberOutside = masks.numberByte & ~inString;
        const uint64_t starts =
            masks.numberStart & ~inString & ~((numberOutside << 1) | numberCarry);
        numberCarry = numberOutside >> 63;
        for (; next < candidates.size() && candidates[next].start < blockStart + kBlock; ++next) {
            const size_t bit = candidates[next].start - blockStart;
            if (((starts >> bit) & 1) == 0)
                continue; // within a string
            const uint64_t before = (uint64_t{1} << bit) - 1;
            found.push_back({ordinal + static_cast<size_t>(std::popcount(starts & before)),
                             candidates[next].negative, candidates[next].digits});
        }
        ordinal += static_cast<size_t>(std::popcount(starts));
    }
    return found;
}

} // namespace

std::vector<LongIntegerLiteral> FindLongIntegerLiterals(std::string_view text)
{
    size_t first = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= 0x20)
        ++first;
    if (first == text.size())
        return {};
    if (text[first] == '-' || IsDigit(text[first])) {
        // A document that is a bare number, which anything may follow.
        Candidate root;
        if (!ReadLongInteger(text, first, root))
            return {};
        return {{0, root.negative, root.digits}};
    }
    if (text[first] != '{' && text[first] != '[')
        return {};
    const std::vector<Candidate> candidates = FindCandidates(text);
    if (candidates.empty())
        return {};
    return NumberCandidates(text, candidates);
}
