// Any bytes from the print component's WebSocket server: the handshake
// answer and the frames, fed in two pieces, until the reader wants more or
// fails.

#include "net/WebSocketFrame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckWebSocketHandshake(bytes, "dGhlIHNhbXBsZSBub25jZQ==");
    WebSocketReader reader(64 * 1024);
    const size_t half = size / 2;
    reader.Feed(bytes.substr(0, half));
    for (int i = 0; i < 64 && reader.Next().kind != WebSocketEvent::kNeedMore; ++i) {
    }
    reader.Feed(bytes.substr(half));
    for (int i = 0; i < 1024; ++i) {
        const WebSocketEvent event = reader.Next();
        if (event.kind == WebSocketEvent::kNeedMore || event.kind == WebSocketEvent::kError)
            break;
    }
    return 0;
}
