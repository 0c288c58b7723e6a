/*
 * Callers reach an HTTP object only through pure virtual calls: QueryInterface trades an interface
 * id for a pointer, AddRef and Release count the holders, and the request methods build on that
 * base. The request methods come in two shapes. Those with a reply parameter return a code and put
 * the text into the caller's string, while the void ones return nothing, so a caller who needs the
 * outcome has to pass a completion.
 */
#pragma once

// The COM-style interface of the HTTP object: a small stand-in for IUnknown
// with interface ids, enough for reference-counted objects that callers
// create, use and release.

#include "net/HttpRequest.h"

#include <cstdint>
#include <string>

class ManualResetEvent;

struct InterfaceId {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    // Memberwise and exact: the eight bytes of data4 take part, so ids that differ in a single
    // byte are different interfaces.
    bool operator==(const InterfaceId&) const = default;
};

inline constexpr InterfaceId IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr InterfaceId IID_IHttpInterface = {
    0x1E8E99DD, 0x5DE9, 0x45A7, {0xAF, 0xB3, 0x21, 0x21, 0x80, 0xDB, 0xD1, 0x23}};

inline constexpr uint32_t kComOk = 0;
// The codes are unsigned, so a failure never tests as below zero; compare with kComOk instead.
inline constexpr uint32_t kComNoInterface = 0x80004002; // E_NOINTERFACE

class IUnknown {
public:
    virtual uint32_t QueryInterface(const InterfaceId& id, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    // Protected, so outside code cannot delete through an IUnknown pointer and has to give up its
    // reference with Release.
    virtual ~IUnknown() = default;
};

class IHttpInterface : public IUnknown {
public:
    virtual uint32_t PostUrlRequestAndRecvResponse(const std::string& url,
                                                   const std::string& header,
                                                   const std::string& body, std::string& reply) = 0;
    virtual uint32_t PostUrlRequestAndRecvResponseNoHeaders(const std::string& url,
                                                            const std::string& body,
                                                            std::string& reply) = 0;
    virtual uint32_t GetUrl(const std::string& url, const std::string& header,
                            std::string& reply) = 0;
    virtual uint32_t GetUrlNoHeaders(const std::string& url, std::string& reply) = 0;
    virtual uint32_t PostUrlRequestAndWaitResponse(const std::string& url,
                                                   const std::string& header,
                                                   const std::string& body,
                                                   ManualResetEvent* stopEvent,
                                                   std::string& reply) = 0;
    virtual void PostUrlRequest(const std::string& url, const std::string& header,
                                const std::string& body, int mode) = 0;
    // The completion has the request record's own type: it receives the request and the response
    // as shared pointers and may keep either one after it returns.
    virtual void PostUrlRequestWithCallback(const std::string& url, const std::string& header,
                                            const std::string& body,
                                            xnet::HttpRequest::Completion completion, int mode) = 0;
    virtual void PostUrlRequestWithCallbackNoHeaders(const std::string& url,
                                                     const std::string& body,
                                                     xnet::HttpRequest::Completion completion,
                                                     int mode) = 0;
};
