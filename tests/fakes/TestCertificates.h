#pragma once

// A throw-away certificate authority and two server certificates signed by it,
// made once per test process with OpenSSL and written as PEM files to a
// temporary folder: one valid for 127.0.0.1 and localhost, one for another host.

#include <string>

namespace daxfake {

struct TestCertificates {
    std::string caFile;
    std::string serverCertFile; ///< 127.0.0.1 and localhost
    std::string serverKeyFile;
    std::string wrongHostCertFile; ///< only "wrong-host.invalid"
    std::string wrongHostKeyFile;
};

/// Made on first use; the same files for the rest of the process.
const TestCertificates& GetTestCertificates();

} // namespace daxfake
