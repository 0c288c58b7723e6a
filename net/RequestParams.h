#pragma once

// CRequestParams: the named parameters of one signed API call, kept in key
// order, with the MD5 signature and the form body built from them. Lives on
// the stack of one request builder; not shared between threads.

#include <map>
#include <string>

/// Orders wide texts by their UTF-16 code units, whatever the size of wchar_t:
/// the order in which the platform sorts the keys it signs (it differs from
/// code-point order for characters above U+FFFF against U+E000..U+FFFF).
struct Utf16Less {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

class CRequestParams {
public:
    using ParamMap = std::map<std::wstring, std::wstring, Utf16Less>;

    /// Without a default, a null or empty value sets nothing (an existing key
    /// keeps its value). Otherwise stores the value, or the default when the
    /// value is null, replacing an existing value.
    void SetParam(const std::wstring& key, const wchar_t* value,
                  const wchar_t* defaultValue = nullptr);
    void SetParam(const std::wstring& key, const std::wstring& value)
    {
        SetParam(key, value.c_str());
    }
    /// 0 sets "false", 1 sets "true", any other flag sets nothing.
    void SetBoolParam(const std::wstring& key, int flag);
    /// A count such as a page number or size; 0 or less sets nothing.
    void SetPositiveParam(const std::wstring& key, int value);

    /// MD5 of the UTF-8 form of secret + key1 value1 key2 value2 ... + secret,
    /// as 32 upper-case hexadecimal digits.
    std::string ComputeMd5Sign(const std::wstring& secret) const;
    std::wstring GetSign(const std::wstring& secret) const;

    /// Adds "sign" and writes key=value pairs joined by "&" in key order; each
    /// value is UTF-8 and percent-encoded, keys are written as they are.
    void SignAndJoin(std::wstring& text, const std::wstring& secret);

    const ParamMap& Params() const { return m_params; }
    const std::wstring& SignText() const { return m_sign; }

private:
    ParamMap m_params;
    std::wstring m_sign;
};
