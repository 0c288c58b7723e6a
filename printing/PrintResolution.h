#pragma once

/// Pixels per inch of a device, horizontally and vertically.
struct PrintResolution {
    int x = 96;
    int y = 96;
};
