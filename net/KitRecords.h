#pragma once

// The records the decryption kit's proxy exchanges with the program. Their
// texts are in the machine's ANSI code page and live on the process heap
// (malloc and free), because the kit frees and reallocates what the program
// hands over and the program frees what the kit returns; the members keep
// the kit's order.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>

template <typename T> struct ProcessHeapAllocator {
    using value_type = T;
    ProcessHeapAllocator() = default;
    template <typename U> ProcessHeapAllocator(const ProcessHeapAllocator<U>&) noexcept {}
    T* allocate(std::size_t count)
    {
        if (void* memory = std::malloc(count * sizeof(T)))
            return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }
    template <typename U> bool operator==(const ProcessHeapAllocator<U>&) const noexcept
    {
        return true;
    }
};

using KitText = std::basic_string<char, std::char_traits<char>, ProcessHeapAllocator<char>>;
using KitWideText =
    std::basic_string<wchar_t, std::char_traits<wchar_t>, ProcessHeapAllocator<wchar_t>>;
using KitTextMap = std::map<KitText, KitText, std::less<KitText>,
                            ProcessHeapAllocator<std::pair<const KitText, KitText>>>;

/// What the kit answers.
struct KitResult {
    bool success = false;
    int32_t code = 0;
    KitText msg;
    KitText data;
    KitText subCode;
    KitWideText subMsg;
};

/// The input of getCSecToken.
struct KitTokenRequest {
    KitText appKey;
    KitText time;
    KitText userId;
    KitText taobaoUserId;
    KitText topAppKey;
    KitText appName;
    KitText sessionId;
    KitText reserved; ///< always empty
    KitText userIp;
    KitText ati;
    KitText sign;
    KitTextMap extra; ///< always empty
};

/// The input of GetCTopData: the token request's members, then these.
struct KitDataRequest : KitTokenRequest {
    KitText secToken;
    KitText topToken;
    KitText method;
    KitText query;
};
