// Throughput of the Base64, digest and code page helpers on 16 MB, each
// timed against the library call it stands beside in the same run. The
// counter "ratio" is our throughput over the reference's (target: >= 0.5).

#include "common/Base64.h"
#include "common/Digest.h"
#include "common/TextConversion.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <iconv.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/md5.h>
#include <random>
#include <string>
#include <vector>

namespace {

// 16,777,216 bytes leave a remainder of 1 when divided by 3, so the Base64 cases also go through
// the padded last group.
constexpr size_t kSize = 16 * 1024 * 1024;

// The fixed seed gives the same bytes in every run, so results can be compared between runs. The
// static is filled on the first call, which the benchmarks make before their timed loop.
const std::string& RandomBytes()
{
    static const std::string bytes = [] {
        std::string b(kSize, '\0');
        std::mt19937 random(42);
        for (auto& c : b)
            c = static_cast<char>(random());
        return b;
    }();
    return bytes;
}

const std::string& Base64Text()
{
    static const std::string text = [] {
        CBase64 base64;
        base64.Encode(RandomBytes().data(), kSize);
        return std::string(base64.Text(), base64.TextLength());
    }();
    return text;
}

// Mixed Chinese and ASCII text, as order remarks and addresses are.
const std::wstring& WideText()
{
    // The piece has 19 characters: 8 Chinese and 11 ASCII. The loop stops at the first whole piece
    // that reaches 8,388,608 characters, which is 441,506 pieces or 8,388,614 characters.
    static const std::wstring text = [] {
        const std::wstring piece = L"\x6D59\x6C5F\x7701\x676D\x5DDE\x5E02 Road 12, \x8BA2\x5355 ";
        std::wstring t;
        while (t.size() * 2 < kSize)
            t += piece;
        return t;
    }();
    return text;
}

const std::string& GbkText()
{
    static const std::string text = [] {
        // 19 characters are exactly one piece of the wide text, 27 bytes in GBK (8 times 2 plus
        // 11). Repeating whole pieces never splits a two-byte character; 621,379 of them make
        // 16,777,233 bytes.
        const std::string piece = WideToGbk(WideText().substr(0, 19));
        std::string t;
        while (t.size() < kSize)
            t += piece;
        return t;
    }();
    return text;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Runs ours and the reference alternately each iteration and reports both
// throughputs and their ratio.
template <typename Ours, typename Theirs>
void Compare(benchmark::State& state, size_t bytes, Ours ours, Theirs theirs)
{
    // Each side has its own clock sum because the library's timer covers both calls. The time
    // printed for a benchmark is therefore ours plus the reference's, and only the counters tell
    // them apart.
    double oursTime = 0;
    double theirsTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        ours();
        auto t1 = std::chrono::steady_clock::now();
        theirs();
        auto t2 = std::chrono::steady_clock::now();
        oursTime += Seconds(t1 - t0);
        theirsTime += Seconds(t2 - t1);
    }
    // Megabytes here are 1e6 bytes. As both sides handle the same bytes, the ratio of throughputs
    // is the inverse ratio of times: 20 ms for ours against 15 ms for the reference gives 0.75.
    double total = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6;
    state.counters["ours_MBps"] = total / oursTime;
    state.counters["ref_MBps"] = total / theirsTime;
    state.counters["ratio"] = theirsTime / oursTime;
}

void BM_Base64Encode(benchmark::State& state)
{
    const std::string& in = RandomBytes();
    // EVP_EncodeBlock writes 4 characters per started group of 3 bytes and a closing zero,
    // 22,369,625 bytes here. The division rounds down, so the extra 8 cover the last group and the
    // zero: 22,369,628 in all.
    std::vector<unsigned char> out(kSize / 3 * 4 + 8);
    CBase64 base64;
    Compare(
        state, kSize, [&] { base64.Encode(in.data(), in.size()); },
        [&] {
            benchmark::DoNotOptimize(EVP_EncodeBlock(
                out.data(), reinterpret_cast<const unsigned char*>(in.data()), kSize));
        });
}

void BM_Base64EncodeToWideString(benchmark::State& state)
{
    const std::string& in = RandomBytes();
    std::vector<unsigned char> out(kSize / 3 * 4 + 8);
    // Our call returns a new result each time, so making it is part of our time, while the
    // reference writes into a buffer made before the loop.
    Compare(
        state, kSize, [&] { benchmark::DoNotOptimize(Base64EncodeToString(in.data(), kSize)); },
        [&] {
            benchmark::DoNotOptimize(EVP_EncodeBlock(
                out.data(), reinterpret_cast<const unsigned char*>(in.data()), kSize));
        });
}

void BM_Base64Decode(benchmark::State& state)
{
    const std::string& text = Base64Text();
    // Four characters decode to at most three bytes, so a buffer as long as the text is larger
    // than needed. Throughput is counted in Base64 characters read, not in decoded bytes.
    std::vector<unsigned char> out(text.size());
    Compare(
        state, text.size(), [&] { benchmark::DoNotOptimize(Base64DecodeToBytes(text)); },
        [&] {
            benchmark::DoNotOptimize(
                EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size())));
        });
}

