#pragma once

// The record of one waiting POST, shared by the waiting caller and the queued
// request, so a reply that comes after the caller gave up lands in a live
// record and is dropped with it.

#include "common/ManualResetEvent.h"

#include <cstdint>
#include <string>

struct HttpWaitContext {
    uint32_t code = 0x80000000;
    ManualResetEvent done;
    std::string reply;
};