void BM_Md5(benchmark::State& state)
{
    const std::string& in = RandomBytes();
    unsigned char digest[16];
    Compare(
        state, kSize,
        [&] {
            // A new context for each run starts the hash from its initial state; its setup is
            // timed, as it is inside the one-shot reference call.
            Md5Context md5;
            md5.Update(in.data(), in.size());
            md5.Final();
            benchmark::DoNotOptimize(md5.m_digest);
        },
        [&] {
    // The deprecated one-shot call is the reference asked for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            MD5(reinterpret_cast<const unsigned char*>(in.data()), in.size(), digest);
#pragma GCC diagnostic pop
            benchmark::DoNotOptimize(digest);
        });
}

void BM_HmacSha256(benchmark::State& state)
{
    const std::string& in = RandomBytes();
    // At 21 bytes the key is shorter than SHA-256's 64-byte block, so HMAC pads it rather than
    // hashing it first.
    const std::string key = "app-secret-0123456789";
    unsigned char mac[32];
    unsigned int length = 32;
    Compare(
        state, kSize,
        [&] {
            HmacSha256(mac, in.data(), kSize, key.data(), static_cast<long long>(key.size()));
            benchmark::DoNotOptimize(mac);
        },
        [&] {
            HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                 reinterpret_cast<const unsigned char*>(in.data()), kSize, mac, &length);
            benchmark::DoNotOptimize(mac);
        });
}

// One iconv call over the whole buffer into a buffer made beforehand.
size_t IconvOnce(iconv_t cd, const void* in, size_t inBytes, void* out, size_t outBytes)
{
    // The descriptor is reused in every iteration, and this call puts it back into its initial
    // state so that nothing carries over from the run before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = static_cast<char*>(const_cast<void*>(in));
    char* outPtr = static_cast<char*>(out);
    // iconv advances the pointers and lowers the counts, which are this function's own copies, so
    // the caller's buffers can be passed again. The value returned is the room left in the output,
    // not the bytes written.
    iconv(cd, &inPtr, &inBytes, &outPtr, &outBytes);
    return outBytes;
}

void BM_AnsiToWide(benchmark::State& state)
{
    const std::string& gbk = GbkText();
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("WCHAR_T", "CP936");
    // Each wide character comes from at least one GBK byte, so one element per input byte is
    // enough.
    std::vector<wchar_t> out(gbk.size());
    Compare(
        state, gbk.size(), [&] { benchmark::DoNotOptimize(AnsiToWide(gbk)); },
        [&] {
            benchmark::DoNotOptimize(
                IconvOnce(cd, gbk.data(), gbk.size(), out.data(), out.size() * sizeof(wchar_t)));
        });
    iconv_close(cd);
}

void BM_WideToAnsi(benchmark::State& state)
{
    const std::wstring& wide = WideText();
    iconv_t cd = iconv_open("CP936", "WCHAR_T");
    // A character takes at most two bytes in CP936.
    std::vector<char> out(wide.size() * 2);
    Compare(
        state, wide.size() * sizeof(wchar_t), [&] { benchmark::DoNotOptimize(WideToAnsi(wide)); },
        [&] {
            benchmark::DoNotOptimize(
                IconvOnce(cd, wide.data(), wide.size() * sizeof(wchar_t), out.data(), out.size()));
        });
    iconv_close(cd);
}

void BM_Utf8ToWide(benchmark::State& state)
{
    // Converted once, outside the timing. A piece takes 35 bytes in UTF-8 (8 times 3 plus 11), so
    // the text is 15,452,710 bytes.
    static const std::string utf8 = WideToUtf8A(WideText());
    iconv_t cd = iconv_open("WCHAR_T", "UTF-8");
    std::vector<wchar_t> out(utf8.size());
    Compare(
        state, utf8.size(), [&] { benchmark::DoNotOptimize(Utf8ToWide(utf8)); },
        [&] {
            benchmark::DoNotOptimize(
                IconvOnce(cd, utf8.data(), utf8.size(), out.data(), out.size() * sizeof(wchar_t)));
        });
    iconv_close(cd);
}

void BM_WideToUtf8(benchmark::State& state)
{
    const std::wstring& wide = WideText();
    iconv_t cd = iconv_open("UTF-8", "WCHAR_T");
    // UTF-8 needs at most four bytes per character. The throughput below counts the wide input, so
    // it can't be compared directly with the opposite direction, which counts UTF-8 bytes.
    std::vector<char> out(wide.size() * 4);
    Compare(
        state, wide.size() * sizeof(wchar_t), [&] { benchmark::DoNotOptimize(WideToUtf8A(wide)); },
        [&] {
            benchmark::DoNotOptimize(
                IconvOnce(cd, wide.data(), wide.size() * sizeof(wchar_t), out.data(), out.size()));
        });
    iconv_close(cd);
}

} // namespace

// No iteration count is set here or below, so the library chooses one for each benchmark.
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64EncodeToWideString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HmacSha256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiToWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideToAnsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideToUtf8)->Unit(benchmark::kMillisecond);
